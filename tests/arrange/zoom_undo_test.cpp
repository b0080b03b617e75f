// wn_zoomw undone by other operations: hiding or closing the zoomed window, activating or
// swapping another, and tile operations on it undo the zoom first, keeping the display list
// and the records intact; operations on other windows and bad handles keep the zoom.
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
