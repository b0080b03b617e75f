// Range operations: which windows a range holds (walking the display list from `first` up to
// `last`), the range rectangle, and each operation over a range: move, size, close, delete,
// box set, colour, frame type and scroll bars, with their corrections, their errors, the undo
// of a zoom and the one repaint of the rectangle before and after. Also the scroll-bar
// settings of one tile and of all tiles of a window.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

// Handles of the standard windows: P, Q, R opened bottom to top, S created and never opened.
constexpr int16_t P = 0, Q = 1, R = 2, S = 3;

// `x` and `y` are the top-left corner of the frame, while `width` and `height` count only the
// cells inside it. The right frame column is therefore x + width + 1 and the bottom frame row y +
// height + 1: kQ runs from (20, 8) to (51, 14).
struct Place {
    int16_t x, y, width, height;
};

// Only R and Q overlap: R's top-left corner lies over Q's bottom frame row. Each virtual
// screen is 20 x 40 unless a case says otherwise.
constexpr Place kP{5, 3, 10, 4}, kQ{20, 8, 30, 5}, kR{45, 14, 20, 6}, kS{68, 2, 8, 3};

// Reads the live record, so the handle must still name a window. A closed window keeps its record
// and can be asked; a deleted one has a null entry and cannot.
Place place_of(int16_t h) { return {wdw[h]->x, wdw[h]->y, wdw[h]->width, wdw[h]->height}; }

