// Building window and tile records directly, for tests of the code beneath window creation:
// records and virtual screens come from the library heap, so ts_reset frees them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tessella.h"

namespace ts::test {

// A window record at handle `h` with no tiles, not in the display list, shown, with the
// default box set and the inactive attribute.
wdw_rec *put_window(int16_t h, int16_t x, int16_t y, int16_t width, int16_t height,
                    int16_t border = 5, const char *name = nullptr);

struct TileSpec {
    int16_t height = 1;           // interior rows
    int16_t vs_cols = 0;          // 0: as wide as the viewport
    int16_t vs_rows = 0;          // 0: as tall as the viewport
    int16_t view_col = 1, view_row = 1;
    int16_t cur_col = 1, cur_row = 1;
    const char *name = nullptr;
    uint8_t scroll_bars = 0, thumbwheels = 0;
    uint8_t attr = 0x0C;
    bool closed = false;
    uint8_t fill_attr = 0x1F;     // attribute of every virtual-screen cell
};

// A tile in slot `t` of window `h`. An open tile joins the bottom of the tile chain, below
// the previous open tile and its separator; the first open tile becomes first, last and
// active tile. Virtual-screen cells hold vs_char(c, r) in want.fill_attr.
tile_rec *put_tile(int16_t h, uint8_t t, const TileSpec &want);

// The character put in virtual-screen cell (c, r) by put_tile: letters by row, digits by
// column, so that any cell on the screen tells where it came from.
uint8_t vs_char(int16_t c, int16_t r);

// Frees window `h` with its tiles and virtual screens and empties its slot, so that a table
// of cases can build the next window at the same handle.
void drop_window(int16_t h);

// Links the windows into the display list from bottom to top and makes the last one active
// (its frame attribute active_attr, the others inactive_attr).
void stack_windows(std::initializer_list<int16_t> bottom_to_top);

// Starts the library on the memory screen already chosen (wn_init) and checks it worked.
void start_library();

// Starts the library afresh on a colour memory screen of cols x rows that the library's
// screen follows (error reports silenced), and checks the screen it took.
void start_on_screen(int16_t cols, int16_t rows);

}  // namespace ts::test
