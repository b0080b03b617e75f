// Character output by vs_puts: a field padded with character 0, a run capped at 499 cells in
// a buffer that may not be had, only the part inside the viewport shown, and nothing written
// outside the virtual screen.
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

// ---- vs_puts ------------------------------------------------------------------------------

TEST_F(CharOutput, PutsWritesAFieldOfLengthCellsPaddedWithCharacterZero) {
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    struct Row {
        const char *name;
        int16_t length;
        const char *s;
        const char *field;  // the cells written from column 3
    };
    // A dot stands for a cell holding character 0. Length 4 with "abc" writes the three letters
    // and then one such cell, and length 0 writes nothing and still succeeds.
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
        // The fill attribute 0x1F differs from the 0x34 that vs_puts writes below, so the
        // attributes show exactly where the field begins and ends.
        ts::test::fill_pattern(tile, 0x1F);
        std::string expected = vs_text(tile, 2, 1, 16);
        const std::string field = row.field;
        // The text starts at column 1, so offset 2 is column 3. An empty field replaces nothing
        // and leaves the row as filled.
        expected.replace(2, field.size(), field);
        EXPECT_EQ(0, vs_puts(a, 0, 3, 2, row.length, 4, 3, row.s));
        EXPECT_EQ(expected, vs_text(tile, 2, 1, 16));
        for (int c = 1; c <= 16; ++c) {
            // For the 10-cell field this holds for columns 3 to 12. Note that vs_attr takes the
            // column before the row, while vs_text takes the row first.
            bool in_field = c >= 3 && c < 3 + static_cast<int>(field.size());
            EXPECT_EQ(in_field ? 0x34 : 0x1F, vs_attr(tile, c, 2)) << "column " << c;
        }
        // Columns 1..16 of row 2 are screen columns 11..26 of row 7; the written cells show.
        const int last = 12 + static_cast<int>(field.size());
        // Virtual column 3 is screen column 13. A 10-cell field ends at 22, and an empty field
        // gives the range 13 to 12, which holds no cells.
        EXPECT_EQ(expected.substr(2, field.size()), shown(7, 13, last));
    }
}

TEST_F(CharOutput, PutsWritesAtMost499Cells) {
    // A row of 600 columns holds the longest run without wrapping and leaves untouched cells after
    // it, where the count can stop.
    int16_t a = open_window(2, 600, 1, 1, 1, 1, 2, 78);
    struct Row {
        const char *name;
        int16_t length;
        int cells;
    };
    // Taken as unsigned 16-bit, -1 is 65535 and the most negative length is 32768. Both exceed 499
    // and are capped like any other long field.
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
        // Filled again on each pass, because cells left at 0x34 by a longer run would be counted
        // as written by this one.
        ts::test::fill_pattern(tile_of(a, 0), 0x1F);
        EXPECT_EQ(0, vs_puts(a, 0, 1, 1, row.length, 4, 3, "x"));
        int written = 0;
        while (written < 600 && vs_attr(tile_of(a, 0), written + 1, 1) == 0x34) ++written;
        EXPECT_EQ(row.cells, written);
        EXPECT_EQ('x', vs_ch(tile_of(a, 0), 1, 1));
        // The string is a single character, so the last cell of the run must be padding. This
        // shows that the padding reaches right up to the cap.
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
    // Rows with two faults fix the order: the string pointer is checked first, then the window,
    // then the tile.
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
    // Read after the window is open, so the differences below count the requests made by vs_puts
    // alone.
    int16_t balance = balance1;
    // No further allocation may succeed before the failure, so the next request fails. It is armed
    // after open_window, whose own allocations would otherwise take the failure.
    ts::core::heap_fail_after(0);
    int16_t result = 0;
    // The allocator prints its message and waits for a keystroke, then the reporter speaks.
    std::string out = printed([&] { result = vs_puts(a, 0, 1, 1, 5, 2, 1, "abc"); });
    // The missing buffer comes back as TS_NULL_POINTER, the same code as a null string, and not as
    // an out-of-memory code.
    EXPECT_EQ(TS_NULL_POINTER, result);
    EXPECT_EQ("Out of memory" + report_text(TS_NULL_POINTER, "vs_puts"), out);
    EXPECT_EQ(before, vs_cells(tile_of(a, 0)));
    EXPECT_EQ(balance + 1, balance1);  // the failed request is counted too

    // The failure hits a single request and is not remembered: this call asks again, gets the
    // buffer and writes the field.
    EXPECT_EQ(0, vs_puts(a, 0, 1, 1, 5, 2, 1, "abc"));
    EXPECT_EQ("abc..", vs_text(tile_of(a, 0), 1, 1, 5));
    EXPECT_EQ(balance + 2, balance1);
    EXPECT_EQ(0, vs_puts(a, 0, 1, 2, 5, 2, 1, "def"));
    EXPECT_EQ(balance + 2, balance1);  // taken once, then kept
}