bool operator==(const Place &a, const Place &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::ostream &operator<<(std::ostream &out, const Place &p) {
    return out << "x " << p.x << " y " << p.y << " width " << p.width << " height " << p.height;
}

// Both corners belong to the box, counted in display columns and rows. (5, 3)-(51, 14) is thus 47
// columns by 12 rows, and loops over a box run up to and including `right` and `bottom`.
struct Box {
    int16_t left, top, right, bottom;
};

bool operator==(const Box &a, const Box &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream &operator<<(std::ostream &out, const Box &b) {
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// The -7 start values match no expected box, so a corner the library failed to write shows up in
// the comparison. The call is expected to return 0 even for a handle that names no window; such
// ends show only in the rectangle that comes back.
Box range_box(int16_t first, int16_t last) {
    Box b{-7, -7, -7, -7};
    EXPECT_EQ(0, k_getcoordsrng(first, last, &b.left, &b.top, &b.right, &b.bottom));
    return b;
}

// Whether method-3 output is one transfer of `box`: one run per row, top to bottom, each
// starting in the box's left column and as wide as the box, and nothing else printed.
::testing::AssertionResult one_batch(const std::string &output, const Box &box) {
    std::vector<ts::test::AnsiRun> runs = ts::test::text_runs(output);
    // The box must hold at least one row and one column. The empty rectangle (80, 25)-(0, 0) would
    // give -24 rows, which the cast turns into a huge unsigned count.
    size_t rows = static_cast<size_t>(box.bottom - box.top + 1);
    auto width = static_cast<size_t>(box.right - box.left + 1);
    // Comparing the counts first keeps the loop below from indexing past the end of `runs`, and
    // also catches a second transfer, whose rows would add further runs.
    if (runs.size() != rows)
        return ::testing::AssertionFailure() << runs.size() << " runs printed, expected " << rows;
    for (size_t i = 0; i < rows; ++i)
        if (runs[i].row != box.top + static_cast<int>(i) || runs[i].col != box.left ||
            runs[i].text.size() != width)
            return ::testing::AssertionFailure()
                   << "run " << i << " at row " << runs[i].row << " column " << runs[i].col
                   << " with " << runs[i].text.size() << " characters";
    return ::testing::AssertionSuccess();
}

// Whether the cells of `box` on the display are what a full recomposition from the records
// gives there (the recomposed picture stays on the display).
::testing::AssertionResult matches_records_inside(const Box &box) {
    // The picture has to be copied before the redraw below, which overwrites the display. Taken
    // later, both pictures would be the same and the comparison could not fail.
    const Picture shown = Picture::of_display();
    wn_freeze();
    wn_redraw();
    wn_defrost(1, 1, physical_columns, physical_rows);
    const Picture recomposed = Picture::of_display();
    for (int row = box.top; row <= box.bottom; ++row)
        for (int col = box.left; col <= box.right; ++col)
            if (shown.ch(col, row) != recomposed.ch(col, row) ||
                shown.attr(col, row) != recomposed.attr(col, row))
                return ::testing::AssertionFailure()
                       << "cell (" << col << ", " << row << ") differs; the display was\n"
                       << shown.text() << "a full recomposition gives\n"
                       << recomposed.text();
    return ::testing::AssertionSuccess();
}

// Fixture for the range tests. It starts the library before each test but opens no window, so a
// test either calls standard() or builds windows of its own with open() and make().
class RangeOps : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
    }

    // A fresh library, for tables whose rows each need the standard windows anew.
    void restart() {
        // The qualified call bypasses the virtual override, so only the base set-up and the
        // library start run again. From a derived fixture this gives a library without that
        // fixture's windows.
        LibraryTest::SetUp();
        ts::test::start_library();
    }

    // Creates a window without opening it. `Place` lists width before height, but wn_createw takes
    // rows before columns, so height is passed ahead of width here; swapping them would still
    // compile.
    static int16_t make(const Place &p, int16_t vs_rows = 20, int16_t vs_cols = 40) {
        int16_t h = wn_createw(vs_rows, vs_cols, p.x, p.y, 1, 1, p.height, p.width, 0, 5,
                               nullptr, nullptr);
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void, and this one has to hand back the handle.
        EXPECT_GE(h, 0);
        return h;
    }

    static int16_t open(const Place &p, int16_t vs_rows = 20, int16_t vs_cols = 40) {
        int16_t h = make(p, vs_rows, vs_cols);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }

    // P, Q, R opened in that order (R on top, active), S created; each tile filled with its
    // own letter so that the screen tells the windows apart.
    static void standard() {
        // The tests use P, Q, R and S as fixed numbers, so the windows must be created in this
        // order in a library that has none yet. A different order would make later checks look at
        // the wrong window.
        ASSERT_EQ(P, open(kP));
        ASSERT_EQ(Q, open(kQ));
        ASSERT_EQ(R, open(kR));
        ASSERT_EQ(S, make(kS));
        ts::test::fill_tile(P, 0, 'p', 0x1F);
        ts::test::fill_tile(Q, 0, 'q', 0x2F);
        ts::test::fill_tile(R, 0, 'r', 0x3F);
        ts::test::fill_tile(S, 0, 's', 0x4F);
        // One repaint after the last fill, so that a test starts from a display that already shows
        // the four-letter pattern's visible part.
        redraw_all();
    }

    // Recomposes the screen while it is frozen and then releases the freeze with the whole screen
    // as the area to transfer. Tests that write straight into tile records call this to bring the
    // display up to date.
    static void redraw_all() {
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, physical_columns, physical_rows);
    }

    // Returns a reference into the live record, so tests can set fields such as `view_col` through
    // it as well as read them.
    static tile_rec &tile(int16_t h, int16_t t) { return ts::test::tile_of(h, t); }
};

// ---- The range walk and the range rectangle ----

