// Moving a tile's viewport (wn_locatevs, wn_scrollvs): the origin is pulled back into the
// virtual screen with the -101 notice and no report, and the one tile is redrawn; placing the
// tile's cursor (vs_locatecur): range checks, and the hardware cursor follows only for the
// active tile of the active window, parked off the screen when the cell is out of view.
#include <string>

#include "support/fixture.h"
#include "support/repaint_checks.h"
#include "support/tile_view.h"
#include "tessella_platform.h"

namespace {

using ts::test::display_matches_records;
using ts::test::output_of;
using ts::test::report_text;
using ts::test::shows_viewport;

struct Cursor {
    int16_t col = -9, row = -9;
};

Cursor hardware_cursor() {
    Cursor c;
    ts_mem_cursor(&c.col, &c.row, nullptr, nullptr, nullptr);
    return c;
}

class ViewportTest : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(0, wn_init());
    }

    // An open window whose first tile's virtual screen names every cell's column and row.
    static int16_t open_window(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y,
                               int16_t height, int16_t width, int16_t border) {
        int16_t h = wn_createw(vs_rows, vs_cols, x, y, 1, 1, height, width, 0, border, nullptr,
                               nullptr);
        EXPECT_GE(h, 0);
        ts::test::mark_columns_and_rows(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }

    static tile_rec &tile(int16_t h, int16_t t = 0) { return *wdw[h]->tiles[t]; }
};

// ---- wn_locatevs and wn_scrollvs ----------------------------------------------------------

enum class Move { Locate, Scroll };

// A 60 x 20 virtual screen in a window 20 wide and 6 high at (10, 5). The framed tile shows
// 20 x 6 cells, so its origin runs to (41, 15); the frameless one shows 22 x 8, to (39, 13).
TEST_F(ViewportTest, MovesTheOriginAndPullsItBackIntoTheVirtualScreen) {
    struct Row {
        const char *what;
        int16_t border;
        int16_t start_col, start_row;
        Move move;
        int16_t a, b;  // column and row, or the steps
        int16_t want_result, want_col, want_row;
    };
    const Row rows[] = {
        {"to (1, 1) where it already is", 5, 1, 1, Move::Locate, 1, 1, 0, 1, 1},
        {"to an inner cell", 5, 1, 1, Move::Locate, 10, 5, 0, 10, 5},
        {"to the last full view", 5, 1, 1, Move::Locate, 41, 15, 0, 41, 15},
        {"one column beyond the right end", 5, 1, 1, Move::Locate, 42, 15, -101, 41, 15},
        {"one row beyond the bottom end", 5, 1, 1, Move::Locate, 41, 16, -101, 41, 15},
        {"far beyond the right end", 5, 1, 1, Move::Locate, 100, 3, -101, 41, 3},
        {"to (0, 0)", 5, 5, 5, Move::Locate, 0, 0, -101, 1, 1},
        {"to a negative column", 5, 5, 5, Move::Locate, -5, 3, -101, 1, 3},
        {"scroll -5 from column 3", 5, 3, 1, Move::Scroll, -5, 0, -101, 1, 1},
        {"scroll -2 from column 3 reaches column 1", 5, 3, 1, Move::Scroll, -2, 0, 0, 1, 1},
        {"scroll up past the top", 5, 3, 1, Move::Scroll, 0, -1, -101, 3, 1},
        {"scroll by one each way", 5, 3, 1, Move::Scroll, 1, 1, 0, 4, 2},
        {"scroll to the last full view", 5, 3, 1, Move::Scroll, 38, 14, 0, 41, 15},
        {"scroll past the right end", 5, 3, 1, Move::Scroll, 39, 0, -101, 41, 1},
        {"scroll past the bottom end", 5, 3, 10, Move::Scroll, 0, 6, -101, 3, 15},
        {"frameless: to its last full view", 0, 1, 1, Move::Locate, 39, 13, 0, 39, 13},
        {"frameless: a column further", 0, 1, 1, Move::Locate, 40, 13, -101, 39, 13},
        {"frameless: a row further", 0, 1, 1, Move::Locate, 39, 14, -101, 39, 13},
        {"frameless: scroll past both ends", 0, 30, 10, Move::Scroll, 20, 20, -101, 39, 13},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t h = open_window(20, 60, 10, 5, 6, 20, row.border);
        ASSERT_EQ(0, wn_locatevs(h, 0, row.start_col, row.start_row));
        // A stray cell in the tile: only a redraw puts the virtual screen back over it.
        v_putchar(11, 6, '#', 0x4E);
        int16_t result = 99;
        std::string out = output_of([&] {
            result = row.move == Move::Locate ? wn_locatevs(h, 0, row.a, row.b)
                                              : wn_scrollvs(h, 0, row.a, row.b);
        });
        EXPECT_EQ(row.want_result, result);
        EXPECT_EQ("", out);  // -101 is a notice, not a report
        EXPECT_EQ(row.want_col, tile(h).view_col);
        EXPECT_EQ(row.want_row, tile(h).view_row);
        EXPECT_TRUE(shows_viewport(h, 0));
        ASSERT_EQ(0, wn_delw(h));
    }
}

