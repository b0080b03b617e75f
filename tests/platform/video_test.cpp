// The direct video functions: the mode table and the mode codes read back, the cursor under
// the two update methods, single cells in and out, and positions off the screen.
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/fixture.h"

namespace {

using ts::test::StdinFeed;
using ts::test::StdoutCapture;

// The second part of what a refused v_setmode prints. The newline before it belongs to the message
// line, so the string starts at the P and has no newline of its own at the end.
const std::string kPrompt = "Press Ctrl-C to exit, Enter to continue?";

// Every field starts at -1, a value no test here expects, so a field that ts_mem_cursor left
// unwritten makes the comparison fail.
struct Cursor {
    int16_t col = -1, row = -1, first = -1, last = -1, attr = -1;
};

// Asks the memory platform itself instead of v_cursor_report, so the checks of v_gotoxy and
// v_putchar do not lean on another function under test. Column and row count from 0.
Cursor hardware_cursor() {
    Cursor c;
    ts_mem_cursor(&c.col, &c.row, &c.first, &c.last, &c.attr);
    return c;
}

// Returns a copy, so a picture taken before a call stays as it was when the call writes cells. The
// size is fixed at 80 x 25 cells of two bytes, 4000 in all, so it must not be used after
// ts_use_memory has set up a smaller screen.
std::vector<uint8_t> all_cells() {
    const uint8_t *cells = ts_mem_cells();
    return std::vector<uint8_t>(cells, cells + 80 * 25 * 2);
}

class Video : public ts::test::LibraryTest {};

// ---- Mode ----

TEST_F(Video, SetModeTakesTheLowByteAsASignedNumberFrom0To14) {
    struct Row {
        int16_t mode;
        int16_t result;
    };
    // Only the low byte counts, read as signed: 0x80 is -128 and 0x7FFF ends in 0xFF, which is -1,
    // so both are refused; 0x10F ends in 15, one past the table. 0xFF0E ends in 14 and -32768,
    // which is 0x8000, ends in 0, so both are taken although the whole number is out of range.
    const Row rows[] = {
        {-1, -3},      {15, -3},      {127, -3},     {0x80, -3},       {0x10F, -3},
        {0x7FFF, -3},  {0, 0},        {14, 0},       {0x100, 0},       {static_cast<int16_t>(0xFF0E), 0},
        {-32768, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        // A refused row asks for Enter, so each round brings its own newline.
        StdinFeed in("\n");
        StdoutCapture out;
        int16_t result = v_setmode(row.mode);
        // Collected before the checks, so the text compared cannot hold anything a failing check
        // prints.
        std::string text = out.finish();
        EXPECT_EQ(row.result, result);
        EXPECT_EQ(row.result ? "Passed bad parameters to v_smode\n" + kPrompt : "", text);
    }
}

TEST_F(Video, RefusedModeLeavesTheModeAsItWas) {
    // Mode 0 has code 1 and width 40, where a fresh platform has 3 and 80. A refusal that fell
    // back to the start state would therefore show as well as one that set something new.
    ASSERT_EQ(0, v_setmode(0));
    error_flag = 0;
    EXPECT_EQ(-3, v_setmode(15));
    EXPECT_EQ(1, v_getmode());
    EXPECT_EQ(40, v_getwidth());
}

// Every row of the mode table as the service receives it, and what v_getmode and
// v_getwidth make of it. Records of length 8 carry no resolution, so the service keeps the
// one it had (720 x 400 on a fresh memory platform).
TEST_F(Video, SetModeHandsTheServiceTheTableRowAndReadsBackItsCode) {
    struct Row {
        int16_t mode;
        uint8_t type, colour;
        uint16_t cols, rows, hres, vres;
        int16_t code;
    };
    // The last column follows from type and cols by the rule tested in
    // ModeCodeComesFromTheTypeBitsAndColumns. Modes 4 and 5 differ only in type and colour, and
    // type 3 gives code 2 while type 7 gives 3; mode 7 has the even type 6 and so gives 7.
    const Row rows[] = {
        {0, 5, 4, 40, 25, 720, 400, 1},   {1, 1, 4, 40, 25, 720, 400, 0},
        {2, 5, 4, 80, 25, 720, 400, 3},   {3, 5, 4, 80, 25, 720, 400, 3},
        {4, 3, 2, 80, 25, 320, 200, 2},   {5, 7, 1, 80, 25, 320, 200, 3},
        {6, 7, 1, 80, 25, 320, 200, 3},   {7, 6, 4, 80, 25, 720, 400, 7},
        {8, 3, 2, 80, 25, 320, 200, 2},   {9, 3, 2, 80, 25, 320, 200, 2},
        {10, 3, 2, 80, 25, 320, 200, 2},  {11, 3, 4, 80, 25, 320, 200, 2},
        {12, 3, 4, 80, 25, 640, 200, 2},  {13, 7, 1, 80, 25, 640, 200, 3},
        {14, 3, 4, 80, 25, 640, 200, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        // A new platform for each row, because a kept resolution would leak from one to the next:
        // after mode 6, mode 7 would read back 320 x 200 instead of 720 x 400.
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        StdoutCapture out;
        EXPECT_EQ(0, v_setmode(row.mode));
        EXPECT_EQ("", out.finish());

        ts::platform::ModeInfo mode;
        // The length goes in before the call and says how much of the record is wanted; 12 reaches
        // as far as hres and vres, which a record of length 8 leaves out.
        mode.length = 12;
        ts::platform::vio_get_mode(&mode);
        EXPECT_EQ(row.type, mode.type);
        EXPECT_EQ(row.colour, mode.colour);
        EXPECT_EQ(row.cols, mode.cols);
        EXPECT_EQ(row.rows, mode.rows);
        EXPECT_EQ(row.hres, mode.hres);
        EXPECT_EQ(row.vres, mode.vres);
        EXPECT_EQ(row.code, v_getmode());
        EXPECT_EQ(row.cols, v_getwidth());
        EXPECT_EQ(0, v_getpage());
    }
}

TEST_F(Video, SetModeChangesNothingButTheMode) {
    v_putchar(1, 1, 'Z', 0x4E);
    // This has to follow v_putchar, which leaves the cursor on its own cell, at 0, 0 counted from
    // zero.
    v_gotoxy(5, 6);
    std::vector<uint8_t> before = all_cells();
    // Mode 0 is 40 columns wide, yet the screen's size, its cells and the cursor must stay those
    // of the 80-column screen.
    ASSERT_EQ(0, v_setmode(0));
    EXPECT_EQ(80, physical_columns);
    EXPECT_EQ(25, physical_rows);
    EXPECT_EQ(before, all_cells());
    Cursor c = hardware_cursor();
    EXPECT_EQ(5, c.col);
    EXPECT_EQ(6, c.row);
}

TEST_F(Video, ModeCodeComesFromTheTypeBitsAndColumns) {
    struct Row {
        uint8_t type;
        int16_t columns;
        int16_t code;
    };
    // With bit 0 of the type clear the code is 7 at either width. Otherwise bit 2 adds 1, and any
    // width other than exactly 40 adds 2: type 5 at 39 columns gives 1 + 2 = 3, and type 1 at 41
    // gives 2.
    const Row rows[] = {
        {0, 80, 7}, {0, 40, 7}, {4, 80, 7}, {6, 40, 7},     // monochrome-compatible
        {1, 40, 0}, {1, 80, 2}, {3, 40, 0}, {1, 132, 2},    // colour burst on
        {5, 40, 1}, {5, 80, 3}, {7, 40, 1}, {5, 132, 3},    // colour burst off
        {5, 39, 3}, {1, 41, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("type bits " + std::to_string(row.type) + ", " +
                     std::to_string(row.columns) + " columns");
        // The type and width go straight to the platform, not through v_setmode, so pairs that the
        // mode table does not have, such as 39 or 132 columns, can be tried.
        ASSERT_EQ(0, ts_use_memory(row.columns, 25, row.type));
        EXPECT_EQ(row.code, v_getmode());
        EXPECT_EQ(row.columns, v_getwidth());
        EXPECT_EQ(0, v_getpage());
    }
}

// ---- Cursor ----

TEST_F(Video, GotoUnderAnsiMethodWritesRowThenColumnOneBasedAndLeavesTheHardwareCursor) {
    struct Row {
        int16_t col, row;
        const char *sequence;
    };
    // The call takes column then row from 0, the sequence row then column from 1: 9, 2 becomes
    // 3;10. The last row is past the screen and is still written out, as 26;81, without being
    // limited.
    const Row rows[] = {
        {0, 0, "\x1b[1;1H"},
        {9, 2, "\x1b[3;10H"},
        {79, 24, "\x1b[25;80H"},
        {80, 25, "\x1b[26;81H"},
    };
    // Parks the hardware cursor while another method is in force. After the next line v_gotoxy no
    // longer moves it, so 7, 4 must still be there in each round.
    v_gotoxy(7, 4);
    method = 3;
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.col) + "," + std::to_string(row.row));
        StdoutCapture out;
        v_gotoxy(row.col, row.row);
        EXPECT_EQ(row.sequence, out.finish());
        Cursor c = hardware_cursor();
        EXPECT_EQ(7, c.col);
        EXPECT_EQ(4, c.row);
    }
}

TEST_F(Video, GotoFollowsTheApplicationsPositionFormat) {
    method = 3;
    // The format gets the row first and then the column, both counted from 1, so 4, 1 comes out as
    // 2 and 5. A replacement needs two int conversions in that order.
    position_cursor = "<%d:%d>";
    StdoutCapture out;
    v_gotoxy(4, 1);
    EXPECT_EQ("<2:5>", out.finish());
}

TEST_F(Video, GotoUnderAnyOtherMethodMovesTheHardwareCursorAndPrintsNothing) {
    for (uint8_t m : {0, 1, 2, 4, 255}) {
        SCOPED_TRACE("method " + std::to_string(m));
        method = m;
        StdoutCapture out;
        // The remainder keeps the row on the screen and differs for each method tried (0, 1, 2, 4
        // and 255 % 25 = 5), so a move that did not happen cannot pass on the previous round's
        // position.
        v_gotoxy(12, m % 25);
        EXPECT_EQ("", out.finish());
        Cursor c = hardware_cursor();
        EXPECT_EQ(12, c.col);
        EXPECT_EQ(m % 25, c.row);
    }
}

TEST_F(Video, CursorReportGivesPositionThenShapeOfAFreshPlatform) {
    int16_t col = -1, row = -1;
    // The starting values differ from the expected ones, -1 against 0 and 0 against 6 and 7, so
    // each of the four outputs has to be written.
    uint8_t start = 0, end = 0;
    v_cursor_report(&col, &row, &start, &end);
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);
    EXPECT_EQ(6, start);
    EXPECT_EQ(7, end);
}

