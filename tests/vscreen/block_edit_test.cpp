// Block editing: every rectangle operation checks window, tile and rectangle in that order,
// changes the virtual screen and has the tile redrawn; rows and columns move inside the
// rectangle only and leave blanks (spaces) behind; the clears fill with character 0; a box is
// drawn cell by cell through vs_putc, which reports each cell outside the virtual screen.
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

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

// The expected pictures below are written out for this size, and fill_columns takes its characters
// from a 24 character string, so a change here means changing those as well.
constexpr int16_t kCols = 24, kRows = 6;
// Has to differ from kGiven, since attributes_follow tells written cells from untouched ones by
// these two values.
constexpr uint8_t kOld = 0x1F;    // attribute of the cells put in before each case
// The background goes in the high four bits and the foreground in the low four: 3 * 16 + 4 = 0x34.
constexpr uint8_t kGiven = 0x34;  // attribute of colours 4 on 3, given to every operation

// Puts name(c, r) in kOld into every cell, behind the library's back.
template <typename Name>
void fill(tile_rec &tile, Name name) {
    for (int r = 1; r <= tile.vs_rows; ++r)
        for (int c = 1; c <= tile.vs_cols; ++c) {
            // Cells lie row after row, two bytes each, with c and r counted from 1. Cell (3, 2)
            // starts at (1 * 24 + 2) * 2 = 52.
            size_t at = (static_cast<size_t>(r - 1) * tile.vs_cols + (c - 1)) * 2;
            // The character comes first and the attribute in the byte after it.
            tile.vs[at] = static_cast<uint8_t>(name(c, r));
            tile.vs[at + 1] = kOld;
        }
}

// The row picture: row r holds its letter in every column.
void fill_rows(tile_rec &tile) {
    // Row 1 gives 'A' and row 6 gives 'A' + 5 = 'F'. Letters that differ by row make a vertical
    // shift visible.
    fill(tile, [](int, int r) { return 'A' + r - 1; });
}

// The column picture: column c holds "0123456789abcdefghijklmn"[c - 1] in every row.
void fill_columns(tile_rec &tile) {
    // Column 5 holds '4' and column 24 holds 'n', so the digit in a picture is one less than its
    // column number.
    fill(tile, [](int c, int) { return "0123456789abcdefghijklmn"[c - 1]; });
}

// Lines joined with a newline after each, blanks kept.
std::string lines(std::initializer_list<const char *> rows) {
    std::string text;
    // Each row is turned into a std::string first, because a newline literal cannot be added to a
    // plain character pointer.
    for (const char *row : rows) text += std::string(row) + "\n";
    return text;
}

// The whole virtual screen as lines, character 0 shown as '.'.
std::string picture(const tile_rec &tile, int cols = kCols) {
    std::string text;
    // Ends each row with a newline just as lines() does, so the two results can be compared
    // directly. A smaller cols cuts the rows on the right, which the box tests use to compare 14
    // columns only.
    for (int r = 1; r <= tile.vs_rows; ++r) text += vs_text(tile, r, 1, cols) + "\n";
    return text;
}

