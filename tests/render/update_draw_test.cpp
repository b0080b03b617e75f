// The screen update driver drawing directly: freeze and defrost, drawing a tile (wn_updatet)
// or a window (wn_draww, wn_updatew), and the reports of bad handles.
#include <algorithm>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/records.h"
#include "support/screens.h"
#include "tessella_platform.h"
#include "update_fixture.h"

namespace {

using ts::test::Picture;
using ts::test::put_tile;
using ts::test::put_window;
using ts::test::StdinFeed;
using ts::test::StdoutCapture;
using ts::test::TileSpec;
using namespace ts::test::update_checks;

// ---- wn_freeze, wn_defrost ----

TEST_F(Update, OnlyTheOutermostDefrostSends) {
    Picture before = Picture::of_display();
    // Freezing points curr_scr at alt_scr and raises the frozen count, so a nested freeze brings
    // the count to 2 while curr_scr stays where it is.
    wn_freeze();
    EXPECT_EQ(alt_scr, curr_scr);
    wn_freeze();
    EXPECT_EQ(2, frozen);
    ts::test::paint(alt_scr, 'Q', 0x1E);
    // The inner defrost names the whole screen, yet it just lowers the count to 1: curr_scr stays
    // on alt_scr and the Q cells painted there do not reach the display.
    wn_defrost(1, 1, 80, 25);
    EXPECT_EQ(1, frozen);
    EXPECT_EQ(alt_scr, curr_scr);
    EXPECT_EQ(before.text(), Picture::of_display().text());
    // The count reaches 0 here, so this call sends its rectangle and points curr_scr back at
    // primary_scr. The inner call's larger rectangle was not remembered: columns 5..9 of rows 2..4
    // turn to Q and the rest keeps its earlier picture.
    wn_defrost(5, 2, 9, 4);
    EXPECT_EQ(0, frozen);
    EXPECT_EQ(primary_scr, curr_scr);
    Picture expected = before;
    for (int row = 2; row <= 4; ++row)
        for (int col = 5; col <= 9; ++col) expected.put(col, row, 'Q', 0x1E);
    EXPECT_EQ(expected.text(), Picture::of_display().text());
}

TEST_F(Update, DefrostSendsAltScrRectangleClippedToTheScreen) {
    struct Row {
        const char *label;
        int16_t frozen_before;
        int16_t left, top, right, bottom;
        Area sent;
    };
    // Coordinates count from 1 and include both ends. Columns 75..90 of rows 23..30 are cut to
    // 75..80 and 23..25, which leaves 6 x 3 = 18 cells. A default Area has right and bottom at -1,
    // so expect_sent copies no cells and expects the sentinel over the whole display.
    const Row rows[] = {
        {"frozen once", 1, 5, 2, 9, 4, rect(5, 2, 9, 4)},
        {"not frozen", 0, 5, 2, 9, 4, rect(5, 2, 9, 4)},
        {"whole screen", 0, 1, 1, 80, 25, rect(1, 1, 80, 25)},
        {"past the bottom right", 0, 75, 23, 90, 30, rect(75, 23, 80, 25)},
        {"before the top left", 1, -3, -1, 2, 1, rect(1, 1, 2, 1)},
        {"below the screen", 0, 1, 30, 80, 40, Area{}},
        {"right before left", 0, 10, 10, 5, 12, Area{}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        sentinel_display();
        ts::test::paint(alt_scr, 'Q', 0x1E);
        // The count is set directly rather than through wn_freeze, so a defrost without a matching
        // freeze can be tried as well. It still sends the rectangle and leaves the count at 0, not
        // at -1.
        frozen = row.frozen_before;
        wn_defrost(row.left, row.top, row.right, row.bottom);
        EXPECT_EQ(0, frozen);
        EXPECT_EQ(primary_scr, curr_scr);
        // The composed picture is all Q, matching alt_scr, while the display began as all
        // sentinel, so a cell sent outside the clipped rectangle or missed inside it makes the
        // texts differ.
        expect_sent(Picture('Q', 0x1E), row.sent, Picture::of_display());
    }
}

TEST_F(Update, DefrostSendsOneRunPerRow) {
    wn_freeze();
    ts::test::paint(alt_scr, 'Q', 0x1E);
    // Under method 3 the driver writes to standard output, where the capture can split it into
    // runs. The 5 x 3 rectangle must come out as three runs of five cells, each starting at column
    // 5.
    method = 3;
    StdoutCapture out;
    wn_defrost(5, 2, 9, 4);
    auto runs = ts::test::text_runs(out.finish());
    ASSERT_EQ(3u, runs.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(2 + i, runs[i].row);
        EXPECT_EQ(5, runs[i].col);
        EXPECT_EQ("QQQQQ", runs[i].text);
    }
}

// ---- wn_updatet ----

TEST_F(Update, FramedTilesShowTheirViewportOnTheInteriorRows) {
    sentinel_display();
    // The frame's corner is at column 10, row 5, so the interior is columns 11..16 of rows 6..10.
    // Two tiles of height 2 and the separator between them fill those five rows.
    put_window(1, 10, 5, 6, 5);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 2, .vs_cols = 10, .vs_rows = 8, .view_col = 2,
                            .view_row = 3, .fill_attr = 0x2E});
    EXPECT_EQ(0, wn_updatet(1, 0));
    EXPECT_EQ(0, wn_updatet(1, 1));
    // Tile 0 shows its virtual screen from (1, 1) on rows 6 and 7, tile 1 from (2, 3) on rows
    // 9 and 10 below the separator; both from column 11 inside the left frame.
    Picture expected(kSentinel, kSentinelAttr);
    // The test contents show the row letter in odd columns and a digit one below the column number
    // in even ones. A view from column 2, row 3 therefore reads 1C3C5C, and a view from (1, 1)
    // reads A1A3A5.
    put_rows(expected, 11, 6, {"A1A3A5", "B1B3B5"}, 0x1F);
    put_rows(expected, 11, 9, {"1C3C5C", "1D3D5D"}, 0x2E);
    EXPECT_EQ(expected.text(), Picture::of_display().text());
}