TEST_F(Video, CursorReportFollowsTheCursorAndKeepsTheLowBytesOfTheShape) {
    v_gotoxy(33, 17);
    // The first and last lines have something in the high byte as well: 0x0103 must come back as 3
    // and 0x0204 as 4, since the report hands the shape out in single bytes.
    ts::platform::CursorInfo shape{0x0103, 0x0204, 1, 0};
    ts::platform::vio_set_cur_type(&shape);
    int16_t col = -1, row = -1;
    uint8_t start = 0, end = 0;
    v_cursor_report(&col, &row, &start, &end);
    EXPECT_EQ(33, col);
    EXPECT_EQ(17, row);
    EXPECT_EQ(3, start);
    EXPECT_EQ(4, end);
}

// ---- Cells ----

TEST_F(Video, PutCharWritesTheCellAndMovesTheCursorThere) {
    StdoutCapture out;
    v_putchar(5, 3, 'A', 0x1E);
    EXPECT_EQ("", out.finish());
    EXPECT_EQ('A', ts::test::screen_char(5, 3));
    EXPECT_EQ(0x1E, ts::test::screen_attr(5, 3));
    // The blank neighbours catch a column that is off by one.
    EXPECT_EQ(' ', ts::test::screen_char(4, 3));
    EXPECT_EQ(' ', ts::test::screen_char(6, 3));
    Cursor c = hardware_cursor();
    // v_putchar counts from 1 and the hardware cursor from 0, so cell 5, 3 leaves the cursor at 4,
    // 2.
    EXPECT_EQ(4, c.col);
    EXPECT_EQ(2, c.row);
}

