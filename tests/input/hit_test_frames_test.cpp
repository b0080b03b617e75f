// Hit testing on real windows, checked against what the frame code draws: the corners, arrows
// and cells of the example window, every code on a window of two tiles, names and thumbwheels
// where they are drawn.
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

// ---- The example window ----

TEST_F(HitTest, ExampleWindowCornersArrowAndCell) {
    int16_t h = example_window();
    const ExampleCase cases[] = {
        {"upper-left corner", 10, 5, 3, 1, 10, 5},
        {"upper-right corner", 31, 5, 3, 2, 31, 5},
        {"lower-right corner", 31, 14, 3, 3, 31, 14},
        {"lower-left corner", 10, 14, 3, 4, 10, 14},
        {"left arrow, both bars", 11, 14, 3, 13, 11, 14},
        {"left arrow, horizontal bar only", 11, 14, 1, 13, 11, 14},
        {"left arrow, any other value shows both bars", 11, 14, 4, 13, 11, 14},
        {"bottom bar, vertical bar only", 11, 14, 2, 8, 11, 14},
        {"bottom bar, no bars", 11, 14, 0, 8, 11, 14},
        {"a cell of the tile", 20, 9, 3, 17, 3 + 9, 4 + 3},
        {"first cell of the tile", 11, 6, 3, 17, 3, 4},
        {"last cell of the tile", 30, 13, 3, 17, 3 + 19, 4 + 7},
        {"left of the window", 9, 9, 3, 0, 9, 9},
        {"right of the window", 32, 9, 3, 0, 32, 9},
        {"above the window", 20, 4, 3, 0, 20, 4},
        {"below the window", 20, 15, 3, 0, 20, 15},
    };
    for (const ExampleCase &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + at(c.x, c.y));
        wdw[h]->tiles[0]->scroll_bars = c.scroll_bars;
        Where r = where(c.x, c.y);
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.out_x, r.x);
        EXPECT_EQ(c.out_y, r.y);
        EXPECT_EQ(c.code ? h : kUntouchedWindow, r.w);
        EXPECT_EQ(c.code ? 0 : kUntouchedTile, r.t);
    }
}

// Code 17 names the virtual-screen cell that the tile shows there.
TEST_F(HitTest, CellCodeNamesTheCellShownThere) {
    int16_t h = example_window();
    for (int16_t y = 6; y <= 13; ++y)
        for (int16_t x = 11; x <= 30; x += 19) {
            SCOPED_TRACE(at(x, y));
            Where r = where(x, y);
            ASSERT_EQ(17, r.code);
            ASSERT_EQ(0, vs_putc(h, 0, r.x, r.y, 15, 0, '*'));
            EXPECT_EQ('*', screen_char(x, y));
        }
}

struct BarCase {
    int16_t x, y;
    int16_t with_bar, without_bar;  // codes when the tile has that bar and when not
    bool vertical;                  // which bar matters
};

// scroll_bars: 0 none, 1 horizontal, 2 vertical, anything else both; the arrows and the
// thumbwheels need the bar of their direction.
TEST_F(HitTest, ScrollBarCodingDecidesArrowsAndThumbwheels) {
    int16_t h = example_window();
    const BarCase cells[] = {
        {31, 6, 11, 9, true},    // up arrow
        {31, 13, 12, 9, true},   // down arrow
        {31, 7, 18, 9, true},    // vertical thumbwheel (position 0: below the up arrow)
        {11, 14, 13, 8, false},  // left arrow
        {30, 14, 14, 8, false},  // right arrow
        {12, 14, 19, 8, false},  // horizontal thumbwheel (position 0: right of the left arrow)
    };
    for (int bars : {0, 1, 2, 3, 4, 0xFF}) {
        wdw[h]->tiles[0]->scroll_bars = static_cast<uint8_t>(bars);
        bool vertical = bars != 0 && bars != 1;
        bool horizontal = bars != 0 && bars != 2;
        for (const BarCase &c : cells) {
            SCOPED_TRACE("scroll_bars " + std::to_string(bars) + " at " + at(c.x, c.y));
            bool has = c.vertical ? vertical : horizontal;
            EXPECT_EQ(has ? c.with_bar : c.without_bar, where(c.x, c.y).code);
        }
    }
}