// Window 20 x 11: tile 0 over a 60 x 20 virtual screen on top, tile 1 (30 x 10) below it.
TEST_F(ViewportTest, MovesAndRedrawsOnlyTheGivenTile) {
    int16_t h = open_window(20, 60, 10, 5, 11, 20, 5);
    ASSERT_EQ(1, wn_createt(h, nullptr, 30, 10, 1, 1));
    ts::test::mark_columns_and_rows(h, 1);
    ASSERT_EQ(0, wn_opent(h, 1));
    ASSERT_EQ(5, tile(h, 1).height);
    ASSERT_TRUE(shows_viewport(h, 0));
    ASSERT_TRUE(shows_viewport(h, 1));
    v_putchar(11, 6, '#', 0x4E);  // in tile 0

    EXPECT_EQ(-101, wn_locatevs(h, 1, 100, 100));
    // Tile 1 is clamped against its own virtual screen and its own height.
    EXPECT_EQ(11, tile(h, 1).view_col);
    EXPECT_EQ(6, tile(h, 1).view_row);
    EXPECT_TRUE(shows_viewport(h, 1));
    EXPECT_EQ(1, tile(h, 0).view_col);
    EXPECT_EQ(1, tile(h, 0).view_row);
    EXPECT_EQ('#', ts::test::screen_char(11, 6));  // tile 0 was not redrawn

    EXPECT_EQ(0, wn_scrollvs(h, 1, -10, -5));
    EXPECT_EQ(1, tile(h, 1).view_col);
    EXPECT_EQ(1, tile(h, 1).view_row);
    EXPECT_TRUE(shows_viewport(h, 1));
    EXPECT_EQ('#', ts::test::screen_char(11, 6));
}

TEST_F(ViewportTest, OnlyTheLowByteOfTheTileArgumentCounts) {
    int16_t h = open_window(20, 60, 10, 5, 6, 20, 5);
    EXPECT_EQ(0, wn_locatevs(h, 0x100, 4, 2));
    EXPECT_EQ(4, tile(h).view_col);
    EXPECT_EQ(0, wn_scrollvs(h, 0x300, 1, 1));
    EXPECT_EQ(5, tile(h).view_col);
    EXPECT_EQ(3, tile(h).view_row);
}

