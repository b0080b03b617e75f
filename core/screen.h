// The size of the library's screen arrays, for code that must keep a copy inside them.
#pragma once

#include <cstdint>

#include "core/method.h"
#include "tessella.h"

namespace ts::core {

// Bytes in a screen array of physical_rows x physical_columns cells.
inline long screen_bytes() noexcept {
    if (physical_rows <= 0 || physical_columns <= 0) return 0;
    return static_cast<long>(physical_rows) * physical_columns * 2;
}

// Whether screen position (sx, sy), counted from 1, is a cell of the screen.
inline bool on_screen(int16_t sx, int16_t sy) noexcept {
    return sx >= 1 && sy >= 1 && sx <= physical_columns && sy <= physical_rows;
}

// A cell of the blank background: under the ANSI method what a cleared terminal shows
// (character 0, attribute 15), else a blank in light grey on black.
struct BlankCell {
    uint8_t ch, attr;
};
inline BlankCell background_blank() noexcept {
    return method_is_ansi() ? BlankCell{0, 15} : BlankCell{0x20, 0x07};
}

// Bytes of the logical video buffer the platform handed out at start-up.
inline long primary_bytes = 0;

// Bytes that may be written to or read from the screen array `screen`.
inline long usable_bytes(const uint8_t *screen) noexcept {
    long all = screen_bytes();
    return screen == primary_scr && primary_bytes < all ? primary_bytes : all;
}

}  // namespace ts::core