// Gives each test a freshly started library with one open window, whose tile 0 is the virtual
// screen under test. The pictures are written straight into that tile, the library call follows,
// and the helpers then compare the tile with the expected text and with the real screen.
class BlockEdit : public ts::test::LibraryTest {
  protected:
    // The window can be created only once the library is started. The ASSERT checks are fatal, so
    // if the window cannot be created or opened the test body does not run.
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        // Tests that compare printed reports set this to 1 themselves.
        error_flag = 0;
        // The whole 24 x 6 virtual screen shows: cell (c, r) at screen column 10 + c, row 5 + r.
        w_ = wn_createw(kRows, kCols, 10, 5, 1, 1, kRows, kCols, 0, 5, nullptr, nullptr);
        // The handle must be exactly 0, not just valid: the tables below write window 0 as a
        // literal when they need a good window beside a bad tile.
        ASSERT_EQ(0, w_);
        ASSERT_EQ(0, wn_openw(w_));
    }

    // Hands out a reference to the library's own record, so writing cells or the cursor through it
    // changes the real tile without any library call.
    tile_rec &tile() { return tile_of(w_, 0); }

    // Whether the screen shows every cell of the virtual screen, as a redraw leaves it.
    ::testing::AssertionResult shown_on_screen() {
        // Compares character and attribute of all 144 cells and stops at the first difference.
        // After a fill behind the library's back it can succeed only if the tile was redrawn,
        // unless the screen already showed the same cells.
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                if (screen_char(10 + c, 5 + r) != vs_ch(tile(), c, r) ||
                    screen_attr(10 + c, 5 + r) != vs_attr(tile(), c, r))
                    return ::testing::AssertionFailure()
                           << "cell " << c << "," << r << " is not on the screen\n"
                           << ts::test::screen_dump();
        return ::testing::AssertionSuccess();
    }

    // Whether each cell holds its old attribute, or the given one where it shows `mark`.
    ::testing::AssertionResult attributes_follow(char mark) {
        // The mark must be a character that does not occur among the untouched cells, since each
        // cell showing it is expected to have the given attribute. This also catches a moved cell
        // that lost its old attribute.
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                // Brought to char so that it compares with the mark as the same type.
                char ch = static_cast<char>(vs_ch(tile(), c, r));
                uint8_t expected = ch == mark ? kGiven : kOld;
                if (vs_attr(tile(), c, r) != expected)
                    return ::testing::AssertionFailure() << "cell " << c << "," << r
                                                         << " has attribute "
                                                         << int{vs_attr(tile(), c, r)};
            }
        return ::testing::AssertionSuccess();
    }

    // Not a usable handle until SetUp stores the one from wn_createw.
    int16_t w_ = -1;
};

// ---- Rectangle checks ---------------------------------------------------------------------

using RectOp = int16_t (*)(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Hides the differing parameter lists behind one signature, so the check tests need only supply
// window, tile and rectangle.
struct Operation {
    // Goes into the expected report text as well as the failure trace, so it must be spelled as
    // the library prints it.
    const char *name;
    bool needs_two;  // at least two columns and two rows
    // Filled from lambdas without captures, which convert to a plain function pointer.
    RectOp call;
};

// The moves are given a count of 1 and all entries the colours 4 and 3, so only the handles and
// the rectangle can be the reason for a refusal.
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

// Tries 15 rectangles on each of the 6 operations. The table holds two expected results per
// rectangle, and needs_two picks the one that applies, so one list serves both kinds of operation.
TEST_F(BlockEdit, EveryRectangleOperationChecksItsRectangle) {
    // SetUp left this at 0, and the refused cases below compare the printed report.
    error_flag = 1;
    struct Row {
        const char *name;
        int16_t x1, y1, x2, y2;
        int16_t one_ok, two_ok;  // result for operations taking one / needing two rows and columns
    };
    // Both corners belong to the rectangle and count from 1, so 24,6 to 24,6 is a valid single
    // cell while column 25 or row 7 is one too many. The rows with 0 and with negative values
    // cover the low side. A single row or column is enough for the fills and row moves but not for
    // the column moves.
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
            // A new picture is needed for each case, since the accepted calls before it have
            // changed cells.
            fill_columns(tile());
            const std::vector<uint8_t> before = vs_cells(tile());
            int16_t expected = op.needs_two ? row.two_ok : row.one_ok;
            // Not 0, so that a success is not read from a variable the call did not set.
            int16_t result = 1;
            // The call runs inside the lambda, which stores the result through its reference
            // capture while printed hands back the text that came out.
            std::string out =
                printed([&] { result = op.call(w_, 0, row.x1, row.y1, row.x2, row.y2); });
            EXPECT_EQ(expected, result);
            if (expected == 0) {
                EXPECT_EQ("", out);
                EXPECT_TRUE(shown_on_screen());
            } else {
                EXPECT_EQ(report_text(expected, op.name), out);
                // Shows that a refused call wrote nothing, not even in the part of the rectangle
                // that lies inside the virtual screen.
                EXPECT_EQ(before, vs_cells(tile()));
            }
        }
    }
}

