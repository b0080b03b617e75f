// Hit testing: wn_whereon and the wn_ison tests on real windows (checked against what the
// frame code draws) and on hand-built records (tile chains, one-row tiles, positions that
// only unsigned or only signed comparisons accept), the window search through the display
// list, and wn_isontile's report of a bad handle.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/records.h"
#include "tessella_platform.h"

namespace {

using ts::test::put_tile;
using ts::test::put_window;
using ts::test::screen_char;
using ts::test::stack_windows;
using ts::test::TileSpec;

constexpr int16_t kUntouchedWindow = 77;
constexpr uint8_t kUntouchedTile = 7;

// What wn_whereon answered and wrote.
struct Where {
    int16_t code;
    int16_t w;
    uint8_t t;
    int16_t x, y;
};

Where where(int16_t x, int16_t y) {
    Where r{0, kUntouchedWindow, kUntouchedTile, x, y};
    r.code = wn_whereon(&r.w, &r.t, &r.x, &r.y);
    return r;
}

std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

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

// ---- The example window ----

struct ExampleCase {
    const char *what;
    int16_t x, y;
    uint8_t scroll_bars;
    int16_t code;
    int16_t out_x, out_y;  // what x and y hold afterwards
};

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

// ---- The window search ----

struct StackCase {
    const char *what;
    std::vector<int16_t> bottom_to_top;
    int16_t active;
    std::vector<int16_t> hidden;
    int16_t x, y;
    int16_t found;  // -1: none
};

// Links the windows into the display list, bottom first; the top one becomes active.
void stack(const std::vector<int16_t> &bottom_to_top) {
    int16_t below = TS_NO_WINDOW;
    for (int16_t h : bottom_to_top) {
        wdw[h]->prev_wdw = below;
        wdw[h]->next_wdw = TS_NO_WINDOW;
        wdw[h]->hidden = 0;
        if (below == TS_NO_WINDOW) first_wdw = h;
        else wdw[below]->next_wdw = h;
        below = h;
    }
    last_wdw = active_wdw = below;
}

// Windows 0 and 1 overlap at (25, 10); (12, 6) is on window 0 only; window 2 lies apart
// unless a case moves it.
TEST_F(HitTest, WindowSearchOrder) {
    const StackCase cases[] = {
        {"top window wins", {0, 1}, TS_NO_WINDOW, {}, 25, 10, 1},
        {"list order, not handle order", {1, 0}, TS_NO_WINDOW, {}, 25, 10, 0},
        {"hidden window passed over", {0, 1}, TS_NO_WINDOW, {1}, 25, 10, 0},
        {"all hidden: none", {0, 1}, TS_NO_WINDOW, {0, 1}, 25, 10, -1},
        {"window below found where the top one is not", {0, 1}, TS_NO_WINDOW, {}, 12, 6, 0},
        {"active window below the top one wins", {0, 1}, 0, {}, 25, 10, 0},
        {"hidden active window wins", {0, 1}, 0, {0}, 25, 10, 0},
        {"hidden active window wins over a hidden top", {0, 1}, 0, {0, 1}, 25, 10, 0},
        {"active window elsewhere: the list decides", {0, 1, 2}, 2, {}, 25, 10, 1},
        {"active window out of the list wins", {0, 1}, 3, {}, 25, 10, 3},
        {"no window there", {0, 1, 2}, TS_NO_WINDOW, {}, 5, 20, -1},
    };
    for (const StackCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t h = 0; h < 4; ++h) ts::test::drop_window(h);
        put_window(0, 10, 5, 20, 8);
        put_window(1, 20, 8, 20, 8);
        put_window(2, 50, 15, 10, 5);
        put_window(3, 22, 9, 6, 3);
        for (int16_t h = 0; h < 4; ++h) put_tile(h, 0, TileSpec{wdw[h]->height});
        stack(c.bottom_to_top);
        active_wdw = c.active;
        for (int16_t h : c.hidden) wdw[h]->hidden = 1;
        int16_t found = kUntouchedWindow;
        EXPECT_EQ(c.found >= 0 ? 1 : 0, wn_isonwdw(c.x, c.y, &found));
        EXPECT_EQ(c.found >= 0 ? c.found : kUntouchedWindow, found);
        Where r = where(c.x, c.y);
        EXPECT_EQ(c.found >= 0 ? c.found : kUntouchedWindow, r.w);
    }
    EXPECT_EQ(0, wn_isonwdw(5, 20, nullptr));
    EXPECT_EQ(1, wn_isonwdw(50, 15, nullptr));  // found, nowhere to store it
}

