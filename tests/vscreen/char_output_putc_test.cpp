// Character output by vs_putc: it stores into the virtual screen and shows the cell at once,
// at the place the tile cell mapping gives it, in the saved block when only the active window
// covers it, nowhere when another window does, and in the off-screen array while frozen.
#include <string>
#include <vector>

#include "char_output_fixture.h"
#include "core/heap.h"
#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/records.h"
#include "support/screens.h"

namespace {

using namespace ts::test::char_output;

// ---- vs_putc ------------------------------------------------------------------------------

TEST_F(CharOutput, PutcOfCharacterZeroReturnsZeroBeforeAnyCheck) {
    // The tests that compare report text raise error_flag first. Here it is raised so that the
    // empty output expected below means no check reported anything, not that reports were off.
    error_flag = 1;
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    const std::vector<uint8_t> before = vs_cells(tile_of(a, 0));
    struct Row {
        const char *name;
        int16_t w, t, col, row, ch;
    };
    // The first four rows carry a bad window, tile or cell, each of which gives an error code with
    // an ordinary character. 0x100 has the low byte 0x00, so it counts as character 0 even though
    // its cell is valid.
    const Row rows[] = {
        {"no such window", 99, 0, 1, 1, 0},
        {"negative window", -1, 0, 1, 1, 0},
        {"no such tile", a, 7, 1, 1, 0},
        {"cell outside the virtual screen", a, 0, 0, 0, 0},
        {"only the low byte of the character counts", a, 0, 1, 1, 0x100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The start value is neither success nor a code used here, so a 0 below must have come
        // from the call.
        int16_t result = -99;
        std::string out =
            printed([&] { result = vs_putc(row.w, row.t, row.col, row.row, 2, 1, row.ch); });
        EXPECT_EQ(0, result);
        EXPECT_EQ("", out);
    }
    // The last row names a valid cell, so this comparison is what shows that 0x100 was not stored
    // there as a cell.
    EXPECT_EQ(before, vs_cells(tile_of(a, 0)));
}

TEST_F(CharOutput, PutcReportsBadHandlesAndCellsOutsideTheVirtualScreen) {
    error_flag = 1;
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    // Both pictures are copies taken before the loop, so one comparison at the end covers the
    // whole table: a refused call may touch neither the virtual screen nor the display.
    const std::vector<uint8_t> vs_before = vs_cells(tile_of(a, 0));
    const std::vector<uint8_t> screen_before = display_cells();
    struct Row {
        const char *name;
        int16_t w, t, col, row, code;
    };
    // Rows with two faults fix the order of the checks: window, then tile, then cell. The virtual
    // screen has 30 columns and 10 rows, so 31 and 11 are the first values past the end. Taken as
    // unsigned 16-bit, -1 becomes 65535 and fails the same upper bound.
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
        // 0 is the success value, so a call that wrongly accepted its arguments cannot match the
        // expected code.
        int16_t result = 0;
        std::string out =
            printed([&] { result = vs_putc(row.w, row.t, row.col, row.row, 2, 1, 'Q'); });
        EXPECT_EQ(row.code, result);
        EXPECT_EQ(report_text(row.code, "vs_putc"), out);
    }
    EXPECT_EQ(vs_before, vs_cells(tile_of(a, 0)));
    EXPECT_EQ(screen_before, display_cells());
}

TEST_F(CharOutput, PutcAcceptsTheCornerCellsOfTheVirtualScreen) {
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    // Cells count from 1 and the column comes before the row, whereas open_window takes rows
    // before columns. Cell (30, 10) lies outside the 20 x 5 viewport, so the test looks at the
    // virtual screen alone.
    EXPECT_EQ(0, vs_putc(a, 0, 1, 1, 2, 1, 'a'));
    EXPECT_EQ(0, vs_putc(a, 0, 30, 10, 2, 1, 'z'));
    EXPECT_EQ('a', vs_ch(tile_of(a, 0), 1, 1));
    EXPECT_EQ('z', vs_ch(tile_of(a, 0), 30, 10));
}

TEST_F(CharOutput, OnlyTheLowBytesOfTileCharacterAndColoursCount) {
    // Tables that differ from the identity show which entry was taken.
    for (int i = 0; i < 16; ++i) {
        // Foreground n maps to 15 - n and background n to n + 1 modulo 16. Colours 2 and 1
        // therefore give 13 and 2, and with the background in the high nibble the attribute is
        // 0x2D.
        ibm_fcolor_table[i] = static_cast<uint8_t>(15 - i);
        ibm_bcolor_table[i] = static_cast<uint8_t>((i + 1) & 15);
    }
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    struct Row {
        const char *name;
        int16_t fg, bg;
        uint8_t attr;
    };
    const Row rows[] = {
        {"colours 0 and 0", 0, 0, 0x1F},
        {"colours 2 and 1", 2, 1, 0x2D},
        {"colours 15 and 15", 15, 15, 0x00},
        {"high nibble of the colour numbers ignored", 0x12, 0x21, 0x2D},
        {"high byte of the colour numbers ignored", 0x102, 0x301, 0x2D},
    };
    // Each row gets its own column, so a call that stored nothing cannot pass on the attribute
    // left by the row before.
    int16_t col = 1;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The low byte of 0x100 is 0, which selects tile 0, and the low byte of 0x241 is 0x41, the
        // letter A.
        EXPECT_EQ(0, vs_putc(a, 0x100, col, 1, row.fg, row.bg, 0x241));
        EXPECT_EQ('A', vs_ch(tile_of(a, 0), col, 1));
        EXPECT_EQ(row.attr, vs_attr(tile_of(a, 0), col, 1));
        // The frame stands at column 10 and row 5, so virtual column 1 shows at screen column 11
        // and virtual row 1 at screen row 6.
        EXPECT_EQ(row.attr, screen_attr(10 + col, 6));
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
        // Every row starts from a reset library, because the handles and the tile number asserted
        // below depend on nothing having been created before.
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::test::start_library();
        error_flag = 0;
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
            // Tile 0 comes with the window, so the first added tile must be number 1.
            ASSERT_EQ(1, t);
            ASSERT_EQ(0, wn_opent(a, t));
            ASSERT_EQ(0, wn_closet(a, t));
        }
        // The second window is opened last and so becomes the active one. Its frame covers columns
        // 50 to 61 and rows 15 to 19, clear of A, so A's tile stays unseen because it is closed
        // and not because it is covered.
        if (row.other_on_top) open_window(3, 10, 50, 15, 1, 1, 3, 10);
        const std::vector<uint8_t> before = display_cells();
        EXPECT_EQ(0, vs_putc(a, t, 1, 1, 2, 1, 'Q'));
        EXPECT_EQ(0, vs_puts(a, t, 2, 1, 3, 2, 1, "RST"));
        EXPECT_EQ("QRST", vs_text(tile_of(a, t), 1, 1, 4));
        // Foreground 2 and background 1 pack into 0x12, the background in the high nibble.
        EXPECT_EQ(0x12, vs_attr(tile_of(a, t), 1, 1));
        EXPECT_EQ(before, display_cells());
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
    // Framed, a cell shows at column 11 + (col - 3) and row 6 + (row - 2), so (22, 6) lands on
    // (30, 10). Frameless, the origin moves to (10, 5), so (24, 8) lands on (31, 11).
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
        // The expected picture is the whole screen with at most one cell patched, so a stray write
        // anywhere fails the comparison, and an invisible cell must leave the screen as it was.
        std::vector<uint8_t> expected = display_cells();
        if (row.sx) {
            // A cell is two bytes, character then attribute, in rows of 80. Screen cell (11, 6)
            // gives (5 * 80 + 10) * 2 = 820.
            size_t at = (static_cast<size_t>(row.sy - 1) * 80 + (row.sx - 1)) * 2;
            expected[at] = 'Q';
            expected[at + 1] = 0x34;
        }
        EXPECT_EQ(0, vs_putc(a, 0, row.col, row.row, 4, 3, 'Q'));
        EXPECT_EQ(expected, display_cells()) << ts::test::screen_dump();
        EXPECT_EQ('Q', vs_ch(tile_of(a, 0), row.col, row.row));
    }
}