// Each call has a bad handle and the bad rectangle 0,0,0,0 at once. The code that comes back tells
// which check ran first, and it must be the one for the handle.
TEST_F(BlockEdit, EveryRectangleOperationChecksWindowThenTileFirst) {
    error_flag = 1;
    struct Row {
        const char *name;
        int16_t w, t;
        int16_t code;
    };
    // One handle is wrong in each row: windows 9 and -2 are not open, and the window opened by
    // SetUp has no tile 1.
    const Row rows[] = {
        {"no window", 9, 0, TS_BAD_WINDOW},
        {"negative window", -2, 0, TS_BAD_WINDOW},
        {"no tile", 0, 1, TS_BAD_TILE},
        {"the no-tile handle", 0, TS_NO_TILE, TS_BAD_TILE},
    };
    for (const Operation &op : kOperations) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(op.name) + ": " + row.name);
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
    // Columns 3..5 of rows 2..4 are filled, nine cells. The character argument is wider than a
    // byte: 0x12A is 298, and what must arrive in the cell is 298 - 256 = 42, the '*'.
    EXPECT_EQ(0, vs_fillchar(w_, 0, 3, 2, 5, 4, 0x12A, 4, 3));  // low byte '*'
    EXPECT_EQ(lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                     "BB***BBBBBBBBBBBBBBBBBBB",
                     "CC***CCCCCCCCCCCCCCCCCCC",
                     "DD***DDDDDDDDDDDDDDDDDDD",
                     "EEEEEEEEEEEEEEEEEEEEEEEE",
                     "FFFFFFFFFFFFFFFFFFFFFFFF"}),
              picture(tile()));
    // The row picture has no '*', so the mark separates filled cells from the rest.
    EXPECT_TRUE(attributes_follow('*'));
    EXPECT_TRUE(shown_on_screen());
    // A rectangle of one cell in the far corner, whose bytes at offsets 286 and 287 end the 288
    // byte virtual screen.
    EXPECT_EQ(0, vs_fillchar(w_, 0, kCols, kRows, kCols, kRows, '*', 4, 3));
    EXPECT_EQ('*', vs_ch(tile(), kCols, kRows));
    EXPECT_EQ('F', vs_ch(tile(), kCols - 1, kRows));
}

TEST_F(BlockEdit, FillattrChangesTheAttributesAndKeepsTheCharacters) {
    fill_columns(tile());
    // Kept as text from before the call, to be compared with the picture after it.
    const std::string chars = picture(tile());
    EXPECT_EQ(0, vs_fillattr(w_, 0, 3, 2, 5, 4, 4, 3));
    EXPECT_EQ(chars, picture(tile()));
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            // Repeats the rectangle of the call with inclusive ends, so cells next to it, such as
            // (2, 2) and (6, 4), must still have the old attribute.
            bool inside = c >= 3 && c <= 5 && r >= 2 && r <= 4;
            EXPECT_EQ(inside ? kGiven : kOld, vs_attr(tile(), c, r)) << c << "," << r;
        }
    EXPECT_TRUE(shown_on_screen());
}

using MoveOp = int16_t (*)(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t count, int16_t fg, int16_t bg);