// Opening, activating and hiding real windows drive the same search.
TEST_F(HitTest, WindowSearchFollowsOpenActivateAndHide) {
    int16_t a = open_window(10, 5, 20, 8);
    int16_t b = open_window(20, 8, 20, 8);
    EXPECT_EQ(b, where(25, 10).w);
    ASSERT_EQ(0, wn_actw(a));
    EXPECT_EQ(a, where(25, 10).w);
    ASSERT_EQ(0, wn_hidew(a));  // activity passes on to the top window
    ASSERT_EQ(b, active_wdw);
    EXPECT_EQ(b, where(25, 10).w);
    EXPECT_EQ(0, where(12, 6).code);  // only the hidden window lies there
    ASSERT_EQ(0, wn_hidew(a));  // shown again, inactive, below b
    EXPECT_EQ(b, where(25, 10).w);
    EXPECT_EQ(a, where(12, 6).w);
    ASSERT_EQ(0, wn_hidew(b));  // activity passes to the window below
    ASSERT_EQ(a, active_wdw);
    EXPECT_EQ(a, where(25, 10).w);
}

// ---- wn_isontile ----

TEST_F(HitTest, IsontileReportsABadWindowHandle) {
    example_window();
    for (int16_t bad : {int16_t{-1}, int16_t{5}, int16_t{TS_NO_WINDOW}, int16_t{300}}) {
        SCOPED_TRACE("handle " + std::to_string(bad));
        uint8_t t = kUntouchedTile;
        ts::test::StdinFeed in("\n");
        ts::test::StdoutCapture out;
        EXPECT_EQ(-1, wn_isontile(bad, &t, 20, 9));
        std::string text = out.finish();
        EXPECT_NE(std::string::npos, text.find("Passed bad window handle to wn_togscrollrng\n"))
            << text;
        EXPECT_EQ(kUntouchedTile, t);
    }
    error_flag = 0;
    ts::test::StdoutCapture quiet;
    uint8_t t = kUntouchedTile;
    EXPECT_EQ(-1, wn_isontile(5, &t, 20, 9));
    EXPECT_EQ("", quiet.finish());
}

struct TileCase {
    const char *what;
    int16_t x, y;
    int16_t result;
    uint8_t tile;
};

