// The fixture of the tests that open framed windows and look at what the screen shows: a
// fresh library after wn_init with a box set whose every part is a distinct letter, no scroll
// bars, no thumbwheels and no error messages, and a helper that makes a framed window of one
// tile filled with one character.
#pragma once

#include <cstdint>

#include "support/fixture.h"

namespace ts::test::framed {

// Corners a b c d (top-left, top-right, bottom-right, bottom-left), lines e (horizontal) and
// f (vertical), window-name brackets [ ], tile-name brackets < >, separator -, junctions L R.
// The library keeps a pointer to it as the default box set, so it lives as long as the program.
extern const char kBox[14];

// Attribute of the characters the windows' tiles are filled with.
inline constexpr uint8_t kContent = 0x1F;

}  // namespace ts::test::framed

namespace ts::test {

class FramedWindowsTest : public LibraryTest {
  protected:
    void SetUp() override;

    // A framed window (frame type `border`) whose one tile is as large as its interior and
    // shows a virtual screen of vs_cols x vs_rows (0: the interior's size) filled with `fill`;
    // x and y are the 1-based column and row of its top-left frame cell.
    static int16_t window(int16_t x, int16_t y, int16_t width, int16_t height, const char *name,
                          char fill, int16_t vs_cols = 0, int16_t vs_rows = 0,
                          int16_t border = 5);
};

}  // namespace ts::test
