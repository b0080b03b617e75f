// Hit testing on hand-built records: tiles of one row, windows without a frame, wn_isonvs's
// bounds, and what wn_whereon leaves in its outputs when it finds nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hit_test_fixture.h"
#include "support/fixture.h"
#include "support/records.h"
#include "tessella_platform.h"

namespace {

using ts::test::put_tile;
using ts::test::put_window;
using ts::test::screen_char;
using ts::test::stack_windows;
using ts::test::TileSpec;
using namespace ts::test::hit_testing;

// ---- Tiles of one row ----

// Upper tile of one row (row 6, separator 7) over a tile of five rows (8 to 12, bottom 13).
TEST_F(HitTest, OneRowTile) {
    put_window(0, 10, 5, 20, 7);
    TileSpec one;
    one.height = 1;
    one.scroll_bars = 3;
    one.thumbwheels = 3;
    tile_rec *tile = put_tile(0, 0, one);
    TileSpec five;
    five.height = 5;
    put_tile(0, 1, five);
    stack_windows({0});
    struct Case {
        const char *what;
        uint8_t thumbwheels;
        int16_t x, y, code;
    };
    const Case cases[] = {
        {"its only row in column R: up arrow before down arrow", 3, 31, 6, 11},
        {"its only row in column L", 3, 10, 6, 10},
        {"right end of its separator holds the vertical thumb (span -2 at 0.0)", 3, 31, 7, 18},
        {"right end of its separator without a vertical thumbwheel", 1, 31, 7, 16},
        {"left end of its separator", 3, 10, 7, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + at(c.x, c.y));
        tile->thumbwheels = c.thumbwheels;
        Where r = where(c.x, c.y);
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(0, r.t);
    }
    EXPECT_EQ(1, wn_isonsbu(0, 0, 31, 6));
    EXPECT_EQ(1, wn_isonsbd(0, 0, 31, 6));
}

// ---- Windows without a frame ----

TEST_F(HitTest, FramelessWindowAnswersCellsOnItsFrame) {
    int16_t h = open_window(10, 5, 20, 8, 0, nullptr, nullptr, 3, 4);
    ASSERT_EQ(3, wdw[h]->tiles[0]->view_col);
    ASSERT_EQ(4, wdw[h]->tiles[0]->view_row);
    const ExampleCase cases[] = {
        {"upper-left frame cell", 10, 5, 0, 17, 3, 4},
        {"upper-right frame cell", 31, 5, 0, 17, 3 + 21, 4},
        {"lower-left frame cell", 10, 14, 0, 17, 3, 4 + 9},
        {"lower-right frame cell", 31, 14, 0, 17, 3 + 21, 4 + 9},
        {"a cell inside: one column and row more than when framed", 20, 9, 0, 17, 3 + 10, 4 + 4},
        {"left of the window", 9, 9, 0, 0, 9, 9},
        {"right of the window", 32, 9, 0, 0, 32, 9},
        {"above the window", 20, 4, 0, 0, 20, 4},
        {"below the window", 20, 15, 0, 0, 20, 15},
    };
    for (const ExampleCase &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + at(c.x, c.y));
        Where r = where(c.x, c.y);
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.out_x, r.x);
        EXPECT_EQ(c.out_y, r.y);
        if (r.code == 17) {
            ASSERT_EQ(0, vs_putc(h, 0, r.x, r.y, 15, 0, '*'));
            EXPECT_EQ('*', screen_char(c.x, c.y));
        }
    }
    // The element tests themselves still find the frame positions.
    EXPECT_EQ(1, wn_isonulc(h, 10, 5));
    EXPECT_EQ(1, wn_isonvlbar(h, 0, 10, 9));
}

