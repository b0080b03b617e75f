// Formatted output: vs_format writes at the tile's cursor, treats only newline, carriage
// return and tab as control codes, wraps at the right edge and scrolls the whole virtual
// screen up at the bottom; the screen cursor follows on the active tile of the active window.
// vs_printf formats into a 500-byte buffer first.
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/records.h"

namespace {

using ts::test::printed;
using ts::test::report_text;
using ts::test::screen_char;
using ts::test::tile_of;
using ts::test::vs_attr;
using ts::test::vs_cells;
using ts::test::vs_ch;
using ts::test::vs_text;

// Where the screen cursor stands, 0-based.
struct Spot {
    // Starts off the screen, so a read that stored nothing would not match a real 0-based
    // position.
    int16_t col = -1, row = -1;
};

Spot screen_cursor() {
    Spot s;
    ts_mem_cursor(&s.col, &s.row, nullptr, nullptr, nullptr);
    return s;
}

class Format : public ts::test::LibraryTest {
  protected:
    // Leaves error_flag at 0 for each test; the test of bad handles raises it to 1 itself before
    // it captures reports.
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        error_flag = 0;
    }

    // A framed window at x 10, y 5 that shows its whole virtual screen (up to 60 x 18):
    // cell (c, r) at screen column 10 + c, row 5 + r.
    static int16_t open_window(int16_t vs_cols, int16_t vs_rows) {
        // The tile is given the size of the virtual screen, so the viewport has nowhere to scroll
        // and the fixed offset from cell to screen position holds throughout a test.
        int16_t h = wn_createw(vs_rows, vs_cols, 10, 5, 1, 1, vs_rows, vs_cols, 0, 5, nullptr,
                               nullptr);
        EXPECT_GE(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }

    // Writes the tile record directly, with no range check and without moving the screen cursor.
    // The caller must pass a cell inside the virtual screen; the next vs_format call starts from
    // there.
    static void place_cursor(int16_t w, int16_t col, int16_t row) {
        tile_of(w, 0).cur_col = col;
        tile_of(w, 0).cur_row = row;
    }
};

// Compares the whole virtual screen with a patched snapshot, not just the cells written, so a tab
// or carriage return that touched a cell it should pass over would fail the test.
TEST_F(Format, WritesAtTheCursorAndMovesItOn) {
    struct Cell {
        int16_t col, row;
        uint8_t ch;
    };
    struct Row {
        const char *name;
        int16_t vs_cols;
        int16_t col, row;  // cursor before
        std::string text;
        int16_t tab;
        int16_t end_col, end_row;  // cursor after
        std::vector<Cell> cells;   // every cell written
    };
    // A tab goes to the next multiple of the tab width strictly right of the cursor: with width
    // 10, column 9 goes to 10 and column 10 to 20; with width 4, column 1 goes to 4 and 4 to 8. If
    // that stop lies past the last column, as 30 does from column 21 of 25, the cursor goes to
    // column 1 of the next row. Widths of 0 and below act as width 1.
    const Row rows[] = {
        {"a, b, newline, c, d", 40, 5, 2, "ab\ncd", 10, 3, 3,
         {{5, 2, 'a'}, {6, 2, 'b'}, {1, 3, 'c'}, {2, 3, 'd'}}},
        {"a lone carriage return", 40, 7, 4, "\r", 10, 7, 4, {}},
        {"a carriage return between letters", 40, 7, 4, "a\rb", 10, 9, 4,
         {{7, 4, 'a'}, {8, 4, 'b'}}},
        {"newline from the middle of a row", 40, 7, 4, "\n", 10, 1, 5, {}},
        {"last column of a row wraps the cursor", 40, 40, 2, "x", 10, 1, 3, {{40, 2, 'x'}}},
        {"text wraps at the right edge", 25, 24, 1, "abc", 10, 2, 2,
         {{24, 1, 'a'}, {25, 1, 'b'}, {1, 2, 'c'}}},
        {"tab from column 1", 40, 1, 1, "\t", 10, 10, 1, {}},
        {"tab from column 10", 40, 10, 1, "\t", 10, 20, 1, {}},
        {"tab from column 9", 40, 9, 1, "\t", 10, 10, 1, {}},
        {"tab passes over cells without writing", 40, 1, 1, "\tx", 10, 11, 1, {{10, 1, 'x'}}},
        {"tab at column 21 of 25 wraps to the next row", 25, 21, 1, "\t", 10, 1, 2, {}},
        {"tab at column 11 of 25 stops at 20", 25, 11, 1, "\t", 10, 20, 1, {}},
        {"tab width 1 moves one column", 40, 5, 1, "\t", 1, 6, 1, {}},
        {"tab width 4 from column 1", 40, 1, 1, "\t", 4, 4, 1, {}},
        {"tab width 4 from column 4", 40, 4, 1, "\t", 4, 8, 1, {}},
        {"tab width 0 moves one column", 40, 5, 1, "\t", 0, 6, 1, {}},
        {"negative tab width moves one column", 40, 5, 1, "\t", -3, 6, 1, {}},
        {"bell and escape are cells", 40, 1, 1, "\a\x1b", 10, 3, 1, {{1, 1, 7}, {2, 1, 27}}},
        {"other control and high bytes are cells", 40, 1, 1, "\x01\x08\x0c\xff", 10, 5, 1,
         {{1, 1, 1}, {2, 1, 8}, {3, 1, 12}, {4, 1, 255}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a freshly reset library, so windows, cursor and cells of the previous row
        // cannot leak into this one.
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        tab_expansion = row.tab;
        int16_t w = open_window(row.vs_cols, 10);
        ts::test::fill_pattern(tile_of(w, 0), 0x1F);
        place_cursor(w, row.col, row.row);
        // Taken after the fill and before the output, so it holds the pattern that unwritten cells
        // must keep.
        std::vector<uint8_t> expected = vs_cells(tile_of(w, 0));
        for (const Cell &cell : row.cells) {
            // A cell takes two bytes, character then attribute, in row order. For (5, 2) in 40
            // columns that is (1 * 40 + 4) * 2 = 88, with the attribute at 89.
            size_t at = (static_cast<size_t>(cell.row - 1) * row.vs_cols + (cell.col - 1)) * 2;
            expected[at] = cell.ch;
            // Foreground 2 on background 1 gives 1 * 16 + 2 = 0x12.
            expected[at + 1] = 0x12;
        }
        EXPECT_EQ(0, vs_format(w, 0, 2, 1, row.text.c_str()));
        EXPECT_EQ(expected, vs_cells(tile_of(w, 0)));
        EXPECT_EQ(row.end_col, tile_of(w, 0).cur_col);
        EXPECT_EQ(row.end_row, tile_of(w, 0).cur_row);
        // The output must reach the screen as well as the virtual screen, with no separate redraw
        // call.
        for (const Cell &cell : row.cells)
            EXPECT_EQ(cell.ch, screen_char(10 + cell.col, 5 + cell.row));
    }
}

// The second call picks up at column 3, puts c and d in columns 3 and 4, and its newline takes e
// to (1, 2), which leaves the cursor at (2, 2).
TEST_F(Format, ConsecutiveCallsContinueWhereThePreviousOneStopped) {
    int16_t w = open_window(40, 10);
    EXPECT_EQ(0, vs_format(w, 0, 2, 1, "ab"));
    EXPECT_EQ(0, vs_format(w, 0, 2, 1, "cd\ne"));
    EXPECT_EQ("abcd", vs_text(tile_of(w, 0), 1, 1, 4));
    EXPECT_EQ('e', vs_ch(tile_of(w, 0), 1, 2));
    EXPECT_EQ(2, tile_of(w, 0).cur_col);
    EXPECT_EQ(2, tile_of(w, 0).cur_row);
}

// The scroll happens as soon as the cursor leaves the last row, not when the next character
// arrives: z in column 25 already pushes its own row up to row 4 and leaves an empty row 5.
TEST_F(Format, RunningOffTheBottomScrollsTheWholeVirtualScreenUp) {
    struct Row {
        const char *name;
        int16_t col;  // cursor column on the last row
        std::string text;
        int16_t end_col;
        const char *row4, *row5;  // the last two rows afterwards
    };
    // In the third case a and b overwrite the first two E's of row 5, the newline moves that row
    // to row 4, and c and d start the fresh row 5, so the cursor ends in column 3.
    const Row rows[] = {
        {"last character of the last row", 25, "z", 1, "EEEEEEEEEEEEEEEEEEEEEEEEz",
         "                         "},
        {"newline on the last row", 3, "\n", 1, "EEEEEEEEEEEEEEEEEEEEEEEEE",
         "                         "},
        {"text after the newline goes on the new row", 1, "ab\ncd", 3, "abEEEEEEEEEEEEEEEEEEEEEEE",
         "cd                       "},
        {"tab past the last column of the last row", 21, "\t", 1, "EEEEEEEEEEEEEEEEEEEEEEEEE",
         "                         "},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        // The new bottom row takes the attribute of colours 0 on 0, whatever the text's.
        ibm_fcolor_table[0] = 3;
        // With colour 0 mapped to 3 as foreground and 4 as background, the scrolled-in row reads 4
        // * 16 + 3 = 0x43, which cannot be confused with the text's 0x12.
        ibm_bcolor_table[0] = 4;
        // Virtual screen of 25 x 5 whose rows read A..E.
        int16_t w = open_window(25, 5);
        tile_rec &tile = tile_of(w, 0);
        for (int r = 1; r <= 5; ++r) {
            std::string letters(25, static_cast<char>('A' + r - 1));
            ASSERT_EQ(0, vs_puts(w, 0, 1, static_cast<int16_t>(r), 25, 2, 1, letters.c_str()));
        }
        place_cursor(w, row.col, 5);
        EXPECT_EQ(0, vs_format(w, 0, 2, 1, row.text.c_str()));
        // One scroll drops the A row, so B is now row 1 and D is row 3. A second scroll would show
        // C here.
        EXPECT_EQ(std::string(25, 'B'), vs_text(tile, 1, 1, 25));
        EXPECT_EQ(std::string(25, 'D'), vs_text(tile, 3, 1, 25));
        EXPECT_EQ(row.row4, vs_text(tile, 4, 1, 25));
        EXPECT_EQ(row.row5, vs_text(tile, 5, 1, 25));
        for (int c = 1; c <= 25; ++c) {
            // None of the texts contains a space, so a space in row 5 marks a cell the scroll
            // brought in, and anything else is a letter written afterwards in the text's own
            // colours.
            bool blank = vs_ch(tile, c, 5) == ' ';
            EXPECT_EQ(blank ? 0x43 : 0x12, vs_attr(tile, c, 5)) << "column " << c;
        }
        EXPECT_EQ(row.end_col, tile.cur_col);
        EXPECT_EQ(5, tile.cur_row);
        // The scroll redraws the tile.
        EXPECT_EQ('B', screen_char(11, 6));
        EXPECT_EQ(row.row5[0], static_cast<char>(screen_char(11, 10)));
    }
}

// The tile shows rows 1 to 3 while the output happens on row 6, outside the view. The newline
// lifts the text to row 5 and the cursor stays on row 6, yet view_row must remain 1.
TEST_F(Format, ScrollingDoesNotMoveTheViewport) {
    // A tile of 3 rows over a virtual screen of 6.
    int16_t w = wn_createw(6, 20, 10, 5, 1, 1, 3, 20, 0, 5, nullptr, nullptr);
    ASSERT_EQ(0, wn_openw(w));
    place_cursor(w, 1, 6);
    EXPECT_EQ(0, vs_format(w, 0, 2, 1, "below\n"));
    EXPECT_EQ("below", vs_text(tile_of(w, 0), 5, 1, 5));
    EXPECT_EQ(1, tile_of(w, 0).view_row);
    EXPECT_EQ(6, tile_of(w, 0).cur_row);
}

// The arguments are checked in the order window, tile, string: window 7 with a null string yields
// the window's code, not the one for a null pointer.
TEST_F(Format, BadHandlesAndANullStringAreReportedBeforeAnythingIsWritten) {
    error_flag = 1;
    int16_t w = open_window(40, 10);
    place_cursor(w, 5, 2);
    const std::vector<uint8_t> before = vs_cells(tile_of(w, 0));
    struct Row {
        const char *name;
        int16_t w, t;
        const char *s;
        int16_t code;
    };
    const Row rows[] = {
        {"no window", 7, 0, "abc", TS_BAD_WINDOW},
        {"negative window", -1, 0, "abc", TS_BAD_WINDOW},
        {"no tile", w, 1, "abc", TS_BAD_TILE},
        {"bad window before a null string", 7, 0, nullptr, TS_BAD_WINDOW},
        {"null string", w, 0, nullptr, TS_NULL_POINTER},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int16_t result = 0;
        std::string out = printed([&] { result = vs_format(row.w, row.t, 2, 1, row.s); });
        EXPECT_EQ(row.code, result);
        // The report names vs_printf even though vs_format was called directly, so both entry
        // points produce the same text.
        EXPECT_EQ(report_text(row.code, "vs_printf"), out);
        // Rows with a null string are left out for vs_printf, because here the string is an
        // argument of %s and not the format. A null format gets its own check after the loop.
        if (row.s) {
            out = printed([&] { result = vs_printf(row.w, row.t, 2, 1, "%s", row.s); });
            EXPECT_EQ(row.code, result);
            EXPECT_EQ(report_text(row.code, "vs_printf"), out);
        }
    }
    int16_t result = 0;
    std::string out = printed([&] { result = vs_printf(w, 0, 2, 1, nullptr); });
    EXPECT_EQ(TS_NULL_POINTER, result);
    EXPECT_EQ(report_text(TS_NULL_POINTER, "vs_printf"), out);
    // Checked once after all the failed calls: none of them may have changed a cell or moved the
    // cursor from (5, 2).
    EXPECT_EQ(before, vs_cells(tile_of(w, 0)));
    EXPECT_EQ(5, tile_of(w, 0).cur_col);
    EXPECT_EQ(2, tile_of(w, 0).cur_row);
}

TEST_F(Format, PrintfFormatsWithTheStandardConversions) {
    int16_t w = open_window(40, 10);
    EXPECT_EQ(0, vs_printf(w, 0, 2, 1, "%d-%s", 42, "x"));
    // The final dot is the fifth cell, which the four characters of output did not reach and which
    // still holds character 0.
    EXPECT_EQ("42-x.", vs_text(tile_of(w, 0), 1, 1, 5));
    EXPECT_EQ(5, tile_of(w, 0).cur_col);
    // 2.25 is exact in binary and lies halfway, so one decimal rounds to the even digit, 2.2,
    // padded to five places. With q padded to three and ff for 255, the line is 5 + 1 + 3 + 1 + 2
    // = 12 characters long.
    EXPECT_EQ(0, vs_printf(w, 0, 2, 1, "\n%5.1f|%-3c|%x", 2.25, 'q', 255));
    EXPECT_EQ("  2.2|q  |ff", vs_text(tile_of(w, 0), 2, 1, 12));
}

TEST_F(Format, PrintfCutsItsOutputAt499Characters) {
    // 100 x 10 cells: 499 characters from (1, 1) end at column 99 of row 5.
    int16_t w = wn_createw(10, 100, 1, 1, 1, 1, 10, 78, 0, 5, nullptr, nullptr);
    ASSERT_EQ(0, wn_openw(w));
    struct Row {
        const char *name;
        const char *format;
        char last;  // the 499th character written
    };
    // The number 7 is padded with zeros, so its only 7 is the last character produced. At a width
    // of 499 it just fits; at 500 or 1000 it is cut off and the last character written is a zero.
    const Row rows[] = {
        {"499 characters", "%0499d", '7'},
        {"500 characters", "%0500d", '0'},
        {"1000 characters", "%01000d", '0'},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Sets column 100 of row 5 back to character 0; without this a leftover from an earlier
        // row could hide or fake a write past the limit.
        ASSERT_EQ(0, vs_clrvs(w, 0, 2, 1));
        place_cursor(w, 1, 1);
        EXPECT_EQ(0, vs_printf(w, 0, 2, 1, row.format, 7));
        EXPECT_EQ(row.last, static_cast<char>(vs_ch(tile_of(w, 0), 99, 5)));
        // This is cell 4 * 100 + 100 = 500, the first one past the cut.
        EXPECT_EQ(0, vs_ch(tile_of(w, 0), 100, 5));
        EXPECT_EQ(100, tile_of(w, 0).cur_col);
        EXPECT_EQ(5, tile_of(w, 0).cur_row);
    }
}

TEST_F(Format, TheScreenCursorFollowsOnlyOnTheActiveTileOfTheActiveWindow) {
    // A, below: cell (c, r) at screen column 10 + c, row 5 + r. B on top, active, elsewhere.
    int16_t a = open_window(40, 10);
    // The second tile is created but not opened, so tile 0 remains the active one. It serves as
    // the target of the last call in this test.
    ASSERT_EQ(1, wn_createt(a, nullptr, 40, 10, 1, 1));
    EXPECT_EQ(0, vs_format(a, 0, 2, 1, "abc"));
    Spot s = screen_cursor();
    // After three letters the cursor is on cell (4, 1), at 1-based screen column 14 and row 6; the
    // trailing - 1 turns these into the 0-based values the platform reports.
    EXPECT_EQ(10 + 4 - 1, s.col);
    EXPECT_EQ(5 + 1 - 1, s.row);
    EXPECT_EQ(0, vs_format(a, 0, 2, 1, "\nxy"));
    s = screen_cursor();
    EXPECT_EQ(10 + 3 - 1, s.col);
    EXPECT_EQ(5 + 2 - 1, s.row);

    int16_t b = wn_createw(3, 10, 60, 18, 1, 1, 3, 10, 0, 5, nullptr, nullptr);
    ASSERT_EQ(0, wn_openw(b));
    const Spot on_b = screen_cursor();
    EXPECT_EQ(60, on_b.col);  // B's cursor at (1, 1): screen column 61, row 19
    EXPECT_EQ(18, on_b.row);
    // A has lost the active place to B, so the four letters move A's own cursor from column 3 to 7
    // while the screen cursor stays where B has it.
    EXPECT_EQ(0, vs_format(a, 0, 2, 1, "more"));
    s = screen_cursor();
    EXPECT_EQ(on_b.col, s.col);
    EXPECT_EQ(on_b.row, s.row);
    EXPECT_EQ(7, tile_of(a, 0).cur_col);  // the tile's own cursor still moves

    ASSERT_EQ(0, wn_actw(a));
    // Read again after the switch, since the position taken for B no longer applies once A is
    // active.
    const Spot on_a = screen_cursor();
    EXPECT_EQ(0, vs_format(a, 1, 2, 1, "tile 1 is closed"));  // not the active tile
    s = screen_cursor();
    EXPECT_EQ(on_a.col, s.col);
    EXPECT_EQ(on_a.row, s.row);
}

}  // namespace
