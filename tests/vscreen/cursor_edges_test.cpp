// The tile cursor at the 16-bit edge: a virtual screen can be 32767 columns wide (one row) or
// 32767 rows high (one column), and the cursor must wrap and scroll there exactly as at the
// last column or row of a small virtual screen, for vs_format (characters, tabs, newlines)
// and vs_gets (echo, Enter), and keep writing afterwards.
#include <cstring>
#include <string>

#include "support/fixture.h"
#include "support/records.h"
#include "support/tile_view.h"
#include "tessella_platform.h"

namespace {

using ts::test::vs_attr_at;
using ts::test::vs_char_at;

constexpr uint8_t kMark = 'm';
constexpr uint8_t kFormatBottomAttr = 0x00;  // the row vs_format scrolls in: colours 0 on 0
constexpr uint8_t kGetsBottomAttr = 0x70;    // the row vs_gets scrolls in: colours 0 on 7

class CursorEdges : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        error_flag = 0;
    }

    // An open framed window of at most 20 x 5 over a virtual screen of vs_cols x vs_rows, its
    // viewport placed so that (col, row) is in view, and the cursor on (col, row).
    static int16_t open_at(int16_t vs_rows, int16_t vs_cols, int16_t col, int16_t row) {
        auto height = static_cast<int16_t>(vs_rows < 5 ? vs_rows : 5);
        auto width = static_cast<int16_t>(vs_cols < 20 ? vs_cols : 20);
        int16_t h = wn_createw(vs_rows, vs_cols, 10, 5, 1, 1, height, width, 0, 5, nullptr,
                               nullptr);
        EXPECT_GE(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        auto view_col = static_cast<int16_t>(col - width + 1 < 1 ? 1 : col - width + 1);
        auto view_row = static_cast<int16_t>(row - height + 1 < 1 ? 1 : row - height + 1);
        EXPECT_EQ(0, wn_locatevs(h, 0, view_col, view_row));
        EXPECT_EQ(0, vs_locatecur(h, 0, col, row));
        return h;
    }

    static const tile_rec &tile(int16_t h) { return *wdw[h]->tiles[0]; }
};

// The cell that held the mark at (col, row) before `scrolls` scrolls of the virtual screen:
// the mark is that many rows higher (or gone), the rows below it blank in `bottom_attr`.
void expect_scrolled(int16_t h, int16_t col, int16_t row, int scrolls, uint8_t bottom_attr) {
    int mark_row = row - scrolls;
    if (mark_row >= 1) {
        EXPECT_EQ(kMark, vs_char_at(h, 0, col, static_cast<int16_t>(mark_row)));
    }
    for (int r = mark_row < 0 ? 1 : mark_row + 1; r <= row; ++r) {
        EXPECT_EQ(' ', vs_char_at(h, 0, col, static_cast<int16_t>(r))) << "row " << r;
        EXPECT_EQ(bottom_attr, vs_attr_at(h, 0, col, static_cast<int16_t>(r))) << "row " << r;
    }
}

struct FormatCase {
    const char *what;
    int16_t vs_rows, vs_cols, tab;
    int16_t col, row;  // the cursor before, which holds the mark
    const char *text;
    int16_t want_col, want_row;
};

// Each case runs off the last column or row, once in a small virtual screen and once at the
// 16-bit edge: the cursor wraps to column 1 of the next row, the virtual screen scrolls up one
// row and the cursor stays on the last row.
const FormatCase kFormatCases[] = {
    {"character in the last of 10 columns", 1, 10, 10, 10, 1, "m", 1, 1},
    {"character in column 32767", 1, 32767, 10, 32767, 1, "m", 1, 1},
    {"tab past the last of 25 columns", 1, 25, 10, 21, 1, "\t", 1, 1},
    {"tab past column 32767", 1, 32767, 10, 32761, 1, "\t", 1, 1},
    {"tab from column 32767 with stops every 32767", 1, 32767, 32767, 32767, 1, "\t", 1, 1},
    {"tab whose stop lies beyond 32767", 1, 30000, 20000, 20001, 1, "\t", 1, 1},
    {"newline on the last of 10 rows", 10, 1, 10, 1, 10, "\n", 1, 10},
    {"newline on row 32767", 32767, 1, 10, 1, 32767, "\n", 1, 32767},
    {"character on the last of 10 rows of one column", 10, 1, 10, 1, 10, "m", 1, 10},
    {"character on row 32767 of one column", 32767, 1, 10, 1, 32767, "m", 1, 32767},
};

