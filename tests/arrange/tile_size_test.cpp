// Resizing a window through one of its tiles (wn_sizet): the width is the window's, a tile's
// rows come from the tile below it or, for the bottom tile, from the window; every size that
// would break the layout is pulled back and the result says so.
#include <string>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/record_compare.h"
#include "support/records.h"
#include "support/repaint_checks.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace {

using ts::test::display_matches_records;
using ts::test::records_consistent;

// Fixture for tests that resize a window through a tile. A test calls two_tiles() to build and
// open the window, calls wn_sizet with a change in columns and a change in rows, then reads the
// window record and, through top() and lower(), the tile records. Both accessors look the record
// up through `w` on each call, so they follow the newest window when a loop rebuilds it.
class TileSize : public ts::test::FramedWindowsTest {
  protected:
    // A window at (x, y), `width` wide, with tile 0 of 5 rows over tile 1 of 6 rows (window
    // height 12). The virtual screens are larger than any size the tests ask for, unless
    // `lower_rows` / `cols` say otherwise.
    int16_t two_tiles(int16_t x = 10, int16_t y = 2, int16_t width = 20, int16_t lower_rows = 40,
                      int16_t cols = 100) {
        // The window's virtual size is passed rows first, while wn_createt below takes columns
        // first. The checks that follow pin the layout the tests calculate with: 5 rows, one row
        // between the tiles, then 6 rows make 12, so the lower tile starts at offset 6.
        w = wn_createw(40, cols, x, y, 1, 1, 12, width, 0, 5, "W", "t0");
        EXPECT_GE(w, 0);
        EXPECT_EQ(1, wn_createt(w, "t1", cols, lower_rows, 1, 1));
        EXPECT_EQ(0, wn_openw(w));
        EXPECT_EQ(0, wn_openabst(w, 1, 6));
        EXPECT_EQ(5, top().height);
        EXPECT_EQ(6, lower().height);
        EXPECT_EQ(6, lower().row_off);
        return w;
    }

    tile_rec &top() const { return *wdw[w]->tiles[0]; }
    tile_rec &lower() const { return *wdw[w]->tiles[1]; }

    // Handle of the window two_tiles() made last. It is -1 until then, so top() and lower() must
    // not be used before that call.
    int16_t w = -1;
};

// ---- Nothing asked, bad handles, closed tiles ----

TEST_F(TileSize, NoChangeIsDoneWithoutLookingAtTheHandles) {
    // No window has been created here, so neither these window handles nor tile 12 exist. The
    // result is still 0 with no output, because a change of 0 by 0 is answered before the handles
    // are checked.
    error_flag = 1;
    for (int16_t h : {int16_t(0), int16_t(9), int16_t(-1), int16_t(256)}) {
        SCOPED_TRACE(h);
        // A value no check expects, so the comparison with 0 proves that the call delivered a
        // result.
        int16_t result = -99;
        EXPECT_EQ("", ts::test::output_of([&] { result = wn_sizet(h, 12, 0, 0); }));
        EXPECT_EQ(0, result);
    }
}

TEST_F(TileSize, BadHandlesAreReportedAndChangeNothing) {
    struct Row {
        int16_t h, t;
        int16_t code;
        const char *message;
    };
    two_tiles();
    // The window has tiles 0 and 1 only, so 3 and 10 name no tile. All rows are tried with a
    // change of 2 columns and 1 row, since a change of 0 by 0 would return before the handle
    // checks.
    const Row rows[] = {
        {7, 0, TS_BAD_WINDOW, "Passed bad window handle to"},
        {-1, 0, TS_BAD_WINDOW, "Passed bad window handle to"},
        {256, 0, TS_BAD_WINDOW, "Passed bad window handle to"},
        {7, 3, TS_BAD_WINDOW, "Passed bad window handle to"},  // the window is checked first
        {w, 3, TS_BAD_TILE, "Passed bad tile handle to"},
        {w, 10, TS_BAD_TILE, "Passed bad tile handle to"},
        {w, 0x10A, TS_BAD_TILE, "Passed bad tile handle to"},  // low byte 10
    };
    // Copies, not references, so that each call is compared with the state before the loop. The
    // window record only points to its tiles, so a changed tile would not show in its copy and the
    // tiles are copied separately.
    const wdw_rec before = *wdw[w];
    const tile_rec top_before = top(), lower_before = lower();
    error_flag = 1;
    for (const Row &row : rows) {
        SCOPED_TRACE("window " + std::to_string(row.h) + ", tile " + std::to_string(row.t));
        int16_t result = 0;
        EXPECT_EQ(ts::test::report_text(row.message, "wn_sizet"),
                  ts::test::output_of([&] { result = wn_sizet(row.h, row.t, 2, 1); }));
        EXPECT_EQ(row.code, result);
        EXPECT_TRUE(ts::test::same_window(before, *wdw[w]));
        EXPECT_TRUE(ts::test::same_tile(top_before, top()));
        EXPECT_TRUE(ts::test::same_tile(lower_before, lower()));
    }
}

