// Centred strings and lists: vs_putscenter centres a string in a row and cuts it to the width,
// wn_putslist builds a window sized to a list and fills it.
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

// ---- vs_putscenter ------------------------------------------------------------------------

TEST_F(CharOutput, PutscenterCentresTheStringAndCutsItToTheWidth) {
    const std::string ten = "0123456789";
    // Two different halves show which end is cut: with "zzzzz" appended the row must still read 40
    // x then 40 y, so the loss is at the right end only.
    const std::string eighty = std::string(40, 'x') + std::string(40, 'y');
    struct Row {
        const char *name;
        int16_t vs_cols;
        std::string s;
        int col, length;  // where it lands and how many cells it writes
    };
    // The start column is (columns - length) / 2 + 1 with the half rounded down: 10 in 80 gives 35
    // + 1 = 36, and 9 in 80 gives 35.5, cut to 35, so also 36. A string as wide as the row or
    // wider starts at column 1. The empty string gets column 41 but writes no cell.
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
        // Every cell starts with attribute 0x1F, so a cell written with 4 on 3 (0x34) can be told
        // from one left alone.
        ts::test::fill_pattern(tile, 0x1F);
        const std::string before = vs_text(tile, 2, 1, row.vs_cols);
        EXPECT_EQ(0, vs_putscenter(a, 0, row.s.c_str(), 4, 3, 2));
        std::string expected = before;
        // Only the run is replaced in the saved row, so the comparison also fails if a cell on
        // either side of the string changes. For the empty string this replaces nothing.
        expected.replace(static_cast<size_t>(row.col - 1), static_cast<size_t>(row.length),
                         row.s.substr(0, static_cast<size_t>(row.length)));
        EXPECT_EQ(expected, vs_text(tile, 2, 1, row.vs_cols));
        for (int c = 1; c <= row.vs_cols; ++c) {
            // The range is half open: 10 characters from column 36 cover 36 to 45. With length 0
            // no column is in the run, so the whole row must keep 0x1F.
            bool in_run = c >= row.col && c < row.col + row.length;
            EXPECT_EQ(in_run ? 0x34 : 0x1F, vs_attr(tile, c, 2)) << "column " << c;
        }
    }
}

TEST_F(CharOutput, PutscenterReportsWhatVsPutsReports) {
    // The fixture turns error messages off, and this test compares the printed report, so they go
    // back on before any failing call.
    error_flag = 1;
    int16_t a = open_window(3, 20, 1, 1, 1, 1, 3, 20);
    const std::vector<uint8_t> before = vs_cells(tile_of(a, 0));
    struct Row {
        const char *name;
        int16_t w, t;
        const char *s;
        int16_t code;
    };
    // The last row has two faults at once and fixes the order of the checks: the null string is
    // reported ahead of the bad window.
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
        // The report names vs_puts, not vs_putscenter, because the error is the one vs_puts
        // raises.
        EXPECT_EQ(report_text(row.code, "vs_puts"), out);
    }
    // None of the failing calls may have changed a cell of the valid window.
    EXPECT_EQ(before, vs_cells(tile_of(a, 0)));
}

// ---- wn_putslist --------------------------------------------------------------------------

TEST_F(CharOutput, PutslistCreatesAWindowSizedToTheListAndFillsIt) {
    // The null pointer ends the list, while the empty string counts as an entry. That makes three
    // rows, and the longest entry, 12 characters, sets the width.
    const char *const list[] = {"hello", "123456789012", "", nullptr};
    const std::vector<uint8_t> screen_before = display_cells();
    int16_t h = wn_putslist(list, 4, 3, 5, 4, 5, "names", "tile");
    // The first window gets handle 0. The assertion stops the test before a negative error code
    // could be used as an index into wdw.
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
    EXPECT_EQ("hello.......", vs_text(tile, 1, 1, 12));
    EXPECT_EQ("123456789012", vs_text(tile, 2, 1, 12));
    EXPECT_EQ("............", vs_text(tile, 3, 1, 12));
    // The attribute covers full rows, including the cells after "hello" and the row of the empty
    // string, where no character is written.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 12; ++c) EXPECT_EQ(0x34, vs_attr(tile, c, r)) << c << "," << r;
    // Created, not opened.
    EXPECT_EQ(1, w.hidden);
    EXPECT_EQ(TS_NO_WINDOW, w.prev_wdw);
    EXPECT_EQ(TS_NO_WINDOW, w.next_wdw);
    EXPECT_EQ(TS_NO_WINDOW, first_wdw);
    EXPECT_EQ(screen_before, display_cells());
    ASSERT_EQ(0, wn_openw(h));
    // The border takes one cell, so a window at column 5, row 4 shows its first character at
    // column 6, row 5.
    EXPECT_EQ("hello", shown(5, 6, 10));
}

// With no entries both sizes would be 0, so each is raised to 1. The single cell keeps attribute
// 15, unlike the row of an empty string entry, which takes the list's colours.
TEST_F(CharOutput, PutslistOfAnEmptyListMakesAOneCellWindow) {
    const char *const list[] = {nullptr};
    int16_t h = wn_putslist(list, 4, 3, 5, 4, 0, nullptr, nullptr);
    ASSERT_EQ(0, h);
    const tile_rec &tile = tile_of(h, 0);
    EXPECT_EQ(1, tile.vs_rows);
    EXPECT_EQ(1, tile.vs_cols);
    EXPECT_EQ(0, vs_ch(tile, 1, 1));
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
        // The count is of allocations that still succeed: 2 lets both records through and fails
        // the virtual screen.
        ts::core::heap_fail_after(row.successful_allocations);
        int16_t h = 0;
        printed([&] { h = wn_putslist(list, 4, 3, 5, 4, 5, nullptr, nullptr); }, 0);
        EXPECT_EQ(TS_OUT_OF_MEMORY, h);
        // Slot 0 must be empty again after each failure, even when the window record had already
        // been allocated.
        EXPECT_EQ(nullptr, wdw[0]);
    }
    // A count of -1 ends the forced failures, which the creations below depend on.
    ts::core::heap_fail_after(-1);
    // Filling all TS_MAX_WINDOWS slots also proves that the failed attempts kept none of them. The
    // next creation then fails for lack of a slot, and wn_putslist must return that code as it is.
    for (int i = 0; i < TS_MAX_WINDOWS; ++i)
        ASSERT_GE(wn_createw(1, 1, 1, 1, 1, 1, 1, 1, 0, 5, nullptr, nullptr), 0);
    EXPECT_EQ(TS_TOO_MANY_WINDOWS, wn_putslist(list, 4, 3, 5, 4, 5, nullptr, nullptr));
}

}  // namespace
