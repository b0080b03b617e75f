// Block editing of rectangles: every rectangle operation checks window, tile and rectangle in
// that order, changes the virtual screen and has the tile redrawn; fills keep to the
// rectangle; rows and columns move inside it only and leave blanks (spaces) behind.
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "block_edit_fixture.h"
#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/records.h"

namespace {

using ts::test::printed;
using ts::test::report_text;
using ts::test::screen_attr;
using ts::test::screen_char;
using ts::test::tile_of;
using ts::test::vs_attr;
using ts::test::vs_cells;
using ts::test::vs_ch;
using ts::test::vs_text;
using namespace ts::test::block_editing;

// ---- Rectangle checks ---------------------------------------------------------------------

using RectOp = int16_t (*)(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Brings operations with different parameter lists to one signature, window, tile and rectangle,
// so that the check tables below can run over all of them in one loop.
struct Operation {
    // Used in the failure trace and also handed to report_text, so it has to match the name the
    // library prints in its report, letter for letter.
    const char *name;
    bool needs_two;  // at least two columns and two rows
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    RectOp call;
};

// Each entry fixes the arguments that are not part of the rectangle: colours 4 and 3, which pack
// to 3 * 16 + 4 = 0x34 (kGiven), and a count of 1 for the moves. A new rectangle operation added
// here is picked up by both check tests.
const Operation kOperations[] = {
    {"vs_fillchar", false,
     [](int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
         return vs_fillchar(w, t, x1, y1, x2, y2, '*', 4, 3);
     }},
    {"vs_fillattr", false,
     [](int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
         return vs_fillattr(w, t, x1, y1, x2, y2, 4, 3);
     }},
    {"vs_insrow", false,
     [](int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
         return vs_insrow(w, t, x1, y1, x2, y2, 1, 4, 3);
     }},
    {"vs_delrow", false,
     [](int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
         return vs_delrow(w, t, x1, y1, x2, y2, 1, 4, 3);
     }},
    {"vs_inscolumn", true,
     [](int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
         return vs_inscolumn(w, t, x1, y1, x2, y2, 1, 4, 3);
     }},
    {"vs_delcolumn", true,
     [](int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
         return vs_delcolumn(w, t, x1, y1, x2, y2, 1, 4, 3);
     }},
};

// Crosses the 6 operations with the 15 rectangles, 90 calls in all. An accepted rectangle must
// give 0, print nothing and leave the tile redrawn; a refused one must give the code, print one
// report under the operation's own name and leave the cells as they were.
TEST_F(BlockEdit, EveryRectangleOperationChecksItsRectangle) {
    // The fixture's SetUp leaves this at 0; the tests in this file that compare printed reports
    // set it to 1 first.
    error_flag = 1;
    struct Row {
        const char *name;
        int16_t x1, y1, x2, y2;
        int16_t one_ok, two_ok;  // result for operations taking one / needing two rows and columns
    };
    // The limits are inclusive and count from 1, so columns run 1..24 and rows 1..6. The single
    // row 2..8 has seven columns and is still refused by the column operations, because they need
    // two rows as well as two columns; 5,3 to 6,4 is the smallest rectangle they take.
    const Row rows[] = {
        {"single cell", 5, 3, 5, 3, 0, TS_BAD_PARAMS},
        {"single column", 5, 2, 5, 5, 0, TS_BAD_PARAMS},
        {"single row", 2, 3, 8, 3, 0, TS_BAD_PARAMS},
        {"two by two", 5, 3, 6, 4, 0, 0},
        {"the whole virtual screen", 1, 1, kCols, kRows, 0, 0},
        {"last cell", kCols, kRows, kCols, kRows, 0, TS_BAD_PARAMS},
        {"x1 > x2", 6, 2, 5, 5, TS_BAD_PARAMS, TS_BAD_PARAMS},
        {"y1 > y2", 2, 5, 8, 4, TS_BAD_PARAMS, TS_BAD_PARAMS},
        {"x1 0", 0, 1, 5, 5, TS_BAD_PARAMS, TS_BAD_PARAMS},
        {"y1 0", 1, 0, 5, 5, TS_BAD_PARAMS, TS_BAD_PARAMS},
        {"x1 negative, compared signed", -1, 1, 5, 5, TS_BAD_PARAMS, TS_BAD_PARAMS},
        {"y1 most negative", 1, INT16_MIN, 5, 5, TS_BAD_PARAMS, TS_BAD_PARAMS},
        {"x2 one past vs_cols", 1, 1, kCols + 1, 5, TS_BAD_PARAMS, TS_BAD_PARAMS},
        {"y2 one past vs_rows", 1, 1, 5, kRows + 1, TS_BAD_PARAMS, TS_BAD_PARAMS},
        {"everything 0", 0, 0, 0, 0, TS_BAD_PARAMS, TS_BAD_PARAMS},
    };
    for (const Operation &op : kOperations) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(op.name) + ": " + row.name);
            // Refilled for each case because an accepted call changes cells. The fill writes only
            // the virtual screen, so the real screen does not show it until the library redraws
            // the tile.
            fill_columns(tile());
            const std::vector<uint8_t> before = vs_cells(tile());
            int16_t expected = op.needs_two ? row.two_ok : row.one_ok;
            // Starts at something other than the success value 0, so an accepted case passes only
            // if the call really stored its result.
            int16_t result = 1;
            std::string out =
                printed([&] { result = op.call(w_, 0, row.x1, row.y1, row.x2, row.y2); });
            EXPECT_EQ(expected, result);
            // The cells are not compared on success, since the operations are meant to change
            // them; what each one writes is checked in the tests further down.
            if (expected == 0) {
                EXPECT_EQ("", out);
                EXPECT_TRUE(shown_on_screen());
            } else {
                EXPECT_EQ(report_text(expected, op.name), out);
                // A refusal must come before the first write: a rectangle that is only partly
                // outside, such as columns 1..25, must not have its valid part changed.
                EXPECT_EQ(before, vs_cells(tile()));
            }
        }
    }
}

