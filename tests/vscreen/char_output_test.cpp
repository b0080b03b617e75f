// Character output: vs_putc and vs_puts store into the virtual screen and show each visible
// cell at once, at the place the tile cell mapping gives it, in the saved block when only the
// active window covers it, nowhere when another window does; vs_puts composes a field padded
// with character 0, caps its run at 499 cells and never writes outside the virtual screen;
// vs_putscenter centres a string in a row; wn_putslist builds a window from a list.
#include <string>
#include <vector>

#include "core/heap.h"
#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/records.h"
#include "support/screens.h"

namespace {

using ts::test::display_cells;
using ts::test::printed;
using ts::test::report_text;
using ts::test::screen_attr;
using ts::test::screen_char;
using ts::test::tile_of;
using ts::test::vs_attr;
using ts::test::vs_cells;
using ts::test::vs_ch;
using ts::test::vs_text;

// Characters of display row `row`, columns from..to; character 0 shows as '.'.
std::string shown(int row, int from, int to) {
    std::string text;
    // Both ends are included, and a range with to below from gives an empty string. The row comes
    // first here, while screen_char takes the column first.
    for (int c = from; c <= to; ++c) {
        uint8_t ch = screen_char(c, row);
        // A cell holding 0 and a cell holding a real dot look the same in the result, so tests
        // that expect dots avoid printing them.
        text += ch == 0 ? '.' : static_cast<char>(ch);
    }
    return text;
}

// Recomposes the whole screen from the records, as any later repaint would.
void repaint_all() {
    // The freeze must come first so that the redraw is composed in the off-screen array. The
    // defrost then copies the full rectangle, from cell (1, 1) to the last column and row, to the
    // display in one step.
    wn_freeze();
    wn_redraw();
    wn_defrost(1, 1, physical_columns, physical_rows);
}

// Gives each test a started library with error reports off. Tests that compare report text set
// error_flag to 1 themselves, and tests that loop over several layouts reset and start the library
// again inside the loop.
class CharOutput : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        // An override replaces the base class step, so it has to be called by hand, and before the
        // library is started.
        LibraryTest::SetUp();
        ts::test::start_library();
        error_flag = 0;
    }

    // Creates and opens a window with no names.
    static int16_t open_window(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y,
                               int16_t view_col, int16_t view_row, int16_t height, int16_t width,
                               int16_t border = 5) {
        // Sizes go in as rows before columns and height before width, but positions as x before y.
        // A border of 0 makes the window frameless, and the default of 5 gives it a frame.
        int16_t h = wn_createw(vs_rows, vs_cols, x, y, view_col, view_row, height, width, 0,
                               border, nullptr, nullptr);
        // Fatal assertions work only in functions returning void, so these checks let the test go
        // on. A failed creation is recorded here, and its negative code is then returned as the
        // handle.
        EXPECT_GE(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }
};

// ---- vs_putc ------------------------------------------------------------------------------

TEST_F(CharOutput, PutcOfCharacterZeroReturnsZeroBeforeAnyCheck) {
    // Reports must be on for this test to mean anything, because it expects that no message is
    // printed for arguments that would otherwise be refused.
    error_flag = 1;
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    const std::vector<uint8_t> before = vs_cells(tile_of(a, 0));
    struct Row {
        const char *name;
        int16_t w, t, col, row, ch;
    };
    // Windows 99 and -1, tile 7 and cell (0, 0) do not exist, yet character 0 returns before they
    // are looked at. The last row has a valid cell and a character whose low byte is 0, so it must
    // be treated the same way.
    const Row rows[] = {
        {"no such window", 99, 0, 1, 1, 0},
        {"negative window", -1, 0, 1, 1, 0},
        {"no such tile", a, 7, 1, 1, 0},
        {"cell outside the virtual screen", a, 0, 0, 0, 0},
        {"only the low byte of the character counts", a, 0, 1, 1, 0x100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Set to a value that vs_putc is not expected to return, so that the 0 checked below is
        // known to be the call's own.
        int16_t result = -99;
        std::string out =
            printed([&] { result = vs_putc(row.w, row.t, row.col, row.row, 2, 1, row.ch); });
        EXPECT_EQ(0, result);
        EXPECT_EQ("", out);
    }
    EXPECT_EQ(before, vs_cells(tile_of(a, 0)));
}

TEST_F(CharOutput, PutcReportsBadHandlesAndCellsOutsideTheVirtualScreen) {
    error_flag = 1;
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    // Taken before the refused calls and compared after the loop, so a store made before the
    // checks are finished would be noticed.
    const std::vector<uint8_t> vs_before = vs_cells(tile_of(a, 0));
    const std::vector<uint8_t> screen_before = display_cells();
    struct Row {
        const char *name;
        int16_t w, t, col, row, code;
    };
    // A bad window hides a bad tile, and a bad tile hides a bad cell, which fixes the order of the
    // checks. Handle 3 has no record because a single window is open. Columns run from 1 to 30 and
    // rows from 1 to 10, and negative values read as unsigned are far beyond both.
    const Row rows[] = {
        {"no window record", 3, 0, 1, 1, TS_BAD_WINDOW},
        {"negative window handle", -1, 0, 1, 1, TS_BAD_WINDOW},
        {"the no-window handle", TS_NO_WINDOW, 0, 1, 1, TS_BAD_WINDOW},
        {"empty tile slot", a, 1, 1, 1, TS_BAD_TILE},
        {"the no-tile handle", a, TS_NO_TILE, 1, 1, TS_BAD_TILE},
        {"bad window before bad cell", 3, 0, 0, 0, TS_BAD_WINDOW},
        {"bad tile before bad cell", a, 1, 0, 0, TS_BAD_TILE},
        {"column 0", a, 0, 0, 1, TS_BAD_PARAMS},
        {"column vs_cols + 1", a, 0, 31, 1, TS_BAD_PARAMS},
        {"row 0", a, 0, 1, 0, TS_BAD_PARAMS},
        {"row vs_rows + 1", a, 0, 1, 11, TS_BAD_PARAMS},
        {"negative column, taken as unsigned", a, 0, -1, 1, TS_BAD_PARAMS},
        {"negative row, taken as unsigned", a, 0, 1, -5, TS_BAD_PARAMS},
        {"most negative column", a, 0, INT16_MIN, 1, TS_BAD_PARAMS},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int16_t result = 0;
        std::string out =
            printed([&] { result = vs_putc(row.w, row.t, row.col, row.row, 2, 1, 'Q'); });
        EXPECT_EQ(row.code, result);
        // The report must name vs_putc and carry the same code that the call returned.
        EXPECT_EQ(report_text(row.code, "vs_putc"), out);
    }
    EXPECT_EQ(vs_before, vs_cells(tile_of(a, 0)));
    EXPECT_EQ(screen_before, display_cells());
}

TEST_F(CharOutput, PutcAcceptsTheCornerCellsOfTheVirtualScreen) {
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    // First and last cell of the virtual screen. Just one step further, column 31 or row 11, is
    // refused in the test above. The second cell is outside the viewport and is therefore checked
    // in the virtual screen only.
    EXPECT_EQ(0, vs_putc(a, 0, 1, 1, 2, 1, 'a'));
    EXPECT_EQ(0, vs_putc(a, 0, 30, 10, 2, 1, 'z'));
    EXPECT_EQ('a', vs_ch(tile_of(a, 0), 1, 1));
    EXPECT_EQ('z', vs_ch(tile_of(a, 0), 30, 10));
}

TEST_F(CharOutput, OnlyTheLowBytesOfTileCharacterAndColoursCount) {
    // Tables that differ from the identity show which entry was taken.
    for (int i = 0; i < 16; ++i) {
        // With these tables colour 0 on 0 becomes foreground 15 and background 1, attribute 0x1F,
        // and 15 on 15 becomes 0x00. Skipping the lookup would give 0x00 and 0xFF instead.
        ibm_fcolor_table[i] = static_cast<uint8_t>(15 - i);
        ibm_bcolor_table[i] = static_cast<uint8_t>((i + 1) & 15);
    }
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    struct Row {
        const char *name;
        int16_t fg, bg;
        uint8_t attr;
    };
    // The last two rows reduce to colours 2 and 1: 0x12 and 0x102 keep the low nibble 2, and 0x21
    // and 0x301 keep the low nibble 1. They must therefore give the same 0x2D as the second row.
    const Row rows[] = {
        {"colours 0 and 0", 0, 0, 0x1F},
        {"colours 2 and 1", 2, 1, 0x2D},
        {"colours 15 and 15", 15, 15, 0x00},
        {"high nibble of the colour numbers ignored", 0x12, 0x21, 0x2D},
        {"high byte of the colour numbers ignored", 0x102, 0x301, 0x2D},
    };
    // Moves on by one column per row of the table, so each check reads a cell that no earlier row
    // has written.
    int16_t col = 1;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Tile 0x100 keeps the low byte 0, and character 0x241 keeps the low byte 0x41, which is
        // A.
        EXPECT_EQ(0, vs_putc(a, 0x100, col, 1, row.fg, row.bg, 0x241));
        EXPECT_EQ('A', vs_ch(tile_of(a, 0), col, 1));
        EXPECT_EQ(row.attr, vs_attr(tile_of(a, 0), col, 1));
        EXPECT_EQ(row.attr, screen_attr(10 + col, 6));
        // The same colours go through vs_puts on the next row, so both output calls must agree on
        // the table lookup.
        EXPECT_EQ(0, vs_puts(a, 0, col, 2, 1, row.fg, row.bg, "B"));
        EXPECT_EQ(row.attr, vs_attr(tile_of(a, 0), col, 2));
        ++col;
    }
}