TEST_F(RangeOps, WalkTakesFirstAndTheWindowsAboveItUpToLast) {
    // A row names the ends of a range and the handles expected to belong to it. Membership is
    // observed through a move, since a member is a window whose x has changed.
    struct Case {
        const char *what;
        int16_t first, last;
        std::vector<int16_t> moved;
    };
    // The expected members are those of a walk that starts at `first` and stops on reaching the
    // window above `last`. For Q..P that window is Q itself, so the walk ends at once; for R..P it
    // is also Q, which lies below R and is never met; S has none above it, so Q..S runs to the
    // top.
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
        // The previous row moved its members, so the windows are built anew to start each row from
        // the standard places.
        restart();
        standard();
        std::vector<Place> before;
        for (int16_t h : {P, Q, R, S}) before.push_back(place_of(h));
        // One column is enough to tell members apart and small enough to need no correction: even
        // S, whose frame ends at column 77, stays on the 80-column screen. A result of 0 is
        // therefore right for every row.
        EXPECT_EQ(0, wn_moverng(c.first, c.last, 1, 0));
        for (int16_t h : {P, Q, R, S}) {
            bool member = std::find(c.moved.begin(), c.moved.end(), h) != c.moved.end();
            // Indexing by handle works because the places were stored in the order P, Q, R, S,
            // whose values are 0 to 3.
            Place want = before[static_cast<size_t>(h)];
            if (member) ++want.x;
            EXPECT_EQ(want, place_of(h)) << "window " << h;
        }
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
    // For P..Q the right edge is the larger of 5 + 10 + 1 = 16 and 20 + 30 + 1 = 51, and the
    // bottom the larger of 3 + 4 + 1 = 8 and 8 + 5 + 1 = 14. With no member the result is (80,
    // 25)-(0, 0), a left edge beyond the right one, so callers can tell it from a real rectangle.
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
    // In 16 bits, -20 reads as 65516 and -9 as 65527. The smaller left is then Q's 20, and the
    // larger right is 65527, which comes back as -9 in a signed variable. The rows are ordinary
    // numbers and merge as usual, to 3 and 14.
    EXPECT_EQ((Box{20, 3, -9, 14}), range_box(P, Q));
}

TEST_F(RangeOps, RangeWithoutMemberChangesAndTransfersNothing) {
    standard();
    // Q..P is used throughout because both ends are valid open windows and yet the range has no
    // member. The calls must succeed with 0 rather than report a bad window.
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
    for (const auto &op : ops) {
        SCOPED_TRACE(op.what);
        std::vector<wdw_rec> records;
        // The records are copied by value, since a pointer to the live record would show any
        // change on both sides of the comparison below.
        for (int16_t h : {P, Q, R}) records.push_back(*wdw[h]);
        std::vector<uint8_t> shown = ts::test::display_cells();
        int balance = balance1;
        // Method 3 sends the screen as text to standard output, where the capture can count runs.
        // It is set only around the call, and the display cells are compared under method 1 again.
        method = 3;
        ts::test::StdoutCapture out;
        EXPECT_EQ(0, op.call());
        EXPECT_TRUE(ts::test::text_runs(out.finish()).empty());  // at most the cursor moves
        method = 1;
        for (int16_t h : {P, Q, R})
            EXPECT_TRUE(ts::test::same_window(records[static_cast<size_t>(h)], *wdw[h]));
        EXPECT_EQ(shown, ts::test::display_cells());
        // Creating windows and deleting them again brings `balance1` back to where it was, so an
        // unchanged value here means the empty range left nothing allocated or released on
        // balance.
        EXPECT_EQ(balance, balance1);
        // A freeze taken by the operation has to be released even when the walk finds no window;
        // otherwise later output would stay held back.
        EXPECT_EQ(0, frozen);
    }
}

// ---- Validation, common to every range operation ----

TEST_F(RangeOps, BadEndIsReportedAndChangesNothing) {
    standard();
    // The name is kept apart from the call because the two can differ: closing and deleting a
    // range report a bad end under the name wn_moverng.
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
    // The rows put the bad handle first, last and at both ends. What counts is whether a window
    // exists, not whether it is open: S is never opened and is still accepted as an end by the
    // walk test.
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
            // The operation's result is passed out through the captured reference, because
            // printed() itself returns the text that was written.
            std::string text = ts::test::printed([&] { result = op.call(e.first, e.last); });
            EXPECT_EQ(TS_BAD_WINDOW, result);
            EXPECT_EQ(ts::test::report_text(TS_BAD_WINDOW, op.name), text);
            // R and P are valid ends in some rows, so this also shows that both ends are checked
            // before the first member is touched.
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
    // Members are corrected one by one, so their distances can change. In the row with dy 10, R
    // would reach y 24 with its bottom frame at row 31; it is pushed back to 18, as 18 + 6 + 1 =
    // 25, while P and Q make the full move. One corrected member is enough for the whole call to
    // return TS_ADJUSTED.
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
    // Marks are put on the display without the library's knowledge, so a mark that survives the
    // move proves that its cell was not transferred. The four outside marks lie one cell beyond
    // the left, right, bottom and top edges of the merged rectangle.
    for (const auto &p : pokes) ts::test::poke(p.col, p.row);
    EXPECT_EQ(0, wn_moverng(P, Q, 2, 1));
    for (const auto &p : pokes)
        EXPECT_EQ(!p.repainted, ts::test::poked(p.col, p.row)) << p.col << ", " << p.row;

    method = 3;
    ts::test::StdoutCapture out;
    // The way back starts at (7, 4)-(53, 15) and ends at (5, 3)-(51, 14), so the merged rectangle
    // is (5, 3)-(53, 15) again: 13 rows of 49 characters in one transfer, not one for the old
    // place and one for the new.
    EXPECT_EQ(0, wn_moverng(P, Q, -2, -1));
    EXPECT_TRUE(one_batch(out.finish(), {5, 3, 53, 15}));
}

