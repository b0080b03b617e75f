// The line editor's calls of the standard heap (its working copy and the block it hands back),
// with a test-only fault countdown so that both out-of-memory paths can be reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace ts::vscreen {

// After this many more successful editor heap calls the next one fails, once; negative (the
// default) never fails.
inline int32_t editor_heap_countdown = -1;

inline bool editor_heap_fails() noexcept {
    if (editor_heap_countdown < 0) return false;
    return editor_heap_countdown-- == 0;
}

// A zero-filled block of `size` bytes, or null.
inline void *editor_calloc(size_t size) noexcept {
    return editor_heap_fails() ? nullptr : std::calloc(size, 1);
}

// `block` resized to `size` bytes, or null with `block` left as it was.
inline void *editor_realloc(void *block, size_t size) noexcept {
    return editor_heap_fails() ? nullptr : std::realloc(block, size);
}

}  // namespace ts::vscreen