TEST_F(CharOutput, ABadHandleIsReportedEvenWhenTheRunBufferCannotBeHad) {
    error_flag = 0;
    // Both faults are present at once, as no window has been opened and the next allocation fails.
    // The caller must see the bad handle.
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
    ts_reset();
    ASSERT_EQ(0, ts_use_memory(80, 25, 5));
    ts::test::start_library();
    // The old handle belonged to the state before the reset, so a new window is made and the
    // counter is read again before the next call.
    a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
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
    // In the first row A to C fall on columns 2 to 4, left of the viewport, and D on column 5
    // shows at screen column 11. From column -4 just J reaches column 5. From column 25 the run
    // passes column 30 and ends in columns 1 to 4 of row 2, which are out of view too.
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
        int screen_row = row.border ? 6 : 5;
        EXPECT_EQ(0, vs_puts(a, 0, row.col, 1, 10, 7, 0, "ABCDEFGHIJ"));
        // Columns 8 and 9 and 32 and 33 lie outside the window, so a run drawn too far to either
        // side would show up in the text.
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
    // Framed, virtual row 6 shows at 6 + (6 - 2) = 10. Frameless, row 8 shows at 5 + (8 - 2) = 11,
    // the bottom frame row.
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
        // The store must happen whether or not the row can be seen.
        EXPECT_EQ("abc", vs_text(tile_of(a, 0), row.row, 1, 3));
        if (row.screen_row == 0) EXPECT_EQ(before, display_cells());
        else EXPECT_EQ("abc", shown(row.screen_row, row.border ? 11 : 10, row.border ? 13 : 12));
    }
}

TEST_F(CharOutput, ARunPastTheEndOfItsRowContinuesOnTheNextRowAndShowsThereAtOnce) {
    // 20 x 3 virtual screen wholly shown at columns 11..30, rows 6..8.
    int16_t a = open_window(3, 20, 10, 5, 1, 1, 3, 20);
    // Columns 18 to 20 take "abc" and end the row, so "def" goes to columns 1 to 3 of row 2.
    EXPECT_EQ(0, vs_puts(a, 0, 18, 1, 6, 7, 0, "abcdef"));
    EXPECT_EQ("abc", vs_text(tile_of(a, 0), 1, 18, 20));
    EXPECT_EQ("def", vs_text(tile_of(a, 0), 2, 1, 3));
    EXPECT_EQ("abc", shown(6, 28, 30));
    EXPECT_EQ("def", shown(7, 11, 13));  // where it was stored
    // Had the run been drawn as one straight strip, it would have run over the frame at column 31.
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
    // A run starts at index (row - 1) * 5 + (col - 1) of 15 cells. Cell (4, 3) is index 13, so
    // just "ab" fits. Column -2 gives -3, which drops "abc" and puts d in the first cell. Row
    // INT16_MIN gives -163845, which does not fit in 16 bits.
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
        // The character bytes alone are reset, at every second byte, so each row starts from
        // dashes.
        for (int i = 0; i < 15; ++i) tile.vs[2 * i] = '-';
        // A start outside the virtual screen is not an error here, unlike in vs_putc: the call
        // returns 0 and drops the cells that do not fit.
        EXPECT_EQ(0, vs_puts(a, 0, row.col, row.row, row.length, 7, 0, "abcdefghijklmno"));
        std::string text = vs_text(tile, 1, 1, 5) + "/" + vs_text(tile, 2, 1, 5) + "/" +
                           vs_text(tile, 3, 1, 5);
        EXPECT_EQ(row.rows, text);
    }
}

TEST_F(CharOutput, VisibleCellsGoOutInOneTransferWhetherOrNotTheTileIsPartlyCovered) {
    // Under the ANSI method each transfer starts with a position sequence.
    int16_t a = open_window(10, 30, 10, 5, 1, 1, 5, 20);
    method = 3;
    std::string out = printed([&] { EXPECT_EQ(0, vs_puts(a, 0, 3, 1, 5, 7, 0, "HELLO")); }, 0);
    std::vector<ts::test::AnsiRun> runs = ts::test::text_runs(out);
    // A single run means the five cells left in one transfer. Writing them one at a time would
    // give a position sequence for each.
    ASSERT_EQ(1u, runs.size()) << out;
    EXPECT_EQ(6, runs[0].row);
    EXPECT_EQ(13, runs[0].col);
    EXPECT_EQ("HELLO", runs[0].text);

    // Another window over A's lower rows makes the band partly covered; row 1 is still
    // clear, so its five cells still go out together.
    method = 1;
    // B's frame covers columns 15 to 36 and rows 8 to 14, so it hides part of A's rows 8 to 10 and
    // leaves row 6 free. The method is 1 while B is drawn and goes back to 3 for the captures.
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
    // E to H belong at screen columns 15 to 18, under B, so they must not appear in the output.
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
    const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    const std::vector<uint8_t> screen_before = display_cells();
    const std::vector<uint8_t> block_before(overlay->cells,
                                            overlay->cells + overlay->rows * overlay->cols * 2);
    EXPECT_EQ(0, vs_puts(a, 0, 1, 2, 40, 4, 3, text.c_str()));  // screen row 5
    for (int sx = 6; sx <= 45; ++sx) {
        SCOPED_TRACE("screen column " + std::to_string(sx));
        char ch = text[static_cast<size_t>(sx - 6)];
        size_t on_screen = (4u * 80 + static_cast<size_t>(sx - 1)) * 2;
        // Screen row 5 is the second row of B's frame, hence one full block row. The column part
        // makes sense just for columns 30 to 39, and the index is used in that branch alone.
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
    // Shows that the write did reach the block, so the equality after the repaint below cannot
    // hold merely because nothing changed.
    EXPECT_NE(block_before, block);
    repaint_all();
    EXPECT_EQ(written, display_cells()) << ts::test::screen_dump();
    ASSERT_NE(nullptr, overlay);
    // The block is reached through overlay again, as the redraw may have replaced it.
    EXPECT_EQ(block, std::vector<uint8_t>(overlay->cells,
                                          overlay->cells + overlay->rows * overlay->cols * 2));
}

}  // namespace