TEST_F(RangeOps, MoveUndoesAZoomFirst) {
    standard();
    ASSERT_EQ(0, wn_zoomw());
    EXPECT_EQ(0, wn_moverng(R, R, 1, 0));
    EXPECT_EQ(0, zoomed);
    // 46 is the unzoomed x of 45 plus 1, with the old size restored. Had the offset been applied
    // to the zoomed window, undoing the zoom afterwards would have lost the move.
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
        ASSERT_EQ(0, wn_closew(P));
        ASSERT_EQ(TS_NO_WINDOW, active_wdw);
        // No operation here is expected to return -7, so a 0 below must come from the call itself.
        int16_t result = -7;
        std::string text = ts::test::printed([&] { result = op.call(); });
        EXPECT_EQ(0, result);
        EXPECT_EQ("", text);
        EXPECT_EQ(0, zoomed);
        // P is closed by now, yet it is still changed: a `first` outside the display list forms a
        // range of its own.
        EXPECT_EQ(op.after, place_of(P));
    }
}

// ---- wn_sizerng ----

TEST_F(RangeOps, SizeChangeIsTakenAfreshForEachWindow) {
    standard();
    // P would get 10 - 20 = -10 columns and is held at 1, a change of only -9. Q still receives
    // the full -20 and goes from 30 to 10; if P's corrected change were carried on, Q would end at
    // 21.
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
    // Three limits apply: at least one row and column, a frame that stays on the 80 x 25 screen,
    // and no more cells than the virtual screen has. From x 60 the widest window is 19, as 60 + 19
    // + 1 = 80; from y 15 the tallest is 9, as 15 + 9 + 1 = 25. Reaching a limit exactly returns
    // 0; only going beyond it returns TS_ADJUSTED.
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
        // The window has a single tile, which must take over the window's whole height.
        EXPECT_EQ(c.end.height, tile(h, 0).height);
        EXPECT_TRUE(ts::test::records_consistent());
        EXPECT_TRUE(ts::test::display_matches_records());
    }
}

