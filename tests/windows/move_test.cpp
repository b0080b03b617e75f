// Moving a window by an offset (wn_movew) and to a place (wn_locatew): the window is kept on
// the screen, the old and the new place are repainted, a zoom of the active window is undone.
#include <string>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/repaint_checks.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace {

using ts::test::display_matches_records;
using ts::test::display_text;
using ts::test::lines;
using ts::test::records_consistent;

using ts::test::framed::kContent;

class Move : public ts::test::FramedWindowsTest {
  protected:
    // A at (2, 2) and B over its lower right part at (8, 4), both 10 x 3 inside; B on top.
    void open_a_under_b() {
        // With their frames A covers columns 2 to 13 and rows 2 to 6, B columns 8 to 19 and rows 4
        // to 8. They share columns 8 to 13 of rows 4 to 6. A is opened first, which leaves B on
        // top and active.
        a = window(2, 2, 10, 3, "A", 'x');
        b = window(8, 4, 10, 3, "B", 'y');
        ASSERT_EQ(0, wn_openw(a));
        ASSERT_EQ(0, wn_openw(b));
    }

    // -1 is no valid handle, so a test that forgets to create a window does not silently work on
    // window 0.
    int16_t a = -1, b = -1;
};

// ---- Places pulled back onto the screen ----

TEST_F(Move, EndsWhereAskedOrPushedBackOntoTheScreen) {
    struct Row {
        const char *label;
        int16_t x, y, width, height;  // where the window starts
        int16_t to_x, to_y;           // where it is asked to go
        int16_t end_x, end_y;
        int16_t result;
    };
    // For a window of 20 x 5 x runs from 1 to 79 - 20 = 59 and y from 1 to 24 - 5 = 19. A place
    // outside is not refused: the window goes to the nearest allowed one and the result is
    // TS_ADJUSTED.
    const Row rows[] = {
        {"inside the screen", 10, 5, 20, 5, 15, 8, 15, 8, 0},
        {"right frame on the last column", 10, 5, 20, 5, 59, 5, 59, 5, 0},
        {"past the right edge", 10, 5, 20, 5, 70, 5, 59, 5, TS_ADJUSTED},
        {"one column past the right edge", 10, 5, 20, 5, 60, 5, 59, 5, TS_ADJUSTED},
        {"top frame on row 0", 10, 5, 20, 5, 10, 0, 10, 1, TS_ADJUSTED},
        {"left frame on column 0", 10, 5, 20, 5, 0, 5, 1, 5, TS_ADJUSTED},
        {"top frame on the first row", 10, 5, 20, 5, 10, 1, 10, 1, 0},
        {"bottom frame on the last row", 10, 5, 20, 5, 10, 19, 10, 19, 0},
        {"past the bottom edge", 10, 5, 20, 5, 10, 22, 10, 19, TS_ADJUSTED},
        {"far up and left", 10, 5, 20, 5, -5, -3, 1, 1, TS_ADJUSTED},
    };
    for (bool by_offset : {true, false}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(by_offset ? "wn_movew, " : "wn_locatew, ") + row.label);
            // The framework calls SetUp once per test, not per row, so each row resets the library
            // and sets it up again by hand.
            ts_reset();
            SetUp();
            a = window(row.x, row.y, row.width, row.height, "A", 'x');
            ASSERT_EQ(0, wn_openw(a));
            // Both operations get the same goal. For wn_movew it becomes the distance from the
            // start: column 10 to 70 is an offset of 60, which still ends at 59.
            int16_t result = by_offset ? wn_movew(a, static_cast<int16_t>(row.to_x - row.x),
                                                  static_cast<int16_t>(row.to_y - row.y))
                                       : wn_locatew(a, row.to_x, row.to_y);
            EXPECT_EQ(row.result, result);
            EXPECT_EQ(row.end_x, wdw[a]->x);
            EXPECT_EQ(row.end_y, wdw[a]->y);
            EXPECT_EQ(row.width, wdw[a]->width);
            EXPECT_EQ(row.height, wdw[a]->height);
            EXPECT_TRUE(records_consistent());
            EXPECT_TRUE(display_matches_records());
        }
    }
}

TEST_F(Move, ANullOffsetIsDoneWithoutLookingAtTheHandle) {
    // Reporting is switched on, so that silence shows the handle was not checked rather than that
    // its report was held back.
    error_flag = 1;
    for (int16_t h : {int16_t(0), int16_t(7), int16_t(-1), int16_t(256)}) {
        SCOPED_TRACE(h);
        // A value the call should not return, so that the 0 below must come from the call.
        int16_t result = -99;
        EXPECT_EQ("", ts::test::output_of([&] { result = wn_movew(h, 0, 0); }));
        EXPECT_EQ(0, result);
    }
}

TEST_F(Move, BadHandlesAreReportedUnderEachOperationsName) {
    a = window(10, 5, 20, 5, "A", 'x');
    ASSERT_EQ(0, wn_openw(a));
    const std::string screen = display_text(1, 25);
    error_flag = 1;
    for (int16_t h : {int16_t(3), int16_t(-1), int16_t(256), int16_t(1000)}) {
        SCOPED_TRACE(h);
        int16_t result = 0;
        EXPECT_EQ(ts::test::report_text("Passed bad window handle to", "wn_movew"),
                  ts::test::output_of([&] { result = wn_movew(h, 1, 1); }));
        EXPECT_EQ(TS_BAD_WINDOW, result);
        // Even a place that would be no move at all for some window is checked first.
        EXPECT_EQ(ts::test::report_text("Passed bad window handle to", "wn_locatew"),
                  ts::test::output_of([&] { result = wn_locatew(h, 10, 5); }));
        EXPECT_EQ(TS_BAD_WINDOW, result);
    }
    // The refused calls must not have moved the one window that does exist.
    EXPECT_EQ(10, wdw[a]->x);
    EXPECT_EQ(5, wdw[a]->y);
    EXPECT_EQ(screen, display_text(1, 25));
}

