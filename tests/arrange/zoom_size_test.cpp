// wn_zoomw: zooming the active window to the whole screen and back. The zoom saves the window
// and its bottom tile, grows only the bottom tile, is limited by the virtual screens, redraws
// the whole screen with only the zoomed window on it, and undoing it restores the zoomed
// window exactly.
#include <string>
#include <utility>
#include <vector>

#include "support/fixture.h"
#include "support/record_compare.h"
#include "support/records.h"
#include "support/repaint_checks.h"
#include "support/window_checks.h"
#include "zoom_fixture.h"

namespace {

using ts::test::screen_attr;
using ts::test::screen_char;
using ts::test::StdinFeed;
using ts::test::StdoutCapture;
using namespace ts::test::zooming;

TEST_F(Zoom, WithoutAnActiveWindowIsRefused) {
    ASSERT_EQ(0, wn_createw(30, 100, 10, 5, 1, 1, 8, 30, 0, 5, nullptr, nullptr));  // never opened
    std::vector<uint8_t> before = displayed();
    int16_t result = 0;
    std::string text = printed([&] { result = wn_zoomw(); });
    EXPECT_EQ(TS_NO_ACTIVE_WINDOW, result);
    EXPECT_EQ("No active window to operate on in wn_zoomw\n" + kPrompt, text);
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ(10, wdw[0]->x);
    EXPECT_EQ(before, displayed());
}

TEST_F(Zoom, WithoutAnActiveTileIsRefused) {
    int16_t h = open_window(30, 100, 10, 5, 8, 30);
    for (uint8_t tile : {uint8_t{5}, uint8_t{TS_NO_TILE}}) {
        SCOPED_TRACE("active tile " + std::to_string(tile));
        wdw[h]->active_tile = tile;
        wdw_rec window = *wdw[h];
        int16_t result = 0;
        std::string text = printed([&] { result = wn_zoomw(); });
        EXPECT_EQ(TS_NO_ACTIVE_TILE, result);
        EXPECT_EQ("No active tile to operate on in wn_zoomw\n" + kPrompt, text);
        EXPECT_EQ(0, zoomed);
        EXPECT_TRUE(ts::test::same_window(window, *wdw[h]));
    }
}

TEST_F(Zoom, FillsTheScreenAndShowsOnlyTheZoomedWindow) {
    int16_t other = open_window(30, 100, 50, 15, 5, 20);
    tile_rec &other_tile = *wdw[other]->tiles[0];
    for (int16_t r = 1; r <= other_tile.vs_rows; ++r)
        for (int16_t c = 1; c <= other_tile.vs_cols; ++c) put_cell(other_tile, c, r, 'B');
    int16_t h = open_window(30, 100, 10, 5, 8, 30);
    put_cell(*wdw[h]->tiles[0], 1, 1, 'Z');
    wdw_rec window = *wdw[h];
    tile_rec tile = *wdw[h]->tiles[0];

    ASSERT_EQ(0, wn_zoomw());
    EXPECT_EQ(1, zoomed);
    const wdw_rec &w = *wdw[h];
    EXPECT_EQ(1, w.x);
    EXPECT_EQ(1, w.y);
    EXPECT_EQ(78, w.width);
    EXPECT_EQ(23, w.height);
    EXPECT_EQ(23, w.tiles[0]->height);
    EXPECT_TRUE(ts::test::same_window(window, zoomed_wdw));
    EXPECT_TRUE(ts::test::same_tile(tile, zoomed_tile));

    // The frame runs along the screen's edges in the active attribute.
    const auto corner = [](int i) { return static_cast<uint8_t>(box0[i]); };
    EXPECT_EQ(corner(0), screen_char(1, 1)) << ts::test::screen_dump();
    EXPECT_EQ(corner(1), screen_char(80, 1));
    EXPECT_EQ(corner(2), screen_char(80, 25));
    EXPECT_EQ(corner(3), screen_char(1, 25));
    EXPECT_EQ(corner(4), screen_char(40, 1));
    EXPECT_EQ(corner(5), screen_char(1, 12));
    EXPECT_EQ(active_attr, screen_attr(1, 1));
    EXPECT_EQ(active_attr, screen_attr(1, 25));
    EXPECT_EQ('Z', screen_char(2, 2));
    // Nothing of the other window is left anywhere.
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(std::string::npos, ts::test::screen_row(row).find('B')) << "row " << row;
}

TEST_F(Zoom, ASmallVirtualScreenLeavesTheWindowSmaller) {
    int16_t h = open_window(10, 40, 10, 5, 5, 20);
    ASSERT_EQ(0, wn_zoomw());
    const wdw_rec &w = *wdw[h];
    EXPECT_EQ(1, w.x);
    EXPECT_EQ(1, w.y);
    EXPECT_EQ(40, w.width);
    EXPECT_EQ(10, w.height);
    EXPECT_EQ(10, w.tiles[0]->height);
    EXPECT_EQ(static_cast<uint8_t>(box0[2]), screen_char(42, 12)) << ts::test::screen_dump();
    EXPECT_EQ(background_char(60, 20), screen_char(60, 20));
}

// Every open tile is shown from its own virtual screen: one narrower than the zoomed width
// keeps the window narrower, so that it never shows columns that screen does not have.
TEST_F(Zoom, AnUpperTileNarrowerThanTheScreenLimitsTheWidth) {
    struct Row {
        const char *what;
        int16_t border, want_width;
    };
    const Row rows[] = {
        {"framed: columns 6 to 40 of the upper tile", 5, 35},
        {"frameless: the same columns include the two frame columns", 0, 33},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ts::test::put_window(0, 10, 3, 30, 11, row.border);
        ts::test::TileSpec upper;
        upper.height = 5;
        upper.vs_cols = 40;
        upper.view_col = 6;
        ts::test::put_tile(0, 0, upper);
        ts::test::TileSpec lower;
        lower.height = 5;
        lower.vs_cols = 100;
        lower.vs_rows = 40;
        ts::test::put_tile(0, 1, lower);
        ts::test::stack_windows({0});
        tile_rec upper_before = *wdw[0]->tiles[0];

        ASSERT_EQ(0, wn_zoomw());
        EXPECT_EQ(row.want_width, wdw[0]->width);
        EXPECT_EQ(23, wdw[0]->height);
        EXPECT_TRUE(ts::test::same_tile(upper_before, *wdw[0]->tiles[0]));
        ASSERT_EQ(0, wn_zoomw());
        EXPECT_EQ(30, wdw[0]->width);
        EXPECT_TRUE(ts::test::same_tile(upper_before, *wdw[0]->tiles[0]));
        ts::test::drop_window(0);
        first_wdw = last_wdw = active_wdw = TS_NO_WINDOW;
    }
}

TEST_F(Zoom, WhileZoomedAnyNonzeroValueMeansZoomOut) {
    int16_t h = open_window(30, 100, 10, 5, 8, 30);
    wdw_rec window = *wdw[h];
    zoomed = 2;
    ASSERT_EQ(0, wn_zoomw());
    EXPECT_EQ(0, zoomed);
    EXPECT_TRUE(ts::test::same_window(window, *wdw[h]));
}

TEST_F(Zoom, ZoomingTwiceRestoresTheWindowExactly) {
    for (int16_t border : {int16_t{5}, int16_t{0}}) {
        SCOPED_TRACE("border " + std::to_string(border));
        // The viewport is further down than a 23-row view allows: zooming pulls it back.
        int16_t h = open_window(25, 100, 10, 5, 8, 30, border, 3, 10);
        tile_rec &t = bottom(h);
        t.cur_col = 5;
        t.cur_row = 6;
        wdw_rec window = *wdw[h];
        tile_rec tile = t;
        std::vector<uint8_t> before = displayed();

        ASSERT_EQ(0, wn_zoomw());
        EXPECT_EQ(border ? 3 : 1, t.view_row);
        ASSERT_EQ(0, wn_zoomw());
        EXPECT_EQ(0, zoomed);
        EXPECT_TRUE(ts::test::same_window(window, *wdw[h]));
        EXPECT_TRUE(ts::test::same_tile(tile, t));
        EXPECT_EQ(before, displayed()) << ts::test::screen_dump();
        EXPECT_EQ(0, wn_delw(h));
    }
}

TEST_F(Zoom, OnlyTheBottomTileGrows) {
    struct Row {
        const char *what;
        int16_t bottom_vs_rows;
        int16_t want_bottom_height, want_window_height;
    };
    const Row rows[] = {
        {"bottom tile takes every row gained", 30, 11, 23},
        {"bottom tile's virtual screen stops it", 8, 8, 20},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ts::test::put_window(0, 10, 3, 40, 17);
        ts::test::TileSpec shape;
        shape.height = 5;
        shape.vs_cols = 100;
        shape.vs_rows = 30;
        ts::test::put_tile(0, 0, shape);
        ts::test::put_tile(0, 1, shape);
        shape.vs_rows = row.bottom_vs_rows;
        ts::test::put_tile(0, 2, shape);
        ts::test::stack_windows({0});
        wdw_rec window = *wdw[0];
        std::vector<tile_rec> tiles = {*wdw[0]->tiles[0], *wdw[0]->tiles[1], *wdw[0]->tiles[2]};

        ASSERT_EQ(0, wn_zoomw());
        const wdw_rec &w = *wdw[0];
        EXPECT_TRUE(ts::test::same_tile(tiles[0], *w.tiles[0]));
        EXPECT_TRUE(ts::test::same_tile(tiles[1], *w.tiles[1]));
        EXPECT_EQ(12, w.tiles[2]->row_off);
        EXPECT_EQ(row.want_bottom_height, w.tiles[2]->height);
        EXPECT_EQ(row.want_window_height, w.height);
        EXPECT_EQ(78, w.width);

        ASSERT_EQ(0, wn_zoomw());
        EXPECT_TRUE(ts::test::same_window(window, *wdw[0]));
        for (size_t i = 0; i < tiles.size(); ++i)
            EXPECT_TRUE(ts::test::same_tile(tiles[i], *wdw[0]->tiles[i])) << "tile " << i;
        ts::test::drop_window(0);
        first_wdw = last_wdw = active_wdw = TS_NO_WINDOW;
    }
}

TEST_F(Zoom, UndoingPutsTheCursorAndViewportBackAndKeepsTheCells) {
    int16_t h = open_window(30, 100, 10, 5, 8, 30);
    tile_rec &t = bottom(h);
    tile_rec tile = t;
    ASSERT_EQ(0, wn_zoomw());
    t.cur_col = 10;
    t.cur_row = 12;
    t.view_col = 4;
    t.view_row = 2;
    put_cell(t, 5, 6, 'Q');

    ASSERT_EQ(0, wn_zoomw());
    EXPECT_TRUE(ts::test::same_tile(tile, t));
    EXPECT_EQ('Q', t.vs[((6 - 1) * 100 + (5 - 1)) * 2]);
    // Cell (5, 6) under the viewport at (1, 1) of the window at x 10, y 5.
    EXPECT_EQ('Q', screen_char(15, 11)) << ts::test::screen_dump();
}

// The zoom expects its window to stay shown and active: hiding or closing it, or giving
// activity to another window, undoes the zoom first. The zoomed window gets its own place and
// size back, keeping its present links, and the screen is what a full recomposition gives.

}  // namespace