TEST_F(ViewportTest, BadHandlesAreReportedAndChangeNothing) {
    int16_t h = open_window(20, 60, 10, 5, 6, 20, 5);
    ASSERT_EQ(0, wn_locatevs(h, 0, 3, 2));
    struct Row {
        const char *what;
        Move move;
        int16_t w, t;
        int16_t code;
        const char *message, *name;
    };
    const char *bad_window = "Passed bad window handle to";
    const char *bad_tile = "Passed bad tile handle to";
    const Row rows[] = {
        {"locate, window -1", Move::Locate, -1, 0, -1, bad_window, "wn_locatevs"},
        {"locate, window 256", Move::Locate, 256, 0, -1, bad_window, "wn_locatevs"},
        {"locate, free window", Move::Locate, 7, 0, -1, bad_window, "wn_locatevs"},
        {"locate, free tile slot", Move::Locate, h, 1, -2, bad_tile, "wn_locatevs"},
        {"locate, tile 10", Move::Locate, h, 10, -2, bad_tile, "wn_locatevs"},
        {"scroll, window -1", Move::Scroll, -1, 0, -1, bad_window, "wn_scrollvs"},
        {"scroll, window 256", Move::Scroll, 256, 0, -1, bad_window, "wn_scrollvs"},
        {"scroll, free tile slot", Move::Scroll, h, 9, -2, bad_tile, "wn_scrollvs"},
        {"scroll, tile 255", Move::Scroll, h, 255, -2, bad_tile, "wn_scrollvs"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t result = 99;
        std::string out = output_of([&] {
            result = row.move == Move::Locate ? wn_locatevs(row.w, row.t, 5, 5)
                                              : wn_scrollvs(row.w, row.t, 5, 5);
        });
        EXPECT_EQ(row.code, result);
        EXPECT_EQ(report_text(row.message, row.name), out);
        EXPECT_EQ(3, tile(h).view_col);
        EXPECT_EQ(2, tile(h).view_row);
    }
}

// A window 60 x 10 over a virtual screen as large, with a tile 1 over 20 x 10 that was opened
// (the window narrowed to 20), closed and the window widened to 60 again. Moving the closed
// tile's viewport narrows the window to its 20 columns again (a closed tile takes no rows,
// but the window is no wider than any tile's virtual screen), and the 40 columns given up
// are repainted from what lies beneath.
TEST_F(ViewportTest, AClosedTilesViewportNarrowsTheWindowButTakesNoRows) {
    struct Row {
        const char *what;
        Move move;
        int16_t a, b;
        int16_t want_col, want_row;
    };
    const Row rows[] = {
        {"locate to (1, 1)", Move::Locate, 1, 1, 1, 1},
        {"scroll by nothing", Move::Scroll, 0, 0, 1, 1},
        {"locate to its last row", Move::Locate, 1, 6, 1, 6},
        {"locate beyond both ends", Move::Locate, 30, 30, 1, 6},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ts_reset();
        ts_use_memory(80, 25, 5);
        error_flag = 0;
        ASSERT_EQ(0, wn_init());
        int16_t under = open_window(23, 78, 1, 1, 23, 78, 5);  // something to show beneath
        int16_t h = open_window(10, 60, 5, 3, 10, 60, 5);
        ASSERT_EQ(1, wn_createt(h, nullptr, 20, 10, 1, 1));
        ts::test::mark_columns_and_rows(h, 1);
        ASSERT_EQ(0, wn_opent(h, 1));
        ASSERT_EQ(20, wdw[h]->width);
        ASSERT_EQ(0, wn_closet(h, 1));
        ASSERT_EQ(0, wn_sizet(h, 0, 40, 0));
        ASSERT_EQ(60, wdw[h]->width);
        ASSERT_EQ(1, tile(h, 1).closed);
        ASSERT_EQ(5, tile(h, 1).height);
        ASSERT_TRUE(display_matches_records());

        int16_t result = row.move == Move::Locate ? wn_locatevs(h, 1, row.a, row.b)
                                                  : wn_scrollvs(h, 1, row.a, row.b);
        EXPECT_EQ(-101, result);
        EXPECT_EQ(20, wdw[h]->width);
        EXPECT_EQ(10, wdw[h]->height);
        EXPECT_EQ(10, tile(h, 0).height);
        EXPECT_EQ(5, tile(h, 1).height);
        EXPECT_EQ(row.want_col, tile(h, 1).view_col);
        EXPECT_EQ(row.want_row, tile(h, 1).view_row);
        EXPECT_TRUE(display_matches_records()) << ts::test::screen_dump();
        // Once narrowed, the next move changes nothing more.
        EXPECT_EQ(0, wn_scrollvs(h, 1, 0, 0));
        EXPECT_EQ(20, wdw[h]->width);

        // Opened, it keeps the narrowed window and shows its viewport.
        ASSERT_EQ(0, wn_opent(h, 1));
        EXPECT_EQ(20, wdw[h]->width);
        EXPECT_TRUE(display_matches_records());
        EXPECT_TRUE(shows_viewport(h, 1));
        EXPECT_EQ(under, wdw[h]->prev_wdw);
    }
}

// However a tile came to show more than its virtual screen has (here its record is made
// smaller than the window shows), moving its viewport fits the window and repaints the window
// and all it gave up, not just the tile: no wider frame or taller tile stays on the screen.
TEST_F(ViewportTest, AFitThatChangesTheLayoutRepaintsTheWindowAndWhatItGaveUp) {
    struct Row {
        const char *what;
        Move move;
        uint8_t shrunk;         // the tile whose virtual screen is taken smaller
        int16_t cols, rows;     // its new virtual-screen size
        bool covered;           // another window lies over part of it
        int16_t want_width, want_height, want_lower_height;
    };
    // Window 60 x 11 at (5, 3): tile 0 of 5 rows over 60 x 11 on top, tile 1 of 5 rows over
    // 60 x 10 below it; covered, a window 10 x 3 at (30, 12) lies over both tiles' right part.
    const Row rows[] = {
        {"locate, the top tile narrower", Move::Locate, 0, 20, 10, false, 20, 11, 5},
        {"scroll, the bottom tile narrower", Move::Scroll, 1, 35, 10, false, 35, 11, 5},
        {"locate, the bottom tile shorter: the window loses rows", Move::Locate, 1, 60, 3, false,
         60, 9, 3},
        {"scroll, the top tile shorter: the tile below takes its rows", Move::Scroll, 0, 60, 2,
         false, 60, 11, 8},
        {"covered: locate, the top tile narrower", Move::Locate, 0, 20, 10, true, 20, 11, 5},
        {"covered: scroll, the bottom tile shorter", Move::Scroll, 1, 60, 3, true, 60, 9, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t under = open_window(23, 78, 1, 1, 23, 78, 5);
        int16_t h = open_window(11, 60, 5, 3, 11, 60, 5);
        ASSERT_EQ(1, wn_createt(h, nullptr, 60, 10, 1, 1));
        ts::test::mark_columns_and_rows(h, 1);
        ASSERT_EQ(0, wn_openabst(h, 1, 5));
        ASSERT_EQ(5, tile(h, 0).height);
        int16_t over = row.covered ? open_window(3, 10, 30, 12, 3, 10, 5) : TS_NO_WINDOW;
        ASSERT_TRUE(display_matches_records());
        tile(h, row.shrunk).vs_cols = row.cols;
        tile(h, row.shrunk).vs_rows = row.rows;

        int16_t result = row.move == Move::Locate ? wn_locatevs(h, row.shrunk, 1, 1)
                                                  : wn_scrollvs(h, row.shrunk, 0, 0);
        EXPECT_EQ(-101, result);
        EXPECT_EQ(row.want_width, wdw[h]->width);
        EXPECT_EQ(row.want_height, wdw[h]->height);
        EXPECT_EQ(row.want_lower_height, tile(h, 1).height);
        EXPECT_TRUE(display_matches_records());
        if (row.covered) {
            ASSERT_EQ(0, wn_delw(over));
        }
        ASSERT_EQ(0, wn_delw(h));
        ASSERT_EQ(0, wn_delw(under));
    }
}

// ---- vs_locatecur -------------------------------------------------------------------------

TEST_F(ViewportTest, LocatecurAcceptsOnlyCellsOfTheVirtualScreen) {
    int16_t h = open_window(20, 60, 10, 5, 6, 20, 5);
    struct Row {
        const char *what;
        int16_t col, row;
        int16_t want;
    };
    const Row rows[] = {
        {"last cell", 60, 20, 0},
        {"first cell", 1, 1, 0},
        {"column 0", 0, 5, -3},
        {"row 0", 5, 0, -3},
        {"negative column", -1, 5, -3},
        {"negative row", 5, -1, -3},
        {"most negative column", -32768, 5, -3},
        {"one column past the end", 61, 5, -3},
        {"one row past the end", 5, 21, -3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(0, vs_locatecur(h, 0, 7, 4));
        int16_t result = 99;
        std::string out = output_of([&] { result = vs_locatecur(h, 0, row.col, row.row); });
        EXPECT_EQ(row.want, result);
        if (row.want == 0) {
            EXPECT_EQ("", out);
            EXPECT_EQ(row.col, tile(h).cur_col);
            EXPECT_EQ(row.row, tile(h).cur_row);
        } else {
            EXPECT_EQ(report_text("Passed bad parameters to", "vs_locatecur"), out);
            EXPECT_EQ(7, tile(h).cur_col);
            EXPECT_EQ(4, tile(h).cur_row);
        }
    }
}

TEST_F(ViewportTest, LocatecurMovesTheHardwareCursorOfTheActiveTile) {
    int16_t framed = open_window(20, 60, 10, 5, 6, 20, 5);
    EXPECT_EQ(0, vs_locatecur(framed, 0, 3, 2));
    Cursor c = hardware_cursor();
    EXPECT_EQ(12, c.col);  // 0-based: x + cur_col - view_col
    EXPECT_EQ(6, c.row);

    int16_t frameless = open_window(20, 60, 40, 5, 6, 20, 0);
    EXPECT_EQ(0, vs_locatecur(frameless, 0, 1, 1));
    c = hardware_cursor();
    EXPECT_EQ(39, c.col);  // the top-left frame cell
    EXPECT_EQ(4, c.row);
}

TEST_F(ViewportTest, LocatecurLeavesTheHardwareCursorForOtherTiles) {
    int16_t below = open_window(20, 60, 10, 5, 6, 20, 5);
    int16_t top = open_window(20, 60, 40, 5, 11, 20, 5);
    ASSERT_EQ(1, wn_createt(top, nullptr, 60, 20, 1, 1));
    ASSERT_EQ(0, wn_opent(top, 1));
    ASSERT_EQ(top, active_wdw);
    ASSERT_EQ(0, wdw[top]->active_tile);

    v_gotoxy(0, 0);
    EXPECT_EQ(0, vs_locatecur(below, 0, 2, 2));  // a window that is not active
    EXPECT_EQ(2, tile(below).cur_col);
    EXPECT_EQ(0, vs_locatecur(top, 1, 2, 2));  // a tile that is not the active one
    EXPECT_EQ(2, tile(top, 1).cur_row);
    Cursor c = hardware_cursor();
    EXPECT_EQ(0, c.col);
    EXPECT_EQ(0, c.row);

    EXPECT_EQ(0, vs_locatecur(top, 0x100, 2, 2));  // tile 0 by its low byte
    c = hardware_cursor();
    EXPECT_EQ(41, c.col);
    EXPECT_EQ(6, c.row);
}

TEST_F(ViewportTest, ACursorOutOfViewIsParkedAndTheViewportStays) {
    int16_t h = open_window(20, 60, 10, 5, 6, 20, 5);
    ASSERT_EQ(0, wn_locatevs(h, 0, 5, 3));
    struct Row {
        const char *what;
        int16_t col, row;
    };
    const Row rows[] = {
        {"left of the view", 4, 3},
        {"above the view", 5, 2},
        {"right of the view", 25, 3},
        {"below the view", 5, 9},
        {"the last cell", 60, 20},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        v_gotoxy(0, 0);
        EXPECT_EQ(0, vs_locatecur(h, 0, row.col, row.row));
        Cursor c = hardware_cursor();
        EXPECT_EQ(80, c.col);
        EXPECT_EQ(25, c.row);
        EXPECT_EQ(5, tile(h).view_col);
        EXPECT_EQ(3, tile(h).view_row);
    }
    EXPECT_EQ(0, vs_locatecur(h, 0, 24, 8));  // the view's last cell
    Cursor c = hardware_cursor();
    EXPECT_EQ(29, c.col);
    EXPECT_EQ(10, c.row);
}

TEST_F(ViewportTest, LocatecurReportsBadHandles) {
    int16_t h = open_window(20, 60, 10, 5, 6, 20, 5);
    struct Row {
        int16_t w, t, code;
        const char *message;
    };
    const Row rows[] = {
        {-1, 0, -1, "Passed bad window handle to"},
        {256, 0, -1, "Passed bad window handle to"},
        {3, 0, -1, "Passed bad window handle to"},
        {h, 2, -2, "Passed bad tile handle to"},
        {h, 10, -2, "Passed bad tile handle to"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("window " + std::to_string(row.w) + " tile " + std::to_string(row.t));
        int16_t result = 99;
        std::string out = output_of([&] { result = vs_locatecur(row.w, row.t, 2, 2); });
        EXPECT_EQ(row.code, result);
        EXPECT_EQ(report_text(row.message, "vs_locatecur"), out);
        EXPECT_EQ(1, tile(h).cur_col);
    }
}

}  // namespace
