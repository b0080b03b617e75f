// Range operations: which windows a range holds (walking the display list from `first` up to
// `last`), the range rectangle, the checks every range operation makes, and wn_moverng with
// its corrections, the undo of a zoom and the one repaint of the rectangle before and after.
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

// ---- The range walk and the range rectangle ----

TEST_F(RangeOps, WalkTakesFirstAndTheWindowsAboveItUpToLast) {
    struct Case {
        const char *what;
        int16_t first, last;
        std::vector<int16_t> moved;
    };
    // The rows fit a walk that climbs from first and ends at the window directly above last. P..P
    // ends at Q after one step, Q..P starts on its own end and so has no member, and R..P starts
    // past that end, never meets it and runs out at the top. S has no neighbours in the list, so
    // as first it stands alone and as last it gives the walk nothing to stop at.
    const Case cases[] = {
        {"P..Q", P, Q, {P, Q}},
        {"P..R", P, R, {P, Q, R}},
        {"Q..R", Q, R, {Q, R}},
        {"P..P", P, P, {P}},
        {"R..P: last below first, the walk runs to the top", R, P, {R}},
        {"Q..P: Q lies directly above P, no member", Q, P, {}},
        {"last outside the list: the walk runs to the top", Q, S, {Q, R}},
        {"first outside the list: first alone", S, R, {S}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        standard();
        std::vector<Place> before;
        for (int16_t h : {P, Q, R, S}) before.push_back(place_of(h));
        // One column to the right keeps all four windows on the 80-column screen (R's frame then
        // ends at 67, S's at 78), so no correction is due and the result is 0, also for the range
        // without a member.
        EXPECT_EQ(0, wn_moverng(c.first, c.last, 1, 0));
        for (int16_t h : {P, Q, R, S}) {
            bool member = std::find(c.moved.begin(), c.moved.end(), h) != c.moved.end();
            // The handle doubles as the index into before, which works only while P, Q, R and S
            // are 0 to 3 in the order they were pushed.
            Place want = before[static_cast<size_t>(h)];
            if (member) ++want.x;
            EXPECT_EQ(want, place_of(h)) << "window " << h;
        }
        // Moving changes places only: the order stays, and S does not enter the list even when it
        // is the window moved.
        EXPECT_EQ((std::vector<int16_t>{P, Q, R}), ts::test::display_order());
    }
}

TEST_F(RangeOps, RectangleHoldsTheMembersFrames) {
    standard();
    struct Case {
        const char *what;
        int16_t first, last;
        Box box;
    };
    // A box is left, top, right, bottom, and a frame's right and bottom are x + width + 1 and y +
    // height + 1. P spans (5, 3)-(16, 8) and Q (20, 8)-(51, 14), so P..Q takes the smaller left
    // and top and the larger right and bottom: (5, 3)-(51, 14). Without a member the start values
    // remain, the screen size and zeros, which leaves the left beyond the right.
    const Case cases[] = {
        {"P..Q", P, Q, {5, 3, 51, 14}},
        {"P..R", P, R, {5, 3, 66, 21}},
        {"R..P is R alone", R, P, {45, 14, 66, 21}},
        {"S outside the list", S, R, {68, 2, 77, 6}},
        {"Q..P has no member: the empty rectangle", Q, P, {80, 25, 0, 0}},
        {"first names no window", 7, R, {80, 25, 0, 0}},
        {"last names no window: first to the top", Q, 300, {20, 8, 66, 21}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.box, range_box(c.first, c.last));
    }
}

TEST_F(RangeOps, RectangleComparesUnsigned) {
    standard();
    // P's frame runs from column -20 to -9: as unsigned numbers its left is larger than Q's
    // and its right larger than anything on the screen.
    wdw[P]->x = -20;
    // In 16 bits -20 reads as 65516, so Q's 20 is the smaller left; P's right, -20 + 10 + 1 = -9,
    // reads as 65527 and beats Q's 51.
    EXPECT_EQ((Box{20, 3, -9, 14}), range_box(P, Q));
}

TEST_F(RangeOps, RangeWithoutMemberChangesAndTransfersNothing) {
    standard();
    const struct {
        const char *what;
        std::function<int16_t()> call;
    } ops[] = {
        {"wn_moverng", [] { return wn_moverng(Q, P, 3, 2); }},
        {"wn_sizerng", [] { return wn_sizerng(Q, P, -5, -2); }},
        {"wn_closerng", [] { return wn_closerng(Q, P); }},
        {"wn_delrng", [] { return wn_delrng(Q, P); }},
        {"wn_chgbordrng", [] { return wn_chgbordrng(Q, P, box2); }},
        {"wn_chgcolorrng", [] { return wn_chgcolorrng(Q, P, 14, 1); }},
        {"wn_togbordrng", [] { return wn_togbordrng(Q, P, 0); }},
        {"wn_togscrollrng", [] { return wn_togscrollrng(Q, P, 0); }},
    };
    // The windows are not rebuilt between rows. Each call has to leave everything as it was, and
    // the next row relies on that.
    for (const auto &op : ops) {
        SCOPED_TRACE(op.what);
        std::vector<wdw_rec> records;
        for (int16_t h : {P, Q, R}) records.push_back(*wdw[h]);
        std::vector<uint8_t> shown = ts::test::display_cells();
        int balance = balance1;
        // The capture needs the output that method 3 sends to stdout. The checks after it do not
        // abort the test, so method is back at 1 for the comparisons and for the next row even
        // when one fails.
        method = 3;
        ts::test::StdoutCapture out;
        EXPECT_EQ(0, op.call());
        EXPECT_TRUE(ts::test::text_runs(out.finish()).empty());  // at most the cursor moves
        method = 1;
        for (int16_t h : {P, Q, R})
            EXPECT_TRUE(ts::test::same_window(records[static_cast<size_t>(h)], *wdw[h]));
        EXPECT_EQ(shown, ts::test::display_cells());
        EXPECT_EQ(balance, balance1);
        EXPECT_EQ(0, frozen);
    }
}

// ---- Validation, common to every range operation ----

TEST_F(RangeOps, BadEndIsReportedAndChangesNothing) {
    standard();
    // The name is not always that of the function called: wn_closerng and wn_delrng are expected
    // to report as wn_moverng.
    const struct {
        const char *name;  // the operation name the report prints
        std::function<int16_t(int16_t, int16_t)> call;
    } ops[] = {
        {"wn_moverng", [](int16_t f, int16_t l) { return wn_moverng(f, l, 1, 1); }},
        {"wn_sizerng", [](int16_t f, int16_t l) { return wn_sizerng(f, l, 1, 1); }},
        {"wn_moverng", [](int16_t f, int16_t l) { return wn_closerng(f, l); }},
        {"wn_moverng", [](int16_t f, int16_t l) { return wn_delrng(f, l); }},
        {"wn_chgbordrng", [](int16_t f, int16_t l) { return wn_chgbordrng(f, l, box2); }},
        // A bad end is found before a null box set.
        {"wn_chgbordrng", [](int16_t f, int16_t l) { return wn_chgbordrng(f, l, nullptr); }},
        {"wn_chgcolorrng", [](int16_t f, int16_t l) { return wn_chgcolorrng(f, l, 14, 1); }},
        {"wn_togbordrng", [](int16_t f, int16_t l) { return wn_togbordrng(f, l, 0); }},
        {"wn_togscrollrng", [](int16_t f, int16_t l) { return wn_togscrollrng(f, l, 0); }},
    };
    // The pairs put a bad handle first, last and at both ends: an unused one, a negative one, the
    // no-window value and one beyond it. The operations must refuse these before they walk, since
    // range_box itself accepts such ends and merely returns an empty or longer range.
    const struct {
        int16_t first, last;
    } ends[] = {{7, R}, {P, 7}, {-1, R}, {P, TS_NO_WINDOW}, {300, 300}};
    for (const auto &op : ops)
        for (const auto &e : ends) {
            SCOPED_TRACE(std::string(op.name) + " first " + std::to_string(e.first) + " last " +
                         std::to_string(e.last));
            std::vector<wdw_rec> records;
            for (int16_t h : {P, Q, R, S}) records.push_back(*wdw[h]);
            std::vector<uint8_t> shown = ts::test::display_cells();
            int balance = balance1;
            int16_t result = 0;
            std::string text = ts::test::printed([&] { result = op.call(e.first, e.last); });
            EXPECT_EQ(TS_BAD_WINDOW, result);
            EXPECT_EQ(ts::test::report_text(TS_BAD_WINDOW, op.name), text);
            for (int16_t h : {P, Q, R, S})
                EXPECT_TRUE(ts::test::same_window(records[static_cast<size_t>(h)], *wdw[h]));
            EXPECT_EQ((std::vector<int16_t>{P, Q, R}), ts::test::display_order());
            EXPECT_EQ(balance, balance1);
            EXPECT_EQ(shown, ts::test::display_cells());
        }
}

// ---- wn_moverng ----

TEST_F(RangeOps, MovePushesWindowsBackAtTheEdges) {
    struct Case {
        const char *what;
        int16_t first, last, dx, dy;
        Place p, q, r;
        int16_t result;
    };
    // Each window is corrected by itself, so distances inside the range can change. With dy = 10,
    // R would start at row 24 and end at 24 + 6 + 1 = 31; it is pulled up to 25 - 6 - 1 = 18,
    // while P and Q move the full 10 rows. Ending exactly on column 80 (59 + 20 + 1) is still no
    // correction, so that row expects 0.
    const Case cases[] = {
        {"within the screen", P, R, 3, 1, {8, 4, 10, 4}, {23, 9, 30, 5}, {48, 15, 20, 6}, 0},
        {"R past the bottom", P, R, 0, 10, {5, 13, 10, 4}, {20, 18, 30, 5}, {45, 18, 20, 6},
         TS_ADJUSTED},
        {"R past the right", P, R, 15, 0, {20, 3, 10, 4}, {35, 8, 30, 5}, {59, 14, 20, 6},
         TS_ADJUSTED},
        {"R exactly at the right edge", R, R, 14, 0, kP, kQ, {59, 14, 20, 6}, 0},
        {"P past the left", P, Q, -10, 0, {1, 3, 10, 4}, {10, 8, 30, 5}, kR, TS_ADJUSTED},
        {"Q past the top", Q, R, 0, -10, kP, {20, 1, 30, 5}, {45, 4, 20, 6}, TS_ADJUSTED},
        {"P exactly at the top-left corner", P, P, -4, -2, {1, 1, 10, 4}, kQ, kR, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        standard();
        EXPECT_EQ(c.result, wn_moverng(c.first, c.last, c.dx, c.dy));
        EXPECT_EQ(c.p, place_of(P));
        EXPECT_EQ(c.q, place_of(Q));
        EXPECT_EQ(c.r, place_of(R));
        EXPECT_TRUE(ts::test::records_consistent());
    }
}

TEST_F(RangeOps, MoveRepaintsTheRectangleBeforeAndAfterOnce) {
    standard();
    // Before: (5, 3)-(51, 14); after a move by (2, 1): (7, 4)-(53, 15).
    const struct {
        int col, row;
        bool repainted;
    } pokes[] = {
        {5, 3, true},    // P's old top-left corner
        {53, 15, true},  // Q's new bottom-right corner
        {52, 3, true},   // inside the merged rectangle, in no frame
        {4, 3, false},   {54, 15, false}, {5, 16, false}, {53, 2, false},
    };
    // A poked cell keeps its mark until something paints over it. The merged rectangle is (5,
    // 3)-(53, 15), and the last four cells lie one step outside its left, right, bottom and top
    // edges.
    for (const auto &p : pokes) ts::test::poke(p.col, p.row);
    EXPECT_EQ(0, wn_moverng(P, Q, 2, 1));
    for (const auto &p : pokes)
        EXPECT_EQ(!p.repainted, ts::test::poked(p.col, p.row)) << p.col << ", " << p.row;

    method = 3;
    ts::test::StdoutCapture out;
    // Moving back swaps the before and after rectangles, so the merged one is the same as for the
    // first move and must go out in a single batch.
    EXPECT_EQ(0, wn_moverng(P, Q, -2, -1));
    EXPECT_TRUE(one_batch(out.finish(), {5, 3, 53, 15}));
}

TEST_F(RangeOps, MoveUndoesAZoomFirst) {
    standard();
    ASSERT_EQ(0, wn_zoomw());
    EXPECT_EQ(0, wn_moverng(R, R, 1, 0));
    EXPECT_EQ(0, zoomed);
    // Column 46 is R's own column 45 plus 1, which shows that the move started from the restored
    // place and not from the zoomed one.
    EXPECT_EQ((Place{46, 14, 20, 6}), place_of(R));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeOps, ZoomIsUndoneSilentlyWhenNoWindowIsActive) {
    // The zoomed window was closed while zoomed (which undoes the zoom), so no window is
    // active any more: a range operation must not report anything about the active window.
    const struct {
        const char *what;
        std::function<int16_t()> call;
        Place after;
    } ops[] = {
        {"wn_moverng", [] { return wn_moverng(P, P, 1, 0); }, {6, 3, 10, 4}},
        {"wn_sizerng", [] { return wn_sizerng(P, P, 2, 1); }, {5, 3, 12, 5}},
        {"wn_togscrollallt", [] { return wn_togscrollallt(P, 0); }, kP},
    };
    for (const auto &op : ops) {
        SCOPED_TRACE(op.what);
        restart();
        ASSERT_EQ(P, open(kP));
        ASSERT_EQ(0, wn_zoomw());
        // P stays in the window table after closing, so it can still be a range's first window.
        // Being outside the list, it is then the only member.
        ASSERT_EQ(0, wn_closew(P));
        ASSERT_EQ(TS_NO_WINDOW, active_wdw);
        // A value no row expects, so that a call that did not run cannot pass as a success.
        int16_t result = -7;
        std::string text = ts::test::printed([&] { result = op.call(); });
        EXPECT_EQ(0, result);
        EXPECT_EQ("", text);
        EXPECT_EQ(0, zoomed);
        EXPECT_EQ(op.after, place_of(P));
    }
}

}  // namespace