TEST_F(Update, FramelessTilesCoverTheFrameCells) {
    // The topmost tile starts on the frame's top row and also shows its separator; the lower
    // one shows the bottom frame row; both show width + 2 cells per row.
    sentinel_display();
    put_window(1, 10, 5, 6, 5, 0);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 2, .fill_attr = 0x2E});
    EXPECT_EQ(0, wn_updatet(1, 0));
    EXPECT_EQ(0, wn_updatet(1, 1));
    Picture expected(kSentinel, kSentinelAttr);
    // Width 6 plus the two frame columns gives 8 cells, columns 10..17. Tile 0 takes the top frame
    // row, its own two rows and the separator, rows 5..8; tile 1 takes its two rows and the bottom
    // frame row, rows 9..11.
    put_rows(expected, 10, 5, {"A1A3A5A7", "B1B3B5B7", "C1C3C5C7", "D1D3D5D7"}, 0x1F);
    put_rows(expected, 10, 9, {"A1A3A5A7", "B1B3B5B7", "C1C3C5C7"}, 0x2E);
    EXPECT_EQ(expected.text(), Picture::of_display().text());
}

TEST_F(Update, TileRowsAreSentOneRunEach) {
    put_window(1, 10, 5, 6, 5, 0);
    put_tile(1, 0, TileSpec{.height = 2});
    method = 3;
    StdoutCapture out;
    wn_updatet(1, 0);
    auto runs = ts::test::text_runs(out.finish());
    // A tile of height 2 gives four runs, because the top frame row and the separator row are
    // drawn along with its own two.
    ASSERT_EQ(4u, runs.size());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(5 + i, runs[i].row);
        EXPECT_EQ(10, runs[i].col);
        EXPECT_EQ(8u, runs[i].text.size());
    }
}