TEST_F(RangeOps, SizeGrowsTheActiveTileAndMovesTheTilesBelowWithIt) {
    int16_t h = open({5, 2, 20, 11}, 30, 40);
    // wn_createt takes the columns of the virtual screen before its rows, the reverse of
    // wn_createw, so 40, 30 here describes the same size as 30, 40 in the line above.
    ASSERT_EQ(1, wn_createt(h, nullptr, 40, 30, 1, 1));
    ASSERT_EQ(0, wn_opent(h, 1));
    ASSERT_EQ(0, wdw[h]->active_tile);
    ASSERT_EQ(5, tile(h, 0).height);
    ASSERT_EQ(5, tile(h, 1).height);
    // The 11 inner rows split into 5 for each tile and 1 for the separator, so the lower tile
    // starts at offset 5 + 1 = 6.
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
    // Marked contents make the displayed cells depend on the viewport's position, so
    // shows_viewport() can tell a shifted view from the right one.
    ts::test::mark_columns_and_rows(h, 0);
    ts::test::mark_columns_and_rows(h, 1);
    // The lower tile shows the last columns and rows of its 40 x 10 virtual screen.
    tile(h, 1).view_col = 11;
    tile(h, 1).view_row = 6;
    redraw_all();
    ASSERT_TRUE(ts::test::shows_viewport(h, 1));

    // At 35 columns the last valid `view_col` is 40 - 35 + 1 = 6, so the old 11 has to come back
    // to 6. The lower tile keeps its 5 rows, and rows 6 to 10 still fit, so `view_row` stays.
    wn_sizerng(h, h, 5, 0);  // the active (upper) tile and the window grow
    EXPECT_EQ(35, wdw[h]->width);
    EXPECT_EQ(6, tile(h, 1).view_col);
    EXPECT_EQ(6, tile(h, 1).view_row);
    EXPECT_TRUE(ts::test::shows_viewport(h, 0));
    EXPECT_TRUE(ts::test::shows_viewport(h, 1));

    // A size change goes to the active tile, so the lower one is activated first. With 8 of 10
    // rows visible, its last valid `view_row` is 10 - 8 + 1 = 3.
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
        // The inner scope ends the first capture before the second one begins. When the range
        // shrinks, the old rectangle is the larger one and has to be repainted, or the old frames
        // would remain on the screen.
        ts::test::StdoutCapture out;
        EXPECT_EQ(0, wn_sizerng(P, Q, -2, -1));  // the rectangle before: (5, 3)-(51, 14)
        EXPECT_TRUE(one_batch(out.finish(), {5, 3, 51, 14}));
    }
    ts::test::StdoutCapture out;
    // Q now has 28 + 4 = 32 columns and 4 + 2 = 6 rows, which puts its frame's corner at (53, 15).
    // When the range grows, the rectangle after the change is the one that covers both.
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
    // With no window left to show, the display must hold the characters of `screen_buffer`. Only
    // the text is compared here, not the attributes.
    EXPECT_EQ(Picture::of(screen_buffer).text(), Picture::of_display().text());
}

TEST_F(RangeOps, CloseRangeRepaintsOnce) {
    standard();
    method = 3;
    ts::test::StdoutCapture out;
    EXPECT_EQ(0, wn_closerng(P, R));
    // The range's rectangle goes out as one transfer for all three closings; a repaint after each
    // would print further runs and fail the count.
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
    // Taken before standard(), so that the windows' creation counts too and the balance can only
    // match once everything they took has been given back.
    int balance = balance1;
    standard();
    EXPECT_EQ(0, wn_delrng(P, R));
    for (int16_t h : {P, Q, R}) EXPECT_EQ(nullptr, wdw[h]) << h;
    EXPECT_NE(nullptr, wdw[S]);
    // S is outside the display list and so no member of P..R. It has to be deleted separately
    // before the balance can return to its start value.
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
    // The helper leaves its recomposed picture on the display, so it comes after the other checks.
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

// ---- wn_chgbordrng ----

TEST_F(RangeOps, BoxSetOfEveryMemberIsReplaced) {
    standard();
    EXPECT_EQ(0, wn_chgbordrng(P, Q, box2));
    EXPECT_EQ(box2, wdw[P]->box);  // the pointer itself is kept
    EXPECT_EQ(box2, wdw[Q]->box);
    EXPECT_EQ(box0, wdw[R]->box);
    // Element 0 of a box set is the top-left corner and element 1 the top-right one. Q is checked
    // at its top-right corner, (51, 8), which R does not cover as its frame starts at row 14.
    EXPECT_EQ(static_cast<uint8_t>(box2[0]), screen_char(kP.x, kP.y));
    EXPECT_EQ(static_cast<uint8_t>(box2[1]), screen_char(kQ.x + kQ.width + 1, kQ.y));
    EXPECT_EQ(static_cast<uint8_t>(box0[0]), screen_char(kR.x, kR.y));
    EXPECT_EQ(static_cast<uint8_t>(box0[1]), screen_char(kR.x + kR.width + 1, kR.y));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeOps, NullBoxSetIsReportedAndChangesNothing) {
    standard();
    int16_t result = 0;
    std::string text = ts::test::printed([&] { result = wn_chgbordrng(P, R, nullptr); });
    EXPECT_EQ(TS_NULL_POINTER, result);
    EXPECT_EQ(ts::test::report_text(TS_NULL_POINTER, "wn_chgbordrng"), text);
    // The null box set is refused before the first member is changed, so P keeps its old set just
    // as R does.
    for (int16_t h : {P, Q, R}) EXPECT_EQ(box0, wdw[h]->box) << h;
}

// ---- wn_chgcolorrng ----

TEST_F(RangeOps, ColourNumbersAreUsedAsTheyAre) {
    standard();
    // The attribute is background * 16 + foreground, cut to its low byte. The two are added
    // without masking: 0x12 on 1 gives 0x10 + 0x12 = 0x22, where joining the bits with OR would
    // give 0x12. For 7 on 0x13 the sum is 0x137, stored as 0x37.
    const struct {
        int16_t fg, bg;
        uint8_t attr;
    } cases[] = {
        {14, 1, 0x1E}, {0, 15, 0xF0}, {0x10E, 0x201, 0x1E}, {0x12, 1, 0x22}, {7, 0x13, 0x37},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.fg) + " on " + std::to_string(c.bg));
        EXPECT_EQ(0, wn_chgcolorrng(P, Q, c.fg, c.bg));
        EXPECT_EQ(c.attr, wdw[P]->attr);
        EXPECT_EQ(c.attr, wdw[Q]->attr);
        EXPECT_EQ(active_attr, wdw[R]->attr);
        EXPECT_EQ(c.attr, screen_attr(kP.x, kP.y));
        // Q is probed at its bottom-left corner, (20, 14). R also covers part of that row, but
        // only from column 45 on.
        EXPECT_EQ(c.attr, screen_attr(kQ.x, kQ.y + kQ.height + 1));
        EXPECT_TRUE(ts::test::display_matches_records());
    }
    // Remapped colour tables change what the frames look like (their drawing maps the
    // attribute's nibbles), but not the attribute a range is given.
    for (int i = 0; i < 16; ++i) {
        // Foreground 14 now maps to 1 and background 1 to 4. The records must still hold 0x1E,
        // which shows that the tables are applied when drawing and not when the attribute is
        // stored.
        ibm_fcolor_table[i] = static_cast<uint8_t>(15 - i);
        ibm_bcolor_table[i] = static_cast<uint8_t>((i + 3) % 16);
    }
    EXPECT_EQ(0, wn_chgcolorrng(P, Q, 14, 1));
    EXPECT_EQ(0x1E, wdw[P]->attr);
    EXPECT_EQ(0x1E, wdw[Q]->attr);
}

