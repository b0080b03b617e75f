// Range operations that change sizes and remove windows: wn_sizerng with its corrections,
// the tiles and viewports it moves and its one repaint; wn_closerng and wn_delrng, the order
// they work in, the window that becomes active and their one repaint.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ranges_fixture.h"
#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/record_compare.h"
#include "support/records.h"
#include "support/repaint_checks.h"
#include "support/screens.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace {

using ts::test::Picture;
using ts::test::screen_attr;
using ts::test::screen_char;
using namespace ts::test::ranges;

// ---- wn_sizerng ----

TEST_F(RangeOps, SizeChangeIsTakenAfreshForEachWindow) {
    standard();
    EXPECT_EQ(TS_ADJUSTED, wn_sizerng(P, Q, -20, 0));
    EXPECT_EQ(1, wdw[P]->width);
    EXPECT_EQ(10, wdw[Q]->width);
    EXPECT_EQ(kR, place_of(R));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeOps, SizeCorrections) {
    struct Case {
        const char *what;
        Place start;
        int16_t vs_rows, vs_cols, dw, dh;
        Place end;
        int16_t result;
    };
    const Case cases[] = {
        {"within limits", {5, 3, 10, 4}, 20, 40, 5, 2, {5, 3, 15, 6}, 0},
        {"shrinking to one column", {5, 3, 10, 4}, 20, 40, -9, 0, {5, 3, 1, 4}, 0},
        {"one column less than nothing", {5, 3, 10, 4}, 20, 40, -10, 0, {5, 3, 1, 4},
         TS_ADJUSTED},
        {"shrinking to one row", {5, 3, 10, 4}, 20, 40, 0, -3, {5, 3, 10, 1}, 0},
        {"one row less than nothing", {5, 3, 10, 4}, 20, 40, 0, -4, {5, 3, 10, 1}, TS_ADJUSTED},
        {"far below nothing", {5, 3, 10, 4}, 20, 40, -30, -30, {5, 3, 1, 1}, TS_ADJUSTED},
        {"up to the right edge", {60, 3, 15, 4}, 20, 40, 4, 0, {60, 3, 19, 4}, 0},
        {"one column past the right edge", {60, 3, 15, 4}, 20, 40, 5, 0, {60, 3, 19, 4},
         TS_ADJUSTED},
        {"past the right edge", {60, 3, 15, 4}, 20, 40, 12, 0, {60, 3, 19, 4}, TS_ADJUSTED},
        {"up to the bottom edge", {5, 15, 10, 6}, 20, 40, 0, 3, {5, 15, 10, 9}, 0},
        {"one row past the bottom edge", {5, 15, 10, 6}, 20, 40, 0, 4, {5, 15, 10, 9},
         TS_ADJUSTED},
        {"past the bottom edge", {5, 15, 10, 6}, 20, 40, 0, 10, {5, 15, 10, 9}, TS_ADJUSTED},
        {"wider than the virtual screen", {5, 3, 15, 4}, 20, 20, 10, 0, {5, 3, 20, 4},
         TS_ADJUSTED},
        {"taller than the virtual screen", {5, 3, 10, 4}, 8, 40, 0, 10, {5, 3, 10, 8},
         TS_ADJUSTED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        int16_t h = open(c.start, c.vs_rows, c.vs_cols);
        EXPECT_EQ(c.result, wn_sizerng(h, h, c.dw, c.dh));
        EXPECT_EQ(c.end, place_of(h));
        EXPECT_EQ(c.end.height, tile(h, 0).height);
        EXPECT_TRUE(ts::test::records_consistent());
        EXPECT_TRUE(ts::test::display_matches_records());
    }
}

// Screens too narrow or too low for a frame: each window there is 1 wide (high) at column
// (row) 1 and stays so however the range is resized; it became -1 wide or 0 high.
TEST_F(RangeOps, SizeOnAScreenWithoutRoomForAFrameKeepsTheLeastSize) {
    struct Case {
        int16_t cols, rows, dw, dh;
    };
    const Case cases[] = {{1, 1, 5, 5}, {2, 2, 3, 3}, {1, 25, 4, 2}, {80, 1, 3, 4}, {2, 40, 1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        ts::test::start_on_screen(c.cols, c.rows);
        int16_t a = wn_createw(10, 10, 1, 1, 1, 1, 5, 5, 0, 0, nullptr, nullptr);
        int16_t b = wn_createw(10, 10, 1, 1, 1, 1, 5, 5, 0, 0, nullptr, nullptr);
        ASSERT_EQ(0, wn_openw(a));
        ASSERT_EQ(0, wn_openw(b));
        int16_t result = wn_sizerng(a, b, c.dw, c.dh);
        EXPECT_TRUE(result == 0 || result == TS_ADJUSTED) << result;
        EXPECT_TRUE(ts::test::keeps_least_size(a));
        EXPECT_TRUE(ts::test::keeps_least_size(b));
    }
    ts_reset();
    ASSERT_EQ(0, ts_use_memory(80, 25, 5));
    ts::test::start_library();
}

TEST_F(RangeOps, SizeGrowsTheActiveTileAndMovesTheTilesBelowWithIt) {
    int16_t h = open({5, 2, 20, 11}, 30, 40);
    ASSERT_EQ(1, wn_createt(h, nullptr, 40, 30, 1, 1));
    ASSERT_EQ(0, wn_opent(h, 1));
    ASSERT_EQ(0, wdw[h]->active_tile);
    ASSERT_EQ(5, tile(h, 0).height);
    ASSERT_EQ(5, tile(h, 1).height);
    ASSERT_EQ(6, tile(h, 1).row_off);

    EXPECT_EQ(0, wn_sizerng(h, h, 0, 3));
    EXPECT_EQ(14, wdw[h]->height);
    EXPECT_EQ(8, tile(h, 0).height);
    EXPECT_EQ(0, tile(h, 0).row_off);
    EXPECT_EQ(5, tile(h, 1).height);
    EXPECT_EQ(9, tile(h, 1).row_off);  // its separator stays below the grown tile
    EXPECT_TRUE(ts::test::display_matches_records());

    // Shrinking the active tile below one row keeps it one row high and shrinks the window
    // by the rows it lost; the tile below moves up with it.
    EXPECT_EQ(TS_ADJUSTED, wn_sizerng(h, h, 0, -20));
    EXPECT_EQ(1, tile(h, 0).height);
    EXPECT_EQ(7, wdw[h]->height);
    EXPECT_EQ(5, tile(h, 1).height);
    EXPECT_EQ(2, tile(h, 1).row_off);
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeOps, SizeBringsTheViewportsOfLowerTilesIntoRange) {
    int16_t h = open({5, 2, 30, 11}, 30, 40);
    ASSERT_EQ(1, wn_createt(h, nullptr, 40, 10, 1, 1));
    ASSERT_EQ(0, wn_opent(h, 1));
    ts::test::mark_columns_and_rows(h, 0);
    ts::test::mark_columns_and_rows(h, 1);
    // The lower tile shows the last columns and rows of its 40 x 10 virtual screen.
    tile(h, 1).view_col = 11;
    tile(h, 1).view_row = 6;
    redraw_all();
    ASSERT_TRUE(ts::test::shows_viewport(h, 1));

    wn_sizerng(h, h, 5, 0);  // the active (upper) tile and the window grow
    EXPECT_EQ(35, wdw[h]->width);
    EXPECT_EQ(6, tile(h, 1).view_col);
    EXPECT_EQ(6, tile(h, 1).view_row);
    EXPECT_TRUE(ts::test::shows_viewport(h, 0));
    EXPECT_TRUE(ts::test::shows_viewport(h, 1));

    ASSERT_EQ(0, wn_actt(h, 1));
    wn_sizerng(h, h, 0, 3);  // the active (lower) tile grows to 8 rows
    EXPECT_EQ(8, tile(h, 1).height);
    EXPECT_EQ(3, tile(h, 1).view_row);
    EXPECT_TRUE(ts::test::shows_viewport(h, 1));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeOps, SizeUndoesAZoomFirst) {
    standard();
    ASSERT_EQ(0, wn_zoomw());
    EXPECT_EQ(0, wn_sizerng(R, R, -5, -1));
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ((Place{45, 14, 15, 5}), place_of(R));
}

TEST_F(RangeOps, SizeRepaintsTheRectangleBeforeAndAfterOnce) {
    standard();
    method = 3;
    {
        ts::test::StdoutCapture out;
        EXPECT_EQ(0, wn_sizerng(P, Q, -2, -1));  // the rectangle before: (5, 3)-(51, 14)
        EXPECT_TRUE(one_batch(out.finish(), {5, 3, 51, 14}));
    }
    ts::test::StdoutCapture out;
    EXPECT_EQ(0, wn_sizerng(P, Q, 4, 2));  // the rectangle after: (5, 3)-(53, 15)
    EXPECT_TRUE(one_batch(out.finish(), {5, 3, 53, 15}));
}

// ---- wn_closerng and wn_delrng ----

TEST_F(RangeOps, CloseRangeClosesEveryMemberInOrder) {
    standard();
    EXPECT_EQ(0, wn_closerng(P, R));
    EXPECT_TRUE(ts::test::display_order().empty());
    EXPECT_EQ(TS_NO_WINDOW, active_wdw);
    for (int16_t h : {P, Q, R}) {
        EXPECT_EQ(1, wdw[h]->hidden) << h;
        EXPECT_EQ(TS_NO_WINDOW, wdw[h]->prev_wdw) << h;
        EXPECT_EQ(TS_NO_WINDOW, wdw[h]->next_wdw) << h;
    }
    // Closed bottom first, P and Q never became active; closed top first, activity would
    // have passed down through Q to P.
    EXPECT_EQ(inactive_attr, wdw[P]->attr);
    EXPECT_EQ(inactive_attr, wdw[Q]->attr);
    EXPECT_TRUE(ts::test::records_consistent());
    EXPECT_EQ(Picture::of(screen_buffer).text(), Picture::of_display().text());
}

TEST_F(RangeOps, CloseRangeRepaintsOnce) {
    standard();
    method = 3;
    ts::test::StdoutCapture out;
    EXPECT_EQ(0, wn_closerng(P, R));
    EXPECT_TRUE(one_batch(out.finish(), {5, 3, 66, 21}));
}

TEST_F(RangeOps, CloseRangeLeavesTheWindowsAboveIt) {
    standard();
    EXPECT_EQ(0, wn_closerng(P, Q));
    EXPECT_EQ((std::vector<int16_t>{R}), ts::test::display_order());
    EXPECT_EQ(R, active_wdw);
    EXPECT_TRUE(ts::test::records_consistent());
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeOps, DeleteRangeFreesEveryMember) {
    int balance = balance1;
    standard();
    EXPECT_EQ(0, wn_delrng(P, R));
    for (int16_t h : {P, Q, R}) EXPECT_EQ(nullptr, wdw[h]) << h;
    EXPECT_NE(nullptr, wdw[S]);
    wn_delw(S);
    EXPECT_EQ(balance, balance1);
    EXPECT_EQ(nullptr, overlay);
    EXPECT_TRUE(ts::test::display_order().empty());
    EXPECT_EQ(TS_NO_WINDOW, active_wdw);
    EXPECT_EQ(Picture::of(screen_buffer).text(), Picture::of_display().text());
    EXPECT_EQ(P, make(kP));  // the lowest handle is free again
}

TEST_F(RangeOps, DeleteRangeRepaintsOnce) {
    standard();
    method = 3;
    ts::test::StdoutCapture out;
    EXPECT_EQ(0, wn_delrng(Q, R));
    // The range's rectangle, widened by P's frame: P becomes active and shows its new colour.
    EXPECT_TRUE(one_batch(out.finish(), {5, 3, 66, 21}));
}

TEST_F(RangeOps, DeleteRangePassesActivityToTheWindowBelow) {
    standard();
    EXPECT_EQ(0, wn_delrng(Q, R));
    EXPECT_EQ(nullptr, wdw[Q]);
    EXPECT_EQ(nullptr, wdw[R]);
    EXPECT_EQ((std::vector<int16_t>{P}), ts::test::display_order());
    EXPECT_EQ(P, active_wdw);
    EXPECT_EQ(active_attr, wdw[P]->attr);
    EXPECT_TRUE(ts::test::records_consistent());
    EXPECT_TRUE(matches_records_inside({20, 8, 66, 21}));  // the range's rectangle
}

TEST_F(RangeOps, DeleteRangeUndoesAZoomFirst) {
    standard();
    ASSERT_EQ(0, wn_zoomw());
    EXPECT_EQ(0, wn_delrng(Q, R));
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ(kP, place_of(P));
    EXPECT_EQ(P, active_wdw);
    EXPECT_TRUE(matches_records_inside({20, 8, 66, 21}));
}

}  // namespace