// Chain 0, 2, 1 (not slot order) at L 10, R 31: tile 0 rows 6-8 over separator 9, tile 2
// rows 10-12 over 13, tile 1 rows 14-16 over the bottom frame row 17; tile 3 is closed.
TEST_F(HitTest, IsontileWalksTheChain) {
    put_window(0, 10, 5, 20, 11);
    TileSpec three;
    three.height = 3;
    put_tile(0, 0, three);
    put_tile(0, 2, three);
    put_tile(0, 1, three);
    TileSpec closed = three;
    closed.closed = true;
    put_tile(0, 3, closed);
    stack_windows({0});
    const TileCase cases[] = {
        {"top frame row belongs to the first tile", 20, 5, 1, 0},
        {"a row above the window too", 20, 1, 1, 0},
        {"separator belongs to the tile above", 20, 9, 1, 0},
        {"first row of the second tile in the chain", 20, 10, 1, 2},
        {"second separator", 20, 13, 1, 2},
        {"third tile in the chain", 20, 14, 1, 1},
        {"bottom frame row", 20, 17, 1, 1},
        {"below every tile: the last one", 20, 24, 1, 1},
        {"left frame column", 10, 9, 1, 0},
        {"right frame column", 31, 13, 1, 2},
        {"left of L", 9, 9, 0, kUntouchedTile},
        {"right of R", 32, 9, 0, kUntouchedTile},
        {"a negative column is far right", -1, 9, 0, kUntouchedTile},
    };
    for (const TileCase &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + at(c.x, c.y));
        uint8_t t = kUntouchedTile;
        EXPECT_EQ(c.result, wn_isontile(0, &t, c.x, c.y));
        EXPECT_EQ(c.tile, t);
    }
    // wn_whereon uses the tile found: a cell of tile 2 maps through tile 2's viewport.
    wdw[0]->tiles[2]->view_col = 4;
    wdw[0]->tiles[2]->view_row = 6;
    Where r = where(15, 11);
    EXPECT_EQ(17, r.code);
    EXPECT_EQ(2, r.t);
    EXPECT_EQ(4 + 4, r.x);
    EXPECT_EQ(6 + 1, r.y);
}

// ---- Unsigned element tests, signed window search ----

// Window 0 reaches past column 32767 (L 32760, R 32771); window 1 starts left of the screen
// (L -5, R 6). Column -32767 is 32769 unsigned.
TEST_F(HitTest, ElementTestsCompareUnsignedTheSearchSigned) {
    put_window(0, 32760, 5, 10, 4);
    put_tile(0, 0, TileSpec{4});
    put_window(1, -5, 12, 10, 4);
    put_tile(1, 0, TileSpec{4});
    stack_windows({0, 1});
    active_wdw = TS_NO_WINDOW;
    constexpr int16_t kFar = -32767;  // 32769
    int16_t found = kUntouchedWindow;
    EXPECT_EQ(1, wn_isonwdw(32765, 5, &found));
    EXPECT_EQ(0, found);
    found = kUntouchedWindow;
    EXPECT_EQ(0, wn_isonwdw(kFar, 5, &found));
    EXPECT_EQ(kUntouchedWindow, found);
    EXPECT_EQ(1, wn_isonubar(0, 32765, 5));
    EXPECT_EQ(1, wn_isonubar(0, kFar, 5));
    EXPECT_EQ(1, wn_isonhbar(0, 0, kFar, 10));
    uint8_t t = kUntouchedTile;
    EXPECT_EQ(1, wn_isontile(0, &t, kFar, 7));
    EXPECT_EQ(0, t);
    int16_t x = kFar, y = 7;
    EXPECT_EQ(1, wn_isonvs(0, 0, &x, &y));
    EXPECT_EQ(32769 - 32760 - 1 + 1, x);
    EXPECT_EQ(2, y);

    // Window 1 is found by the signed search, but unsigned its left column is 65531 and its
    // right one 6: no column is both above L and below R, so no bar, tile or cell is hit.
    found = kUntouchedWindow;
    EXPECT_EQ(1, wn_isonwdw(-3, 12, &found));
    EXPECT_EQ(1, found);
    EXPECT_EQ(1, wn_isonulc(1, -5, 12));
    EXPECT_EQ(0, wn_isonubar(1, -3, 12));
    EXPECT_EQ(0, wn_isonubar(1, 2, 12));
    t = kUntouchedTile;
    EXPECT_EQ(0, wn_isontile(1, &t, 2, 14));
    EXPECT_EQ(kUntouchedTile, t);
    x = 2;
    y = 14;
    EXPECT_EQ(0, wn_isonvs(1, 0, &x, &y));
    EXPECT_EQ(2, x);
    // wn_whereon finds the window but no element of it: 0, with the window written and the
    // tile left as it was (wn_isontile stored none).
    Where r = where(-3, 12);
    EXPECT_EQ(0, r.code);
    EXPECT_EQ(1, r.w);
    EXPECT_EQ(kUntouchedTile, r.t);
    EXPECT_EQ(-3, r.x);
}

