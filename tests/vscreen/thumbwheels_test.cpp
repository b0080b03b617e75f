// The thumbwheels of a tile: placing and moving them by cells and by fractions (single
// precision where the cells are counted), the positions held within 0.0 to 1.0 whatever the
// arguments, no travel on bars shorter than four cells, the two sync operations between the
// thumbwheels and the viewport, wn_togthumb's flags and redraws, and bad handles.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "support/fixture.h"
#include "support/tile_view.h"
#include "tessella_platform.h"

namespace {

using ts::test::output_of;
using ts::test::report_text;
using ts::test::screen_attr;
using ts::test::screen_char;

// A NaN compares false with everything, so it shows how an operation sorts out an argument that is
// neither in range nor out of it. The table rows pass it to the fractional operations alone,
// because apply would otherwise have to cast it to int16_t, which is undefined.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr uint8_t kThumb = 0xB2, kTrack = 0xB0;

// The tests write hthumb, vthumb and the view origin straight into the tile record to set a
// starting state, call one operation, then compare both the record and the screen cells. A direct
// write draws nothing, so whatever changes on the screen afterwards comes from the operation.
class ThumbwheelTest : public ts::test::LibraryTest {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a library that
    // did not initialise.
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(0, wn_init());
    }

    // The virtual screen comes rows first, as wn_createw takes it, while x stands before y and
    // height before width. The cells are marked before the window opens, so the first drawing
    // already shows the marks that shows_viewport is later checked against. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    static int16_t open_window(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y,
                               int16_t height, int16_t width, int16_t border = 5) {
        int16_t h = wn_createw(vs_rows, vs_cols, x, y, 1, 1, height, width, 0, border, nullptr,
                               nullptr);
        EXPECT_GE(h, 0);
        ts::test::mark_columns_and_rows(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }

    // The window of the examples: 43 columns (a travel of 40 cells) and 12 rows (9 cells) at
    // (2, 2) over a 200 x 50 virtual screen.
    static int16_t open_wide_window() { return open_window(50, 200, 2, 2, 12, 43); }

    // This is a reference into the live record. Assigning through it skips the clamping and the
    // redraw of the library calls, which is how the tests set up positions such as 1.5 or -0.5.
    static tile_rec &tile(int16_t h, int16_t t = 0) { return *wdw[h]->tiles[t]; }
};

// Whether tile 0's scroll bars show each thumb on its cell and the rest of each track: the
// vertical one in the right frame column, the horizontal one in the bottom frame row.
::testing::AssertionResult thumbs_shown(int16_t h) {
    // Worked for the window at (2, 2) with 43 columns and 12 rows: the vertical bar is column 2 +
    // 43 + 1 = 46 with track rows 4 to 13, and the horizontal bar is row 2 + 12 + 1 = 15 with
    // track columns 4 to 44.
    const wdw_rec &w = *wdw[h];
    const tile_rec &t = *w.tiles[0];
    int col = w.x + w.width + 1;
    // The track has height - 2 cells, so the thumb can travel height - 3 steps from the first one.
    // The offsets are added before truncating: with 12 rows at y = 2 and vthumb 0.5, 9 x 0.5 + 2 +
    // 2.0 = 8.5 gives row 8.
    int thumb_row = static_cast<int>(std::trunc((t.height - 3) * t.vthumb + t.row_off + w.y + 2.0));
    for (int row = w.y + t.row_off + 2; row <= w.y + t.row_off + t.height - 1; ++row) {
        // Each track cell is checked, so a thumb left behind at its old place fails as surely as
        // one missing from the new place. The attribute must be the tile's as well.
        uint8_t want = row == thumb_row ? kThumb : kTrack;
        if (screen_char(col, row) != want || screen_attr(col, row) != t.attr)
            return ::testing::AssertionFailure() << "vertical bar at row " << row << " shows "
                                                 << int(screen_char(col, row)) << ", vthumb "
                                                 << t.vthumb << "\n" << ts::test::screen_dump();
    }
    int foot = w.y + t.row_off + t.height + 1;
    // The same rule across: hthumb 0.25 in 43 columns at x = 2 gives 0.25 x 40 + 2 + 2.0 = 14.
    int thumb_col = static_cast<int>(std::trunc(t.hthumb * (w.width - 3) + w.x + 2.0));
    for (int c = w.x + 2; c <= w.x + w.width - 1; ++c) {
        uint8_t want = c == thumb_col ? kThumb : kTrack;
        if (screen_char(c, foot) != want || screen_attr(c, foot) != t.attr)
            return ::testing::AssertionFailure() << "horizontal bar at column " << c << " shows "
                                                 << int(screen_char(c, foot)) << ", hthumb "
                                                 << t.hthumb << "\n" << ts::test::screen_dump();
    }
    return ::testing::AssertionSuccess();
}

