// Block editing around the cursor and of boxes: the clears fill with character 0; a box is
// drawn cell by cell through vs_putc, which reports each cell outside the virtual screen.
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

// ---- Clears -------------------------------------------------------------------------------

TEST_F(BlockEdit, TheClearsFillAroundTheCursorWithCharacterZero) {
    using ClearOp = int16_t (*)(int16_t, int16_t, int16_t, int16_t);
    // The four clears share one signature, so a single table can drive them. They take no
    // position: the cursor in the tile's record decides what is cleared.
    struct Row {
        const char *name;
        ClearOp op;
        int16_t col, row;  // the cursor
        std::string expected;
    };
    // The cell under the cursor is part of each clear. From column 5, vs_clreol leaves 4 letters
    // and vs_clrbol leaves 24 - 5 = 19. vs_clrtoend does the same as vs_clreol on the cursor's row
    // and also empties the rows below it, so on the last row the two have the same effect.
    // vs_clrvs ignores the cursor.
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
        // Every case needs full rows to start from, since the case before has left cleared cells
        // behind.
        fill_rows(tile());
        tile().cur_col = row.col;
        tile().cur_row = row.row;
        EXPECT_EQ(0, row.op(w_, 0, 4, 3));
        EXPECT_EQ(row.expected, picture(tile()));
        // The picture holds characters only, so the attributes need a check of their own.
        EXPECT_TRUE(attributes_follow('\0'));
        // A clear must leave the cursor where the test put it.
        EXPECT_EQ(row.col, tile().cur_col);
        EXPECT_EQ(row.row, tile().cur_row);
        EXPECT_TRUE(shown_on_screen());
    }
}

// The expected report names vs_fillchar for all four clears, so the test fixes the operation name
// that users see, along with the result code. If a clear began to report under its own name, the
// text comparison would fail.
TEST_F(BlockEdit, TheClearsReportBadHandlesUnderFillchar) {
    error_flag = 1;
    using ClearOp = int16_t (*)(int16_t, int16_t, int16_t, int16_t);
    const ClearOp ops[] = {vs_clrvs, vs_clreol, vs_clrbol, vs_clrtoend};
    struct Row {
        const char *name;
        int16_t w, t;
        int16_t code;
    };
    // Each row breaks one handle: the first names a window that is not there, the second a tile
    // missing from window 0.
    const Row rows[] = {
        {"no window", 9, 0, TS_BAD_WINDOW},
        {"no tile", 0, 1, TS_BAD_TILE},
    };
    fill_rows(tile());
    // Taken before the failing calls and compared after all eight of them, to show that none wrote
    // into the existing tile.
    const std::vector<uint8_t> before = vs_cells(tile());
    for (size_t i = 0; i < std::size(ops); ++i) {
        for (const Row &row : rows) {
            // A function pointer has no name to print, so the trace gives its index in ops.
            SCOPED_TRACE(std::string(row.name) + ", operation " + std::to_string(i));
            int16_t result = 0;
            // printed hands back the output, so the result code has to leave the lambda through a
            // captured variable.
            std::string out = printed([&] { result = ops[i](row.w, row.t, 4, 3); });
            EXPECT_EQ(row.code, result);
            EXPECT_EQ(report_text(row.code, "vs_fillchar"), out);
        }
    }
    EXPECT_EQ(before, vs_cells(tile()));
}

// ---- Boxes --------------------------------------------------------------------------------

TEST_F(BlockEdit, DrawboxOfType5DrawsTheWholeFrameWithTheBoxSet) {
    // The rows and columns passed are those of the interior: 3 and 10 make a frame of 5 rows and
    // 12 columns.
    EXPECT_EQ(0, vs_drawbox(w_, 0, 1, 1, 3, 10, 5, box0, 4, 3));
    // box0 as "1234-|": corners top-left, top-right, bottom-right, bottom-left, then lines.
    std::string text = picture(tile());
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
            // Attribute 15 inside the frame shows that the interior was left alone, while the
            // frame's cells carry the given colours.
            bool frame = r == 1 || r == 5 || c == 1 || c == 12;
            EXPECT_EQ(frame ? kGiven : 15, vs_attr(tile(), c, r)) << c << "," << r;
        }
    EXPECT_TRUE(shown_on_screen());
}