// ---- wn_togbordrng ----

TEST_F(RangeOps, FrameTypeTakesTheLowByte) {
    // 0x105 is cut to 5 and 0x100 to 0, so a nonzero argument can still make a window frameless.
    // 0xFF has to read back as 255 and not as -1.
    const struct {
        int16_t value, border;
    } cases[] = {{0x105, 5}, {0x100, 0}, {3, 3}, {0xFF, 255}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        restart();
        standard();
        EXPECT_EQ(0, wn_togbordrng(P, Q, c.value));
        EXPECT_EQ(c.border, wdw[P]->border);
        EXPECT_EQ(c.border, wdw[Q]->border);
        EXPECT_EQ(5, wdw[R]->border);
        // P keeps its place even when it becomes frameless: its virtual screen has 40 columns,
        // ample for the two that the missing frame uncovers.
        EXPECT_EQ(kP, place_of(P));
        EXPECT_TRUE(ts::test::display_matches_records());
    }
}

TEST_F(RangeOps, FramelessOverAnExactlyWideVirtualScreenNarrowsByTwo) {
    int16_t h = open({5, 3, 10, 4}, 20, 10);
    ts::test::fill_tile(h, 0, 'x', 0x1F);
    redraw_all();
    EXPECT_EQ(0, wn_togbordrng(h, h, 0));  // the fitting is no correction here
    EXPECT_EQ(0, wdw[h]->border);
    // Without a frame a window shows two more columns than its width. On a virtual screen of 10
    // columns that leaves 10 - 2 = 8. The height stays at 4, because 4 + 2 rows fit easily into
    // 20.
    EXPECT_EQ(8, wdw[h]->width);
    EXPECT_EQ(4, wdw[h]->height);
    // The two columns the window gave up, its old right frame among them, are repainted.
    EXPECT_TRUE(ts::test::display_matches_records());

    EXPECT_EQ(0, wn_togbordrng(h, h, 5));
    // Putting the frame back does not restore the lost width, so the window is widened from 8 to
    // 10 by hand before the same narrowing is repeated under method 3.
    EXPECT_EQ(0, wn_sizerng(h, h, 2, 0));
    method = 3;
    ts::test::StdoutCapture out;
    EXPECT_EQ(0, wn_togbordrng(h, h, 0));  // the old frame: (5, 3)-(16, 8)
    EXPECT_EQ(8, wdw[h]->width);
    EXPECT_TRUE(one_batch(out.finish(), {5, 3, 16, 8}));
}