// A negative column is a huge unsigned number: right of every left edge, never on a bar.
TEST_F(HitTest, NegativeColumnIsOnNoElement) {
    int16_t h = example_window();
    for (int16_t x : {int16_t{-1}, int16_t{-10}, int16_t{-32768}}) {
        for (int16_t y = 5; y <= 14; ++y) {
            SCOPED_TRACE(at(x, y));
            EXPECT_EQ(0, wn_isonvlbar(h, 0, x, y));
            EXPECT_EQ(0, wn_isonhbar(h, 0, x, y));
            EXPECT_EQ(0, wn_isonubar(h, x, y));
            EXPECT_EQ(0, wn_isonlbar(h, x, y));
            int16_t cx = x, cy = y;
            EXPECT_EQ(0, wn_isonvs(h, 0, &cx, &cy));
            EXPECT_EQ(0, where(x, y).code);
        }
    }
}

// ---- Each element test alone, and with handles of nothing ----

using WindowTest = int16_t (*)(int16_t, int16_t, int16_t);
using TileTest = int16_t (*)(int16_t, int16_t, int16_t, int16_t);

struct WindowTestCase {
    const char *name;
    WindowTest test;
    int16_t x, y;  // a position it hits on the example window
};

struct TileTestCase {
    const char *name;
    TileTest test;
    int16_t x, y;
};

// The example window named "Title" with its tile named "Tile": F 6, G 13, S 14.
const WindowTestCase kWindowTests[] = {
    {"wn_isonulc", wn_isonulc, 10, 5},     {"wn_isonurc", wn_isonurc, 31, 5},
    {"wn_isonlrc", wn_isonlrc, 31, 14},    {"wn_isonllc", wn_isonllc, 10, 14},
    {"wn_isonubar", wn_isonubar, 20, 5},   {"wn_isonlbar", wn_isonlbar, 20, 14},
    {"wn_isonnamew", wn_isonnamew, 12, 5},
};

const TileTestCase kTileTests[] = {
    {"wn_isonsbu", wn_isonsbu, 31, 6},      {"wn_isonsbd", wn_isonsbd, 31, 13},
    {"wn_isonsbl", wn_isonsbl, 11, 14},     {"wn_isonsbr", wn_isonsbr, 30, 14},
    {"wn_isonvtw", wn_isonvtw, 31, 7},      {"wn_isonhtw", wn_isonhtw, 12, 14},
    {"wn_isonnamet", wn_isonnamet, 19, 14}, {"wn_isonvlbar", wn_isonvlbar, 10, 8},
    {"wn_isonvrbar", wn_isonvrbar, 31, 8},  {"wn_isonhbar", wn_isonhbar, 20, 14},
    {"wn_isonlelb", wn_isonlelb, 10, 14},   {"wn_isonrelb", wn_isonrelb, 31, 14},
};