TEST_F(CharOutput, PutcUnderTheActiveWindowGoesIntoTheSavedBlock) {
    // A: frame columns 10..31, rows 5..11, viewport from (1, 1) at column 11, row 6.
    // B, active on top: frame columns 20..41, rows 8..14; the saved block covers it.
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    int16_t b = open_window(10, 30, 20, 8, 1, 1, 5, 20);
    // The index into the saved block computed below rests on this layout: B is active and the
    // block starts at B's frame corner.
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
        // Taken afresh for each row, because the rows that are not under B change the display.
        const std::vector<uint8_t> screen_before = display_cells();
        EXPECT_EQ(0, vs_putc(a, 0, row.col, row.row, 4, 3, 'Q'));
        // The block is addressed relative to its own corner. Screen cell (20, 9) is one row down
        // in a block 22 columns wide, so it is cell 22 and byte 44.
        size_t in_block = (static_cast<size_t>(row.sy - overlay->top) * overlay->cols +
                           static_cast<size_t>(row.sx - overlay->left)) * 2;
        if (row.under_b) {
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
    // The rows write different cells, so all six must be on the screen together once the block is
    // back.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ('Q', screen_char(row.sx, row.sy));
    }
}

TEST_F(CharOutput, CellsWrittenUnderTheActiveWindowShowWhenItGoesAway) {
    struct Row {
        const char *name;
        // Both functions take a handle and return 0 on success, so the same steps can run with
        // either.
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
        EXPECT_EQ(0, vs_puts(a, 0, 12, 4, 3, 4, 3, "XYZ"));
        // Checked while B is still there, so that the later appearance can be put down to B going
        // away.
        EXPECT_NE('Q', screen_char(25, 10));
        ASSERT_EQ(0, row.away(b));
        EXPECT_EQ('Q', screen_char(25, 10));
        EXPECT_EQ("XYZ", shown(9, 22, 24));
        EXPECT_EQ(a, active_wdw);
    }
}

