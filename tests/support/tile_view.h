// Helpers for the viewport, thumbwheel and line-input tests: virtual-screen cells that tell
// where they came from, a check that a tile shows its viewport on the display, the cells of a
// virtual screen, keystrokes for the memory platform, and what the error reporter printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tessella.h"

namespace ts::test {

// Fills the virtual screen of tile `t` of window `h` so that every cell names its place: the
// character 33 + (column - 1) % 90 and the row number as the attribute.
void mark_columns_and_rows(int16_t h, int16_t t);

// Whether the display shows, for tile `t` of window `h`, exactly the virtual-screen cells
// that its viewport (view_col, view_row) covers: `width` columns and `height` rows for a
// framed window, plus the frame columns, the row below and (topmost tile) the row above for a
// frameless one. The failure names the first cell that differs.
::testing::AssertionResult shows_viewport(int16_t h, int16_t t);

// Character and attribute of virtual-screen cell (c, r), 1-based, of tile `t` of window `h`.
uint8_t vs_char_at(int16_t h, int16_t t, int16_t c, int16_t r);
uint8_t vs_attr_at(int16_t h, int16_t t, int16_t c, int16_t r);

// The characters of columns `from`..`to` of virtual-screen row `r`, byte for byte.
std::string vs_text(int16_t h, int16_t t, int16_t r, int16_t from, int16_t to);

// Queues keystrokes on the memory platform, visible at once: each character of `text` as a
// key with that character (scan code 0).
void type_text(const std::string &text);

// Key codes (scan code x 256 + character) for line input.
inline constexpr uint16_t kEnterKey = 0x1C0D;
inline constexpr uint16_t kBackspaceKey = 0x0E08;
inline constexpr uint16_t kF1Key = 0x3B00;

// What standard output received while `call` ran, with a line of input ready for the
// reporter's prompt.
std::string output_of(const std::function<void()> &call);

// The full text the error reporter prints for `message` and operation `name`.
std::string report_text(const char *message, const char *name);

}  // namespace ts::test