TEST_F(HitTest, ElementTestsHitTheirCellsAndMissTheNeighbours) {
    int16_t h = example_window("Title", "Tile");
    struct Range {
        const char *name;
        WindowTest window_test;
        TileTest tile_test;
        int16_t left, top, right, bottom;  // the cells it hits
    };
    const Range ranges[] = {
        {"wn_isonulc", wn_isonulc, nullptr, 10, 5, 10, 5},
        {"wn_isonurc", wn_isonurc, nullptr, 31, 5, 31, 5},
        {"wn_isonlrc", wn_isonlrc, nullptr, 31, 14, 31, 14},
        {"wn_isonllc", wn_isonllc, nullptr, 10, 14, 10, 14},
        {"wn_isonubar", wn_isonubar, nullptr, 11, 5, 30, 5},
        {"wn_isonlbar", wn_isonlbar, nullptr, 11, 14, 30, 14},
        {"wn_isonnamew", wn_isonnamew, nullptr, 12, 5, 16, 5},
        {"wn_isonsbu", nullptr, wn_isonsbu, 31, 6, 31, 6},
        {"wn_isonsbd", nullptr, wn_isonsbd, 31, 13, 31, 13},
        {"wn_isonsbl", nullptr, wn_isonsbl, 11, 14, 11, 14},
        {"wn_isonsbr", nullptr, wn_isonsbr, 30, 14, 30, 14},
        {"wn_isonvtw", nullptr, wn_isonvtw, 31, 7, 31, 7},
        {"wn_isonhtw", nullptr, wn_isonhtw, 12, 14, 12, 14},
        {"wn_isonnamet", nullptr, wn_isonnamet, 19, 14, 22, 14},  // s = 11 + 7
        {"wn_isonvlbar", nullptr, wn_isonvlbar, 10, 6, 10, 13},
        {"wn_isonvrbar", nullptr, wn_isonvrbar, 31, 6, 31, 13},
        {"wn_isonhbar", nullptr, wn_isonhbar, 11, 14, 30, 14},
        {"wn_isonlelb", nullptr, wn_isonlelb, 10, 14, 10, 14},
        {"wn_isonrelb", nullptr, wn_isonrelb, 31, 14, 31, 14},
    };
    for (const Range &r : ranges) {
        for (int16_t y = 4; y <= 15; ++y)
            for (int16_t x = 9; x <= 32; ++x) {
                bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                int16_t got = r.window_test ? r.window_test(h, x, y) : r.tile_test(h, 0, x, y);
                ASSERT_EQ(inside ? 1 : 0, got) << r.name << " at " << at(x, y);
            }
    }
    // The tile name on the last tile is drawn in the bottom frame row where the test finds it.
    EXPECT_EQ('T', screen_char(19, 14));
    EXPECT_EQ('e', screen_char(22, 14));
}

TEST_F(HitTest, ElementTestsWithHandlesOfNothingAnswerZero) {
    int16_t h = example_window("Title", "Tile");
    ASSERT_EQ(0, h);
    for (const WindowTestCase &c : kWindowTests) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(1, c.test(h, c.x, c.y));
        for (int16_t bad : {int16_t{-1}, int16_t{3}, int16_t{TS_NO_WINDOW}, int16_t{1000}})
            EXPECT_EQ(0, c.test(bad, c.x, c.y)) << "window " << bad;
    }
    for (const TileTestCase &c : kTileTests) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(1, c.test(h, 0, c.x, c.y));
        EXPECT_EQ(1, c.test(h, 0x100, c.x, c.y)) << "only the low byte names the tile";
        for (int16_t bad : {int16_t{-1}, int16_t{3}, int16_t{TS_NO_WINDOW}})
            EXPECT_EQ(0, c.test(bad, 0, c.x, c.y)) << "window " << bad;
        for (int16_t bad : {int16_t{1}, int16_t{TS_NO_TILE}, int16_t{0xFF}})
            EXPECT_EQ(0, c.test(h, bad, c.x, c.y)) << "tile " << bad;
    }
    ts::test::StdinFeed in("");
    ts::test::StdoutCapture out;
    for (const TileTestCase &c : kTileTests) EXPECT_EQ(0, c.test(7, 0, c.x, c.y)) << c.name;
    int16_t x = 20, y = 9;
    EXPECT_EQ(0, wn_isonvs(3, 0, &x, &y));
    EXPECT_EQ(0, wn_isonvs(h, 1, &x, &y));
    EXPECT_EQ(0, wn_isonvs(h, 0, nullptr, &y));
    EXPECT_EQ(20, x);
    EXPECT_EQ(9, y);
    EXPECT_EQ(1, wn_isonvs(h, 0x100, &x, &y));
    EXPECT_EQ(12, x);
    EXPECT_EQ(7, y);
    EXPECT_EQ("", out.finish()) << "only wn_isontile reports a bad handle";
}

}  // namespace
