// wn_zoomw: zooming the active window to the whole screen and back. The zoom saves the window
// and its bottom tile, grows only the bottom tile, is limited by the virtual screens, redraws
// the whole screen with only the zoomed window on it, and undoing it restores the zoomed
// window exactly, keeping the display list intact. Hiding or closing the zoomed window, or
// activating another, undoes the zoom first.
#include <string>
#include <utility>
#include <vector>

#include "support/fixture.h"
#include "support/record_compare.h"
#include "support/records.h"
#include "support/repaint_checks.h"
#include "support/window_checks.h"

namespace {

using ts::test::screen_attr;
using ts::test::screen_char;
using ts::test::StdinFeed;
using ts::test::StdoutCapture;

const std::string kPrompt = "Press Ctrl-C to exit, Enter to continue?";

std::vector<uint8_t> displayed() {
    const uint8_t *cells = ts_mem_cells();
    return {cells, cells + 80 * 25 * 2};
}

template <typename Call>
std::string printed(Call call) {
    StdinFeed in("\n");
    StdoutCapture out;
    call();
    return out.finish();
}

// Stores character `ch` in virtual-screen cell (c, r) of a tile.
void put_cell(tile_rec &t, int16_t c, int16_t r, uint8_t ch) {
    t.vs[((r - 1) * t.vs_cols + (c - 1)) * 2] = ch;
}

// The background picture's character at a 1-based screen position.
uint8_t background_char(int col, int row) { return screen_buffer[((row - 1) * 80 + col - 1) * 2]; }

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
TEST_F(Zoom, HidingClosingItOrActivatingAnotherUndoesTheZoomFirst) {
    struct Row {
        const char *what;
        int16_t (*call)(int16_t);
        bool on_zoomed;                      // called on the zoomed window, else on the other
        std::vector<int16_t> bottom_to_top;  // display list afterwards, 1 being the zoomed window
        uint8_t zoomed_hidden;               // the zoomed window's hidden afterwards
        int16_t (*show_again)(int16_t);      // brings the zoomed window back, or null
    };
    const Row rows[] = {
        {"wn_hidew of the zoomed window", wn_hidew, true, {0, 1}, 1, wn_hidew},
        {"wn_closew of the zoomed window", wn_closew, true, {0}, 1, wn_openw},
        {"wn_actw of the other window", wn_actw, false, {0, 1}, 0, nullptr},
        {"wn_openw of the other window", wn_openw, false, {1, 0}, 0, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t other = open_window(30, 100, 50, 15, 5, 20);
        int16_t h = open_window(30, 100, 10, 5, 8, 30);
        ASSERT_EQ(0, other);
        ASSERT_EQ(1, h);
        ts::test::fill_tile(other, 0, 'B', 0x1f);
        ts::test::fill_tile(h, 0, 'Z', 0x2f);
        wdw_rec window = *wdw[h];
        const tile_rec tile = bottom(h);
        wdw_rec other_window = *wdw[other];
        ASSERT_EQ(0, wn_zoomw());

        ASSERT_EQ(0, row.call(row.on_zoomed ? h : other));
        EXPECT_EQ(0, zoomed);
        EXPECT_EQ(other, active_wdw);
        EXPECT_EQ(row.bottom_to_top, ts::test::display_order());
        EXPECT_TRUE(ts::test::records_consistent());
        window.prev_wdw = wdw[h]->prev_wdw;
        window.next_wdw = wdw[h]->next_wdw;
        window.hidden = row.zoomed_hidden;
        if (!row.on_zoomed) window.attr = inactive_attr;  // a window hidden keeps its attribute
        EXPECT_TRUE(ts::test::same_window(window, *wdw[h]));
        EXPECT_TRUE(ts::test::same_tile(tile, bottom(h)));
        other_window.prev_wdw = wdw[other]->prev_wdw;
        other_window.next_wdw = wdw[other]->next_wdw;
        other_window.attr = active_attr;
        EXPECT_TRUE(ts::test::same_window(other_window, *wdw[other]));
        EXPECT_TRUE(ts::test::display_matches_records());

        if (row.show_again) {
            ASSERT_EQ(0, row.show_again(h));
            EXPECT_EQ(0, zoomed);
            EXPECT_EQ(0, wdw[h]->hidden);
            EXPECT_EQ(10, wdw[h]->x);
            EXPECT_EQ(5, wdw[h]->y);
            EXPECT_EQ(30, wdw[h]->width);
            EXPECT_EQ(8, wdw[h]->height);
            EXPECT_TRUE(ts::test::same_tile(tile, bottom(h)));
            EXPECT_TRUE(ts::test::display_matches_records());
        }

        // The zoom is over: the next wn_zoomw zooms the active window, and undoes that again.
        const int16_t now_active = active_wdw;
        const wdw_rec active_before = *wdw[now_active];
        ASSERT_EQ(0, wn_zoomw());
        EXPECT_EQ(1, zoomed);
        EXPECT_EQ(1, wdw[now_active]->x);
        EXPECT_EQ(78, wdw[now_active]->width);
        ASSERT_EQ(0, wn_zoomw());
        EXPECT_TRUE(ts::test::same_window(active_before, *wdw[now_active]));
        EXPECT_EQ(0, wn_delw(h));
        EXPECT_EQ(0, wn_delw(other));
    }
}

// Swapping the zoomed window with another hands its place in the list, its shown state or
// its activity to that window: the zoom is undone first, whichever side it is on.
TEST_F(Zoom, SwappingTheZoomedWindowUndoesTheZoomFirst) {
    struct Row {
        const char *what;
        bool zoomed_first;  // the zoomed window is wn_swapw's first argument
        bool other_open;    // the other window is open, else created and never opened
    };
    const Row rows[] = {
        {"with an open window, zoomed one first", true, true},
        {"with an open window, zoomed one second", false, true},
        {"with a window never opened", true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t other = row.other_open
                            ? open_window(30, 100, 50, 15, 5, 20)
                            : wn_createw(30, 100, 50, 15, 1, 1, 5, 20, 0, 5, nullptr, nullptr);
        int16_t h = open_window(30, 100, 10, 5, 8, 30);
        ASSERT_GE(other, 0);
        ts::test::fill_tile(other, 0, 'B', 0x1f);
        ts::test::fill_tile(h, 0, 'Z', 0x2f);
        const tile_rec tile = bottom(h);
        ASSERT_EQ(0, wn_zoomw());

        ASSERT_EQ(0, row.zoomed_first ? wn_swapw(h, other) : wn_swapw(other, h));
        EXPECT_EQ(0, zoomed);
        EXPECT_EQ(10, wdw[h]->x);
        EXPECT_EQ(5, wdw[h]->y);
        EXPECT_EQ(30, wdw[h]->width);
        EXPECT_EQ(8, wdw[h]->height);
        EXPECT_TRUE(ts::test::same_tile(tile, bottom(h)));
        EXPECT_TRUE(ts::test::records_consistent());
        EXPECT_TRUE(ts::test::display_matches_records());
        EXPECT_EQ(0, wn_delw(h));
        EXPECT_EQ(0, wn_delw(other));
    }
}

// Another window hidden, shown or closed while one is zoomed leaves the zoom alone: the zoomed
// window stays shown and active with its tiles as they were, and the other window lies under
// it either way. So does opening or activating the zoomed window itself, which is already
// open and active. Undoing the zoom later gives the zoomed window back exactly.
TEST_F(Zoom, HidingShowingOrClosingAnotherWindowKeepsTheZoom) {
    struct Row {
        const char *what;
        int16_t (*call)(int16_t);
        bool on_zoomed;                      // called on the zoomed window, else on the other
        bool other_hidden_first;             // the other window is hidden before the zoom
        std::vector<int16_t> bottom_to_top;  // display list afterwards, 1 being the zoomed window
        uint8_t other_hidden;                // the other window's hidden afterwards
    };
    const Row rows[] = {
        {"wn_hidew hides the other window", wn_hidew, false, false, {0, 1}, 1},
        {"wn_hidew shows the other window", wn_hidew, false, true, {0, 1}, 0},
        {"wn_closew of the other window", wn_closew, false, false, {1}, 1},
        {"wn_openw of the zoomed window itself", wn_openw, true, false, {0, 1}, 0},
        {"wn_actw of the zoomed window itself", wn_actw, true, false, {0, 1}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t other = open_window(30, 100, 50, 15, 5, 20);
        int16_t h = open_window(30, 100, 10, 5, 8, 30);
        ts::test::fill_tile(other, 0, 'B', 0x1f);
        if (row.other_hidden_first) {
            ASSERT_EQ(0, wn_hidew(other));
        }
        wdw_rec window = *wdw[h];
        const tile_rec tile = bottom(h);
        ASSERT_EQ(0, wn_zoomw());
        const wdw_rec zoomed_window = *wdw[h];
        const tile_rec zoomed_bottom = bottom(h);
        const std::vector<uint8_t> screen = displayed();

        ASSERT_EQ(0, row.call(row.on_zoomed ? h : other));
        EXPECT_EQ(1, zoomed);
        EXPECT_EQ(h, active_wdw);
        EXPECT_EQ(row.other_hidden, wdw[other]->hidden);
        EXPECT_EQ(row.bottom_to_top, ts::test::display_order());
        wdw_rec still_zoomed = zoomed_window;
        still_zoomed.prev_wdw = wdw[h]->prev_wdw;
        EXPECT_TRUE(ts::test::same_window(still_zoomed, *wdw[h]));
        EXPECT_TRUE(ts::test::same_tile(zoomed_bottom, bottom(h)));
        EXPECT_EQ(screen, displayed()) << ts::test::screen_dump();
        EXPECT_TRUE(ts::test::display_matches_records());

        ASSERT_EQ(0, wn_zoomw());
        EXPECT_EQ(0, zoomed);
        window.prev_wdw = wdw[h]->prev_wdw;
        EXPECT_TRUE(ts::test::same_window(window, *wdw[h]));
        EXPECT_TRUE(ts::test::same_tile(tile, bottom(h)));
        EXPECT_TRUE(ts::test::display_matches_records());
        EXPECT_EQ(0, wn_delw(h));
        EXPECT_EQ(0, wn_delw(other));
    }
}

// Suspending the zoomed window puts its copy, zoomed as it was, in its place as the active
// window. Hiding that active window would pass activity on while zoomed, so it undoes the
// zoom too, although the copy is not the window the zoom saved.
TEST_F(Zoom, HidingTheActiveWindowUndoesAZoomSavedFromAnother) {
    int16_t other = open_window(30, 100, 50, 15, 5, 20);
    int16_t h = open_window(30, 100, 10, 5, 8, 30);
    const wdw_rec window = *wdw[h];
    ASSERT_EQ(0, wn_zoomw());
    ASSERT_EQ(0, wn_suspendw(h));
    const int16_t copy = active_wdw;
    ASSERT_NE(h, copy);
    ASSERT_EQ(1, zoomed);

    ASSERT_EQ(0, wn_hidew(copy));
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ(other, active_wdw);
    EXPECT_EQ(window.x, wdw[h]->x);
    EXPECT_EQ(window.y, wdw[h]->y);
    EXPECT_EQ(window.width, wdw[h]->width);
    EXPECT_EQ(window.height, wdw[h]->height);
    EXPECT_TRUE(ts::test::records_consistent());
    EXPECT_TRUE(ts::test::display_matches_records());
}

// A bad handle is refused before anything changes: the zoom, the zoomed window and the screen
// stay as they were.
TEST_F(Zoom, ABadHandleKeepsTheZoom) {
    struct Op {
        const char *name;
        int16_t (*fn)(int16_t);
    };
    const Op ops[] = {{"wn_openw", wn_openw},
                      {"wn_actw", wn_actw},
                      {"wn_hidew", wn_hidew},
                      {"wn_closew", wn_closew}};
    open_window(30, 100, 50, 15, 5, 20);
    int16_t h = open_window(30, 100, 10, 5, 8, 30);
    ASSERT_EQ(0, wn_zoomw());
    const wdw_rec zoomed_window = *wdw[h];
    const tile_rec zoomed_bottom = bottom(h);
    const std::vector<uint8_t> screen = displayed();
    for (const Op &op : ops) {
        for (int16_t bad : {int16_t{5}, int16_t{-1}, int16_t{TS_NO_WINDOW}}) {
            SCOPED_TRACE(std::string(op.name) + " of handle " + std::to_string(bad));
            int16_t result = 0;
            std::string text = printed([&] { result = op.fn(bad); });
            EXPECT_EQ(TS_BAD_WINDOW, result);
            EXPECT_EQ("Passed bad window handle to " + std::string(op.name) + "\n" + kPrompt, text);
            EXPECT_EQ(1, zoomed);
            EXPECT_EQ(h, active_wdw);
            EXPECT_TRUE(ts::test::same_window(zoomed_window, *wdw[h]));
            EXPECT_TRUE(ts::test::same_tile(zoomed_bottom, bottom(h)));
            EXPECT_EQ(screen, displayed());
        }
    }
}

TEST_F(Zoom, TileOperationsOnTheZoomedWindowUndoTheZoomFirst) {
    int16_t h = open_window(30, 100, 10, 5, 8, 30);
    ASSERT_EQ(1, wn_createt(h, nullptr, 100, 30, 1, 1));
    ASSERT_EQ(0, wn_zoomw());
    ASSERT_EQ(0, wn_openabst(h, 1, 3));
    EXPECT_EQ(0, zoomed);
    const wdw_rec &w = *wdw[h];
    EXPECT_EQ(10, w.x);
    EXPECT_EQ(5, w.y);
    EXPECT_EQ(30, w.width);
    EXPECT_EQ(8, w.height);
    EXPECT_EQ(4, w.tiles[0]->height);
    EXPECT_EQ(3, w.tiles[1]->height);
    EXPECT_EQ(5, w.tiles[1]->row_off);
    // The zoomed frame is gone from the whole screen, not only from the window's place.
    EXPECT_EQ(background_char(1, 1), screen_char(1, 1)) << ts::test::screen_dump();
    EXPECT_EQ(background_char(80, 25), screen_char(80, 25));

    ASSERT_EQ(0, wn_zoomw());
    EXPECT_EQ(18, w.tiles[1]->height);
    ASSERT_EQ(0, wn_closet(h, 1));
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ(8, w.height);
    EXPECT_EQ(8, w.tiles[0]->height);
    EXPECT_EQ(30, w.width);
}

// What changed while zoomed in the fields that tie records together stays; the place, size,
// height, cursor and viewport go back.
TEST_F(Zoom, UndoingKeepsWhatTiesTheRecordsTogether) {
    ts::test::put_window(0, 10, 3, 30, 11);
    ts::test::TileSpec shape;
    shape.height = 5;
    shape.vs_cols = 100;
    shape.vs_rows = 30;
    ts::test::put_tile(0, 0, shape);
    ts::test::put_tile(0, 1, shape);
    ts::test::stack_windows({0});
    wdw_rec &w = *wdw[0];
    tile_rec &upper = *w.tiles[0];
    tile_rec &lower = *w.tiles[1];
    tile_rec lower_before = lower;
    ASSERT_EQ(2, wn_createt(0, nullptr, 10, 10, 1, 1));
    ASSERT_EQ(0, wn_zoomw());

    ASSERT_EQ(0, wn_actt(0, 1));  // the bottom tile becomes the active one
    std::swap(upper.vs, lower.vs);  // the two tiles' contents exchanged
    lower.suspended = 3;
    ASSERT_EQ(3, wn_createt(0, nullptr, 10, 10, 1, 1));
    tile_rec *created = w.tiles[3];
    ASSERT_EQ(0, wn_delt(0, 2));  // a closed tile: deleted without undoing the zoom
    ASSERT_EQ(0, wn_zoomw());

    EXPECT_EQ(nullptr, w.tiles[2]);
    EXPECT_EQ(created, w.tiles[3]);

    EXPECT_EQ(1, w.active_tile);
    EXPECT_EQ(active_tile_attr, lower.attr);
    EXPECT_EQ(inactive_tile_attr, upper.attr);
    EXPECT_EQ(lower_before.vs, upper.vs);
    EXPECT_NE(lower_before.vs, lower.vs);
    EXPECT_EQ(3, lower.suspended);
    lower_before.vs = lower.vs;
    lower_before.attr = active_tile_attr;
    lower_before.suspended = 3;
    EXPECT_TRUE(ts::test::same_tile(lower_before, lower));
    EXPECT_EQ(10, w.x);
    EXPECT_EQ(11, w.height);
}

// A tile operation on a window that lost its activity while zoomed works from the window's own
// size, silently. Closing the zoomed window undoes the zoom itself; suspending it leaves its
// copy active in its place, and the tile operation undoes the zoom of the window it saved,
// which is not the active one.
TEST_F(Zoom, TileOperationsOnAWindowThatLostItsActivityWhileZoomed) {
    struct Row {
        const char *what;
        int16_t (*lose_activity)(int16_t);
        int16_t zoomed_before_tile_op;
    };
    const Row rows[] = {
        {"closed", wn_closew, 0},
        {"suspended", wn_suspendw, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t h = open_window(30, 100, 10, 5, 8, 30);
        ASSERT_EQ(1, wn_createt(h, nullptr, 100, 30, 1, 1));
        ASSERT_EQ(0, wn_zoomw());
        ASSERT_EQ(0, row.lose_activity(h));
        ASSERT_NE(h, active_wdw);
        ASSERT_EQ(row.zoomed_before_tile_op, zoomed);
        int16_t result = -1;
        std::string text = printed([&] { result = wn_openabst(h, 1, 3); });
        EXPECT_EQ(0, result);
        EXPECT_EQ("", text);
        EXPECT_EQ(0, zoomed);
        const wdw_rec &w = *wdw[h];
        EXPECT_EQ(10, w.x);
        EXPECT_EQ(5, w.y);
        EXPECT_EQ(30, w.width);
        EXPECT_EQ(8, w.height);
        EXPECT_EQ(8, w.tiles[0]->height + 1 + w.tiles[1]->height);
        EXPECT_TRUE(ts::test::display_matches_records());
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));  // never the default: it may be a terminal
        ts::test::start_library();
    }
}

}  // namespace