// Each case starts from a fresh picture and compares all six lines, inside and outside the
// rectangle. For the insert over rows 3..5, C and D move down one row, E is pushed out of the
// rectangle and lost, and row 3 becomes blank. Deleting one column of 5..9 turns "45678" into
// "5678 ". Row 6 and column 24 cases show that a move at the edge stays within the virtual screen.
TEST_F(BlockEdit, RowsAndColumnsMoveInsideTheRectangleAndLeaveBlanks) {
    struct Row {
        const char *name;
        MoveOp op;
        int16_t x1, y1, x2, y2, count;
        // The whole virtual screen after the move, with the blanks as real spaces.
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
        // A move shows best in a picture that changes along its direction: letters by row for the
        // row operations, digits and letters by column for the others.
        if (row.op == vs_insrow || row.op == vs_delrow) fill_rows(tile());
        else fill_columns(tile());
        EXPECT_EQ(0, row.op(w_, 0, row.x1, row.y1, row.x2, row.y2, row.count, 4, 3));
        EXPECT_EQ(row.expected, picture(tile()));
        // Blanks take the given colours; moved cells keep theirs.
        EXPECT_TRUE(attributes_follow(' '));
        EXPECT_TRUE(shown_on_screen());
    }
}

// A count below 1 is not an error. The call returns 0, the cells stay as they are, and the redraw
// still happens.
TEST_F(BlockEdit, ACountOfZeroOrLessMovesNothingButStillRedrawsTheTile) {
    struct Row {
        const char *name;
        MoveOp op;
        int16_t count;
    };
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
        // The position of the case in the table picks the character, from '#' for the first to '*'
        // for the eighth, so the picture differs from the one the previous case left on the
        // screen. If the pictures were equal, shown_on_screen would pass without a redraw. Byte 0
        // is the character of cell (1, 1), outside the rectangle that is passed.
        tile().vs[0] = static_cast<uint8_t>('#' + (&row - rows));
        // Read after the marker went in, otherwise the comparison below would always fail.
        const std::vector<uint8_t> before = vs_cells(tile());
        EXPECT_EQ(0, row.op(w_, 0, 2, 2, 8, 5, row.count, 4, 3));
        EXPECT_EQ(before, vs_cells(tile()));
        EXPECT_TRUE(shown_on_screen());
    }
}

// ---- Clears -------------------------------------------------------------------------------

TEST_F(BlockEdit, TheClearsFillAroundTheCursorWithCharacterZero) {
    using ClearOp = int16_t (*)(int16_t, int16_t, int16_t, int16_t);
    // The expected text shows cleared cells as '.', which is how the pictures render character 0.
    struct Row {
        const char *name;
        ClearOp op;
        // Counted from 1, like the columns and rows of the rectangle operations.
        int16_t col, row;  // the cursor
        std::string expected;
    };
    // The cursor's own cell is cleared in each of these. At column 5 of row 3, clreol clears
    // columns 5..24, 20 cells, and clrbol clears columns 1..5. From the same place clrtoend clears
    // those 20 cells and the three rows below, 20 + 3 * 24 = 92 cells. On the last row there is
    // nothing below, and only the rest of the line goes.
    const Row rows[] = {
        {"clrvs", vs_clrvs, 5, 3,
         lines({"........................",
                "........................",
                "........................",
                "........................",
                "........................",
                "........................"})},
        {"clreol from column 5", vs_clreol, 5, 3,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCC....................",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEEE",
                "FFFFFFFFFFFFFFFFFFFFFFFF"})},
        {"clreol from the last column", vs_clreol, kCols, 1,
         lines({"AAAAAAAAAAAAAAAAAAAAAAA.",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCCCCCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEEE",
                "FFFFFFFFFFFFFFFFFFFFFFFF"})},
        {"clrbol to column 5", vs_clrbol, 5, 3,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                ".....CCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEEE",
                "FFFFFFFFFFFFFFFFFFFFFFFF"})},
        {"clrbol at column 1 clears one cell", vs_clrbol, 1, 6,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCCCCCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEEE",
                ".FFFFFFFFFFFFFFFFFFFFFFF"})},
        {"clrtoend from an earlier row", vs_clrtoend, 5, 3,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCC....................",
                "........................",
                "........................",
                "........................"})},
        {"clrtoend from the next-to-last row", vs_clrtoend, 24, 5,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCCCCCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEE.",
                "........................"})},
        {"clrtoend on the last row", vs_clrtoend, 5, 6,
         lines({"AAAAAAAAAAAAAAAAAAAAAAAA",
                "BBBBBBBBBBBBBBBBBBBBBBBB",
                "CCCCCCCCCCCCCCCCCCCCCCCC",
                "DDDDDDDDDDDDDDDDDDDDDDDD",
                "EEEEEEEEEEEEEEEEEEEEEEEE",
                "FFFF...................."})},
        {"clrtoend from the first cell", vs_clrtoend, 1, 1,
         lines({"........................",
                "........................",
                "........................",
                "........................",
                "........................",
                "........................"})},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fill_rows(tile());
        // The cursor is set directly in the tile record, because the clears take no position of
        // their own and start from the cursor stored there.
        tile().cur_col = row.col;
        tile().cur_row = row.row;
        // Only the handles and the colours are passed; 4 and 3 become the attribute of the cleared
        // cells.
        EXPECT_EQ(0, row.op(w_, 0, 4, 3));
        EXPECT_EQ(row.expected, picture(tile()));
        // The letters of the row picture are not 0, so character 0 marks exactly the cleared
        // cells, which must have the given colours.
        EXPECT_TRUE(attributes_follow('\0'));
        // A clear must leave the cursor where it was, even when it covers the whole virtual
        // screen.
        EXPECT_EQ(row.col, tile().cur_col);
        EXPECT_EQ(row.row, tile().cur_row);
        EXPECT_TRUE(shown_on_screen());
    }
}

