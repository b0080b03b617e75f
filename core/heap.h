// The library heap behind k_malloc and k_free, and a test-only fault countdown that makes
// a chosen allocation fail so that every out-of-memory path can be reached.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts::core {

// After `n` more successful allocations the next k_malloc fails, once; a negative `n`
// (the default) never fails. Tests use it to reach the out-of-memory paths.
void heap_fail_after(int32_t n) noexcept;

// The countdown as it stands: -1 once the chosen allocation has failed (or none was chosen).
int32_t heap_countdown() noexcept;

// k_malloc for blocks larger than its 16-bit size allows (screens sized to a big terminal):
// counted in balance1, reported and faulted the same way, given back with k_free.
void *heap_alloc(size_t size) noexcept;

}  // namespace ts::core