// Passes the rectangle 0,0,0,0, which the test above shows to be refused with TS_BAD_PARAMS.
// Getting a window or tile code instead proves that the handles are looked at before the
// rectangle.
TEST_F(BlockEdit, EveryRectangleOperationChecksWindowThenTileFirst) {
    error_flag = 1;
    struct Row {
        const char *name;
        int16_t w, t;
        int16_t code;
    };
    // Window 0 is the one SetUp opened, so rows with a bad tile pair it with a tile handle that
    // the window does not have.
    const Row rows[] = {
        {"no window", 9, 0, TS_BAD_WINDOW},
        {"negative window", -2, 0, TS_BAD_WINDOW},
        {"no tile", 0, 1, TS_BAD_TILE},
        {"the no-tile handle", 0, TS_NO_TILE, TS_BAD_TILE},
    };
    for (const Operation &op : kOperations) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(op.name) + ": " + row.name);
            // Starts at the success value, which the refused call has to replace.
            int16_t result = 0;
            // The rectangle is bad too: the handles are reported first.
            std::string out = printed([&] { result = op.call(row.w, row.t, 0, 0, 0, 0); });
            EXPECT_EQ(row.code, result);
            EXPECT_EQ(report_text(row.code, op.name), out);
        }
    }
}

// ---- Fills and moves ----------------------------------------------------------------------

TEST_F(BlockEdit, FillcharFillsTheRectangleWithTheCharacterInTheGivenColours) {
    fill_rows(tile());
    // The rectangle is given as column, row, column, row: columns 3..5 of rows 2..4, nine cells.
    // 0x12A is 256 + 0x2A, and only the 0x2A part may reach the cell.
    EXPECT_EQ(0, vs_fillchar(w_, 0, 3, 2, 5, 4, 0x12A, 4, 3));  // low byte '*'
    EXPECT_EQ(lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                     "BB***BBBBBBBBBBBBBBBBBBB",
                     "CC***CCCCCCCCCCCCCCCCCCC",
                     "DD***DDDDDDDDDDDDDDDDDDD",
                     "EEEEEEEEEEEEEEEEEEEEEEEE",
                     "FFFFFFFFFFFFFFFFFFFFFFFF"}),
              picture(tile()));
    // Works because '*' does not occur in the row picture, so each '*' is a filled cell and any
    // other character an untouched one.
    EXPECT_TRUE(attributes_follow('*'));
    EXPECT_TRUE(shown_on_screen());
    // The last cell is the edge case for the offset: (5 * 24 + 23) * 2 = 286, so its two bytes are
    // the last of the 288 in the virtual screen.
    EXPECT_EQ(0, vs_fillchar(w_, 0, kCols, kRows, kCols, kRows, '*', 4, 3));
    EXPECT_EQ('*', vs_ch(tile(), kCols, kRows));
    // The cell to the left must keep its letter, which shows that a one-cell rectangle does not
    // spill over.
    EXPECT_EQ('F', vs_ch(tile(), kCols - 1, kRows));
}