// A bad handle given to a clear is reported with the name vs_fillchar, not with the name of the
// clear that was called. Code that searches the output for the clear's own name would not find it.
TEST_F(BlockEdit, TheClearsReportBadHandlesUnderFillchar) {
    error_flag = 1;
    using ClearOp = int16_t (*)(int16_t, int16_t, int16_t, int16_t);
    // The failure trace gives only the index into this list, so operation 0 is vs_clrvs and
    // operation 3 is vs_clrtoend.
    const ClearOp ops[] = {vs_clrvs, vs_clreol, vs_clrbol, vs_clrtoend};
    struct Row {
        const char *name;
        int16_t w, t;
        int16_t code;
    };
    const Row rows[] = {
        {"no window", 9, 0, TS_BAD_WINDOW},
        {"no tile", 0, 1, TS_BAD_TILE},
    };
    fill_rows(tile());
    // Taken once for the whole test: none of the eight calls may change the tile, so a single
    // comparison at the end covers them all.
    const std::vector<uint8_t> before = vs_cells(tile());
    for (size_t i = 0; i < std::size(ops); ++i) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", operation " + std::to_string(i));
            // Set to the success value, so the expected code has to come from the call.
            int16_t result = 0;
            std::string out = printed([&] { result = ops[i](row.w, row.t, 4, 3); });
            EXPECT_EQ(row.code, result);
            EXPECT_EQ(report_text(row.code, "vs_fillchar"), out);
        }
    }
    // Tile 0 of the open window must be untouched, although half of the calls name its window with
    // a tile that does not exist.
    EXPECT_EQ(before, vs_cells(tile()));
}

// ---- Boxes --------------------------------------------------------------------------------

TEST_F(BlockEdit, DrawboxOfType5DrawsTheWholeFrameWithTheBoxSet) {
    // Position 1,1 is the top-left corner of the frame, while 3 rows and 10 columns are the size
    // of the space inside it. The frame is therefore 5 rows high and 12 columns wide. The tile is
    // not filled first, so the cells around the frame still hold character 0.
    EXPECT_EQ(0, vs_drawbox(w_, 0, 1, 1, 3, 10, 5, box0, 4, 3));
    // box0 as "1234-|": corners top-left, top-right, bottom-right, bottom-left, then lines.
    std::string text = picture(tile());
    // Replaces each frame character by the sign for its place in box0, so the expected picture
    // shows which entry was used and does not depend on the characters box0 holds.
    for (char &ch : text)
        for (int i = 0; i < 6; ++i)
            if (ch == box0[i]) ch = "1234-|"[i];
    EXPECT_EQ(lines({"1----------2............",
                     "|..........|............",
                     "|..........|............",
                     "|..........|............",
                     "4----------3............",
                     "........................"}),
              text);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 12; ++c) {
            // The outer ring of the 12 x 5 area: two rows of 12 and two sides of 3, 30 cells.
            bool frame = r == 1 || r == 5 || c == 1 || c == 12;
            // Cells inside the frame keep the attribute 15 they had before the call, colour 15 on
            // 0, so drawing a box does not repaint its interior.
            EXPECT_EQ(frame ? kGiven : 15, vs_attr(tile(), c, r)) << c << "," << r;
        }
    EXPECT_TRUE(shown_on_screen());
}

