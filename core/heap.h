// The library heap behind k_malloc and k_free, and a test-only fault countdown that makes
// a chosen allocation fail so that every out-of-memory path can be reached.
#pragma once

#include <cstdint>

namespace ts::core {

// After `n` more successful allocations the next k_malloc fails, once; a negative `n`
// (the default) never fails. Tests use it to reach the out-of-memory paths.
void heap_fail_after(int32_t n) noexcept;

}  // namespace ts::core