TEST_F(BlockEdit, FillattrChangesTheAttributesAndKeepsTheCharacters) {
    fill_columns(tile());
    // Taken before the call as a separate string, so the comparison below sees the characters as
    // they were filled in.
    const std::string chars = picture(tile());
    EXPECT_EQ(0, vs_fillattr(w_, 0, 3, 2, 5, 4, 4, 3));
    EXPECT_EQ(chars, picture(tile()));
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            // Same bounds as the call above, written out again with both ends inclusive; 9 of the
            // 144 cells are inside.
            bool inside = c >= 3 && c <= 5 && r >= 2 && r <= 4;
            EXPECT_EQ(inside ? kGiven : kOld, vs_attr(tile(), c, r)) << c << "," << r;
        }
    EXPECT_TRUE(shown_on_screen());
}

using MoveOp = int16_t (*)(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t count, int16_t fg, int16_t bg);

// Runs each move on a fresh picture and compares the whole virtual screen, so cells outside the
// rectangle are checked too. Inserting shifts towards higher rows or columns and drops what passes
// the far edge: columns 5..9 hold "45678" and become "  456" after two insertions. Deleting shifts
// the other way: the same cells become "678  ". A count larger than the rectangle, such as 7 over
// three rows, blanks it completely.
TEST_F(BlockEdit, RowsAndColumnsMoveInsideTheRectangleAndLeaveBlanks) {
    struct Row {
        const char *name;
        // Also decides which picture the case starts from, by comparison with the row operations
        // in the loop below.
        MoveOp op;
        int16_t x1, y1, x2, y2, count;
        std::string expected;
    };
    // Row moves start from the row picture, column moves from the column picture.
    const Row rows[] = {
        {"insrow over rows 3..5 of columns 10..20", vs_insrow, 10, 3, 20, 5, 1,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCCCCCCC           CCCC",
                "DDDDDDDDDCCCCCCCCCCCDDDD",
                "EEEEEEEEEDDDDDDDDDDDEEEE",
                "FFFFFFFFFFFFFFFFFFFFFFFF"})},
        {"insrow twice over the whole screen", vs_insrow, 1, 1, kCols, kRows, 2,
         lines({"                        ",
                "                        ",
                "AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCCCCCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD"})},
        {"insrow more often than the rectangle has rows", vs_insrow, 2, 2, 3, 4, 7,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "B  BBBBBBBBBBBBBBBBBBBBB",
                "C  CCCCCCCCCCCCCCCCCCCCC",
                "D  DDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEEE",
                "FFFFFFFFFFFFFFFFFFFFFFFF"})},
        {"insrow in a single column", vs_insrow, 24, 5, 24, 6, 1,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCCCCCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEE ",
                "FFFFFFFFFFFFFFFFFFFFFFFE"})},
        {"delrow twice over rows 1..4", vs_delrow, 1, 1, kCols, 4, 2,
         lines({"CCCCCCCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "                        ",
                "                        ",
                "EEEEEEEEEEEEEEEEEEEEEEEE",
                "FFFFFFFFFFFFFFFFFFFFFFFF"})},
        {"delrow over rows 2..5 of columns 5..8", vs_delrow, 5, 2, 8, 5, 1,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBCCCCBBBBBBBBBBBBBBBB",
                "CCCCDDDDCCCCCCCCCCCCCCCC",
                "DDDDEEEEDDDDDDDDDDDDDDDD",
                "EEEE    EEEEEEEEEEEEEEEE",
                "FFFFFFFFFFFFFFFFFFFFFFFF"})},
        {"delrow in a single row", vs_delrow, 3, 6, 5, 6, 1,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCCCCCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEEE",
                "FF   FFFFFFFFFFFFFFFFFFF"})},
        {"inscolumn over columns 5..9 of rows 2..4", vs_inscolumn, 5, 2, 9, 4, 1,
         lines({"0123456789abcdefghijklmn",
                "0123 45679abcdefghijklmn",
                "0123 45679abcdefghijklmn",
                "0123 45679abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn"})},
        {"inscolumn twice", vs_inscolumn, 5, 2, 9, 4, 2,
         lines({"0123456789abcdefghijklmn",
                "0123  4569abcdefghijklmn",
                "0123  4569abcdefghijklmn",
                "0123  4569abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn"})},
        {"inscolumn more often than the rectangle has columns", vs_inscolumn, 5, 2, 9, 4, 9,
         lines({"0123456789abcdefghijklmn",
                "0123     9abcdefghijklmn",
                "0123     9abcdefghijklmn",
                "0123     9abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn"})},
        {"inscolumn over the last two columns and rows", vs_inscolumn, 23, 5, 24, 6, 1,
         lines({"0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijkl m",
                "0123456789abcdefghijkl m"})},
        {"delcolumn over columns 5..9 of rows 2..4", vs_delcolumn, 5, 2, 9, 4, 1,
         lines({"0123456789abcdefghijklmn",
                "01235678 9abcdefghijklmn",
                "01235678 9abcdefghijklmn",
                "01235678 9abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn"})},
        {"delcolumn twice", vs_delcolumn, 5, 2, 9, 4, 2,
         lines({"0123456789abcdefghijklmn",
                "0123678  9abcdefghijklmn",
                "0123678  9abcdefghijklmn",
                "0123678  9abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn"})},
        {"delcolumn over the first two columns and rows", vs_delcolumn, 1, 1, 2, 2, 1,
         lines({"1 23456789abcdefghijklmn",
                "1 23456789abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn",
                "0123456789abcdefghijklmn"})},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each picture varies along the direction of the move. In the row picture a line is one
        // repeated letter, so shifting columns would show up only through the blanks, and the same
        // holds for row moves in the column picture.
        if (row.op == vs_insrow || row.op == vs_delrow) fill_rows(tile());
        else fill_columns(tile());
        EXPECT_EQ(0, row.op(w_, 0, row.x1, row.y1, row.x2, row.y2, row.count, 4, 3));
        EXPECT_EQ(row.expected, picture(tile()));
        // Blanks take the given colours; moved cells keep theirs.
        EXPECT_TRUE(attributes_follow(' '));
        EXPECT_TRUE(shown_on_screen());
    }
}