TEST_F(TileSize, OnlyTheLowByteOfTheTileHandleCounts) {
    two_tiles();
    // 0x101 has the low byte 1 and so means tile 1: its 6 rows become 8 and the window's 12 become
    // 14.
    EXPECT_EQ(0, wn_sizet(w, 0x101, 0, 2));
    EXPECT_EQ(8, lower().height);
    EXPECT_EQ(14, wdw[w]->height);
}

TEST_F(TileSize, AClosedTileIsLeftAsItWas) {
    two_tiles();
    // Tile 2 is created but never opened, so it takes no part in the layout.
    ASSERT_EQ(2, wn_createt(w, "t2", 100, 40, 1, 1));
    const wdw_rec before = *wdw[w];
    const tile_rec closed = *wdw[w]->tiles[2];
    // The marked cell lies inside the window. Finding it still marked after the call shows that
    // the window was not repainted.
    ts::test::poke(12, 4);
    error_flag = 1;
    int16_t result = 0;
    EXPECT_EQ("", ts::test::output_of([&] { result = wn_sizet(w, 2, 3, 3); }));
    EXPECT_EQ(TS_NOTHING_TO_DO, result);
    EXPECT_TRUE(ts::test::same_window(before, *wdw[w]));
    EXPECT_TRUE(ts::test::same_tile(closed, *wdw[w]->tiles[2]));
    EXPECT_TRUE(ts::test::poked(12, 4));
}

// ---- Width ----

TEST_F(TileSize, TheWidthStaysAtLeastOneColumnAndOnTheScreen) {
    struct Row {
        const char *label;
        int16_t x, width, dw;
        int16_t end_width, result;
    };
    // The right frame is on column x + width + 1, which may be at most 80. With x = 10 the widest
    // window is 69 columns: 60 + 9 just fits, while 60 + 10 is cut back to 69 and reported as
    // adjusted. At the other end 20 - 19 leaves 1, and 20 - 20 is raised to 1.
    const Row rows[] = {
        {"narrower", 10, 20, -5, 15, 0},
        {"down to one column", 10, 20, -19, 1, 0},
        {"down to 0", 10, 20, -20, 1, TS_ADJUSTED},
        {"below 0", 10, 20, -300, 1, TS_ADJUSTED},
        {"wider", 10, 20, 5, 25, 0},
        {"right frame on the last column", 10, 60, 9, 69, 0},
        {"past the right edge", 10, 60, 20, 69, TS_ADJUSTED},
        {"one column past the right edge", 10, 60, 10, 69, TS_ADJUSTED},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // The framework runs SetUp once per test, not per table row, so the library is reset and
        // set up again here. Otherwise windows of earlier rows would still be there.
        ts_reset();
        SetUp();
        two_tiles(row.x, 2, row.width);
        EXPECT_EQ(row.result, wn_sizet(w, 0, row.dw, 0));
        EXPECT_EQ(row.end_width, wdw[w]->width);
        // A width that does not fit is cut; the window is not moved left to make room.
        EXPECT_EQ(row.x, wdw[w]->x);
        EXPECT_EQ(12, wdw[w]->height);
        EXPECT_EQ(5, top().height);
        EXPECT_EQ(6, lower().height);
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(display_matches_records());
    }
}

// ---- Heights ----

