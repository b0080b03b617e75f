// The library heap behind k_malloc and k_free, and a test-only fault countdown that makes
// a chosen allocation fail so that every out-of-memory path can be reached.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts::core {

// After `n` more successful allocations the next k_malloc fails, once; a negative `n`
// (the default) never fails. Tests use it to reach the out-of-memory paths.
void heap_fail_after(int32_t n) noexcept;

// After `n` more successful allocations every k_malloc fails, until heap_fail_after or
// heap_fail_from is called again: an out-of-memory condition that lasts.
void heap_fail_from(int32_t n) noexcept;

// The countdown as it stands: -1 once the chosen allocation has failed (or none was chosen);
// 0 while a lasting failure holds.
int32_t heap_countdown() noexcept;

// The fault as it stands, to be held off for a while and armed again as it was.
struct HeapFault {
    int32_t countdown = -1;
    bool lasting = false;
};
HeapFault heap_fault() noexcept;
void heap_set_fault(HeapFault fault) noexcept;

// How many allocations the fault has failed since the program started.
int64_t heap_injected_failures() noexcept;

// k_malloc for blocks larger than its 16-bit size allows (screens sized to a big terminal):
// counted in balance1, reported and faulted the same way, given back with k_free.
void *heap_alloc(size_t size) noexcept;

}  // namespace ts::core