TEST_F(CursorEdges, FormatWrapsAndScrollsAtThe16BitEdgeAsAtTheLastColumnOrRow) {
    for (const FormatCase &c : kFormatCases) {
        SCOPED_TRACE(c.what);
        tab_expansion = c.tab;
        int16_t h = open_at(c.vs_rows, c.vs_cols, c.col, c.row);
        ASSERT_EQ(0, vs_putc(h, 0, c.col, c.row, 7, 0, kMark));
        EXPECT_EQ(0, vs_format(h, 0, 7, 0, c.text));
        EXPECT_EQ(c.want_col, tile(h).cur_col);
        EXPECT_EQ(c.want_row, tile(h).cur_row);
        expect_scrolled(h, c.col, c.row, 1, kFormatBottomAttr);
        // Output goes on from there: 'b' lands at the cursor (and in one column, where the
        // scroll after it took it).
        EXPECT_EQ(0, vs_format(h, 0, 7, 0, "b"));
        int16_t b_row = c.vs_cols == 1 ? static_cast<int16_t>(c.want_row - 1) : c.want_row;
        EXPECT_EQ('b', vs_char_at(h, 0, c.want_col, b_row));
        EXPECT_TRUE(ts::test::shows_viewport(h, 0));
        ASSERT_EQ(0, wn_delw(h));
    }
}

struct GetsCase {
    const char *what;
    int16_t vs_rows, vs_cols;
    int16_t col, row;  // the cursor before, which holds the mark
    const char *keys;
    const char *want_text;
    int scrolls;
    int16_t want_col, want_row;
};

// Enter on the last row scrolls once; an echo that runs off the last column or row scrolls
// once more. The 16-bit edge behaves as the small virtual screen beside it.
const GetsCase kGetsCases[] = {
    {"Enter on the last of 10 rows", 10, 1, 1, 10, "\r", "", 1, 1, 10},
    {"Enter on row 32767", 32767, 1, 1, 32767, "\r", "", 1, 1, 32767},
    {"echo on the last of 10 rows of one column", 10, 1, 1, 10, "m\r", "m", 2, 1, 10},
    {"echo on row 32767 of one column", 32767, 1, 1, 32767, "m\r", "m", 2, 1, 32767},
    {"echo in the last of 10 columns", 1, 10, 10, 1, "m\r", "m", 2, 1, 1},
    {"echo in column 32767", 1, 32767, 32767, 1, "m\r", "m", 2, 1, 1},
};

TEST_F(CursorEdges, LineInputWrapsAndScrollsAtThe16BitEdgeAsAtTheLastColumnOrRow) {
    for (int16_t scroll = 0; scroll <= 1; ++scroll) {
        for (const GetsCase &c : kGetsCases) {
            SCOPED_TRACE(std::string(c.what) + (scroll ? ", scroll flag set" : ""));
            int16_t h = open_at(c.vs_rows, c.vs_cols, c.col, c.row);
            ASSERT_EQ(0, vs_putc(h, 0, c.col, c.row, 7, 0, kMark));
            ts::test::type_text(c.keys);
            char buffer[8];
            std::memset(buffer, 'x', sizeof buffer);
            EXPECT_EQ(0, vs_gets(h, 0, scroll, buffer, 14, 1, 4));
            EXPECT_STREQ(c.want_text, buffer);
            EXPECT_EQ(c.want_col, tile(h).cur_col);
            EXPECT_EQ(c.want_row, tile(h).cur_row);
            expect_scrolled(h, c.col, c.row, c.scrolls, kGetsBottomAttr);
            if (scroll) {
                EXPECT_EQ(1, k_invport(h, 0, tile(h).cur_col, tile(h).cur_row));
            }
            EXPECT_TRUE(ts::test::shows_viewport(h, 0));
            EXPECT_EQ(0, ts_mem_underflows());
            ASSERT_EQ(0, wn_delw(h));
        }
    }
}

}  // namespace
