// The hardware cursor: where k_dispcur puts it for the active tile, the library's hide/show
// pair against the application's switch, and the cursor shape.
#include <string>

#include "support/fixture.h"
#include "support/records.h"

namespace {

using ts::test::put_tile;
using ts::test::put_window;
using ts::test::StdoutCapture;
using ts::test::TileSpec;

// The -9 defaults match no value the tests expect, so a field that ts_mem_cursor left unwritten
// would fail its comparison instead of passing by chance.
struct Cursor {
    int16_t col = -9, row = -9, first = -9, last = -9, attr = -9;
};

Cursor hardware_cursor() {
    Cursor c;
    ts_mem_cursor(&c.col, &c.row, &c.first, &c.last, &c.attr);
    return c;
}

class CursorTest : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
    }
};

TEST_F(CursorTest, DispcurWithNoWindowMovesNothing) {
    v_gotoxy(3, 4);
    EXPECT_EQ(0, k_dispcur());
    Cursor c = hardware_cursor();
    EXPECT_EQ(3, c.col);
    EXPECT_EQ(4, c.row);
}

// Window 0 at (10, 5), interior 20 x 6, with tile 0 of 2 rows and tile 1 of 3 rows (row_off 3).
TEST_F(CursorTest, DispcurPutsTheCursorOnTheActiveTilesCell) {
    // View and cursor positions count from 1, the expected result from 0. Framed, the tile's first
    // interior cell is (10, 5), so view (2, 2) with cursor (4, 3) gives 10 + 2 and 5 + 1, that is
    // (12, 6). Frameless, counting starts on the frame, one column to the left, and for the
    // topmost tile one row higher too: cursor column 22 lands on 9 + 21 = 30. A cursor outside the
    // visible cells is parked at (80, 25), one past the last column and row.
    struct Row {
        const char *name;
        int16_t border;
        uint8_t tile;  // the active tile
        int16_t view_col, view_row, cur_col, cur_row;
        int16_t col, row;  // 0-based, as v_gotoxy takes them
    };
    const Row rows[] = {
        {"framed, first interior cell", 5, 0, 1, 1, 1, 1, 10, 5},
        {"framed, scrolled view", 5, 0, 2, 2, 4, 3, 12, 6},
        {"framed, last cell of the tile", 5, 0, 1, 1, 20, 2, 29, 6},
        {"framed, cursor above the scrolled view", 5, 0, 1, 3, 1, 1, 80, 25},
        {"framed, cursor left of the view", 5, 0, 2, 1, 1, 1, 80, 25},
        {"framed, one column past the interior", 5, 0, 1, 1, 21, 1, 80, 25},
        {"framed, one row past the tile", 5, 0, 1, 1, 1, 3, 80, 25},
        {"framed lower tile", 5, 1, 1, 1, 1, 1, 10, 8},
        {"frameless topmost, top-left frame cell", 0, 0, 1, 1, 1, 1, 9, 4},
        {"frameless topmost, right frame column", 0, 0, 1, 1, 22, 2, 30, 5},
        {"frameless topmost, separator row", 0, 0, 1, 1, 1, 4, 9, 7},
        {"frameless topmost, one past the frame column", 0, 0, 1, 1, 23, 1, 80, 25},
        {"frameless lower tile, first row", 0, 1, 1, 1, 1, 1, 9, 8},
        {"frameless lower tile, bottom frame row", 0, 1, 1, 1, 22, 4, 30, 11},
        {"frameless lower tile, one row past", 0, 1, 1, 1, 1, 5, 80, 25},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row builds window 0 anew, so the library is reset and started again; otherwise the
        // window and tiles of the row before would still be there.
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        wdw_rec *w = put_window(0, 10, 5, 20, 6, row.border);
        put_tile(0, 0, TileSpec{.height = 2, .vs_cols = 40, .vs_rows = 10});
        put_tile(0, 1, TileSpec{.height = 3, .vs_cols = 40, .vs_rows = 10});
        ts::test::stack_windows({0});
        w->active_tile = row.tile;
        tile_rec *t = w->tiles[row.tile];
        t->view_col = row.view_col;
        t->view_row = row.view_row;
        t->cur_col = row.cur_col;
        t->cur_row = row.cur_row;
        // No row expects (40, 20), so a k_dispcur that left the cursor where it was would fail
        // every row, including those that park it.
        v_gotoxy(40, 20);
        EXPECT_EQ(0, k_dispcur());
        Cursor c = hardware_cursor();
        EXPECT_EQ(row.col, c.col);
        EXPECT_EQ(row.row, c.row);
    }
}