TEST_F(RangeOps, FrameTypeBringsTheViewportsOfLowerTilesIntoRange) {
    int16_t h = open({5, 2, 30, 11}, 30, 40);
    ASSERT_EQ(1, wn_createt(h, nullptr, 40, 10, 1, 1));
    ASSERT_EQ(0, wn_opent(h, 1));
    ts::test::mark_columns_and_rows(h, 0);
    ts::test::mark_columns_and_rows(h, 1);
    tile(h, 1).view_col = 11;
    tile(h, 1).view_row = 6;
    redraw_all();

    // Frameless, the lower tile shows 32 columns and 6 rows.
    EXPECT_EQ(0, wn_togbordrng(h, h, 0));
    EXPECT_EQ(30, wdw[h]->width);
    // The last valid positions are 40 - 32 + 1 = 9 for the columns and 10 - 6 + 1 = 5 for the
    // rows, so both offsets are drawn back although the window's stored width does not change.
    EXPECT_EQ(9, tile(h, 1).view_col);
    EXPECT_EQ(5, tile(h, 1).view_row);
    EXPECT_TRUE(ts::test::shows_viewport(h, 0));
    EXPECT_TRUE(ts::test::shows_viewport(h, 1));
}

// ---- wn_togscrollrng, wn_togscroll, wn_togscrollallt ----

class RangeScrollBars : public RangeOps {
  protected:
    // A window of two open tiles of 4 rows and a closed third tile, and a second window above.
    void SetUp() override {
        RangeOps::SetUp();
        ASSERT_EQ(P, open({5, 3, 20, 9}, 30, 40));
        ASSERT_EQ(1, wn_createt(P, nullptr, 40, 30, 1, 1));
        ASSERT_EQ(0, wn_opent(P, 1));
        // Tile 2 is created but deliberately not opened, so the tests can check which calls reach
        // a closed tile.
        ASSERT_EQ(2, wn_createt(P, nullptr, 40, 30, 1, 1));
        ASSERT_EQ(Q, open({40, 3, 20, 9}, 30, 40));
        ASSERT_EQ(R, open({40, 15, 20, 4}, 30, 40));
    }

    // The character beside the first row of tile t, in the right frame column.
    static uint8_t beside(int16_t h, int16_t t) {
        const wdw_rec &w = *wdw[h];
        return screen_char(w.x + w.width + 1, w.y + w.tiles[t]->row_off + 1);
    }
};