// Types 1 to 4 draw one corner of the frame that type 5 would draw, with `rows` and `cols` as the
// lengths of the two sides, corner included. For 2 rows and 3 columns at (2, 2) the full frame
// covers columns 2 to 6 and rows 2 to 5, so type 4 draws columns 4 to 6 of row 5 and, above the
// corner, column 6 of row 4.
TEST_F(BlockEdit, DrawboxDrawsTheCornerPieceOfEachType) {
    static const char kBox[] = "1234-|abcdefg";
    struct Row {
        const char *name;
        int16_t x, y, rows, cols, type;
        std::string expected;  // columns 1..14 of the virtual screen
    };
    // 0x105 is 261, whose low byte is 5, so it must draw the same frame as type 5. With 0 rows and
    // 0 columns the frame shrinks to its four corners.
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
        // A box writes its own cells only, so without this clear the pieces of earlier cases would
        // stay in the picture.
        ASSERT_EQ(0, vs_clrvs(w_, 0, 15, 0));
        vs_drawbox(w_, 0, row.x, row.y, row.rows, row.cols, row.type, kBox, 4, 3);
        // Fourteen columns are enough, because the widest box of the table ends at column 10.
        EXPECT_EQ(row.expected, picture(tile(), 14));
        EXPECT_TRUE(shown_on_screen());
    }
}

TEST_F(BlockEdit, ABoxCharacterZeroWritesNothing) {
    // The pieces set to zero are the top-left and bottom-right corners and the vertical line. What
    // remains of the frame is the top line with its right corner and the bottom line with its left
    // one.
    static const char kBox[] = {0, '2', 0, '4', '-', 0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
    error_flag = 1;
    std::string out = printed([&] { vs_drawbox(w_, 0, 2, 2, 2, 3, 5, kBox, 4, 3); });
    EXPECT_EQ(lines({"..............", "..---2........", "..............", "..............",
                     ".4---.........", ".............."}),
              picture(tile(), 14));
    EXPECT_EQ("", out);
    // Nothing is written and nothing reported, even for cells outside the virtual screen.
    static const char kNothing[14] = {};
    // The same box with visible pieces has 23 cells outside the virtual screen, each of them
    // reported. Silence here shows that a zero piece is skipped before its position is looked at,
    // which the picture could not show, as character 0 and an untouched cleared cell both appear
    // as '.'.
    out = printed([&] { vs_drawbox(w_, 0, 20, 4, 3, 10, 5, kNothing, 4, 3); });
    EXPECT_EQ("", out);
}

// A cell that fails must not end the drawing: the cells inside still appear, and each one outside
// gives a report of its own.
TEST_F(BlockEdit, ABoxPastTheVirtualScreenDrawsTheCellsInsideAndReportsEachCellOutside) {
    error_flag = 1;
    struct Row {
        const char *name;
        int16_t x, y, rows, cols;
        // A frame has 2 * (cols + 2) + 2 * rows cells. For 3 rows and 10 columns that is 24 + 6 =
        // 30, of which 7 are drawn and 23 are outside; for 2 and 2 it is 8 + 4 = 12, of which 5
        // are drawn and 7 are outside.
        int outside;
        std::string expected;  // the whole virtual screen afterwards
    };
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
        ASSERT_EQ(0, vs_clrvs(w_, 0, 15, 0));
        std::string out =
            printed([&] { vs_drawbox(w_, 0, row.x, row.y, row.rows, row.cols, 5, kBox, 4, 3); },
                    row.outside);
        EXPECT_EQ(row.expected, picture(tile()));
        EXPECT_EQ(row.outside, ts::test::occurrences(out, "Passed bad parameters to vs_putc\n"));
        // The bare name is counted as well as the full message. Equal counts mean that vs_putc is
        // mentioned nowhere else in the output, so no cell is reported twice in other words.
        EXPECT_EQ(row.outside, ts::test::occurrences(out, "vs_putc"));
        EXPECT_TRUE(shown_on_screen());
    }
}

}  // namespace