// Type 5 draws the full frame; types 1 to 4 draw one corner with the start of its two sides,
// placed where that corner of the full frame would be. The piece counts the corner itself in its
// size: with 2 rows and 3 columns it is 3 cells wide and 2 high, "1--" over "|", while the full
// frame for the same numbers is 5 by 4.
TEST_F(BlockEdit, DrawboxDrawsTheCornerPieceOfEachType) {
    // Only the first six characters belong in the expected pictures. The letters after them would
    // show up in the picture if a wrong entry of the box set were used.
    static const char kBox[] = "1234-|abcdefg";
    struct Row {
        const char *name;
        int16_t x, y, rows, cols, type;
        // Rows are cut at column 14, which leaves room for the widest case, a piece ending in
        // column 10.
        std::string expected;  // columns 1..14 of the virtual screen
    };
    // With 0 rows and 0 columns inside, the four corners touch and form a 2 x 2 block. 0x105 is
    // 256 + 5 and draws the same frame as type 5. For types outside 1..5 the picture stays empty.
    const Row rows[] = {
        {"type 5", 2, 2, 2, 3, 5,
         lines({"..............", ".1---2........", ".|...|........", ".|...|........",
                ".4---3........", ".............."})},
        {"type 1: top-left corner, left and top sides", 2, 2, 2, 3, 1,
         lines({"..............", ".1--..........", ".|............", "..............",
                "..............", ".............."})},
        {"type 2: top-right corner, right and top sides", 2, 2, 2, 3, 2,
         lines({"..............", "...--2........", ".....|........", "..............",
                "..............", ".............."})},
        {"type 3: bottom-left corner, left and bottom sides", 2, 2, 2, 3, 3,
         lines({"..............", "..............", "..............", ".|............",
                ".4--..........", ".............."})},
        {"type 4: bottom-right corner, right and bottom sides", 2, 2, 2, 3, 4,
         lines({"..............", "..............", "..............", ".....|........",
                "...--3........", ".............."})},
        {"type 1 of 3 rows and 10 columns", 1, 1, 3, 10, 1,
         lines({"1---------....", "|.............", "|.............", "..............",
                "..............", ".............."})},
        {"type 5 around an empty interior", 2, 2, 0, 0, 5,
         lines({"..............", ".12...........", ".43...........", "..............",
                "..............", ".............."})},
        {"only the low byte of the type counts", 2, 2, 2, 3, 0x105,
         lines({"..............", ".1---2........", ".|...|........", ".|...|........",
                ".4---3........", ".............."})},
        {"type 0 draws nothing", 2, 2, 2, 3, 0,
         lines({"..............", "..............", "..............", "..............",
                "..............", ".............."})},
        {"type 6 draws nothing", 2, 2, 2, 3, 6,
         lines({"..............", "..............", "..............", "..............",
                "..............", ".............."})},
        {"type 255 draws nothing", 2, 2, 2, 3, 255,
         lines({"..............", "..............", "..............", "..............",
                "..............", ".............."})},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the box of the case before. It is fatal on failure, because leftovers of an
        // earlier box would make the later comparisons meaningless.
        ASSERT_EQ(0, vs_clrvs(w_, 0, 15, 0));
        vs_drawbox(w_, 0, row.x, row.y, row.rows, row.cols, row.type, kBox, 4, 3);
        EXPECT_EQ(row.expected, picture(tile(), 14));
        // Holds for the types that draw nothing as well: the screen then still matches the cleared
        // tile.
        EXPECT_TRUE(shown_on_screen());
    }
}