TEST_F(HitTest, ThumbwheelCodingNeedsTheWheelAndTheBar) {
    int16_t h = example_window();
    tile_rec &tile = *wdw[h]->tiles[0];
    struct Case {
        uint8_t scroll_bars, thumbwheels;
        int16_t vertical_code, horizontal_code;  // at (31, 7) and (12, 14)
    };
    const Case cases[] = {
        {3, 3, 18, 19}, {3, 0, 9, 8}, {3, 1, 9, 19}, {3, 2, 18, 8}, {3, 9, 18, 19},
        // The frame code draws a vertical thumb on a tile with scroll_bars 1, but without
        // the vertical bar it is not a thumbwheel here.
        {1, 3, 9, 19},
        {2, 3, 18, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("scroll_bars " + std::to_string(c.scroll_bars) + ", thumbwheels " +
                     std::to_string(c.thumbwheels));
        tile.scroll_bars = c.scroll_bars;
        tile.thumbwheels = c.thumbwheels;
        EXPECT_EQ(c.vertical_code, where(31, 7).code);
        EXPECT_EQ(c.horizontal_code, where(12, 14).code);
    }
}

// ---- Every code, on a window of two tiles ----

struct CodeCase {
    const char *what;
    int16_t x, y;
    int16_t code;
    uint8_t tile;
};

TEST_F(HitTest, EveryCodeOnATwoTileWindow) {
    int16_t h = two_tile_window();
    const CodeCase cases[] = {
        {"nothing: left of the window", 9, 5, 0, kUntouchedTile},
        {"nothing: below the window", 20, 18, 0, kUntouchedTile},
        {"upper-left corner", 10, 5, 1, 0},
        {"upper-right corner", 31, 5, 2, 0},
        {"lower-right corner", 31, 17, 3, 1},
        {"lower-left corner", 10, 17, 4, 1},
        {"first letter of the window name", 12, 5, 5, 0},
        {"last letter of the window name", 16, 5, 5, 0},
        {"bracket before the window name", 11, 5, 6, 0},
        {"bracket after the window name", 17, 5, 6, 0},
        {"top bar", 30, 5, 6, 0},
        {"first letter of the tile name", 18, 11, 7, 0},
        {"last letter of the tile name", 22, 11, 7, 0},
        {"separator before the tile name", 17, 11, 8, 0},
        {"separator after the tile name", 23, 11, 8, 0},
        {"separator", 29, 11, 8, 0},
        {"bottom bar", 20, 17, 8, 1},
        {"right bar of the upper tile", 31, 9, 9, 0},
        {"right bar of the lower tile", 31, 15, 9, 1},
        {"left bar of the upper tile", 10, 6, 10, 0},
        {"left bar of the lower tile", 10, 16, 10, 1},
        {"up arrow of the upper tile", 31, 6, 11, 0},
        {"down arrow of the upper tile", 31, 10, 12, 0},
        {"left arrow of the upper tile", 11, 11, 13, 0},
        {"right arrow of the upper tile", 30, 11, 14, 0},
        {"up arrow of the lower tile", 31, 12, 11, 1},
        {"down arrow of the lower tile", 31, 16, 12, 1},
        {"left arrow of the lower tile", 11, 17, 13, 1},
        {"right arrow of the lower tile", 30, 17, 14, 1},
        {"left end of the separator", 10, 11, 15, 0},
        {"right end of the separator", 31, 11, 16, 0},
        {"vertical thumbwheel of the upper tile", 31, 7, 18, 0},
        {"vertical thumbwheel of the lower tile", 31, 13, 18, 1},
        // A named tile draws no horizontal thumb, but the test places it all the same.
        {"horizontal thumbwheel of the upper tile", 12, 11, 19, 0},
        {"horizontal thumbwheel of the lower tile", 12, 17, 19, 1},
        {"cell of the upper tile", 15, 8, 17, 0},
        {"cell of the lower tile", 15, 14, 17, 1},
    };
    bool seen[20] = {};
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + at(c.x, c.y));
        Where r = where(c.x, c.y);
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.code ? h : kUntouchedWindow, r.w);
        EXPECT_EQ(c.tile, r.t);
        if (r.code >= 0 && r.code < 20) seen[r.code] = true;
    }
    for (int code = 0; code < 20; ++code) EXPECT_TRUE(seen[code]) << "code " << code;
    // The two cells of the tiles: column 15 is the fifth interior column.
    Where upper = where(15, 8), lower = where(15, 14);
    EXPECT_EQ(5, upper.x);
    EXPECT_EQ(3, upper.y);
    EXPECT_EQ(5, lower.x);
    EXPECT_EQ(3, lower.y);
}

// The bottom frame row is the lower tile's line below, but its ends answer as corners.
TEST_F(HitTest, LastTileLineEndsAreTheBottomCorners) {
    int16_t h = two_tile_window();
    EXPECT_EQ(1, wn_isonlelb(h, 1, 10, 17));
    EXPECT_EQ(1, wn_isonrelb(h, 1, 31, 17));
    EXPECT_EQ(4, where(10, 17).code);
    EXPECT_EQ(3, where(31, 17).code);
}