enum class Op { MoveAbs, MoveRel, LocateAbs, LocateRel };

// Brings the four operations under one signature so that a table row can name any of them. The
// cell operations get a and b cast to int16_t, so their rows hold whole numbers; the fractional
// ones get them unchanged.
int16_t apply(Op op, int16_t h, int16_t t, double a, double b) {
    auto cells = [](double v) { return static_cast<int16_t>(v); };
    switch (op) {
        case Op::MoveAbs: return wn_movetwabs(h, t, cells(a), cells(b));
        case Op::MoveRel: return wn_movetwrel(h, t, a, b);
        case Op::LocateAbs: return wn_locatetwabs(h, t, cells(a), cells(b));
        case Op::LocateRel: return wn_locatetwrel(h, t, a, b);
    }
    // Reached only by a value outside the enum; 99 then fails the callers' comparison with 0.
    return 99;
}

// ---- Placing and moving -------------------------------------------------------------------

TEST_F(ThumbwheelTest, PlacesAndMovesThePositionsWithinTheirTracks) {
    struct Row {
        const char *what;
        Op op;
        // The horizontal argument comes first, then the vertical one: cells for the Abs
        // operations, fractions for the Rel ones.
        double a, b;
        double start_h, start_v;
        double want_h, want_v;
        // When false, the operation must leave the screen alone as well as the positions.
        bool redrawn;
    };
    // Kept in double precision on purpose. Locating by cells yields the double 3.0 / 9.0, while
    // moving by cells yields the float quotient 3.0f / 9.0f, and the exact comparison below tells
    // the two apart.
    const double third = 3.0 / 9.0;
    // The travel is 40 cells across and 9 down, so cell 10 is 10 / 40 = 0.25, and one cell on from
    // 0.3 is (12 + 1) / 40. For the locate operations a negative argument leaves its axis unset.
    // Move rel does not add to the position: it sets both axes to its arguments, and ignores the
    // call when both are 0.0, both above 1 or both negative. NaN becomes 0.0 in move rel but
    // leaves its axis alone in locate rel.
    const Row rows[] = {
        {"locate abs: cell 10, vertical -1", Op::LocateAbs, 10, -1, 0.0, 0.5, 0.25, 0.5, true},
        {"locate abs: cell 40 is the last", Op::LocateAbs, 40, -1, 0.0, 0.5, 1.0, 0.5, true},
        {"locate abs: cell 60 clamps", Op::LocateAbs, 60, -1, 0.0, 0.5, 1.0, 0.5, true},
        {"locate abs: vertical cell 3", Op::LocateAbs, -1, 3, 0.25, 0.0, 0.25, third, true},
        {"locate abs: vertical cell 20 clamps", Op::LocateAbs, -1, 20, 0.25, 0.0, 0.25, 1.0,
         true},
        {"locate abs: cells 0", Op::LocateAbs, 0, 0, 0.5, 0.5, 0.0, 0.0, true},
        {"locate abs: clamps the axis it does not set", Op::LocateAbs, -1, 3, 1.5, 0.0, 1.0,
         third, true},
        {"locate abs: and one below 0", Op::LocateAbs, 10, -1, 0.0, -0.5, 0.25, 0.0, true},
        {"locate abs: both negative", Op::LocateAbs, -1, -1, 0.25, 0.5, 0.25, 0.5, false},
        {"move abs: 4 cells from 0.25", Op::MoveAbs, 4, 0, 0.25, 0.5,
         static_cast<double>((10.0f + 4.0f) / 40.0f), 0.5, true},
        {"move abs: -4 cells from 0.25", Op::MoveAbs, -4, 0, 0.25, 0.5,
         static_cast<double>(6.0f / 40.0f), 0.5, true},
        {"move abs: 1 cell from 0.3", Op::MoveAbs, 1, 0, 0.3, 0.0,
         static_cast<double>(13.0f / 40.0f), 0.0, true},
        {"move abs: 3 vertical cells", Op::MoveAbs, 0, 3, 0.25, 0.0, 0.25,
         static_cast<double>(3.0f / 9.0f), true},
        {"move abs: past the end clamps", Op::MoveAbs, 50, 0, 0.25, 0.5, 1.0, 0.5, true},
        {"move abs: before the start clamps", Op::MoveAbs, -50, -50, 0.25, 0.5, 0.0, 0.0, true},
        {"move abs: by nothing", Op::MoveAbs, 0, 0, 0.25, 0.5, 0.25, 0.5, false},
        {"move rel: 0.5 and 0.0 set both", Op::MoveRel, 0.5, 0.0, 0.25, 0.7, 0.5, 0.0, true},
        {"move rel: 0.0 and 0.5 set both", Op::MoveRel, 0.0, 0.5, 0.25, 0.7, 0.0, 0.5, true},
        {"move rel: 1.0 passes", Op::MoveRel, 1.0, 0.0, 0.25, 0.7, 1.0, 0.0, true},
        {"move rel: above 1 clamps", Op::MoveRel, 1.5, 0.5, 0.25, 0.7, 1.0, 0.5, true},
        {"move rel: below 0 clamps", Op::MoveRel, 0.5, -1.0, 0.25, 0.7, 0.5, 0.0, true},
        {"move rel: no number becomes 0", Op::MoveRel, kNaN, 0.5, 0.25, 0.7, 0.0, 0.5, true},
        {"move rel: 0.0 and 0.0", Op::MoveRel, 0.0, 0.0, 0.25, 0.7, 0.25, 0.7, false},
        {"move rel: both above 1", Op::MoveRel, 1.5, 1.5, 0.25, 0.7, 0.25, 0.7, false},
        {"move rel: both negative", Op::MoveRel, -0.5, -0.5, 0.25, 0.7, 0.25, 0.7, false},
        {"locate rel: 0.5 and -1 set only hthumb", Op::LocateRel, 0.5, -1.0, 0.25, 0.7, 0.5, 0.7,
         true},
        {"locate rel: -1 and 0.25 set only vthumb", Op::LocateRel, -1.0, 0.25, 0.25, 0.7, 0.25,
         0.25, true},
        {"locate rel: 0.0 is a place", Op::LocateRel, 0.0, 0.0, 0.25, 0.7, 0.0, 0.0, true},
        {"locate rel: above 1 clamps", Op::LocateRel, 1.5, -1.0, 0.25, 0.7, 1.0, 0.7, true},
        {"locate rel: no number sets nothing", Op::LocateRel, kNaN, 0.5, 0.25, 0.7, 0.25, 0.5,
         true},
        {"locate rel: both negative", Op::LocateRel, -1.0, -1.0, 0.25, 0.7, 0.25, 0.7, false},
    };
    // One window serves all rows, since both positions are written afresh before each call.
    int16_t h = open_wide_window();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        tile(h).hthumb = row.start_h;
        tile(h).vthumb = row.start_v;
        // The stray character is neither thumb nor track, so it reveals whether the bars were
        // drawn again even where the thumb would stand on the same cell as before. thumbs_shown
        // fails while either one remains.
        v_putchar(46, 4, '#', 0x4E);  // first cell of the vertical track
        v_putchar(4, 15, '#', 0x4E);  // first cell of the horizontal track
        // The result is 0 for clamped and ignored requests too; clamping is not signalled to the
        // caller.
        EXPECT_EQ(0, apply(row.op, h, 0, row.a, row.b));
        // EXPECT_EQ on doubles is exact, with no tolerance, so the wanted values must be computed
        // in the same precision as the library's.
        EXPECT_EQ(row.want_h, tile(h).hthumb);
        EXPECT_EQ(row.want_v, tile(h).vthumb);
        if (row.redrawn) {
            EXPECT_TRUE(thumbs_shown(h));
        } else {
            EXPECT_EQ('#', screen_char(46, 4));
            EXPECT_EQ('#', screen_char(4, 15));
        }
    }
}