// Without a frame the top frame row belongs to the first tile, each separator to the tile
// above it, and the bottom frame row to the last tile.
TEST_F(HitTest, FramelessTilesShareOutTheirRows) {
    int16_t h = two_tile_window(0);
    struct Case {
        int16_t y;
        uint8_t tile;
        int16_t vs_row;
    };
    const Case cases[] = {
        {5, 0, 1}, {6, 0, 2}, {10, 0, 6}, {11, 0, 7}, {12, 1, 1}, {16, 1, 5}, {17, 1, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(at(10, c.y));
        Where r = where(10, c.y);
        EXPECT_EQ(17, r.code);
        EXPECT_EQ(c.tile, r.t);
        EXPECT_EQ(1, r.x);
        EXPECT_EQ(c.vs_row, r.y);
        ASSERT_EQ(0, vs_putc(h, c.tile, r.x, r.y, 15, 0, '*'));
        EXPECT_EQ('*', screen_char(10, c.y));
    }
}

// wn_isonvs alone: the bounds are exclusive, one cell wider on each side without a frame,
// and only the first tile of a frameless window reaches up into the top frame row.
TEST_F(HitTest, IsonvsBounds) {
    struct Case {
        const char *what;
        int16_t border;
        uint8_t tile;
        int16_t x, y;
        bool hit;
    };
    const Case cases[] = {
        {"framed: left frame column", 5, 0, 10, 8, false},
        {"framed: first interior column", 5, 0, 11, 8, true},
        {"framed: last interior column", 5, 0, 30, 8, true},
        {"framed: right frame column", 5, 0, 31, 8, false},
        {"framed: top frame row", 5, 0, 20, 5, false},
        {"framed: first row", 5, 0, 20, 6, true},
        {"framed: last row of the upper tile", 5, 0, 20, 10, true},
        {"framed: separator", 5, 0, 20, 11, false},
        {"framed: the lower tile's rows are not the upper tile's", 5, 0, 20, 12, false},
        {"framed: first row of the lower tile", 5, 1, 20, 12, true},
        {"framed: bottom frame row", 5, 1, 20, 17, false},
        {"frameless: left frame column", 0, 0, 10, 8, true},
        {"frameless: left of it", 0, 0, 9, 8, false},
        {"frameless: right frame column", 0, 0, 31, 8, true},
        {"frameless: right of it", 0, 0, 32, 8, false},
        {"frameless: top frame row, first tile", 0, 0, 20, 5, true},
        {"frameless: above it", 0, 0, 20, 4, false},
        {"frameless: separator, upper tile", 0, 0, 20, 11, true},
        {"frameless: below the separator, upper tile", 0, 0, 20, 12, false},
        {"frameless: separator, lower tile", 0, 1, 20, 11, false},
        {"frameless: first row, lower tile", 0, 1, 20, 12, true},
        {"frameless: bottom frame row, lower tile", 0, 1, 20, 17, true},
        {"frameless: below it", 0, 1, 20, 18, false},
    };
    int16_t framed = two_tile_window(5);
    int16_t frameless = two_tile_window(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + at(c.x, c.y));
        int16_t x = c.x, y = c.y;
        EXPECT_EQ(c.hit ? 1 : 0, wn_isonvs(c.border ? framed : frameless, c.tile, &x, &y));
        if (!c.hit) {
            EXPECT_EQ(c.x, x);
            EXPECT_EQ(c.y, y);
        }
    }
}

// ---- wn_whereon's outputs ----

TEST_F(HitTest, NoWindowLeavesEveryOutputAsItWas) {
    open_window(10, 5, 20, 8);
    open_window(40, 5, 20, 8);
    for (const auto &[x, y] : std::vector<std::pair<int16_t, int16_t>>{
             {5, 5}, {35, 8}, {20, 20}, {-1, 8}, {20, -1}}) {
        SCOPED_TRACE(at(x, y));
        Where r = where(x, y);
        EXPECT_EQ(0, r.code);
        EXPECT_EQ(kUntouchedWindow, r.w);
        EXPECT_EQ(kUntouchedTile, r.t);
        EXPECT_EQ(x, r.x);
        EXPECT_EQ(y, r.y);
    }
}

TEST_F(HitTest, NullPositionPointersAnswerZero) {
    example_window();
    int16_t w = kUntouchedWindow, x = 20, y = 9;
    uint8_t t = kUntouchedTile;
    EXPECT_EQ(0, wn_whereon(&w, &t, nullptr, &y));
    EXPECT_EQ(0, wn_whereon(&w, &t, &x, nullptr));
    EXPECT_EQ(kUntouchedWindow, w);
    EXPECT_EQ(kUntouchedTile, t);
    EXPECT_EQ(20, x);
    EXPECT_EQ(9, y);
    // Window and tile outputs may be left out.
    EXPECT_EQ(17, wn_whereon(nullptr, nullptr, &x, &y));
    EXPECT_EQ(12, x);
    EXPECT_EQ(7, y);
}

}  // namespace
