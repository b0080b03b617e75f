// The library heap: k_malloc and k_free, counted in balance1, and k_fmemcpy, the ascending
// byte copy that the block-editing code relies on for overlapping moves to lower addresses.
#include "core/heap.h"

#include <cstdlib>

#include "platform/platform.h"
#include "tessella.h"

namespace ts::core {

namespace {

int32_t allocations_before_failure = -1;
bool failure_lasts = false;
int64_t failures_injected = 0;

// Consumes one step of the test countdown; true when this allocation must fail. A lasting
// failure keeps the countdown at 0.
bool injected_failure() noexcept {
    if (allocations_before_failure < 0) return false;
    if (allocations_before_failure == 0) {
        if (!failure_lasts) allocations_before_failure = -1;
        ++failures_injected;
        return true;
    }
    --allocations_before_failure;
    return false;
}

// Prints `message` and waits for one keystroke, read without echo.
void complain(const char *message) noexcept {
    platform::print_out("%s", message);
    platform::read_console_byte();
}

}  // namespace

void heap_fail_after(int32_t n) noexcept {
    allocations_before_failure = n;
    failure_lasts = false;
}

void heap_fail_from(int32_t n) noexcept {
    allocations_before_failure = n;
    failure_lasts = n >= 0;
}

int32_t heap_countdown() noexcept { return allocations_before_failure; }

HeapFault heap_fault() noexcept { return {allocations_before_failure, failure_lasts}; }

void heap_set_fault(HeapFault fault) noexcept {
    allocations_before_failure = fault.countdown;
    failure_lasts = fault.lasting && fault.countdown >= 0;
}

int64_t heap_injected_failures() noexcept { return failures_injected; }

void *heap_alloc(size_t size) noexcept {
    ++balance1;
    // A zero-byte request still gets a block of its own, so that null always means failure.
    void *block = injected_failure() ? nullptr : std::malloc(size ? size : 1);
    if (!block) complain("Out of memory");
    return block;
}

}  // namespace ts::core

extern "C" {

void *k_malloc(uint16_t size) { return ts::core::heap_alloc(size); }

int16_t k_free(void *block) {
    --balance1;
    if (!block)
        ts::core::complain("Attempted to free a null pointer");
    else
        std::free(block);
    return 0;
}

void k_fmemcpy(const void *src, void *dst, uint16_t n) {
    const auto *from = static_cast<const uint8_t *>(src);
    auto *to = static_cast<uint8_t *>(dst);
    for (uint16_t i = 0; i < n; ++i) to[i] = from[i];
}

}  // extern "C"