TEST_F(CharOutput, WhileFrozenOutputGoesToTheOffScreenArray) {
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    const std::vector<uint8_t> before = display_cells();
    wn_freeze();
    EXPECT_EQ(0, vs_puts(a, 0, 1, 1, 3, 7, 0, "abc"));
    EXPECT_EQ(0, vs_putc(a, 0, 4, 1, 7, 0, 'd'));
    EXPECT_EQ(before, display_cells());
    // The off-screen array has the same layout as the display: two bytes per cell and 80 cells per
    // row.
    const size_t at = (5u * 80 + 10u) * 2;  // column 11, row 6
    std::string off_screen;
    for (size_t i = 0; i < 4; ++i) off_screen += static_cast<char>(alt_scr[at + 2 * i]);
    EXPECT_EQ("abcd", off_screen);
    // The arguments are left, top, right and bottom, both ends included, so just the four written
    // cells are brought to the display.
    wn_defrost(11, 6, 14, 6);
    EXPECT_EQ("abcd", shown(6, 11, 14));
}

TEST_F(CharOutput, FramelessLowerTileNeverWritesOntoTheSeparatorAbove) {
    // Frameless window at x 10, y 5, 20 x 10: tile 0 keeps 4 rows and shows screen rows
    // 5..10 (its last row is the separator row 10); tile 1 takes 5 rows and shows 11..16.
    int16_t a = open_window(12, 22, 10, 5, 1, 1, 10, 20, 0);
    // wn_createt takes the columns before the rows, the reverse of open_window, so both tiles have
    // 12 rows of 22 cells.
    ASSERT_EQ(1, wn_createt(a, nullptr, 22, 12, 1, 1));
    ASSERT_EQ(0, wn_opent(a, 1));
    ASSERT_EQ(4, tile_of(a, 0).height);
    ASSERT_EQ(5, tile_of(a, 1).row_off);
    ASSERT_EQ(1, tile_of(a, 1).view_row);
    // Each row is filled with its own letter, lower case in tile 0 and upper case in tile 1, so a
    // letter on the screen tells both the tile and the virtual row it came from.
    for (int16_t r = 1; r <= 12; ++r) {
        std::string upper(22, static_cast<char>('a' + r - 1));
        std::string lower(22, static_cast<char>('A' + r - 1));
        ASSERT_EQ(0, vs_puts(a, 0, 1, r, 22, 7, 0, upper.c_str()));
        ASSERT_EQ(0, vs_puts(a, 1, 1, r, 22, 7, 0, lower.c_str()));
    }
    EXPECT_EQ(std::string(22, 'f'), shown(10, 10, 31));  // separator: tile 0's sixth row
    EXPECT_EQ(std::string(22, 'A'), shown(11, 10, 31));  // tile 1's first row below it
    EXPECT_EQ(std::string(22, 'F'), shown(16, 10, 31));  // bottom frame row
    EXPECT_EQ(std::string(22, ' '), shown(17, 10, 31));
    // A single cell written through the lower tile lands where a redraw puts it.
    EXPECT_EQ(0, vs_putc(a, 1, 5, 1, 7, 0, '#'));
    EXPECT_EQ('#', screen_char(14, 11));
    EXPECT_EQ('f', screen_char(14, 10));
    const std::vector<uint8_t> written = display_cells();
    // The picture built up by single writes must equal the one redrawn from the records. A
    // difference would mean that output and redraw map cells differently.
    repaint_all();
    EXPECT_EQ(written, display_cells()) << ts::test::screen_dump();
}

}  // namespace