TEST_F(TileSize, ATileTakesItsRowsFromTheTileBelowOrTheBottomOneFromTheWindow) {
    struct Row {
        const char *label;
        int16_t t, dh;
        int16_t top_height, lower_height, lower_row_off, window_height, result;
    };
    // Resizing the top tile keeps the sum of both heights at 11 and the window at 12. Three rows
    // more give 8 and 3, and the lower tile's offset becomes 8 + 1 = 9. The lower tile must keep
    // one row, so the top tile ends at 10 whether 5 or 9 rows are asked for. Resizing the bottom
    // tile leaves the top one at 5 and changes the window instead: 5 + 1 + 8 = 14.
    const Row rows[] = {
        {"top tile 3 taller", 0, 3, 8, 3, 9, 12, 0},
        {"top tile until the lower has one row", 0, 5, 10, 1, 11, 12, 0},
        {"top tile 9 taller", 0, 9, 10, 1, 11, 12, TS_ADJUSTED},
        {"top tile 3 shorter", 0, -3, 2, 9, 3, 12, 0},
        {"top tile down to one row", 0, -4, 1, 10, 2, 12, 0},
        {"top tile down to 0", 0, -5, 1, 10, 2, 12, TS_ADJUSTED},
        {"bottom tile 2 taller", 1, 2, 5, 8, 6, 14, 0},
        {"bottom tile 5 shorter", 1, -5, 5, 1, 6, 7, 0},
        {"bottom tile down to 0", 1, -6, 5, 1, 6, 7, TS_ADJUSTED},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        two_tiles();
        EXPECT_EQ(row.result, wn_sizet(w, row.t, 0, row.dh));
        EXPECT_EQ(row.top_height, top().height);
        EXPECT_EQ(row.lower_height, lower().height);
        EXPECT_EQ(0, top().row_off);
        EXPECT_EQ(row.lower_row_off, lower().row_off);
        EXPECT_EQ(row.window_height, wdw[w]->height);
        EXPECT_EQ(20, wdw[w]->width);
        EXPECT_EQ(2, wdw[w]->y);
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(TileSize, TheBottomFrameStopsOnTheLastRow) {
    struct Row {
        const char *label;
        int16_t y;  // the window is 12 rows high: its bottom frame is on row y + 13
        int16_t lower_height, window_height, result;
    };
    // The bottom frame may reach row 25, so the window height is at most 25 - y - 1. For y = 11
    // that is 13, which leaves the lower tile 7 of the 8 rows asked for. For y = 12 it is 12:
    // nothing can grow, yet the result is still TS_ADJUSTED.
    const Row rows[] = {
        {"two rows free", 10, 8, 14, 0},
        {"one row free", 11, 7, 13, TS_ADJUSTED},
        {"against the bottom", 12, 6, 12, TS_ADJUSTED},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        two_tiles(10, row.y);
        EXPECT_EQ(row.result, wn_sizet(w, 1, 0, 2));
        EXPECT_EQ(5, top().height);
        EXPECT_EQ(row.lower_height, lower().height);
        EXPECT_EQ(row.window_height, wdw[w]->height);
        EXPECT_EQ(row.y, wdw[w]->y);
        EXPECT_LE(wdw[w]->y + wdw[w]->height + 1, physical_rows);
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(TileSize, ATileIsKeptWithinItsVirtualScreen) {
    struct Row {
        const char *label;
        int16_t lower_rows, cols;  // the virtual screens of tile 1 and of both tiles
        int16_t dw, dh;
        int16_t width, lower_height, window_height;
    };
    // Asking for 6 + 4 = 10 rows stops at the 8 virtual rows, and 20 + 10 = 30 columns stop at 25.
    // The screen has room for both, so only the virtual screen can be the limit.
    const Row rows[] = {
        {"rows", 8, 100, 0, 4, 20, 8, 14},
        {"columns", 40, 25, 10, 0, 25, 6, 12},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        two_tiles(10, 2, 20, row.lower_rows, row.cols);
        EXPECT_EQ(TS_ADJUSTED, wn_sizet(w, 1, row.dw, row.dh));
        EXPECT_EQ(row.width, wdw[w]->width);
        EXPECT_EQ(row.lower_height, lower().height);
        EXPECT_EQ(row.window_height, wdw[w]->height);
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(ts::test::shows_viewport(w, 1));
    }
}

// ---- Repainting and zoom ----

TEST_F(TileSize, TheAreaAShrunkenWindowLeavesShowsWhatLiesBelow) {
    struct Row {
        const char *label;
        bool window_active;
    };
    const Row rows[] = {{"active window", true}, {"inactive window", false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        // This window's inside covers columns 3 to 52 and rows 2 to 21, which is more than W's
        // whole frame. It is opened first so that W lies over it, and each cell W gives up must
        // then show 'x'.
        int16_t below = wn_createw(20, 50, 2, 1, 1, 1, 20, 50, 0, 5, "B", nullptr);
        ASSERT_GE(below, 0);
        ts::test::fill_tile(below, 0, 'x', 0x1F);
        ASSERT_EQ(0, wn_openw(below));
        two_tiles(10, 2, 20);
        if (!row.window_active) {
            int16_t other = wn_createw(3, 10, 60, 18, 1, 1, 3, 10, 0, 5, "O", nullptr);
            ASSERT_EQ(0, wn_openw(other));  // active, apart from W
        }
        // W's frame runs over columns 10 to 31 and rows 2 to 15.
        EXPECT_EQ(0, wn_sizet(w, 1, -3, -2));
        // The new right frame is on column 10 + 17 + 1 = 28 and the new bottom frame on row 2 + 10
        // + 1 = 13. Columns 29 to 31 and rows 14 to 15 are therefore given up; the two loops below
        // check them over the old height and the old width.
        EXPECT_EQ(17, wdw[w]->width);
        EXPECT_EQ(10, wdw[w]->height);
        for (int col = 29; col <= 31; ++col)
            for (int row_no = 2; row_no <= 15; ++row_no)
                EXPECT_EQ('x', ts::test::screen_char(col, row_no)) << col << ", " << row_no;
        for (int col = 10; col <= 31; ++col)
            for (int row_no = 14; row_no <= 15; ++row_no)
                EXPECT_EQ('x', ts::test::screen_char(col, row_no)) << col << ", " << row_no;
        EXPECT_EQ('c', ts::test::screen_char(28, 13));  // the new bottom-right corner
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(TileSize, AZoomedWindowIsUnzoomedAndResizedFromItsOwnSize) {
    two_tiles();
    ASSERT_EQ(0, wn_zoomw());
    // Zoomed, the window fills the 80 columns less two for the frame. The resize must count from
    // the 20 columns it had before: 20 - 2 = 18, not 78 - 2 = 76.
    ASSERT_EQ(78, wdw[w]->width);
    EXPECT_EQ(0, wn_sizet(w, 1, -2, 1));
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ(10, wdw[w]->x);
    EXPECT_EQ(2, wdw[w]->y);
    EXPECT_EQ(18, wdw[w]->width);
    EXPECT_EQ(13, wdw[w]->height);
    EXPECT_EQ(7, lower().height);
    EXPECT_TRUE(records_consistent());
    EXPECT_TRUE(display_matches_records());
}

// A change as large as 16 bits allow ends at the screen's edge: the window's width and the
// tile's height do not wrap around to -32768.
TEST_F(TileSize, TheLargestChangesEndAtTheScreensEdge) {
    struct Case {
        int16_t dw, dh, width, height;
    };
    // A window of 1 x 1 at (10, 5) on 80 x 25: the frame may reach column 80 and row 25.
    const Case cases[] = {{32767, 0, 69, 1}, {0, 32767, 1, 19}, {32767, 32767, 69, 19},
                          {32766, 0, 69, 1}, {80, 0, 69, 1},    {-32768, -32768, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.dw) + ", " + std::to_string(c.dh));
        // The virtual screen of 100 by 100 is larger than the physical one, so it never sets the
        // limit here.
        int16_t h = wn_createw(100, 100, 10, 5, 1, 1, 1, 1, 0, 1, nullptr, nullptr);
        ASSERT_GE(h, 0);
        ASSERT_EQ(0, wn_openw(h));
        EXPECT_EQ(TS_ADJUSTED, wn_sizet(h, 0, c.dw, c.dh));
        EXPECT_EQ(c.width, wdw[h]->width);
        EXPECT_EQ(c.height, wdw[h]->height);
        EXPECT_EQ(c.height, wdw[h]->tiles[0]->height);
        ASSERT_EQ(0, wn_delw(h));
    }
}

// Screens too narrow or too low for a frame: a window there is 1 wide (high) at column (row) 1
// and stays so however it is resized; it became -1 wide or 0 high.
TEST_F(TileSize, OnAScreenWithoutRoomForAFrameTheWindowKeepsItsLeastSize) {
    struct Case {
        int16_t cols, rows, dw, dh;
    };
    // A frame with one cell inside needs three columns and three rows. Some cases lack room in one
    // direction only, such as 1 x 25, and others in both.
    const Case cases[] = {{1, 1, 5, 5},   {2, 2, 3, 3},  {1, 25, 4, 0}, {80, 1, 0, 4},
                          {2, 40, 1, -1}, {1, 1, -5, -5}, {60, 2, 10, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        ts::test::start_on_screen(c.cols, c.rows);
        int16_t h = wn_createw(10, 10, 1, 1, 1, 1, 5, 5, 0, 0, nullptr, nullptr);
        ASSERT_GE(h, 0);
        ASSERT_EQ(0, wn_openw(h));
        int16_t result = wn_sizet(h, 0, c.dw, c.dh);
        // Either result is accepted; what counts is the size that the next check looks at.
        EXPECT_TRUE(result == 0 || result == TS_ADJUSTED) << result;
        EXPECT_TRUE(ts::test::keeps_least_size(h));
    }
    // The last case leaves a screen of 60 x 2. This goes back to 80 x 25, the size the edge
    // calculations in the other tests rest on.
    ts_reset();
    ASSERT_EQ(0, ts_use_memory(80, 25, 5));
    ts::test::start_library();
}

}  // namespace