TEST_F(Update, ViewportPastTheVirtualScreenCopiesOnlyItsCells) {
    struct Row {
        int16_t view_col, view_row;
        const char *first_row, *second_row;  // interior columns 11..16 of rows 6 and 7
    };
    // The virtual screen has 8 columns and 3 rows, and '!' marks a cell that must keep the
    // sentinel. From (5, 3), columns 5..8 of row 3 give C5C7, the last two cells lie past column
    // 8, and the second row would be row 4. From column -1, the first two cells fall on columns -1
    // and 0, so the contents begin at the third.
    const Row rows[] = {
        {1, 1, "A1A3A5", "B1B3B5"},
        {5, 3, "C5C7!!", "!!!!!!"},
        {-1, 1, "!!A1A3", "!!B1B3"},
        {1, 0, "!!!!!!", "A1A3A5"},
        {9, 1, "!!!!!!", "!!!!!!"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("view " + std::to_string(row.view_col) + "," + std::to_string(row.view_row));
        sentinel_display();
        put_window(1, 10, 5, 6, 2);
        put_tile(1, 0, TileSpec{.height = 2, .vs_cols = 8, .vs_rows = 3, .view_col = row.view_col,
                                .view_row = row.view_row});
        EXPECT_EQ(0, wn_updatet(1, 0));
        Picture expected(kSentinel, kSentinelAttr);
        for (int c = 0; c < 6; ++c) {
            if (row.first_row[c] != '!') expected.put(11 + c, 6, static_cast<uint8_t>(row.first_row[c]), 0x1F);
            if (row.second_row[c] != '!') expected.put(11 + c, 7, static_cast<uint8_t>(row.second_row[c]), 0x1F);
        }
        EXPECT_EQ(expected.text(), Picture::of_display().text());
        // Slot 1 is emptied so that the next view starts from a newly built window and tile.
        ts::test::drop_window(1);
    }
}

TEST_F(Update, ClosedTileDrawsNothing) {
    sentinel_display();
    put_window(1, 10, 5, 6, 2);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 2, .closed = true});
    // A closed tile is a valid handle: the result is TS_NOTHING_TO_DO and not the -2 of an empty
    // tile slot.
    EXPECT_EQ(TS_NOTHING_TO_DO, wn_updatet(1, 1));
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
}

TEST_F(Update, CursorIsPlacedAfterDrawingTheActiveTile) {
    put_window(1, 10, 5, 6, 5);
    put_tile(1, 0, TileSpec{.height = 2, .cur_col = 3, .cur_row = 2});
    put_tile(1, 1, TileSpec{.height = 2, .cur_col = 1, .cur_row = 1});
    framed(2, 40, 5, 6, 2);
    // The last handle in the list becomes the active window, so window 1 is active here and window
    // 2 is not.
    ts::test::stack_windows({2, 1});
    int16_t col = 0, row = 0;
    // The cursor is parked at a known place first; a draw that wrongly placed it would move it
    // away from (0, 0).
    v_gotoxy(0, 0);
    wn_updatet(1, 1);  // not the active tile
    wn_updatet(2, 0);  // not the active window
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);
    // The cursor is at (3, 2) in a tile whose first cell is screen column 11, row 6, which gives
    // column 11 + 3 - 1 = 13 and row 6 + 2 - 1 = 7.
    wn_updatet(1, 0);
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(12, col);  // screen column 13, counted from 0
    EXPECT_EQ(6, row);   // screen row 7
}

TEST_F(Update, OnlyTheLowByteOfTheTileHandleCounts) {
    put_window(1, 10, 5, 6, 2);
    put_tile(1, 0, TileSpec{.height = 2});
    // The low byte of 256 is 0, so tile 0 is drawn. Window handles are not cut down this way: 256
    // is reported as bad in the test below.
    EXPECT_EQ(0, wn_updatet(1, 256));
    EXPECT_EQ('A', ts::test::screen_char(11, 6));
}

// ---- Bad handles of wn_draww, wn_updatew and wn_updatet ----

TEST_F(Update, BadHandlesAreReported) {
    struct Row {
        const char *label;
        int16_t (*call)(int16_t h, int16_t t);
        int16_t h, t, result;
        const char *report;
    };
    // These wrappers give the three functions one signature for the table. They capture nothing,
    // which lets them convert to the plain function pointer in Row; the first two ignore the tile
    // handle.
    auto draww = [](int16_t h, int16_t) { return wn_draww(h); };
    auto updatew = [](int16_t h, int16_t) { return wn_updatew(h); };
    auto updatet = [](int16_t h, int16_t t) { return wn_updatet(h, t); };
    const char *bad_window = "Passed bad window handle to ";
    // A bad window gives -1 and a bad tile in a good window gives -2. Tile 266 has the low byte
    // 10, so it fails just as tile 10 does, whereas 256 would find tile 0.
    const Row rows[] = {
        {"wn_draww empty slot", draww, 5, 0, -1, "wn_draww"},
        {"wn_draww -1", draww, -1, 0, -1, "wn_draww"},
        {"wn_draww 256", draww, 256, 0, -1, "wn_draww"},
        {"wn_draww 300", draww, 300, 0, -1, "wn_draww"},
        {"wn_updatew empty slot", updatew, 5, 0, -1, "wn_updatew"},
        {"wn_updatew -1", updatew, -1, 0, -1, "wn_updatew"},
        {"wn_updatew 256", updatew, 256, 0, -1, "wn_updatew"},
        {"wn_updatew 300", updatew, 300, 0, -1, "wn_updatew"},
        {"wn_updatet empty slot", updatet, 5, 0, -1, "wn_updatet"},
        {"wn_updatet -1", updatet, -1, 0, -1, "wn_updatet"},
        {"wn_updatet 256", updatet, 256, 0, -1, "wn_updatet"},
        {"wn_updatet 300", updatet, 300, 0, -1, "wn_updatet"},
        {"wn_updatet empty tile slot", updatet, 1, 3, -2, "wn_updatet"},
        {"wn_updatet tile 10", updatet, 1, 10, -2, "wn_updatet"},
        {"wn_updatet tile 266", updatet, 1, 266, -2, "wn_updatet"},
    };
    put_window(1, 10, 5, 6, 2);
    put_tile(1, 0, TileSpec{.height = 2});
    sentinel_display();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // The report ends with a prompt for Enter, so the test supplies standard input itself
        // instead of depending on the terminal.
        StdinFeed in("");
        StdoutCapture out;
        EXPECT_EQ(row.result, row.call(row.h, row.t));
        std::string message = row.result == -1 ? bad_window : "Passed bad tile handle to ";
        EXPECT_EQ(message + row.report + "\nPress Ctrl-C to exit, Enter to continue?",
                  out.finish());
        // The result must not depend on error_flag. The capture has already finished, so this
        // second call is checked for its result alone, and the flag returns to 1 because the next
        // row expects a report again.
        error_flag = 0;
        EXPECT_EQ(row.result, row.call(row.h, row.t));
        error_flag = 1;
    }
    // One check after the loop is enough, since the sentinel was painted before it and a cell
    // drawn by any of the rows would still show.
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
}