TEST_F(RangeScrollBars, RangeSetsEveryOpenTileAndLeavesClosedOnes) {
    // Checked beforehand so that the change to a plain frame character further down is known to
    // come from the call.
    ASSERT_EQ(sbu, beside(P, 0));
    ASSERT_EQ(sbu, beside(P, 1));
    EXPECT_EQ(0, wn_togscrollrng(P, Q, 0));
    EXPECT_EQ(0, tile(P, 0).scroll_bars);
    EXPECT_EQ(0, tile(P, 1).scroll_bars);
    EXPECT_EQ(scroll_bars_on, tile(P, 2).scroll_bars);
    EXPECT_EQ(0, tile(Q, 0).scroll_bars);
    EXPECT_EQ(scroll_bars_on, tile(R, 0).scroll_bars);
    EXPECT_EQ(thumbwheels_on, tile(P, 0).thumbwheels);
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 0));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 1));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(Q, 0));
    EXPECT_EQ(sbu, beside(R, 0));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeScrollBars, OneTileOrAllTilesOfAWindow) {
    EXPECT_EQ(0, wn_togscroll(P, 1, 0));
    EXPECT_EQ(scroll_bars_on, tile(P, 0).scroll_bars);
    EXPECT_EQ(0, tile(P, 1).scroll_bars);
    EXPECT_EQ(sbu, beside(P, 0));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 1));

    EXPECT_EQ(0, wn_togscroll(P, 0x100, 7));  // the low byte names the tile; 7 is stored as given
    EXPECT_EQ(7, tile(P, 0).scroll_bars);
    EXPECT_EQ(0, wn_togscroll(P, 2, 1));  // a closed tile can be set too
    EXPECT_EQ(1, tile(P, 2).scroll_bars);

    // The closed tile was set to 1 just before, so it can be seen that this call passes it by: it
    // reaches the open tiles only, unlike wn_togscroll, which sets the tile it is given.
    EXPECT_EQ(0, wn_togscrollallt(P, 2));
    EXPECT_EQ(2, tile(P, 0).scroll_bars);
    EXPECT_EQ(2, tile(P, 1).scroll_bars);
    EXPECT_EQ(1, tile(P, 2).scroll_bars);
    EXPECT_EQ(scroll_bars_on, tile(Q, 0).scroll_bars);
    EXPECT_EQ(0, wn_togscrollallt(P, 0));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 0));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 1));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeScrollBars, BadHandlesAreReported) {
    const struct {
        const char *what;
        std::function<int16_t()> call;
        int16_t code;
    } cases[] = {
        {"bad window", [] { return wn_togscroll(7, 0, 0); }, TS_BAD_WINDOW},
        {"no window", [] { return wn_togscroll(TS_NO_WINDOW, 0, 0); }, TS_BAD_WINDOW},
        {"bad window and tile", [] { return wn_togscroll(-1, 12, 0); }, TS_BAD_WINDOW},
        {"empty tile slot", [] { return wn_togscroll(P, 3, 0); }, TS_BAD_TILE},
        {"no tile", [] { return wn_togscroll(P, TS_NO_TILE, 0); }, TS_BAD_TILE},
        {"all tiles, bad window", [] { return wn_togscrollallt(7, 0); }, TS_BAD_WINDOW},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> shown = ts::test::display_cells();
        int16_t result = 0;
        std::string text = ts::test::printed([&] { result = c.call(); });
        EXPECT_EQ(c.code, result);
        // The expected name is the same for every row: wn_togscrollallt also reports a bad window
        // as wn_togscroll.
        EXPECT_EQ(ts::test::report_text(c.code, "wn_togscroll"), text);
        for (int16_t t : {0, 1, 2}) EXPECT_EQ(scroll_bars_on, tile(P, t).scroll_bars);
        EXPECT_EQ(shown, ts::test::display_cells());
    }
}

TEST_F(RangeScrollBars, ZoomIsUndoneFirst) {
    const struct {
        const char *what;
        std::function<int16_t()> call;
    } ops[] = {
        {"wn_togscroll", [] { return wn_togscroll(R, 0, 0); }},
        {"wn_togscrollallt", [] { return wn_togscrollallt(R, 0); }},
        {"wn_togscrollrng", [] { return wn_togscrollrng(R, R, 0); }},
        {"wn_chgbordrng", [] { return wn_chgbordrng(R, R, box1); }},
        {"wn_chgcolorrng", [] { return wn_chgcolorrng(R, R, 1, 2); }},
        {"wn_togbordrng", [] { return wn_togbordrng(R, R, 5); }},
        {"wn_closerng", [] { return wn_closerng(P, R); }},
    };
    for (const auto &op : ops) {
        SCOPED_TRACE(op.what);
        ASSERT_EQ(R, active_wdw);
        ASSERT_EQ(0, wn_zoomw());
        EXPECT_EQ(0, op.call());
        EXPECT_EQ(0, zoomed);
        // This holds after wn_closerng too, since a closed window keeps its record and its
        // unzoomed place.
        EXPECT_EQ((Place{40, 15, 20, 4}), place_of(R));
        EXPECT_TRUE(ts::test::display_matches_records());
    }
}

}  // namespace
