// Hit testing through the display list and the tile chain: the window search, wn_isontile
// and its report of a bad handle, element tests comparing unsigned while the search compares
// signed, and each element test alone.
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
