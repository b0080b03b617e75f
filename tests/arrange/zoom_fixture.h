// The fixture of the zoom tests: the display and the background picture read back, what the
// error reporter printed, and cells put into a virtual screen behind the library's back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/records.h"
#include "support/window_checks.h"

namespace ts::test::zooming {

inline const std::string kPrompt = "Press Ctrl-C to exit, Enter to continue?";

inline std::vector<uint8_t> displayed() {
    const uint8_t *cells = ts_mem_cells();
    return {cells, cells + 80 * 25 * 2};
}

template <typename Call>
inline std::string printed(Call call) {
    StdinFeed in("\n");
    StdoutCapture out;
    call();
    return out.finish();
}

// Stores character `ch` in virtual-screen cell (c, r) of a tile.
inline void put_cell(tile_rec &t, int16_t c, int16_t r, uint8_t ch) {
    t.vs[((r - 1) * t.vs_cols + (c - 1)) * 2] = ch;
}

// The background picture's character at a 1-based screen position.
inline uint8_t background_char(int col, int row) {
    return screen_buffer[((row - 1) * 80 + col - 1) * 2];
}

class Zoom : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
    }

    // A window made and opened on top: the active one.
    static int16_t open_window(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y,
                               int16_t height, int16_t width, int16_t border = 5,
                               int16_t view_col = 1, int16_t view_row = 1) {
        int16_t h = wn_createw(vs_rows, vs_cols, x, y, view_col, view_row, height, width, 0,
                               border, nullptr, nullptr);
        EXPECT_GE(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }

    static tile_rec &bottom(int16_t h) { return *wdw[h]->tiles[wdw[h]->last_tile]; }
};

}  // namespace ts::test::zooming