// ---- Names where the frame code draws them ----

struct NameCase {
    const char *name;
    uint8_t pos;
    int16_t first, last;  // columns of the name's letters; last < first for none
};

// Width 20 at L 10: n letters of at most 18, starting one cell after the bracket at s.
const NameCase kNames[] = {
    {"Title", 0, 12, 16},
    {"Title", 1, 18, 22},  // s = 11 + (20 - 5 - 2) / 2 = 17
    {"Name", 1, 19, 22},   // s = 11 + (20 - 4 - 2) / 2 = 18
    {"Title", 2, 25, 29},  // s = 31 - 5 - 2 = 24
    {"ABCDEFGHIJKLMNOPQRSTUVWXY", 0, 12, 29},  // cut to 18 letters
    {"ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 12, 29},
    {"ABCDEFGHIJKLMNOPQRSTUVWXY", 2, 12, 29},
    {"", 1, 1, 0},
};

// Checks one name row: the letters stand where the test answers `code`, and only there.
void check_name_row(int16_t row, const NameCase &c, int16_t code, int16_t other) {
    for (int16_t x = 11; x <= 30; ++x) {
        SCOPED_TRACE(at(x, row));
        bool on_name = x >= c.first && x <= c.last;
        EXPECT_EQ(on_name ? code : other, where(x, row).code);
        if (on_name) {
            EXPECT_EQ(static_cast<uint8_t>(c.name[x - c.first]), screen_char(x, row));
        }
    }
}

TEST_F(HitTest, WindowNameIsWhereItIsDrawn) {
    int16_t h = two_tile_window();
    for (const NameCase &c : kNames) {
        SCOPED_TRACE(std::string("window name \"") + c.name + "\" at name_pos " +
                     std::to_string(c.pos));
        wdw[h]->name = c.name;
        wdw[h]->name_pos = c.pos;
        k_drawbordw(h);
        check_name_row(5, c, 5, 6);
        EXPECT_EQ(c.first <= c.last ? 1 : 0, wn_isonnamew(h, c.first, 5));
    }
}

TEST_F(HitTest, TileNameIsWhereItIsDrawn) {
    int16_t h = two_tile_window();
    tile_rec &upper = *wdw[h]->tiles[0];
    upper.scroll_bars = 0;  // no arrows at the ends of the separator
    for (const NameCase &c : kNames) {
        SCOPED_TRACE(std::string("tile name \"") + c.name + "\" at name_pos " +
                     std::to_string(c.pos));
        upper.name = c.name;
        upper.name_pos = c.pos;
        k_drawbordw(h);
        check_name_row(11, c, 7, 8);
        EXPECT_EQ(c.first <= c.last ? 1 : 0, wn_isonnamet(h, 0, c.first, 11));
    }
}

TEST_F(HitTest, NoNameNoNameCode) {
    int16_t h = two_tile_window();
    wdw[h]->name = nullptr;
    wdw[h]->tiles[0]->name = nullptr;
    for (int16_t x = 11; x <= 30; ++x) {
        SCOPED_TRACE(at(x, 5));
        EXPECT_EQ(0, wn_isonnamew(h, x, 5));
        EXPECT_EQ(0, wn_isonnamet(h, 0, x, 11));
    }
}

// ---- Thumbwheels where the frame code draws them ----

struct WheelCase {
    double position;
    int16_t cell;  // row of the vertical thumb, column of the horizontal one
};

// One tile of height 10 at L 10, T 5 in a window of width 20: the vertical track is rows 7
// to 14 of column 31 (span 7), the horizontal track columns 12 to 29 of row 16 (span 17).
TEST_F(HitTest, ThumbwheelsAreWhereTheThumbIsDrawn) {
    int16_t h = open_window(10, 5, 20, 10);
    tile_rec &tile = *wdw[h]->tiles[0];
    const WheelCase vertical[] = {{0.0, 7}, {0.5, 10}, {1.0, 14}};
    for (const WheelCase &c : vertical) {
        SCOPED_TRACE("vthumb " + std::to_string(c.position));
        tile.vthumb = c.position;
        k_drawscrollbars(h, 0);
        for (int16_t y = 7; y <= 14; ++y) {
            SCOPED_TRACE(at(31, y));
            bool thumb = y == c.cell;
            EXPECT_EQ(thumb, screen_char(31, y) == thumbwheels_char);
            EXPECT_EQ(thumb ? 18 : 9, where(31, y).code);
        }
    }
    const WheelCase horizontal[] = {{0.0, 12}, {0.5, 20}, {1.0, 29}};
    for (const WheelCase &c : horizontal) {
        SCOPED_TRACE("hthumb " + std::to_string(c.position));
        tile.hthumb = c.position;
        k_drawscrollbars(h, 0);
        for (int16_t x = 12; x <= 29; ++x) {
            SCOPED_TRACE(at(x, 16));
            bool thumb = x == c.cell;
            EXPECT_EQ(thumb, screen_char(x, 16) == thumbwheels_char);
            EXPECT_EQ(thumb ? 19 : 8, where(x, 16).code);
        }
    }
}

struct WheelMathCase {
    const char *what;
    int16_t tile_height, width;
    double position;
    int16_t offset;  // cells from F + 1 (vertical) or L + 2 (horizontal)
};

// The offset is (span as float) * position in double, rounded to float, truncated, also
// where the span is below zero and the track too short to be drawn.
TEST_F(HitTest, ThumbwheelArithmetic) {
    const WheelMathCase cases[] = {
        {"just below 1.0 rounds up in single precision", 10, 20, 1.0 - 1e-9, 7},
        {"a middle position is truncated", 10, 20, 0.9, 6},
        {"a one-cell track", 3, 20, 0.7, 0},
        {"height 2 at 1.0: one row up, on the up arrow", 2, 20, 1.0, -1},
        {"height 2 at 0.5: truncated toward zero", 2, 20, 0.5, 0},
        {"height 1 at 0.0: the row below the tile", 1, 20, 0.0, 0},
        {"height 1 at 1.0: the row above the tile", 1, 20, 1.0, -2},
    };
    for (const WheelMathCase &c : cases) {
        SCOPED_TRACE(c.what);
        ts::test::drop_window(0);
        put_window(0, 10, 5, c.width, 12);
        TileSpec upper;
        upper.height = c.tile_height;
        upper.scroll_bars = 3;
        upper.thumbwheels = 3;
        tile_rec *tile = put_tile(0, 0, upper);
        TileSpec rest;
        rest.height = static_cast<int16_t>(12 - c.tile_height - 1);
        put_tile(0, 1, rest);
        tile->vthumb = c.position;
        int16_t row = static_cast<int16_t>(5 + 1 + 1 + c.offset);  // F + 1 + k
        for (int16_t y = static_cast<int16_t>(row - 1); y <= row + 1; ++y) {
            SCOPED_TRACE("vertical " + at(31, y));
            EXPECT_EQ(y == row ? 1 : 0, wn_isonvtw(0, 0, 31, y));
        }
    }
    // The horizontal mirror, with the window's width as the span.
    const WheelMathCase across[] = {
        {"just below 1.0 rounds up in single precision", 3, 10, 1.0 - 1e-9, 7},
        {"width 3: a one-cell track", 3, 3, 0.9, 0},
        {"width 2 at 1.0: on the left arrow", 3, 2, 1.0, -1},
        {"width 1 at 1.0: on the left frame", 3, 1, 1.0, -2},
    };
    for (const WheelMathCase &c : across) {
        SCOPED_TRACE(c.what);
        ts::test::drop_window(0);
        put_window(0, 10, 5, c.width, 12);
        TileSpec upper;
        upper.height = c.tile_height;
        upper.scroll_bars = 3;
        upper.thumbwheels = 3;
        tile_rec *tile = put_tile(0, 0, upper);
        TileSpec rest;
        rest.height = static_cast<int16_t>(12 - c.tile_height - 1);
        put_tile(0, 1, rest);
        tile->hthumb = c.position;
        int16_t col = static_cast<int16_t>(10 + 2 + c.offset);  // L + 2 + k
        int16_t s = 5 + 3 + 1;
        for (int16_t x = static_cast<int16_t>(col - 1); x <= col + 1; ++x) {
            SCOPED_TRACE("horizontal " + at(x, s));
            EXPECT_EQ(x == col ? 1 : 0, wn_isonhtw(0, 0, x, s));
        }
    }
}

// On a window one column wide the horizontal thumb of an upper tile at 1.0 falls on the left
// end of the separator, and the thumbwheel is tried before the line end.
TEST_F(HitTest, ThumbwheelBeforeLineEndOnANarrowWindow) {
    put_window(0, 10, 5, 1, 7);
    TileSpec upper;
    upper.height = 3;
    upper.scroll_bars = 3;
    upper.thumbwheels = 3;
    put_tile(0, 0, upper)->hthumb = 1.0;
    TileSpec lower;
    lower.height = 3;
    put_tile(0, 1, lower);
    stack_windows({0});
    EXPECT_EQ(19, where(10, 9).code);
    wdw[0]->tiles[0]->hthumb = 0.0;
    EXPECT_EQ(15, where(10, 9).code);
}

}  // namespace