// Window 1 covers the cell in question and window 0 is flagged hidden, yet the cursor must still
// land on window 0's first interior cell. Following the top of the list instead would give window
// 1's cell, (5, 2).
TEST_F(CursorTest, DispcurLooksNeitherAtCoverNorAtTheHiddenFlag) {
    put_window(0, 10, 5, 20, 6);
    put_tile(0, 0, TileSpec{.height = 6});
    put_window(1, 5, 2, 40, 15);
    put_tile(1, 0, TileSpec{.height = 15});
    ts::test::stack_windows({0, 1});  // window 1 lies over window 0 in the list
    active_wdw = 0;                     // but window 0 is active, so drawn on top
    wdw[0]->hidden = 1;
    k_dispcur();
    Cursor c = hardware_cursor();
    EXPECT_EQ(10, c.col);
    EXPECT_EQ(5, c.row);
}

TEST_F(CursorTest, DispcurUnderTheAnsiMethodPrintsThePosition) {
    put_window(0, 10, 5, 20, 6);
    tile_rec *t = put_tile(0, 0, TileSpec{.height = 6});
    ts::test::stack_windows({0});
    method = 3;
    {
        StdoutCapture out;
        k_dispcur();
        // The sequence counts from 1 and names the row first, so the 0-based cell (10, 5) is
        // printed as row 6, column 11.
        EXPECT_EQ("\x1b[6;11H", out.finish());
    }
    // Column 30 lies outside the interior of 20 columns, so the 0-based parking place (80, 25) is
    // printed as 26;81.
    t->cur_col = 30;
    StdoutCapture out;
    k_dispcur();
    EXPECT_EQ("\x1b[26;81H", out.finish()) << "parked beyond the bottom-right cell";
}

TEST_F(CursorTest, LibraryPairObeysTheApplicationsSwitch) {
    struct Step {
        const char *name;
        void (*call)();
        int16_t attr;  // of the hardware cursor afterwards
        uint8_t cursor_on;
    };
    // The order of the steps matters, because each one starts from the state the last one left.
    // The wn_ pair changes cursor_on as well as the cursor, while the k_ pair leaves cursor_on
    // alone and k_showcur has no effect while it is 0. An attr of -1 means hidden, 0 shown.
    const Step steps[] = {
        {"k_hidecur", k_hidecur, -1, 1},
        {"k_showcur", k_showcur, 0, 1},
        {"wn_hidecur", wn_hidecur, -1, 0},
        {"k_showcur after wn_hidecur", k_showcur, -1, 0},
        {"k_hidecur", k_hidecur, -1, 0},
        {"wn_showcur", wn_showcur, 0, 1},
        {"k_hidecur", k_hidecur, -1, 1},
        {"k_showcur after wn_showcur", k_showcur, 0, 1},
    };
    v_gotoxy(7, 8);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.call();
        Cursor c = hardware_cursor();
        EXPECT_EQ(step.attr, c.attr);
        EXPECT_EQ(step.cursor_on, cursor_on);
        EXPECT_EQ(6, c.first) << "the shape is kept";
        EXPECT_EQ(7, c.last);
        EXPECT_EQ(7, c.col) << "the position is kept";
        EXPECT_EQ(8, c.row);
    }
}

// The k_hidecur call makes sure the cursor really is hidden first, so the attr of 0 afterwards can
// only come from wn_showcur, which must turn the switch back on as well.
TEST_F(CursorTest, WnShowcurShowsEvenWhenTheSwitchWasOff) {
    cursor_on = 0;
    k_hidecur();
    wn_showcur();
    EXPECT_EQ(0, hardware_cursor().attr);
    EXPECT_EQ(1, cursor_on);
}

TEST_F(CursorTest, CurshapeChangesOnlyTheScanLines) {
    v_curshape(2, 5);
    Cursor c = hardware_cursor();
    EXPECT_EQ(2, c.first);
    EXPECT_EQ(5, c.last);
    EXPECT_EQ(0, c.attr);

    k_hidecur();
    // The shape is changed while the cursor is hidden to show that setting scan lines does not
    // bring it back.
    v_curshape(11, 12);
    c = hardware_cursor();
    EXPECT_EQ(11, c.first);
    EXPECT_EQ(12, c.last);
    EXPECT_EQ(-1, c.attr) << "a hidden cursor stays hidden";

    v_curshape(-1, 7);
    EXPECT_EQ(-1, hardware_cursor().first) << "signed lines are widened with their sign";
    EXPECT_EQ(6, cursor_b) << "the shape variables are not the service's record";
    EXPECT_EQ(7, cursor_e);
}

}  // namespace