// An entry of 0 in the box set leaves its cells out instead of writing character 0 there, and such
// cells are not reported either, wherever they lie.
TEST_F(BlockEdit, ABoxCharacterZeroWritesNothing) {
    // The top-left corner, the bottom-right corner and the vertical line are 0. Of the frame over
    // columns 2..6 and rows 2..5 this leaves the top line with its right corner and the bottom
    // line with its left corner.
    static const char kBox[] = {0, '2', 0, '4', '-', 0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
    error_flag = 1;
    std::string out = printed([&] { vs_drawbox(w_, 0, 2, 2, 2, 3, 5, kBox, 4, 3); });
    EXPECT_EQ(lines({"..............", "..---2........", "..............", "..............",
                     ".4---.........", ".............."}),
              picture(tile(), 14));
    EXPECT_EQ("", out);
    // Nothing is written and nothing reported, even for cells outside the virtual screen.
    static const char kNothing[14] = {};
    // The frame would cover columns 20..31 and rows 4..8, mostly outside the virtual screen. The
    // next test draws the same frame with visible characters and gets 23 reports; here there must
    // be none.
    out = printed([&] { vs_drawbox(w_, 0, 20, 4, 3, 10, 5, kNothing, 4, 3); });
    EXPECT_EQ("", out);
}

// A box that does not fit is not refused as a whole. Each frame cell is handled on its own: those
// inside are drawn, and each one outside gives one report under the name vs_putc.
TEST_F(BlockEdit, ABoxPastTheVirtualScreenDrawsTheCellsInsideAndReportsEachCellOutside) {
    error_flag = 1;
    struct Row {
        const char *name;
        int16_t x, y, rows, cols;
        // Counts frame cells only, since the interior is not drawn and cannot cause a report.
        int outside;
        std::string expected;  // the whole virtual screen afterwards
    };
    // For the first case the 23 are made up of 7 cells of the top row, 1 of the left side, 3 of
    // the right side and the whole bottom row of 12. For the second, row 0 gives 4 and column 0
    // gives 3 more, and the five cells left inside are the ones in the picture.
    const Row rows[] = {
        // Frame columns 20..31, rows 4..8: five cells of the top row and two of the left side
        // lie inside; the other 23 of its 30 cells do not.
        {"past the right and bottom edges", 20, 4, 3, 10, 23,
         lines({"........................",
                "........................",
                "........................",
                "...................1----",
                "...................|....",
                "...................|...."})},
        // Frame columns 0..3, rows 0..3: row 0 and column 0 are outside, 7 cells.
        {"over the left and top edges", 0, 0, 2, 2, 7,
         lines({"..|.....................",
                "..|.....................",
                "--3.....................",
                "........................",
                "........................",
                "........................"})},
    };
    static const char kBox[] = "1234-|abcdefg";
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each case from an empty tile, so the picture contains only this box.
        ASSERT_EQ(0, vs_clrvs(w_, 0, 15, 0));
        std::string out =
            printed([&] { vs_drawbox(w_, 0, row.x, row.y, row.rows, row.cols, 5, kBox, 4, 3); },
                    row.outside);
        // The cells inside must be right even though others of the same box were refused before
        // and after them.
        EXPECT_EQ(row.expected, picture(tile()));
        EXPECT_EQ(row.outside, ts::test::occurrences(out, "Passed bad parameters to vs_putc\n"));
        // The name must occur as often as the full message does, so vs_putc is not mentioned in
        // any other text.
        EXPECT_EQ(row.outside, ts::test::occurrences(out, "vs_putc"));
        // The part of the box that was drawn must also have reached the screen, despite the
        // reports.
        EXPECT_TRUE(shown_on_screen());
    }
}

}  // namespace