// Such a count is accepted: the call gives 0 and leaves the cells alone, but the tile still goes
// to the screen.
TEST_F(BlockEdit, ACountOfZeroOrLessMovesNothingButStillRedrawsTheTile) {
    struct Row {
        const char *name;
        MoveOp op;
        int16_t count;
    };
    // INT16_MIN is the negative count whose positive counterpart, 32768, does not fit in an
    // int16_t.
    const Row rows[] = {
        {"vs_insrow 0", vs_insrow, 0},
        {"vs_insrow -1", vs_insrow, -1},
        {"vs_delrow 0", vs_delrow, 0},
        {"vs_delrow -1", vs_delrow, -1},
        {"vs_inscolumn 0", vs_inscolumn, 0},
        {"vs_inscolumn -1", vs_inscolumn, -1},
        {"vs_delcolumn 0", vs_delcolumn, 0},
        {"vs_delcolumn most negative", vs_delcolumn, INT16_MIN},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Written behind the library's back: only a redraw puts it on the screen.
        fill_columns(tile());
        // Puts a different character into the first cell for each case, '#' for row 0 up to '*'
        // for row 7. Without it the screen left by the case before would already match the new
        // fill, and a missing redraw would go unnoticed. The cell lies outside the rectangle 2,2
        // to 8,5, so the whole tile has to be redrawn.
        tile().vs[0] = static_cast<uint8_t>('#' + (&row - rows));
        // Copied after the marker is written, so the marker is part of what must survive the call.
        const std::vector<uint8_t> before = vs_cells(tile());
        EXPECT_EQ(0, row.op(w_, 0, 2, 2, 8, 5, row.count, 4, 3));
        EXPECT_EQ(before, vs_cells(tile()));
        EXPECT_TRUE(shown_on_screen());
    }
}

}  // namespace