TEST_F(Video, PutCharUnderAnsiMethodWritesThePositionAndStillTheCell) {
    method = 3;
    StdoutCapture out;
    v_putchar(80, 25, 0xDB, 0x70);
    // The corner counted from 1 goes out unchanged as 25;80, whereas v_gotoxy(80, 25), which
    // counts from 0, would write 26;81.
    EXPECT_EQ("\x1b[25;80H", out.finish());
    EXPECT_EQ(0xDB, ts::test::screen_char(80, 25));
    EXPECT_EQ(0x70, ts::test::screen_attr(80, 25));
    Cursor c = hardware_cursor();
    EXPECT_EQ(0, c.col);
    EXPECT_EQ(0, c.row);
}

TEST_F(Video, GetCharReturnsTheCodeAsASignedByteAndLeavesTheCursorOnTheCell) {
    struct Row {
        uint8_t ch;
        int16_t result;
    };
    // Codes from 128 up come back less 256, so 219 reads as 219 - 256 = -37. A caller that wants
    // the code again has to mask the result with 0xFF.
    const Row rows[] = {
        {0, 0}, {'A', 65}, {127, 127}, {128, -128}, {219, -37}, {255, -1},
    };
    int16_t col = 1;
    for (const Row &row : rows) {
        SCOPED_TRACE("character " + std::to_string(row.ch));
        v_putchar(col, 7, row.ch, 0x07);
        // Sends the cursor away from the cell, so the position checked below must come from
        // v_getchar and not from the v_putchar before it.
        v_gotoxy(0, 0);
        EXPECT_EQ(row.result, v_getchar(col, 7));
        Cursor c = hardware_cursor();
        EXPECT_EQ(col - 1, c.col);
        EXPECT_EQ(6, c.row);
        // Each character gets a cell of its own: the six columns are 1, 12, 23, 34, 45 and 56, all
        // on the 80-column row.
        col = static_cast<int16_t>(col + 11);
    }
}