TEST_F(CharOutput, OutputIntoAnUnshownTileChangesOnlyTheVirtualScreen) {
    struct Row {
        const char *name;
        bool hide_window, closed_tile, never_opened, other_on_top;
    };
    const Row rows[] = {
        {"window hidden with wn_hidew", true, false, false, false},
        {"window created and never opened", false, false, true, false},
        {"closed tile of the active window", false, true, false, false},
        {"closed tile of a window that is not active", false, true, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The memory setup and the start have to be repeated after the reset, in this order,
        // before a window can be made. Handles and tile numbers then start over for each row.
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        error_flag = 0;
        // Without wn_openw the window has records and a virtual screen but no place on the
        // display. The geometry matches the opened case, so visibility is the one difference.
        int16_t a = row.never_opened
                        ? wn_createw(10, 30, 10, 5, 1, 1, 5, 20, 0, 5, nullptr, nullptr)
                        : open_window(10, 30, 10, 5, 1, 1, 5, 20);
        if (row.hide_window) {
            ASSERT_EQ(0, wn_hidew(a));
        }
        int16_t t = 0;
        if (row.closed_tile) {
            // Opened and closed again: it keeps its height and place in the records.
            t = wn_createt(a, nullptr, 30, 10, 1, 1);
            // The window brings tile 0 with it, so the tile added here has to be number 1.
            ASSERT_EQ(1, t);
            ASSERT_EQ(0, wn_opent(a, t));
            ASSERT_EQ(0, wn_closet(a, t));
        }
        // Opening another window takes the active place from A. It sits at columns 50 to 61 and
        // rows 15 to 19, away from A, so covering plays no part in the result.
        if (row.other_on_top) open_window(3, 10, 50, 15, 1, 1, 3, 10);
        // Taken after the whole arrangement is in place, so the comparison covers just the two
        // output calls.
        const std::vector<uint8_t> before = display_cells();
        EXPECT_EQ(0, vs_putc(a, t, 1, 1, 2, 1, 'Q'));
        // The field starts at column 2, right after the Q, so the text checked next comes from
        // both output calls.
        EXPECT_EQ(0, vs_puts(a, t, 2, 1, 3, 2, 1, "RST"));
        EXPECT_EQ("QRST", vs_text(tile_of(a, t), 1, 1, 4));
        EXPECT_EQ(0x12, vs_attr(tile_of(a, t), 1, 1));
        EXPECT_EQ(before, display_cells());
        // A second wn_hidew brings the window back, and its first cells appear at screen columns
        // 11 to 14 of row 6.
        if (row.hide_window) {
            ASSERT_EQ(0, wn_hidew(a));  // shown again, and redrawn from the virtual screen
            EXPECT_EQ("QRST", shown(6, 11, 14));
        }
    }
}

TEST_F(CharOutput, PutcShowsTheCellWhereTheTileCellMappingPutsIt) {
    // Virtual screen 30 x 10 behind a window at x 10, y 5 of 20 x 5 cells, viewport from
    // (3, 2). Framed: interior columns 11..30, rows 6..10. Frameless: the tile also shows the
    // frame columns 10 and 31 and rows 5 and 11, so 22 x 7 cells.
    struct Row {
        const char *name;
        int16_t border, col, row;
        int sx, sy;  // 0: not on the screen
    };
    // Framed, the viewport has 20 x 5 cells and shows columns 3 to 22 and rows 2 to 6. Frameless,
    // it has 22 x 7 and shows columns 3 to 24 and rows 2 to 8. Cell (5, 4) is then two to the
    // right and two below the origin (10, 5), at (12, 7).
    const Row rows[] = {
        {"framed: viewport origin", 5, 3, 2, 11, 6},
        {"framed: last viewport cell", 5, 22, 6, 30, 10},
        {"framed: column left of the viewport", 5, 2, 2, 0, 0},
        {"framed: column right of the viewport", 5, 23, 2, 0, 0},
        {"framed: row above the viewport", 5, 3, 1, 0, 0},
        {"framed: row below the viewport", 5, 3, 7, 0, 0},
        {"frameless: viewport origin on the frame corner", 0, 3, 2, 10, 5},
        {"frameless: last viewport cell on the frame corner", 0, 24, 8, 31, 11},
        {"frameless: an interior cell", 0, 5, 4, 12, 7},
        {"frameless: column right of the viewport", 0, 25, 2, 0, 0},
        {"frameless: row below the viewport", 0, 3, 9, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        int16_t a = open_window(10, 30, 10, 5, 3, 2, 5, 20, row.border);
        // Comparing the full screen instead of one cell also catches a character drawn in a wrong
        // place. For rows with sx 0 the copy stays as it is.
        std::vector<uint8_t> expected = display_cells();
        if (row.sx) {
            // Screen positions count from 1, and each cell takes a character byte and an attribute
            // byte. For (30, 10) the offset is (9 * 80 + 29) * 2 = 1498.
            size_t at = (static_cast<size_t>(row.sy - 1) * 80 + (row.sx - 1)) * 2;
            expected[at] = 'Q';
            expected[at + 1] = 0x34;
        }
        EXPECT_EQ(0, vs_putc(a, 0, row.col, row.row, 4, 3, 'Q'));
        EXPECT_EQ(expected, display_cells()) << ts::test::screen_dump();
        // The cell is stored in the virtual screen even when the viewport does not reach it.
        EXPECT_EQ('Q', vs_ch(tile_of(a, 0), row.col, row.row));
    }
}

TEST_F(CharOutput, PutcUnderTheActiveWindowGoesIntoTheSavedBlock) {
    // A: frame columns 10..31, rows 5..11, viewport from (1, 1) at column 11, row 6.
    // B, active on top: frame columns 20..41, rows 8..14; the saved block covers it.
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    int16_t b = open_window(10, 30, 20, 8, 1, 1, 5, 20);
    // The checks below need B on top with a saved block that begins at column 20 and row 8. If the
    // layout differed, the offsets into the block would point at other cells.
    ASSERT_EQ(b, active_wdw);
    ASSERT_NE(nullptr, overlay);
    ASSERT_EQ(20, overlay->left);
    ASSERT_EQ(8, overlay->top);
    struct Row {
        const char *name;
        int16_t col, row;  // cell of A
        int sx, sy;        // where A shows it
        bool under_b;
    };
    // A shows cell (col, row) at (10 + col, 5 + row). Cell (10, 3) therefore meets B's corner at
    // (20, 8), while (10, 2) is one row above it and stays visible.
    const Row rows[] = {
        {"left of B's frame", 9, 4, 19, 9, false},
        {"on B's left frame column", 10, 4, 20, 9, true},
        {"on B's top-left frame corner", 10, 3, 20, 8, true},
        {"above B's frame", 10, 2, 20, 7, false},
        {"inside B's interior", 15, 5, 25, 10, true},
        {"A's last viewport cell", 20, 5, 30, 10, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Earlier rows may have changed visible cells, so the picture has to be taken again before
        // each call.
        const std::vector<uint8_t> screen_before = display_cells();
        EXPECT_EQ(0, vs_putc(a, 0, row.col, row.row, 4, 3, 'Q'));
        // Offset inside the block, in rows of overlay->cols cells with two bytes each. Screen cell
        // (25, 10) is two rows down and five across, so with 22 columns it is cell 49 and byte 98.
        size_t in_block = (static_cast<size_t>(row.sy - overlay->top) * overlay->cols +
                           static_cast<size_t>(row.sx - overlay->left)) * 2;
        if (row.under_b) {
            // A covered write must leave the display alone; the next two checks show that it went
            // into the block.
            EXPECT_EQ(screen_before, display_cells());
            EXPECT_EQ('Q', overlay->cells[in_block]);
            EXPECT_EQ(0x34, overlay->cells[in_block + 1]);
        } else {
            EXPECT_EQ('Q', screen_char(row.sx, row.sy));
            EXPECT_EQ(0x34, screen_attr(row.sx, row.sy));
        }
    }
    // Putting the saved block back shows what was written under B.
    k_restorew();
    // Visible and covered writes used different cells, so after the block is back all of them must
    // show the Q.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ('Q', screen_char(row.sx, row.sy));
    }
}

TEST_F(CharOutput, CellsWrittenUnderTheActiveWindowShowWhenItGoesAway) {
    struct Row {
        const char *name;
        // The table holds the function that takes B away, so hiding and closing go through
        // identical steps.
        int16_t (*away)(int16_t w);
    };
    const Row rows[] = {{"hidden", wn_hidew}, {"closed", wn_closew}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
        int16_t b = open_window(10, 30, 20, 8, 1, 1, 5, 20);
        EXPECT_EQ(0, vs_putc(a, 0, 15, 5, 4, 3, 'Q'));  // screen column 25, row 10, under B
        // Columns 12 to 14 of row 4 belong at screen columns 22 to 24 of row 9, which B's frame
        // area of columns 20 to 41 and rows 8 to 14 covers.
        EXPECT_EQ(0, vs_puts(a, 0, 12, 4, 3, 4, 3, "XYZ"));
        // Without this check the test would also pass if the cell had been drawn over B at once.
        EXPECT_NE('Q', screen_char(25, 10));
        ASSERT_EQ(0, row.away(b));
        EXPECT_EQ('Q', screen_char(25, 10));
        EXPECT_EQ("XYZ", shown(9, 22, 24));
        // With B gone the window below it takes over as the active one, in both cases.
        EXPECT_EQ(a, active_wdw);
    }
}

TEST_F(CharOutput, WhileFrozenOutputGoesToTheOffScreenArray) {
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    const std::vector<uint8_t> before = display_cells();
    wn_freeze();
    // A run and a single cell are both written while frozen, in adjoining columns, so both ways of
    // output are tested against the unchanged display.
    EXPECT_EQ(0, vs_puts(a, 0, 1, 1, 3, 7, 0, "abc"));
    EXPECT_EQ(0, vs_putc(a, 0, 4, 1, 7, 0, 'd'));
    EXPECT_EQ(before, display_cells());
    // Row 6 has five full rows before it and column 11 has ten cells before it, so the byte offset
    // is 820.
    const size_t at = (5u * 80 + 10u) * 2;  // column 11, row 6
    std::string off_screen;
    for (size_t i = 0; i < 4; ++i) off_screen += static_cast<char>(alt_scr[at + 2 * i]);
    EXPECT_EQ("abcd", off_screen);
    // The rectangle is given as left, top, right, bottom and includes its edges, so it covers
    // exactly the four cells written.
    wn_defrost(11, 6, 14, 6);
    EXPECT_EQ("abcd", shown(6, 11, 14));
}

TEST_F(CharOutput, FramelessLowerTileNeverWritesOntoTheSeparatorAbove) {
    // Frameless window at x 10, y 5, 20 x 10: tile 0 keeps 4 rows and shows screen rows
    // 5..10 (its last row is the separator row 10); tile 1 takes 5 rows and shows 11..16.
    int16_t a = open_window(12, 22, 10, 5, 1, 1, 10, 20, 0);
    // The columns come before the rows in this call, the other way round from open_window.
    ASSERT_EQ(1, wn_createt(a, nullptr, 22, 12, 1, 1));
    ASSERT_EQ(0, wn_opent(a, 1));
    // The ten rows are split into 4 for tile 0, one for the separator and 5 for tile 1. The screen
    // rows checked below are worked out from this split, so the test stops if it changes.
    ASSERT_EQ(4, tile_of(a, 0).height);
    ASSERT_EQ(5, tile_of(a, 1).row_off);
    ASSERT_EQ(1, tile_of(a, 1).view_row);
    // All 12 rows are written although each tile shows six of them, so the rows outside the
    // viewports must be dropped. The letter gives the row, f or F for the sixth.
    for (int16_t r = 1; r <= 12; ++r) {
        std::string upper(22, static_cast<char>('a' + r - 1));
        std::string lower(22, static_cast<char>('A' + r - 1));
        ASSERT_EQ(0, vs_puts(a, 0, 1, r, 22, 7, 0, upper.c_str()));
        ASSERT_EQ(0, vs_puts(a, 1, 1, r, 22, 7, 0, lower.c_str()));
    }
    EXPECT_EQ(std::string(22, 'f'), shown(10, 10, 31));  // separator: tile 0's sixth row
    EXPECT_EQ(std::string(22, 'A'), shown(11, 10, 31));  // tile 1's first row below it
    EXPECT_EQ(std::string(22, 'F'), shown(16, 10, 31));  // bottom frame row
    // Row 17 is just below the window and must stay blank, although both tiles have further rows
    // that could have been drawn there.
    EXPECT_EQ(std::string(22, ' '), shown(17, 10, 31));
    // A single cell written through the lower tile lands where a redraw puts it.
    EXPECT_EQ(0, vs_putc(a, 1, 5, 1, 7, 0, '#'));
    // Column 5 of the frameless tile is screen column 10 + 4 = 14. The next check makes sure that
    // the separator cell above has kept its letter.
    EXPECT_EQ('#', screen_char(14, 11));
    EXPECT_EQ('f', screen_char(14, 10));
    const std::vector<uint8_t> written = display_cells();
    // Rebuilds the screen from the records. An equal picture shows that direct output and redraw
    // place the cells alike.
    repaint_all();
    EXPECT_EQ(written, display_cells()) << ts::test::screen_dump();
}

// ---- vs_puts ------------------------------------------------------------------------------

TEST_F(CharOutput, PutsWritesAFieldOfLengthCellsPaddedWithCharacterZero) {
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    struct Row {
        const char *name;
        int16_t length;
        const char *s;
        const char *field;  // the cells written from column 3
    };
    // The length, not the string, sets how many cells are written: "abc" in 10 cells is followed
    // by seven of character 0, in 2 cells it loses the c, and an empty string still fills its 3
    // cells.
    const Row rows[] = {
        {"short string, longer field", 10, "abc", "abc......."},
        {"string cut to the field", 2, "abc", "ab"},
        {"field as long as the string", 3, "abc", "abc"},
        {"the string's NUL is a cell", 4, "abc", "abc."},
        {"empty string", 3, "", "..."},
        {"length 0", 0, "abc", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        tile_rec &tile = tile_of(a, 0);
        // Gives the tile known contents with attribute 0x1F, so cells outside the field can be
        // told from the 0x34 of the written ones. It is done again on each pass because all rows
        // write at the same place.
        ts::test::fill_pattern(tile, 0x1F);
        std::string expected = vs_text(tile, 2, 1, 16);
        const std::string field = row.field;
        // Column 3 is offset 2 in a text that starts at column 1. The rest of the string keeps the
        // fill, so a write outside the field fails the comparison.
        expected.replace(2, field.size(), field);
        EXPECT_EQ(0, vs_puts(a, 0, 3, 2, row.length, 4, 3, row.s));
        EXPECT_EQ(expected, vs_text(tile, 2, 1, 16));
        for (int c = 1; c <= 16; ++c) {
            bool in_field = c >= 3 && c < 3 + static_cast<int>(field.size());
            EXPECT_EQ(in_field ? 0x34 : 0x1F, vs_attr(tile, c, 2)) << "column " << c;
        }
        // Columns 1..16 of row 2 are screen columns 11..26 of row 7; the written cells show.
        const int last = 12 + static_cast<int>(field.size());
        // The field begins at screen column 13 of row 7. With two cells it ends at 12 + 2 = 14,
        // and with none the range is empty on both sides.
        EXPECT_EQ(expected.substr(2, field.size()), shown(7, 13, last));
    }
}

TEST_F(CharOutput, PutsWritesAtMost499Cells) {
    // 600 columns leave room behind a 499-cell run, so the end of the run is seen in the same row.
    int16_t a = open_window(2, 600, 1, 1, 1, 1, 2, 78);
    struct Row {
        const char *name;
        int16_t length;
        int cells;
    };
    // Lengths are read as unsigned, so -1 counts as 65535 and INT16_MIN as 32768, and both end at
    // the cap. Length 498 shows that shorter runs are not rounded up to it.
    const Row rows[] = {
        {"length 498", 498, 498},
        {"length 499", 499, 499},
        {"length 500", 500, 499},
        {"length 1000", 1000, 499},
        {"length -1, taken as unsigned", -1, 499},
        {"most negative length", INT16_MIN, 499},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the marks of the previous run; otherwise the count below could include its cells.
        ts::test::fill_pattern(tile_of(a, 0), 0x1F);
        EXPECT_EQ(0, vs_puts(a, 0, 1, 1, row.length, 4, 3, "x"));
        // Counts from column 1 while the attribute is the written one. The bound of 600 keeps the
        // reading inside the row.
        int written = 0;
        while (written < 600 && vs_attr(tile_of(a, 0), written + 1, 1) == 0x34) ++written;
        EXPECT_EQ(row.cells, written);
        EXPECT_EQ('x', vs_ch(tile_of(a, 0), 1, 1));
        // With a one-character string the last written cell must hold 0, which shows that the
        // padding continues to the end of the run.
        EXPECT_EQ(0, vs_ch(tile_of(a, 0), row.cells, 1));
    }
}

TEST_F(CharOutput, PutsReportsANullStringBeforeTheHandles) {
    error_flag = 1;
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    const std::vector<uint8_t> before = vs_cells(tile_of(a, 0));
    struct Row {
        const char *name;
        int16_t w, t;
        const char *s;
        int16_t code;
    };
    // A null string is reported even with a bad window or tile. With a valid string the window is
    // next and then the tile. Start cells are missing from this table because vs_puts does not
    // refuse them.
    const Row rows[] = {
        {"null string, bad window", 99, 0, nullptr, TS_NULL_POINTER},
        {"null string, bad tile", a, 4, nullptr, TS_NULL_POINTER},
        {"null string", a, 0, nullptr, TS_NULL_POINTER},
        {"bad window", 99, 0, "x", TS_BAD_WINDOW},
        {"negative window", -3, 0, "x", TS_BAD_WINDOW},
        {"bad tile", a, 4, "x", TS_BAD_TILE},
        {"the no-tile handle", a, TS_NO_TILE, "x", TS_BAD_TILE},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int16_t result = 0;
        std::string out = printed([&] { result = vs_puts(row.w, row.t, 1, 1, 5, 2, 1, row.s); });
        EXPECT_EQ(row.code, result);
        EXPECT_EQ(report_text(row.code, "vs_puts"), out);
    }
    EXPECT_EQ(before, vs_cells(tile_of(a, 0)));
}

TEST_F(CharOutput, ARunBufferThatCannotBeHadFailsTheCallAndTheNextOneTriesAgain) {
    error_flag = 1;
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    const std::vector<uint8_t> before = vs_cells(tile_of(a, 0));
    // The counter is read once the window is open, so that the window's own allocations stay out
    // of the differences.
    int16_t balance = balance1;
    // 0 is the number of allocations that may still succeed, so the very next one fails. Arming it
    // before open_window would make the window fail instead.
    ts::core::heap_fail_after(0);
    int16_t result = 0;
    // The allocator prints its message and waits for a keystroke, then the reporter speaks.
    std::string out = printed([&] { result = vs_puts(a, 0, 1, 1, 5, 2, 1, "abc"); });
    EXPECT_EQ(TS_NULL_POINTER, result);
    // Two messages are expected in this order: the allocator's own text and then the report of
    // vs_puts for the null pointer.
    EXPECT_EQ("Out of memory" + report_text(TS_NULL_POINTER, "vs_puts"), out);
    EXPECT_EQ(before, vs_cells(tile_of(a, 0)));
    EXPECT_EQ(balance + 1, balance1);  // the failed request is counted too

    // Nothing is switched off in between, so the armed failure applies to one request. The call
    // has to ask for the buffer again, which takes the counter to balance + 2.
    EXPECT_EQ(0, vs_puts(a, 0, 1, 1, 5, 2, 1, "abc"));
    EXPECT_EQ("abc..", vs_text(tile_of(a, 0), 1, 1, 5));
    EXPECT_EQ(balance + 2, balance1);
    // A later call reuses the buffer, so the counter must stay where it was.
    EXPECT_EQ(0, vs_puts(a, 0, 1, 2, 5, 2, 1, "def"));
    EXPECT_EQ(balance + 2, balance1);  // taken once, then kept
}

TEST_F(CharOutput, ABadHandleIsReportedEvenWhenTheRunBufferCannotBeHad) {
    error_flag = 0;
    // Window 42 does not exist and the buffer request would fail as well. The handle error must
    // win, so that the caller is told about the argument that is wrong.
    ts::core::heap_fail_after(0);
    int16_t result = 0;
    printed([&] { result = vs_puts(42, 0, 1, 1, 5, 2, 1, "abc"); });
    EXPECT_EQ(TS_BAD_WINDOW, result);
}

TEST_F(CharOutput, TheRunBufferIsTakenAgainAfterAReset) {
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    int16_t balance = balance1;
    EXPECT_EQ(0, vs_puts(a, 0, 1, 1, 5, 2, 1, "abc"));
    EXPECT_EQ(balance + 1, balance1);
    // The reset gives up the kept buffer along with the windows. Holding on to it would show below
    // as a counter that does not move.
    ts_reset();
    ASSERT_EQ(0, ts_use_memory(80, 25, 5));
    ts::test::start_library();
    a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    // Read again, since the reset and the new window lie between the two measurements.
    balance = balance1;
    EXPECT_EQ(0, vs_puts(a, 0, 1, 1, 5, 2, 1, "abc"));
    EXPECT_EQ(balance + 1, balance1);
    EXPECT_EQ("abc..", vs_text(tile_of(a, 0), 1, 1, 5));
}

TEST_F(CharOutput, PutsShowsOnlyThePartOfTheRunInsideTheViewport) {
    // Viewport from column 5 of a 30-column virtual screen; window at x 10, width 20.
    // Framed, it shows columns 5..24 at screen columns 11..30; frameless, columns 5..26 at
    // screen columns 10..31.
    struct Row {
        const char *name;
        int16_t border, col;
        const char *screen;  // screen columns 8..33 of the viewport's first row
    };
    // Run starting at column 2: A to C are left of column 5, and D is the first letter to show.
    // Run starting at column 20: framed, the viewport ends at column 24 and shows A to E, while
    // frameless it ends at column 26 and shows A to G. Column -5 puts J on column 4, one short of
    // the viewport.
    const Row rows[] = {
        {"framed: run starting left of the viewport", 5, 2, "  ?DEFGHIJ.............?  "},
        {"framed: run ending right of the viewport", 5, 20, "  ?...............ABCDE?  "},
        {"framed: run starting on the last visible column", 5, 24, "  ?...................A?  "},
        {"framed: run ending on the first visible column", 5, -4, "  ?J...................?  "},
        {"framed: run wholly right of the viewport", 5, 25, "  ?....................?  "},
        {"framed: run ending just before the viewport", 5, -5, "  ?....................?  "},
        {"frameless: run starting left of the viewport", 0, 2, "  DEFGHIJ...............  "},
        {"frameless: run ending right of the viewport", 0, 20, "  ...............ABCDEFG  "},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        error_flag = 0;
        int16_t a = open_window(10, 30, 10, 5, 5, 1, 5, 20, row.border);
        // The interior starts one row below the frame, while a frameless tile begins on the frame
        // row itself.
        int screen_row = row.border ? 6 : 5;
        EXPECT_EQ(0, vs_puts(a, 0, row.col, 1, 10, 7, 0, "ABCDEFGHIJ"));
        // Takes two columns on each side of the window as well, which must stay blank.
        std::string text = shown(screen_row, 8, 33);
        // Frame and scroll-bar characters are not printable ASCII; show them as '?'.
        for (char &ch : text)
            if (static_cast<uint8_t>(ch) >= 0x80 || static_cast<uint8_t>(ch) < 0x20) ch = '?';
        EXPECT_EQ(row.screen, text) << ts::test::screen_dump();
    }
}

TEST_F(CharOutput, PutsOnARowOutsideTheViewportChangesOnlyTheVirtualScreen) {
    // Viewport from row 2; framed, 5 rows (2..6); frameless, the top tile shows 7 (2..8).
    struct Row {
        const char *name;
        int16_t border, row;
        int screen_row;  // 0: not shown
    };
    // The viewport starts at row 2. Framed, it ends at row 6, screen row 10; frameless, it takes
    // in both frame rows and ends at row 8, screen row 11. The rows just outside each end must not
    // be drawn.
    const Row rows[] = {
        {"framed: row above the viewport", 5, 1, 0},
        {"framed: last viewport row", 5, 6, 10},
        {"framed: row below the viewport", 5, 7, 0},
        {"frameless: row above the viewport", 0, 1, 0},
        {"frameless: bottom frame row", 0, 8, 11},
        {"frameless: row below the viewport", 0, 9, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        int16_t a = open_window(10, 30, 10, 5, 1, 2, 5, 20, row.border);
        const std::vector<uint8_t> before = display_cells();
        EXPECT_EQ(0, vs_puts(a, 0, 1, row.row, 3, 7, 0, "abc"));
        // Checked in both cases, since being out of view must not keep the text from being stored.
        EXPECT_EQ("abc", vs_text(tile_of(a, 0), row.row, 1, 3));
        if (row.screen_row == 0) EXPECT_EQ(before, display_cells());
        else EXPECT_EQ("abc", shown(row.screen_row, row.border ? 11 : 10, row.border ? 13 : 12));
    }
}

TEST_F(CharOutput, ARunPastTheEndOfItsRowContinuesOnTheNextRowAndShowsThereAtOnce) {
    // 20 x 3 virtual screen wholly shown at columns 11..30, rows 6..8.
    int16_t a = open_window(3, 20, 10, 5, 1, 1, 3, 20);
    // Six cells from column 18 of a 20-column row: three fit, and the other three go on at column
    // 1 of the next row. On the screen this is columns 28 to 30 of row 6 and then 11 to 13 of row
    // 7.
    EXPECT_EQ(0, vs_puts(a, 0, 18, 1, 6, 7, 0, "abcdef"));
    EXPECT_EQ("abc", vs_text(tile_of(a, 0), 1, 18, 20));
    EXPECT_EQ("def", vs_text(tile_of(a, 0), 2, 1, 3));
    EXPECT_EQ("abc", shown(6, 28, 30));
    EXPECT_EQ("def", shown(7, 11, 13));  // where it was stored
    // Column 31 is where the fourth cell would land if the run were drawn without a break at the
    // end of the row.
    EXPECT_NE(' ', screen_char(31, 6));  // the frame after the run is intact
    EXPECT_NE(' ', screen_char(10, 7));  // and before the next row
}

TEST_F(CharOutput, PutsNeverWritesOutsideTheVirtualScreen) {
    int16_t a = open_window(3, 5, 10, 5, 1, 1, 3, 5);
    struct Row {
        const char *name;
        int16_t col, row, length;
        const char *rows;  // rows 1, 2, 3 afterwards
    };
    // The 15 cells count as one sequence, with (col, row) at (row - 1) * 5 + (col - 1). Row 0 with
    // column 4 gives -2, so a and b are dropped and c takes the first cell. Row 4 starts at 15,
    // one past the end, so nothing is stored.
    const Row rows[] = {
        {"run reaching past the last cell", 4, 3, 10, "-----/-----/---ab"},
        {"run starting before the first cell", -2, 1, 5, "de---/-----/-----"},
        {"run starting on row 0", 4, 0, 5, "cde--/-----/-----"},
        {"run starting below the last row", 1, 4, 5, "-----/-----/-----"},
        {"run starting far right", INT16_MAX, 1, 499, "-----/-----/-----"},
        {"run starting far above", 1, INT16_MIN, 499, "-----/-----/-----"},
        {"run filling the whole virtual screen", 1, 1, 15, "abcde/fghij/klmno"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        tile_rec &tile = tile_of(a, 0);
        // Writes dashes into the character bytes and leaves the attributes alone, so the text
        // afterwards shows which cells this row changed.
        for (int i = 0; i < 15; ++i) tile.vs[2 * i] = '-';
        // Success is expected even when no cell can be stored, since runs are clipped and not
        // refused.
        EXPECT_EQ(0, vs_puts(a, 0, row.col, row.row, row.length, 7, 0, "abcdefghijklmno"));
        std::string text = vs_text(tile, 1, 1, 5) + "/" + vs_text(tile, 2, 1, 5) + "/" +
                           vs_text(tile, 3, 1, 5);
        EXPECT_EQ(row.rows, text);
    }
}

TEST_F(CharOutput, VisibleCellsGoOutInOneTransferWhetherOrNotTheTileIsPartlyCovered) {
    // Under the ANSI method each transfer starts with a position sequence.
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    // Switched after the window has been opened; the capture below then holds the output of one
    // vs_puts call.
    method = 3;
    std::string out = printed([&] { EXPECT_EQ(0, vs_puts(a, 0, 3, 1, 5, 7, 0, "HELLO")); }, 0);
    std::vector<ts::test::AnsiRun> runs = ts::test::text_runs(out);
    // One position sequence means one transfer, so a second run here would mean that the cells
    // were split up.
    ASSERT_EQ(1u, runs.size()) << out;
    EXPECT_EQ(6, runs[0].row);
    EXPECT_EQ(13, runs[0].col);
    EXPECT_EQ("HELLO", runs[0].text);

    // Another window over A's lower rows makes the band partly covered; row 1 is still
    // clear, so its five cells still go out together.
    method = 1;
    // B covers columns 15 to 36 and rows 8 to 14. It takes part of A's lower three rows away but
    // not screen row 6, where the next text goes.
    int16_t b = open_window(10, 30, 15, 8, 1, 1, 5, 20);
    method = 3;
    out = printed([&] { EXPECT_EQ(0, vs_puts(a, 0, 3, 1, 5, 7, 0, "WORLD")); }, 0);
    runs = ts::test::text_runs(out);
    ASSERT_EQ(1u, runs.size()) << out;
    EXPECT_EQ(6, runs[0].row);
    EXPECT_EQ(13, runs[0].col);
    EXPECT_EQ("WORLD", runs[0].text);

    // A row that B covers from column 15 on: the cells left of B in one run, none after.
    out = printed([&] { EXPECT_EQ(0, vs_puts(a, 0, 1, 4, 8, 7, 0, "ABCDEFGH")); }, 0);
    runs = ts::test::text_runs(out);
    ASSERT_EQ(1u, runs.size()) << out;
    EXPECT_EQ(9, runs[0].row);
    EXPECT_EQ(11, runs[0].col);
    // Virtual columns 5 to 8 lie at screen columns 15 to 18 under B, so the run that goes out
    // stops after D.
    EXPECT_EQ("ABCD", runs[0].text);
    method = 1;
    (void)b;
}

TEST_F(CharOutput, APartlyCoveredRunIsWrittenCellByCellWhereEachCellBelongs) {
    // A at the bottom: interior columns 6..45, rows 4..11. C above it, not active: frame
    // columns 10..16, rows 2..6. B on top, active: frame columns 30..39, rows 4..9.
    int16_t a = open_window(8, 40, 5, 3, 1, 1, 8, 40);
    open_window(3, 5, 10, 2, 1, 1, 3, 5);
    open_window(4, 8, 30, 4, 1, 1, 4, 8);
    ASSERT_NE(nullptr, overlay);
    // Forty different characters, so each screen column tells which cell of the run arrived there.
    const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    const std::vector<uint8_t> screen_before = display_cells();
    // Copies rows * cols cells of two bytes each; the copy is needed because the call below writes
    // into the block itself.
    const std::vector<uint8_t> block_before(overlay->cells,
                                            overlay->cells + overlay->rows * overlay->cols * 2);
    EXPECT_EQ(0, vs_puts(a, 0, 1, 2, 40, 4, 3, text.c_str()));  // screen row 5
    for (int sx = 6; sx <= 45; ++sx) {
        SCOPED_TRACE("screen column " + std::to_string(sx));
        // A's first interior column is 6, so screen column sx takes the character at sx - 6.
        char ch = text[static_cast<size_t>(sx - 6)];
        size_t on_screen = (4u * 80 + static_cast<size_t>(sx - 1)) * 2;
        // Row 5 is one row below the top of the block at row 4. Left of column 30 the subtraction
        // gives no useful index, and the value is used in the branch for B alone.
        size_t in_block = (1u * overlay->cols + static_cast<size_t>(sx - 30)) * 2;
        if (sx >= 10 && sx <= 16) {  // under C: nowhere
            EXPECT_EQ(screen_before[on_screen], screen_char(sx, 5));
        } else if (sx >= 30 && sx <= 39) {  // under B: into the saved block only
            EXPECT_EQ(screen_before[on_screen], screen_char(sx, 5));
            EXPECT_EQ(ch, static_cast<char>(overlay->cells[in_block]));
            EXPECT_EQ(0x34, overlay->cells[in_block + 1]);
        } else {
            EXPECT_EQ(ch, static_cast<char>(screen_char(sx, 5)));
            EXPECT_EQ(0x34, screen_attr(sx, 5));
        }
    }
    // A full recomposition gives the same screen and the same saved block.
    const std::vector<uint8_t> written = display_cells();
    std::vector<uint8_t> block(overlay->cells, overlay->cells + overlay->rows * overlay->cols * 2);
    // Guards the comparison after the repaint: the block must have changed, or its equality there
    // would prove little.
    EXPECT_NE(block_before, block);
    repaint_all();
    EXPECT_EQ(written, display_cells()) << ts::test::screen_dump();
    ASSERT_NE(nullptr, overlay);
    // Goes through overlay again after the repaint, which may have put another block in its place.
    EXPECT_EQ(block, std::vector<uint8_t>(overlay->cells,
                                          overlay->cells + overlay->rows * overlay->cols * 2));
}

// ---- vs_putscenter ------------------------------------------------------------------------

TEST_F(CharOutput, PutscenterCentresTheStringAndCutsItToTheWidth) {
    const std::string ten = "0123456789";
    // The two halves differ, so a string cut or shifted at the wrong end would show. In the longer
    // case the added z characters must be the ones lost.
    const std::string eighty = std::string(40, 'x') + std::string(40, 'y');
    struct Row {
        const char *name;
        int16_t vs_cols;
        std::string s;
        int col, length;  // where it lands and how many cells it writes
    };
    // The start column is (columns - length) / 2 + 1 with the fraction dropped: (80 - 9) / 2 + 1 =
    // 36 and (10 - 3) / 2 + 1 = 4. Strings wider than the row are cut first and so start at 1, and
    // an empty string lands at 41 and writes nothing.
    const Row rows[] = {
        {"10 characters in 80 columns", 80, ten, 36, 10},
        {"9 characters in 80 columns", 80, "012345678", 36, 9},
        {"3 characters in 10 columns", 10, "abc", 4, 3},
        {"as wide as the virtual screen", 80, eighty, 1, 80},
        {"longer than the virtual screen", 80, eighty + "zzzzz", 1, 80},
        {"11 characters in 10 columns", 10, "abcdefghijk", 1, 10},
        {"empty string", 80, "", 41, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        int16_t a = open_window(3, row.vs_cols, 1, 1, 1, 1, 3, 78);
        tile_rec &tile = tile_of(a, 0);
        ts::test::fill_pattern(tile, 0x1F);
        const std::string before = vs_text(tile, 2, 1, row.vs_cols);
        // The string comes before the colours and the row comes last, unlike in vs_puts.
        // Foreground 4 on background 3 gives the attribute 0x34 used below.
        EXPECT_EQ(0, vs_putscenter(a, 0, row.s.c_str(), 4, 3, 2));
        std::string expected = before;
        expected.replace(static_cast<size_t>(row.col - 1), static_cast<size_t>(row.length),
                         row.s.substr(0, static_cast<size_t>(row.length)));
        EXPECT_EQ(expected, vs_text(tile, 2, 1, row.vs_cols));
        for (int c = 1; c <= row.vs_cols; ++c) {
            // The run is as long as the cut string, with no padding around it, so the cells on
            // both sides must keep their attribute 0x1F.
            bool in_run = c >= row.col && c < row.col + row.length;
            EXPECT_EQ(in_run ? 0x34 : 0x1F, vs_attr(tile, c, 2)) << "column " << c;
        }
    }
}

TEST_F(CharOutput, PutscenterReportsWhatVsPutsReports) {
    error_flag = 1;
    int16_t a = open_window(3, 20, 1, 1, 1, 1, 3, 20);
    const std::vector<uint8_t> before = vs_cells(tile_of(a, 0));
    struct Row {
        const char *name;
        int16_t w, t;
        const char *s;
        int16_t code;
    };
    // The last row has two faults and expects the null pointer code, the same order of checks as
    // in vs_puts.
    const Row rows[] = {
        {"bad window", 77, 0, "abc", TS_BAD_WINDOW},
        {"bad tile", a, 3, "abc", TS_BAD_TILE},
        {"null string", a, 0, nullptr, TS_NULL_POINTER},
        {"null string and bad window", 77, 0, nullptr, TS_NULL_POINTER},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int16_t result = 0;
        std::string out = printed([&] { result = vs_putscenter(row.w, row.t, row.s, 2, 1, 1); });
        EXPECT_EQ(row.code, result);
        // The report carries the name vs_puts and not vs_putscenter, because the error comes out
        // of the vs_puts call that does the writing.
        EXPECT_EQ(report_text(row.code, "vs_puts"), out);
    }
    EXPECT_EQ(before, vs_cells(tile_of(a, 0)));
}

// ---- wn_putslist --------------------------------------------------------------------------

TEST_F(CharOutput, PutslistCreatesAWindowSizedToTheListAndFillsIt) {
    // The null pointer ends the list. The empty string is an ordinary entry with a row of its own,
    // so the window gets 3 rows, and the longest entry makes it 12 columns wide.
    const char *const list[] = {"hello", "123456789012", "", nullptr};
    const std::vector<uint8_t> screen_before = display_cells();
    // After the list come foreground, background, x, y, border, window name and tile name. Handle
    // 0 is expected because no window exists yet.
    int16_t h = wn_putslist(list, 4, 3, 5, 4, 5, "names", "tile");
    ASSERT_EQ(0, h);
    const wdw_rec &w = *wdw[h];
    const tile_rec &tile = tile_of(h, 0);
    EXPECT_EQ(3, tile.vs_rows);
    EXPECT_EQ(12, tile.vs_cols);
    EXPECT_EQ(3, w.height);
    EXPECT_EQ(12, w.width);
    EXPECT_EQ(5, w.x);
    EXPECT_EQ(4, w.y);
    EXPECT_EQ(5, w.border);
    EXPECT_STREQ("names", w.name);
    EXPECT_STREQ("tile", tile.name);
    // Each entry is written as a field of the full width, so "hello" is followed by seven cells of
    // character 0.
    EXPECT_EQ("hello.......", vs_text(tile, 1, 1, 12));
    EXPECT_EQ("123456789012", vs_text(tile, 2, 1, 12));
    EXPECT_EQ("............", vs_text(tile, 3, 1, 12));
    // The padding carries the colours too, so all 36 cells have the attribute 0x34, even in the
    // row of the empty string.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 12; ++c) EXPECT_EQ(0x34, vs_attr(tile, c, r)) << c << "," << r;
    // Created, not opened.
    EXPECT_EQ(1, w.hidden);
    // Until wn_openw is called the window is linked to no other, and first_wdw stays empty.
    EXPECT_EQ(TS_NO_WINDOW, w.prev_wdw);
    EXPECT_EQ(TS_NO_WINDOW, w.next_wdw);
    EXPECT_EQ(TS_NO_WINDOW, first_wdw);
    EXPECT_EQ(screen_before, display_cells());
    ASSERT_EQ(0, wn_openw(h));
    // With the frame at column 5 and row 4, the text begins at column 6 of row 5.
    EXPECT_EQ("hello", shown(5, 6, 10));
}

TEST_F(CharOutput, PutslistOfAnEmptyListMakesAOneCellWindow) {
    // A list with no entries has neither a row nor a width, and the window still gets at least one
    // cell.
    const char *const list[] = {nullptr};
    int16_t h = wn_putslist(list, 4, 3, 5, 4, 0, nullptr, nullptr);
    ASSERT_EQ(0, h);
    const tile_rec &tile = tile_of(h, 0);
    EXPECT_EQ(1, tile.vs_rows);
    EXPECT_EQ(1, tile.vs_cols);
    EXPECT_EQ(0, vs_ch(tile, 1, 1));
    // The attribute would be 0x34 if a field had been written, so 15 is what creation left in the
    // cell.
    EXPECT_EQ(15, vs_attr(tile, 1, 1));  // nothing written
}

TEST_F(CharOutput, PutslistReturnsACreationFailureUnchanged) {
    const char *const list[] = {"one", "two", nullptr};
    struct Row {
        const char *name;
        int32_t successful_allocations;  // before the failing one
    };
    // wn_createw takes the window record, the tile record and the virtual screen.
    const Row rows[] = {
        {"window record", 0},
        {"tile record", 1},
        {"virtual screen", 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Armed again for each row, since an earlier failure has been used up by then. The library
        // is not reset in this loop, so each row also starts from what the failed one before it
        // left behind.
        ts::core::heap_fail_after(row.successful_allocations);
        int16_t h = 0;
        printed([&] { h = wn_putslist(list, 4, 3, 5, 4, 5, nullptr, nullptr); }, 0);
        EXPECT_EQ(TS_OUT_OF_MEMORY, h);
        // A failure after one or two successful allocations must not leave a half-made window in
        // the table.
        EXPECT_EQ(nullptr, wdw[0]);
    }
    // Takes the failure away, so that the loop below can fill the window table.
    ts::core::heap_fail_after(-1);
    // Every slot must still be free after the three failures, or one of these creations would be
    // refused.
    for (int i = 0; i < TS_MAX_WINDOWS; ++i)
        ASSERT_GE(wn_createw(1, 1, 1, 1, 1, 1, 1, 1, 0, 5, nullptr, nullptr), 0);
    // The table is full now, so creation fails for another reason, and that code has to come
    // through unchanged as well.
    EXPECT_EQ(TS_TOO_MANY_WINDOWS, wn_putslist(list, 4, 3, 5, 4, 5, nullptr, nullptr));
}

}  // namespace
