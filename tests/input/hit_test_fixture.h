// The fixture of the hit-testing tests: wn_whereon called with outputs that show whether it
// wrote them, and windows made and opened as an application does (the example window of one
// tile, the same place with two tiles).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/fixture.h"
#include "tessella_platform.h"

namespace ts::test::hit_testing {

// What the window and tile outputs hold before each call, to show whether wn_whereon wrote
// them.
inline constexpr int16_t kUntouchedWindow = 77;
inline constexpr uint8_t kUntouchedTile = 7;

// What wn_whereon answered and wrote.
struct Where {
    int16_t code;
    int16_t w;
    uint8_t t;
    int16_t x, y;
};

// A position on a window, the scroll bars of its tile, and what wn_whereon answers there.
struct ExampleCase {
    const char *what;
    int16_t x, y;
    uint8_t scroll_bars;
    int16_t code;
    int16_t out_x, out_y;  // what x and y hold afterwards
};

inline Where where(int16_t x, int16_t y) {
    Where r{0, kUntouchedWindow, kUntouchedTile, x, y};
    r.code = wn_whereon(&r.w, &r.t, &r.x, &r.y);
    return r;
}

inline std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

class HitTest : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(0, wn_init());
    }

    // A window made and opened as an application does; it is on top and active.
    static int16_t open_window(int16_t x, int16_t y, int16_t width, int16_t height,
                               int16_t border = 5, const char *name = nullptr,
                               const char *tile_name = nullptr, int16_t view_col = 1,
                               int16_t view_row = 1) {
        int16_t h = wn_createw(30, 50, x, y, view_col, view_row, height, width, 0, border, name,
                               tile_name);
        EXPECT_GE(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }

    // The framed window of x 10, y 5, width 20, height 8 with one tile whose viewport starts
    // at column 3, row 4: L 10, R 31, T 5, B 14; the tile's rows are 6 to 13.
    static int16_t example_window(const char *name = nullptr, const char *tile_name = nullptr) {
        int16_t h = open_window(10, 5, 20, 8, 5, name, tile_name, 3, 4);
        EXPECT_EQ(3, wdw[h]->tiles[0]->view_col);
        EXPECT_EQ(4, wdw[h]->tiles[0]->view_row);
        return h;
    }

    // The same place with two tiles of five rows, window name "Title" and tile 0 named
    // "Upper": L 10, R 31, T 5, B 17; tile 0 rows 6 to 10 over the separator row 11, tile 1
    // rows 12 to 16 over the bottom frame row 17.
    static int16_t two_tile_window(int16_t border = 5) {
        int16_t h = wn_createw(30, 50, 10, 5, 1, 1, 11, 20, 0, border, "Title", "Upper");
        EXPECT_GE(h, 0);
        EXPECT_EQ(1, wn_createt(h, nullptr, 50, 30, 1, 1));
        EXPECT_EQ(0, wn_openabst(h, 1, 5));
        EXPECT_EQ(0, wn_openw(h));
        const wdw_rec &w = *wdw[h];
        EXPECT_EQ(5, w.tiles[0]->height);
        EXPECT_EQ(5, w.tiles[1]->height);
        EXPECT_EQ(6, w.tiles[1]->row_off);
        return h;
    }
};

}  // namespace ts::test::hit_testing