TEST_F(Video, GetCharUnderAnsiMethodStillMovesTheHardwareCursorAndPrintsNothing) {
    v_putchar(10, 5, 219, 0x07);
    method = 3;
    StdoutCapture out;
    EXPECT_EQ(-37, v_getchar(10, 5));
    EXPECT_EQ("", out.finish());
    Cursor c = hardware_cursor();
    EXPECT_EQ(9, c.col);
    EXPECT_EQ(4, c.row);
}

TEST_F(Video, CellsOffTheScreenAreDroppedAndReadAsBlanks) {
    struct Row {
        int16_t col, row;
    };
    // Positions count from 1, so a 0 in either place is already outside. A check of the cell's
    // offset alone would let 81, 1 through: it is offset 160, which is the first cell of row 2.
    const Row rows[] = {{81, 1}, {1, 26}, {0, 0}, {0, 1}, {1, 0}, {-5, 3}, {200, 300}};
    std::vector<uint8_t> before = all_cells();
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.col) + "," + std::to_string(row.row));
        v_putchar(row.col, row.row, 'X', 0x4F);
        // The whole screen is compared, so an 'X' that wrapped onto another row is found wherever
        // it landed.
        EXPECT_EQ(before, all_cells());
        EXPECT_EQ(' ', v_getchar(row.col, row.row));
    }
}

TEST_F(Video, DoNothingFunctionsChangeNothing) {
    v_putchar(2, 2, 'k', 0x1F);
    v_gotoxy(3, 4);
    // Taken after a cell and the cursor have been set to something other than the start state, so
    // a function that cleared the screen or sent the cursor home would be noticed.
    std::vector<uint8_t> before = all_cells();
    StdoutCapture out;
    v_setega43();
    v_setega25();
    v_fixupega43cursor();
    v_fixupega25cursor();
    EXPECT_EQ("", out.finish());
    EXPECT_EQ(before, all_cells());
    Cursor c = hardware_cursor();
    EXPECT_EQ(3, c.col);
    EXPECT_EQ(4, c.row);
    EXPECT_EQ(6, c.first);
    EXPECT_EQ(7, c.last);
    EXPECT_EQ(3, v_getmode());
    EXPECT_EQ(80, v_getwidth());
}

}  // namespace