// ---- Repainting ----

TEST_F(Move, TheColumnLeftBehindShowsWhatLiesBelow) {
    open_a_under_b();
    // B now starts at column 9 and uncovers column 8 of rows 4 to 8. There A's content shows in
    // rows 4 and 5, its bottom frame in row 6 and the empty screen in rows 7 and 8. The letters a
    // to f stand for frame characters, x and y for the contents.
    ASSERT_EQ(0, wn_movew(b, 1, 0));
    EXPECT_EQ(lines({"",
                     " a[A]eeeeeeeb",
                     " fxxxxxxxxxxf",
                     " fxxxxxxa[B]eeeeeeeb",
                     " fxxxxxxfyyyyyyyyyyf",
                     " deeeeeefyyyyyyyyyyf",
                     "        fyyyyyyyyyyf",
                     "        deeeeeeeeeec",
                     ""}),
              display_text(1, 9));
    EXPECT_EQ(b, active_wdw);
    EXPECT_TRUE(records_consistent());
}

TEST_F(Move, BothPlacesAreRepaintedWhicheverWayTheWindowGoes) {
    struct Row {
        const char *label;
        bool move_top;  // B, the active window on top, or A below it
        int16_t dx, dy;
    };
    // Every goal lies within the screen, so each move must return 0. A moved up and left lands on
    // (1, 1), the first allowed place, and B moved away lands on (38, 14), clear of A and of its
    // own old place.
    const Row rows[] = {
        {"top window right", true, 3, 0},   {"top window left", true, -4, 0},
        {"top window down", true, 0, 2},    {"top window up", true, 0, -2},
        {"top window away", true, 30, 10},  {"lower window right", false, 5, 0},
        {"lower window left", false, -1, 0}, {"lower window down", false, 0, 3},
        {"lower window up and left", false, -1, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        open_a_under_b();
        int16_t h = row.move_top ? b : a;
        // The start is read before the move, because the move overwrites it in the record.
        int16_t x = wdw[h]->x, y = wdw[h]->y;
        ASSERT_EQ(0, wn_movew(h, row.dx, row.dy));
        EXPECT_EQ(x + row.dx, wdw[h]->x);
        EXPECT_EQ(y + row.dy, wdw[h]->y);
        // Moving the lower window neither raises nor activates it.
        EXPECT_EQ(b, active_wdw);
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(Move, LocatingAWindowWhereItIsRepaintsNothing) {
    open_a_under_b();
    // The marks differ from what the windows would draw there, so they survive only if neither
    // window is repainted.
    ts::test::poke(10, 5);  // inside B
    ts::test::poke(4, 3);   // inside A
    EXPECT_EQ(0, wn_locatew(b, 8, 4));
    EXPECT_EQ(0, wn_locatew(a, 2, 2));
    EXPECT_EQ(0, wn_movew(b, 0, 0));
    EXPECT_TRUE(ts::test::poked(10, 5));
    EXPECT_TRUE(ts::test::poked(4, 3));
    EXPECT_EQ(8, wdw[b]->x);
    EXPECT_EQ(4, wdw[b]->y);
}

// ---- Zoom ----

TEST_F(Move, MovingTheActiveWindowWhileZoomedUndoesTheZoomFirst) {
    struct Row {
        const char *label;
        bool move_active;
        int zoomed_after;
    };
    const Row rows[] = {{"the active window", true, 0}, {"another window", false, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        a = window(40, 15, 10, 3, "A", 'x');
        // B's virtual screen is larger than the screen, so zooming fills the screen.
        b = wn_createw(30, 90, 10, 5, 1, 1, 5, 20, 0, 5, "B", nullptr);
        ASSERT_GE(b, 0);
        ASSERT_EQ(0, wn_openw(a));
        ASSERT_EQ(0, wn_openw(b));
        ASSERT_EQ(0, wn_zoomw());
        ASSERT_EQ(1, wdw[b]->x);
        int16_t h = row.move_active ? b : a;
        // Written out rather than read from the record, which holds the zoomed place by now: B's x
        // is 1 there.
        int16_t x = row.move_active ? 10 : 40, y = row.move_active ? 5 : 15;
        EXPECT_EQ(0, wn_movew(h, 2, 1));
        EXPECT_EQ(row.zoomed_after, zoomed);
        // Moved from its own place, not from the zoomed one.
        EXPECT_EQ(x + 2, wdw[h]->x);
        EXPECT_EQ(y + 1, wdw[h]->y);
        if (row.move_active) {
            // The size from before the zoom has to be back as well, not only the place.
            EXPECT_EQ(20, wdw[b]->width);
            EXPECT_EQ(5, wdw[b]->height);
            EXPECT_TRUE(display_matches_records());
        }
        EXPECT_TRUE(records_consistent());
    }
}

}  // namespace