// ---- wn_draww, wn_updatew ----

TEST_F(Update, HiddenWindowDrawsNothing) {
    sentinel_display();
    // The window and its tile are otherwise complete, so the hidden field alone accounts for
    // TS_NOTHING_TO_DO from both calls.
    framed(1, 10, 5, 6, 2)->hidden = 1;
    EXPECT_EQ(TS_NOTHING_TO_DO, wn_draww(1));
    EXPECT_EQ(TS_NOTHING_TO_DO, wn_updatew(1));
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
}

TEST_F(Update, DrawwDrawsTheFrameThenTheContents) {
    // Width 3 and height 1 put the frame at columns 10..14 of rows 5..7 and leave columns 11..13
    // of row 6 as the interior.
    framed(1, 10, 5, 3, 1);
    method = 3;
    StdoutCapture out;
    EXPECT_EQ(0, wn_draww(1));
    auto runs = ts::test::text_runs(out.finish());
    // The frame a row at a time (the top row whole, the interior row's two sides, the
    // bottom row whole), then the one tile row.
    ASSERT_EQ(5u, runs.size());
    const struct {
        int16_t row, col;
        size_t cells;
    } frame[] = {{5, 10, 5}, {6, 10, 1}, {6, 14, 1}, {7, 10, 5}};
    // The interior row's two sides are separate one-cell runs at columns 10 and 14, so the frame
    // pass does not write the cells between them.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame[i].row, runs[i].row);
        EXPECT_EQ(frame[i].col, runs[i].col);
        EXPECT_EQ(frame[i].cells, runs[i].text.size());
    }
    // The contents come last, as a single run of the three interior cells, starting one column
    // inside the left side.
    EXPECT_EQ(6, runs[4].row);
    EXPECT_EQ(11, runs[4].col);
    EXPECT_EQ("A1A", runs[4].text);
}

TEST_F(Update, UpdatewDrawsEveryOpenTileAndNoFrame) {
    sentinel_display();
    put_window(1, 10, 5, 6, 5);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 2, .fill_attr = 0x2E});
    // Two tiles of 2 rows by 6 columns make 24 cells, while their bounding rectangle, columns
    // 11..16 of rows 6..10, holds 30. The missing 6 are the separator row.
    EXPECT_EQ(0, wn_updatew(1));
    // Rows 6..7 and 9..10 of the interior; the separator row between them is the frame's.
    EXPECT_EQ((Area{11, 6, 16, 10, 24}).text(), repainted(Picture::of_display()).text());
    Picture shown = Picture::of_display();
    EXPECT_EQ(kSentinel, shown.ch(11, 8));  // the separator row is the frame's
    EXPECT_EQ('A', shown.ch(11, 6));
    // The two tiles differ in attribute, so 0x2E at row 9 shows that the second tile was drawn
    // there and not more of the first.
    EXPECT_EQ(0x2E, shown.attr(11, 9));
}

}  // namespace