TEST_F(ThumbwheelTest, TheThumbsStandWhereThePositionsSay) {
    int16_t h = open_wide_window();
    EXPECT_EQ(0, wn_locatetwrel(h, 0, 1.0, 1.0));
    EXPECT_EQ(kThumb, screen_char(44, 15));  // last track cell: 1.0 x 40 + 2 + 2
    EXPECT_EQ(kThumb, screen_char(46, 13));  // 9 x 1.0 + 2 + 2
    // Cell 10 of 40 lands on column 4 + 10 = 14 and cell 4 of 9 on row 4 + 4 = 8.
    EXPECT_EQ(0, wn_locatetwabs(h, 0, 10, 4));
    EXPECT_EQ(kThumb, screen_char(14, 15));
    // The cell that held the thumb before must have gone back to plain track.
    EXPECT_EQ(kTrack, screen_char(44, 15));
    EXPECT_EQ(kThumb, screen_char(46, 8));
    EXPECT_TRUE(thumbs_shown(h));
}

// Bars of three cells have no travel: only the sizes of four and more move a thumbwheel.
TEST_F(ThumbwheelTest, ABarShorterThanFourCellsHasNoTravel) {
    struct Row {
        const char *what;
        int16_t width, height;
        Op op;
        double a, b;
        double want_h, want_v;  // from 0.5 and 0.5
    };
    // Sizes read width x height. The travel is the size less 3, so a bar of 4 has a single step
    // and cell 1 is already 1.0; moving by -1 or 1 from 0.5 then overshoots and clamps to 0.0 or
    // 1.0. At size 3 the travel is 0, and the position stays at 0.5 even for the fractional
    // operations. The mixed sizes show that each axis is judged by itself.
    const Row rows[] = {
        {"3 x 3, locate abs", 3, 3, Op::LocateAbs, 1, 1, 0.5, 0.5},
        {"3 x 3, move abs", 3, 3, Op::MoveAbs, 4, 4, 0.5, 0.5},
        {"3 x 3, move rel", 3, 3, Op::MoveRel, 0.7, 0.7, 0.5, 0.5},
        {"3 x 3, locate rel", 3, 3, Op::LocateRel, 0.7, 0.7, 0.5, 0.5},
        {"4 x 3, locate abs", 4, 3, Op::LocateAbs, 1, 1, 1.0, 0.5},
        {"3 x 4, locate abs", 3, 4, Op::LocateAbs, 1, 1, 0.5, 1.0},
        {"4 x 4, move abs", 4, 4, Op::MoveAbs, -1, 1, 0.0, 1.0},
        {"4 x 4, move rel", 4, 4, Op::MoveRel, 0.7, 0.7, 0.7, 0.7},
        {"4 x 3, locate rel", 4, 3, Op::LocateRel, 0.7, 0.7, 0.7, 0.5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t h = open_window(50, 200, 2, 2, row.height, row.width);
        tile(h).hthumb = 0.5;
        tile(h).vthumb = 0.5;
        EXPECT_EQ(0, apply(row.op, h, 0, row.a, row.b));
        EXPECT_EQ(row.want_h, tile(h).hthumb);
        EXPECT_EQ(row.want_v, tile(h).vthumb);
        // The window goes before the next size is opened at the same place.
        ASSERT_EQ(0, wn_delw(h));
    }
}

// The vertical travel is the tile's: tile 1 of 5 rows (travel 2) below tile 0 of 5 rows, in a
// window of 11; tile 0 keeps its positions.
TEST_F(ThumbwheelTest, TheVerticalTravelIsTheTilesOwn) {
    int16_t h = open_window(50, 200, 2, 2, 11, 43);
    // wn_createt takes columns before rows, the reverse of wn_createw, so this is the same 200 x
    // 50 virtual screen as tile 0's. The 1 it returns is the new tile's handle.
    ASSERT_EQ(1, wn_createt(h, nullptr, 200, 50, 1, 1));
    ASSERT_EQ(0, wn_opent(h, 1));
    // The figures below rest on this height: a thumb travel of 5 - 3 = 2 cells, and 50 - 5 = 45
    // rows for the view to move through.
    ASSERT_EQ(5, tile(h, 1).height);
    // Cell 1 of 2 is 0.5, and the move by one more cell then reaches 1.0. With the window's 11
    // rows the travel would be 8 and the result 0.125.
    EXPECT_EQ(0, wn_locatetwabs(h, 1, -1, 1));
    EXPECT_EQ(0.5, tile(h, 1).vthumb);
    EXPECT_EQ(0, wn_movetwabs(h, 1, 0, 1));
    EXPECT_EQ(1.0, tile(h, 1).vthumb);
    ASSERT_EQ(0, wn_locatevs(h, 1, 1, 24));
    EXPECT_EQ(0, wn_sync_tw_to_vs(h, 1));
    // Row 24 is 23 rows past the first, out of the 45 possible, divided in single precision.
    EXPECT_EQ(static_cast<double>(23.0f / 45.0f), tile(h, 1).vthumb);
    EXPECT_EQ(0.0, tile(h, 0).vthumb);
    tile(h, 1).vthumb = 0.5;
    EXPECT_EQ(0, wn_sync_vs_to_tw(h, 1));
    EXPECT_EQ(23, tile(h, 1).view_row);  // trunc(45 x 0.5 + 1.0)
    EXPECT_EQ(1, tile(h, 0).view_row);
}

// ---- The sync operations ------------------------------------------------------------------

TEST_F(ThumbwheelTest, SyncGoesFromTheViewportToTheThumbwheelsAndBack) {
    struct Row {
        const char *what;
        int16_t vs_cols, vs_rows, width, height;
        int16_t view_col, view_row;
        double want_h, want_v;
        int16_t back_col, back_row;  // the origin that wn_sync_vs_to_tw gives from (1, 1)
    };
    // The position for column 8 with 10 spare columns is 7 / 10, stored as a float slightly below
    // 0.7. On the way back 10 x 0.69999999 + 1 is just under 8 and truncates to 7, so a round trip
    // can lose one column.
    const double seven = static_cast<double>(0.7f);
    // The position is the origin less 1, divided by the cells that do not fit: column 81 of 200 in
    // 40 gives 80 / 160 = 0.5. Where nothing is left over there is no such quotient and the
    // position is 0.0; with one spare column the only other origin, 2, is 1.0.
    const Row rows[] = {
        {"200 columns in 40, column 81", 200, 50, 40, 10, 81, 21, 0.5, 0.5, 81, 21},
        {"no wider than the window", 40, 50, 40, 10, 1, 1, 0.0, 0.0, 1, 1},
        {"one column wider", 41, 11, 40, 10, 2, 2, 1.0, 1.0, 2, 2},
        {"10 wider, column 8: one short", 50, 20, 40, 10, 8, 8, seven, seven, 7, 7},
        {"at the start", 200, 50, 40, 10, 1, 1, 0.0, 0.0, 1, 1},
        {"at the end", 200, 50, 40, 10, 161, 41, 1.0, 1.0, 161, 41},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The table lists columns first, open_window takes rows first.
        int16_t h = open_window(row.vs_rows, row.vs_cols, 2, 2, row.height, row.width);
        ASSERT_EQ(0, wn_locatevs(h, 0, row.view_col, row.view_row));
        // With 10 rows at y = 2 this is row 13, the bottom frame row, and column 5 lies inside the
        // track, so the cell is restored only if the sync redraws the bar.
        v_putchar(5, 2 + row.height + 1, '#', 0x4E);  // on the horizontal track
        EXPECT_EQ(0, wn_sync_tw_to_vs(h, 0));
        EXPECT_EQ(row.want_h, tile(h).hthumb);
        EXPECT_EQ(row.want_v, tile(h).vthumb);
        EXPECT_TRUE(thumbs_shown(h));
        EXPECT_EQ(row.view_col, tile(h).view_col);  // the viewport does not move

        // Moving the viewport leaves the thumbwheels where they are, so returning to (1, 1) makes
        // the next sync prove that it takes the origin from the thumbwheels and not from the old
        // view.
        ASSERT_EQ(0, wn_locatevs(h, 0, 1, 1));
        EXPECT_EQ(0, wn_sync_vs_to_tw(h, 0));
        EXPECT_EQ(row.back_col, tile(h).view_col);
        EXPECT_EQ(row.back_row, tile(h).view_row);
        EXPECT_TRUE(ts::test::shows_viewport(h, 0));
        ASSERT_EQ(0, wn_delw(h));
    }
}

TEST_F(ThumbwheelTest, SyncToTheViewportHoldsAnOriginBeyondTheEndAtOne) {
    int16_t h = open_window(50, 200, 2, 2, 10, 40);
    // Written into the record because wn_locatevs would pull the origin back to (161, 41).
    // Unclamped, the quotients would be 299 / 160 and 44 / 40, both above 1.
    tile(h).view_col = 300;  // beyond the last full view, as no operation leaves it
    tile(h).view_row = 45;
    EXPECT_EQ(0, wn_sync_tw_to_vs(h, 0));
    EXPECT_EQ(1.0, tile(h).hthumb);
    EXPECT_EQ(1.0, tile(h).vthumb);
}

// The viewport that the thumbwheels point at, from (1, 1), over a 200 x 50 virtual screen in a
// window 40 x 10.
TEST_F(ThumbwheelTest, SyncToTheThumbwheelsMovesTheViewport) {
    struct Row {
        const char *what;
        int16_t border;
        double h, v;
        int16_t want_result, want_col, want_row;
    };
    // The origin is trunc(spare cells x position + 1) with 160 spare columns and 40 spare rows:
    // 0.999 gives 160.84 and 40.96, hence (160, 40). The frameless tile shows 42 x 12 cells, so
    // its last origin is (159, 39); the sync still aims at (161, 41) and gets pulled back with
    // -101.
    const Row rows[] = {
        {"halfway", 5, 0.5, 0.5, 0, 81, 21},
        {"the ends", 5, 1.0, 1.0, 0, 161, 41},
        {"the starts", 5, 0.0, 0.0, 0, 1, 1},
        {"just short of the end is truncated", 5, 0.999, 0.999, 0, 160, 40},
        {"positions that are no number", 5, kNaN, kNaN, 0, 1, 1},
        {"frameless: the ends lie beyond its wider view", 0, 1.0, 1.0, -101, 159, 39},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t h = open_window(50, 200, 2, 2, 10, 40, row.border);
        tile(h).hthumb = row.h;
        tile(h).vthumb = row.v;
        // Starts at a value no row expects, so a call that never stored its result would be
        // noticed.
        int16_t result = 99;
        std::string out = output_of([&] { result = wn_sync_vs_to_tw(h, 0); });
        EXPECT_EQ(row.want_result, result);
        // Holds for the -101 row as well: being pulled back is told by the result alone, with no
        // text.
        EXPECT_EQ("", out);
        EXPECT_EQ(row.want_col, tile(h).view_col);
        EXPECT_EQ(row.want_row, tile(h).view_row);
        EXPECT_TRUE(ts::test::shows_viewport(h, 0));
        ASSERT_EQ(0, wn_delw(h));
    }
}

// ---- wn_togthumb --------------------------------------------------------------------------

TEST_F(ThumbwheelTest, TogthumbSetsTheFlagsFromTheLowByte) {
    int16_t h = open_wide_window();
    // Only the low byte of the flags is kept: 0x0102 is stored as 2.
    EXPECT_EQ(0, wn_togthumb(h, 0, 0x0102));
    EXPECT_EQ(2, tile(h).thumbwheels);
    EXPECT_EQ(0, wn_togthumb(h, 0x100, 0));  // tile 0 by its low byte
    EXPECT_EQ(0, tile(h).thumbwheels);
}

TEST_F(ThumbwheelTest, TogthumbOnTheActiveWindowRedrawsOnlyTheScrollBars) {
    int16_t h = open_wide_window();
    // Both thumbs must start on their first cells, or finding track there later would prove
    // nothing.
    ASSERT_EQ(kThumb, screen_char(46, 4));
    ASSERT_EQ(kThumb, screen_char(4, 15));
    // Changed in the record only, so the screen still shows the old thumbs until wn_togthumb draws
    // the bars at their new ends.
    tile(h).vthumb = 1.0;
    tile(h).hthumb = 1.0;
    v_putchar(10, 5, '#', 0x4E);  // inside the tile
    EXPECT_EQ(0, wn_togthumb(h, 0, 3));
    EXPECT_EQ(kTrack, screen_char(46, 4));
    EXPECT_EQ(kThumb, screen_char(46, 13));
    EXPECT_EQ(kTrack, screen_char(4, 15));
    EXPECT_EQ(kThumb, screen_char(44, 15));
    // Had the tile's contents been redrawn too, this stray character would be gone.
    EXPECT_EQ('#', screen_char(10, 5));
}

TEST_F(ThumbwheelTest, TogthumbOnAnotherWindowRedrawsThatWindow) {
    int16_t h = open_wide_window();
    int16_t other = open_window(20, 20, 50, 2, 10, 20);
    // The window opened last is the active one, which makes h the other window here. The two do
    // not overlap, so h's cells can be read directly from the screen.
    ASSERT_EQ(other, active_wdw);
    v_putchar(10, 5, '#', 0x4E);  // inside window h's tile
    // Flag 1 keeps the horizontal thumbwheel and drops the vertical one. Unlike on the active
    // window, the tile's contents are redrawn as well, so the stray character must vanish.
    EXPECT_EQ(0, wn_togthumb(h, 0, 1));
    EXPECT_EQ(1, tile(h).thumbwheels);
    EXPECT_TRUE(ts::test::shows_viewport(h, 0));
    // No vertical thumbwheel now: the frame line shows between the arrows.
    for (int row = 4; row <= 13; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(static_cast<uint8_t>(box0[5]), screen_char(46, row));
    }
    EXPECT_EQ(kThumb, screen_char(4, 15));
    // Redrawing h must not make it the active window.
    EXPECT_EQ(other, active_wdw);
}

TEST_F(ThumbwheelTest, TogthumbUndoesAZoomBeforeSettingTheFlags) {
    int16_t h = open_window(50, 200, 10, 5, 12, 43);
    // Takes no handle; it zooms the active window, which is h as the one just opened.
    ASSERT_EQ(0, wn_zoomw());
    // Without proof that the zoom took effect, the checks for the restored size would pass on a
    // window that had never changed.
    ASSERT_EQ(1, zoomed);
    ASSERT_EQ(78, wdw[h]->width);
    EXPECT_EQ(0, wn_togthumb(h, 0, 1));
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ(10, wdw[h]->x);
    EXPECT_EQ(43, wdw[h]->width);
    EXPECT_EQ(12, tile(h).height);
    EXPECT_EQ(1, tile(h).thumbwheels);
    EXPECT_TRUE(ts::test::shows_viewport(h, 0));
}

TEST_F(ThumbwheelTest, ThumbwheelOperationsUndoAZoom) {
    const Op ops[] = {Op::MoveAbs, Op::MoveRel, Op::LocateAbs, Op::LocateRel};
    int16_t h = open_window(50, 200, 10, 5, 12, 43);
    for (Op op : ops) {
        SCOPED_TRACE(static_cast<int>(op));
        ASSERT_EQ(0, wn_zoomw());
        // The arguments 1, 1 ask each operation for something real, a cell or the position 1.0, so
        // none takes the path for calls that ask for nothing. Each call also restores the window,
        // which lets the next round zoom it again.
        EXPECT_EQ(0, apply(op, h, 0, 1, 1));
        EXPECT_EQ(0, zoomed);
        EXPECT_EQ(43, wdw[h]->width);
        EXPECT_TRUE(ts::test::shows_viewport(h, 0));
    }
}

// ---- Bad handles --------------------------------------------------------------------------

TEST_F(ThumbwheelTest, BadHandlesAreReportedAsTogscroll) {
    int16_t h = open_wide_window();
    tile(h).hthumb = 0.25;
    tile(h).vthumb = 0.5;
    struct Call {
        const char *what;
        // Fixes the other arguments so that only the handles vary. The values passed to the move
        // and locate calls are real requests, because a call that asks for nothing returns before
        // the handles are looked at.
        std::function<int16_t(int16_t, int16_t)> call;
        bool returns_code;  // else 0
        // The name that appears in the report, which is not the name of the function called:
        // wn_sync_vs_to_tw reports as wn_locatevs and the rest as wn_togscroll.
        const char *name;
    };
    const Call calls[] = {
        {"togthumb", [](int16_t w, int16_t t) { return wn_togthumb(w, t, 0); }, true,
         "wn_togscroll"},
        {"movetwabs", [](int16_t w, int16_t t) { return wn_movetwabs(w, t, 1, 1); }, false,
         "wn_togscroll"},
        {"movetwrel", [](int16_t w, int16_t t) { return wn_movetwrel(w, t, 0.5, 0.5); }, false,
         "wn_togscroll"},
        {"locatetwabs", [](int16_t w, int16_t t) { return wn_locatetwabs(w, t, 1, 1); }, false,
         "wn_togscroll"},
        {"locatetwrel", [](int16_t w, int16_t t) { return wn_locatetwrel(w, t, 0.5, 0.5); },
         false, "wn_togscroll"},
        {"sync_tw_to_vs", [](int16_t w, int16_t t) { return wn_sync_tw_to_vs(w, t); }, false,
         "wn_togscroll"},
        {"sync_vs_to_tw", [](int16_t w, int16_t t) { return wn_sync_vs_to_tw(w, t); }, true,
         "wn_locatevs"},
    };
    struct Handle {
        int16_t w, t, code;
        const char *message;
    };
    // Window 256 is refused although its low byte is 0: window handles are not cut down to a byte
    // as tile handles are. Tile 1 is a slot with no tile created in it.
    const Handle handles[] = {
        {-1, 0, -1, "Passed bad window handle to"},
        {256, 0, -1, "Passed bad window handle to"},
        {4, 0, -1, "Passed bad window handle to"},
        {h, 1, -2, "Passed bad tile handle to"},
        {h, 10, -2, "Passed bad tile handle to"},
    };
    for (const Call &call : calls)
        for (const Handle &bad : handles) {
            SCOPED_TRACE(std::string(call.what) + " on window " + std::to_string(bad.w) +
                         " tile " + std::to_string(bad.t));
            int16_t result = 99;
            std::string out = output_of([&] { result = call.call(bad.w, bad.t); });
            // The move, locate and wn_sync_tw_to_vs calls return 0 even for a bad handle, so for
            // them the report is the only sign of failure.
            EXPECT_EQ(call.returns_code ? bad.code : 0, result);
            EXPECT_EQ(report_text(bad.message, call.name), out);
            // The valid window's record must be untouched by the refused calls; 3, both
            // thumbwheels on, is the value its tile was opened with.
            EXPECT_EQ(0.25, tile(h).hthumb);
            EXPECT_EQ(0.5, tile(h).vthumb);
            EXPECT_EQ(3, tile(h).thumbwheels);
            EXPECT_EQ(1, tile(h).view_col);
        }
}

TEST_F(ThumbwheelTest, CallsThatAskForNothingDoNotLookAtTheHandles) {
    struct Row {
        const char *what;
        Op op;
        double a, b;
    };
    // What counts as nothing differs: zeros for the move operations, negatives for the locate
    // ones, where 0 is a real position.
    const Row rows[] = {
        {"move abs by 0, 0", Op::MoveAbs, 0, 0},
        {"move rel to 0.0, 0.0", Op::MoveRel, 0.0, 0.0},
        {"locate abs to -1, -1", Op::LocateAbs, -1, -1},
        {"locate rel to -1.0, -1.0", Op::LocateRel, -1.0, -1.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t result = 99;
        // Window -1 would normally produce a report, so empty output shows that the arguments are
        // tested before the handles.
        std::string out = output_of([&] { result = apply(row.op, -1, 0, row.a, row.b); });
        EXPECT_EQ(0, result);
        EXPECT_EQ("", out);
    }
}

}  // namespace
