// vs_gets: one line from the console into a buffer, echoed into a tile at its cursor. The
// accepted bytes, backspace and Enter, the maximum length, wrapping at the last column and
// scrolling the virtual screen at the last row, the viewport following the cursor right and
// down with the scroll flag, and bad arguments reported before anything is read.
#include <cstring>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/screens.h"
#include "support/tile_view.h"
#include "tessella_platform.h"

namespace {

using ts::test::kEnterKey;
using ts::test::output_of;
using ts::test::report_text;
using ts::test::type_text;
using ts::test::vs_attr_at;
using ts::test::vs_char_at;

constexpr int16_t kFg = 14, kBg = 1;  // the echo colours
constexpr uint8_t kEcho = 0x1E;

struct Line {
    int16_t result = 99;
    std::string text;
};

class LineInputTest : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(0, wn_init());
    }

    // An open window over a virtual screen of vs_cols x vs_rows.
    static int16_t open_window(int16_t vs_rows, int16_t vs_cols, int16_t height, int16_t width,
                               int16_t border = 5, int16_t x = 10, int16_t y = 5) {
        int16_t h = wn_createw(vs_rows, vs_cols, x, y, 1, 1, height, width, 0, border, nullptr,
                               nullptr);
        EXPECT_GE(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }

    // The window of most cases: 20 x 5 at (10, 5) over a 30 x 10 virtual screen.
    static int16_t open_small_window() { return open_window(10, 30, 5, 20); }

    // Reads a line into a buffer first filled with 'x'.
    static Line gets(int16_t h, int16_t t, int16_t scroll, int16_t max = 80) {
        char buffer[128];
        std::memset(buffer, 'x', sizeof buffer);
        Line line;
        line.result = vs_gets(h, t, scroll, buffer, kFg, kBg, max);
        buffer[sizeof buffer - 1] = 0;
        line.text = buffer;
        return line;
    }

    static tile_rec &tile(int16_t h, int16_t t = 0) { return *wdw[h]->tiles[t]; }
};

TEST_F(LineInputTest, BackspaceTakesBackTheLastCharacter) {
    int16_t h = open_small_window();
    type_text("ab\bc\r");
    Line line = gets(h, 0, 0);
    EXPECT_EQ(0, line.result);
    EXPECT_EQ("ac", line.text);
    // The space that took b's place was overwritten by c; the cell after c was never written.
    EXPECT_EQ(std::string("ac\0", 3), ts::test::vs_text(h, 0, 1, 1, 3));
    EXPECT_EQ(kEcho, vs_attr_at(h, 0, 1, 1));
    EXPECT_EQ(kEcho, vs_attr_at(h, 0, 2, 1));
    EXPECT_EQ(1, tile(h).cur_col);
    EXPECT_EQ(2, tile(h).cur_row);
    EXPECT_EQ(0, ts_mem_underflows());
    // The echo is on the screen and the hardware cursor on the tile's cursor.
    EXPECT_EQ(std::string("ac\0", 3), ts::test::screen_row(6).substr(10, 3));
    EXPECT_EQ(kEcho, ts::test::screen_attr(12, 6));
    int16_t col = -1, row = -1;
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(10, col);
    EXPECT_EQ(6, row);
}

TEST_F(LineInputTest, BackspaceLeavesASpaceInTheEchoColours) {
    int16_t h = open_small_window();
    type_text("ab\b\r");
    Line line = gets(h, 0, 0);
    EXPECT_EQ("a", line.text);
    EXPECT_EQ("a ", ts::test::vs_text(h, 0, 1, 1, 2));
    EXPECT_EQ(kEcho, vs_attr_at(h, 0, 2, 1));
    EXPECT_EQ("a ", ts::test::screen_row(6).substr(10, 2));
}

TEST_F(LineInputTest, TheMaximumLengthLimitsOnlyTyping) {
    struct Row {
        const char *what;
        int16_t max;
        const char *keys;
        const char *want;
        int16_t echoed;  // cells written in row 1
    };
    const Row rows[] = {
        {"max 3 keeps three of five letters", 3, "abcde\r", "abc", 3},
        {"max 1", 1, "ab\r", "a", 1},
        {"a full buffer still takes backspace", 3, "abcd\be\r", "abe", 3},
        {"max 0 ignores typing", 0, "ab\r", "", 0},
        {"a negative max reads like max 0", -1, "ab\r", "", 0},
        {"the most negative max", -32768, "ab\b\r", "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t h = open_small_window();
        type_text(row.keys);
        Line line = gets(h, 0, 0, row.max);
        EXPECT_EQ(0, line.result);
        EXPECT_EQ(row.want, line.text);
        EXPECT_EQ(0, vs_char_at(h, 0, static_cast<int16_t>(row.echoed + 1), 1));
        if (row.echoed > 0) {
            EXPECT_EQ('a', vs_char_at(h, 0, 1, 1));
        }
        EXPECT_EQ(2, tile(h).cur_row);
        EXPECT_EQ(0, ts_mem_underflows());
        ASSERT_EQ(0, wn_delw(h));
    }
}

TEST_F(LineInputTest, EnterOnAnEmptyLineEndsAtTheStartOfTheNextRow) {
    int16_t h = open_small_window();
    ASSERT_EQ(0, vs_locatecur(h, 0, 5, 3));
    ts_mem_key(kEnterKey, 0);
    Line line = gets(h, 0, 0);
    EXPECT_EQ(0, line.result);
    EXPECT_EQ("", line.text);
    EXPECT_EQ(1, tile(h).cur_col);
    EXPECT_EQ(4, tile(h).cur_row);
    EXPECT_EQ(0, ts_mem_underflows());
}

TEST_F(LineInputTest, ExtendedKeysAreDroppedWithTheirSecondByte) {
    int16_t h = open_small_window();
    ts_mem_key(ts::test::kF1Key, 0);  // 0 and then 0x3B, a ';'
    type_text("a");
    ts_mem_key(0x48E0, 0);  // a cursor key: 0 and then 0x48, an 'H'
    ts_mem_key(kEnterKey, 0);
    Line line = gets(h, 0, 0);
    EXPECT_EQ("a", line.text);
    EXPECT_EQ(0, vs_char_at(h, 0, 2, 1));
    EXPECT_EQ(2, tile(h).cur_row);
    EXPECT_EQ(0, ts_mem_underflows());
}

TEST_F(LineInputTest, AcceptsTheBytesFrom32To168) {
    struct Row {
        uint8_t byte;
        bool accepted;
    };
    const Row rows[] = {
        {1, false},   {7, false},   {9, false},   {10, false},  {12, false},  {27, false},
        {31, false},  {32, true},   {65, true},   {127, true},  {128, true},  {167, true},
        {168, true},  {169, false}, {200, false}, {254, false}, {255, false},
    };
    int16_t h = open_small_window();
    for (const Row &row : rows) {
        SCOPED_TRACE("byte " + std::to_string(row.byte));
        ASSERT_EQ(0, vs_locatecur(h, 0, 1, 1));
        tile(h).vs[0] = 0;
        ts_mem_key(row.byte, 0);
        ts_mem_key(kEnterKey, 0);
        Line line = gets(h, 0, 0);
        EXPECT_EQ(0, line.result);
        EXPECT_EQ(row.accepted ? std::string(1, static_cast<char>(row.byte)) : "", line.text);
        EXPECT_EQ(row.accepted ? row.byte : 0, vs_char_at(h, 0, 1, 1));
        EXPECT_EQ(1, tile(h).cur_col);
        EXPECT_EQ(2, tile(h).cur_row);
    }
    EXPECT_EQ(0, ts_mem_underflows());
}

TEST_F(LineInputTest, TypingPastTheLastColumnGoesOnInTheNextRow) {
    int16_t h = open_small_window();
    ASSERT_EQ(0, vs_locatecur(h, 0, 29, 1));
    type_text("abc\r");
    Line line = gets(h, 0, 0);
    EXPECT_EQ("abc", line.text);
    EXPECT_EQ('a', vs_char_at(h, 0, 29, 1));
    EXPECT_EQ('b', vs_char_at(h, 0, 30, 1));
    EXPECT_EQ('c', vs_char_at(h, 0, 1, 2));
    EXPECT_EQ(1, tile(h).cur_col);
    EXPECT_EQ(3, tile(h).cur_row);
}

TEST_F(LineInputTest, BackspaceAtColumnOneGoesToTheEndOfThePreviousRow) {
    int16_t h = open_small_window();
    ASSERT_EQ(0, vs_locatecur(h, 0, 30, 1));
    type_text("a\b\r");
    Line line = gets(h, 0, 0);
    EXPECT_EQ("", line.text);
    EXPECT_EQ(' ', vs_char_at(h, 0, 30, 1));
    EXPECT_EQ(kEcho, vs_attr_at(h, 0, 30, 1));
    EXPECT_EQ(0, vs_char_at(h, 0, 1, 2));
    EXPECT_EQ(1, tile(h).cur_col);
    EXPECT_EQ(2, tile(h).cur_row);  // Enter from row 1
}

// The new bottom row takes foreground 0 on background 7 through the colour tables, whatever
// the echo colours.
TEST_F(LineInputTest, TypingPastTheLastRowScrollsTheVirtualScreenUp) {
    int16_t h = open_small_window();
    ts::test::mark_columns_and_rows(h, 0);
    ibm_fcolor_table[0] = 4;
    ibm_bcolor_table[7] = 2;
    const uint8_t blank = 0x24;
    ASSERT_EQ(0, vs_locatecur(h, 0, 29, 10));
    type_text("abc\r");
    Line line = gets(h, 0, 0);
    EXPECT_EQ("abc", line.text);
    // Two scrolls: after 'b' wrapped the cursor, and on Enter.
    EXPECT_EQ(3, vs_attr_at(h, 0, 1, 1));  // the old row 3
    EXPECT_EQ(10, vs_attr_at(h, 0, 1, 8));  // the old row 10, with the first two letters
    EXPECT_EQ('a', vs_char_at(h, 0, 29, 8));
    EXPECT_EQ('b', vs_char_at(h, 0, 30, 8));
    EXPECT_EQ('c', vs_char_at(h, 0, 1, 9));
    EXPECT_EQ(kEcho, vs_attr_at(h, 0, 1, 9));
    for (int16_t c = 2; c <= 30; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        EXPECT_EQ(' ', vs_char_at(h, 0, c, 9));
        EXPECT_EQ(blank, vs_attr_at(h, 0, c, 9));
    }
    for (int16_t c = 1; c <= 30; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        EXPECT_EQ(' ', vs_char_at(h, 0, c, 10));
        EXPECT_EQ(blank, vs_attr_at(h, 0, c, 10));
    }
    EXPECT_EQ(1, tile(h).cur_col);
    EXPECT_EQ(10, tile(h).cur_row);
}

// After the virtual screen has scrolled during the input, backspaces can go back further than
// its first row: they stay on row 1.
TEST_F(LineInputTest, BackspaceNeverLeavesTheFirstRow) {
    int16_t h = open_window(1, 30, 1, 20);
    ASSERT_EQ(0, vs_locatecur(h, 0, 30, 1));
    type_text("ab\b\b\b\r");
    Line line;
    std::string out = output_of([&] { line = gets(h, 0, 1); });
    EXPECT_EQ(0, line.result);
    EXPECT_EQ("", line.text);
    EXPECT_EQ("", out);  // no cell outside the virtual screen was asked for
    EXPECT_EQ(1, tile(h).cur_col);
    EXPECT_EQ(1, tile(h).cur_row);
    EXPECT_EQ(0, ts_mem_underflows());
}

// A tile's first screen column and the screen row of its virtual-screen row 2 under method 3:
// every full row printed there is a redraw, and its first character names the view column.
std::vector<int> view_columns_redrawn(const std::string &output, int row, int col, size_t width) {
    std::vector<int> columns;
    for (const ts::test::AnsiRun &run : ts::test::text_runs(output))
        if (run.row == row && run.col == col && run.text.size() == width)
            columns.push_back(static_cast<uint8_t>(run.text[0]) - 33 + 1);
    return columns;
}

// Window 20 x 5 at (10, 5) over a 60 x 10 virtual screen; the framed tile shows 20 columns, the
// frameless one 22.
TEST_F(LineInputTest, WithScrollTheViewportFollowsTypingRightAndComesBackOnEnter) {
    struct Row {
        const char *what;
        int16_t border;
        int16_t start_col;
        std::vector<int> redrawn;  // the view column of each redraw, in order
        int screen_row, screen_col;
        size_t width;
    };
    const Row rows[] = {
        {"framed, from the last visible column", 5, 20, {2, 3, 4, 1}, 7, 11, 20},
        {"framed, the third character leaves the view", 5, 18, {2, 1}, 7, 11, 20},
        {"frameless, from the last visible column", 0, 22, {2, 3, 4, 1}, 6, 10, 22},
        {"frameless, the third character leaves the view", 0, 20, {2, 1}, 6, 10, 22},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t h = open_window(10, 60, 5, 20, row.border);
        ts::test::mark_columns_and_rows(h, 0);
        ASSERT_EQ(0, vs_locatecur(h, 0, row.start_col, 1));
        type_text("abc\r");
        method = 3;
        Line line;
        std::string out = output_of([&] { line = gets(h, 0, 1); });
        method = 1;
        EXPECT_EQ("abc", line.text);
        // One column per character that went past the edge, then back to column 1.
        EXPECT_EQ(row.redrawn,
                  view_columns_redrawn(out, row.screen_row, row.screen_col, row.width));
        EXPECT_EQ(1, tile(h).view_col);
        EXPECT_EQ(1, tile(h).view_row);
        EXPECT_EQ('a', vs_char_at(h, 0, row.start_col, 1));
        EXPECT_EQ('c', vs_char_at(h, 0, static_cast<int16_t>(row.start_col + 2), 1));
        ASSERT_EQ(0, wn_delw(h));
    }
}

// Backspace from column 1 to the last column of the row above: the viewport goes as far right
// as it can, and Enter brings it back.
TEST_F(LineInputTest, WithScrollBackspaceTakesTheViewportToThePreviousRowsEnd) {
    int16_t h = open_window(10, 60, 5, 20);
    ts::test::mark_columns_and_rows(h, 0);
    ASSERT_EQ(0, vs_locatecur(h, 0, 60, 1));
    type_text("a\b\r");
    method = 3;
    Line line;
    std::string out = output_of([&] { line = gets(h, 0, 1); });
    method = 1;
    EXPECT_EQ("", line.text);
    EXPECT_EQ((std::vector<int>{41, 1}), view_columns_redrawn(out, 7, 11, 20));
    EXPECT_EQ(' ', vs_char_at(h, 0, 60, 1));
    EXPECT_EQ(1, tile(h).view_col);
    EXPECT_EQ(2, tile(h).cur_row);
}

TEST_F(LineInputTest, WithoutScrollTheViewportStays) {
    int16_t h = open_window(10, 60, 5, 20);
    ts::test::mark_columns_and_rows(h, 0);
    ASSERT_EQ(0, vs_locatecur(h, 0, 20, 5));
    type_text("abc\r");
    method = 3;
    Line line;
    std::string out = output_of([&] { line = gets(h, 0, 0); });
    method = 1;
    EXPECT_EQ("abc", line.text);
    EXPECT_EQ(std::vector<int>{}, view_columns_redrawn(out, 7, 11, 20));
    EXPECT_EQ(1, tile(h).view_col);
    EXPECT_EQ(1, tile(h).view_row);
    EXPECT_EQ(6, tile(h).cur_row);
}

// Window 20 wide at (10, 5), tiles 5 rows high over virtual screens of 10 rows. The framed tile
// shows 5 rows, the frameless topmost tile 7, the frameless lower tile its 5 and the one below.
TEST_F(LineInputTest, WithScrollTheViewportFollowsTheCursorDown) {
    struct Row {
        const char *what;
        int16_t border;
        bool lower_tile;
        int16_t scroll;
        int16_t start_col, start_row;
        const char *keys;
        int16_t want_view_row;
    };
    const Row rows[] = {
        {"framed: Enter on the last visible row", 5, false, 1, 1, 5, "\r", 2},
        {"framed: Enter on the row above", 5, false, 1, 1, 4, "\r", 1},
        {"framed: without the scroll flag", 5, false, 0, 1, 5, "\r", 1},
        {"framed: a wrap and then Enter", 5, false, 1, 30, 5, "a\r", 3},
        {"a nonzero flag counts by its low byte", 5, false, 0x100, 1, 5, "\r", 1},
        {"frameless topmost: last visible row", 0, false, 1, 1, 7, "\r", 2},
        {"frameless topmost: the row above", 0, false, 1, 1, 6, "\r", 1},
        {"frameless lower tile: last visible row", 0, true, 1, 1, 6, "\r", 2},
        {"frameless lower tile: the row above", 0, true, 1, 1, 5, "\r", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // A window of two tiles needs a taller virtual screen for its topmost tile.
        int16_t h = row.lower_tile ? open_window(20, 30, 11, 20, row.border)
                                   : open_window(10, 30, 5, 20, row.border);
        int16_t t = 0;
        if (row.lower_tile) {
            ASSERT_EQ(1, wn_createt(h, nullptr, 30, 10, 1, 1));
            ASSERT_EQ(0, wn_opent(h, 1));
            ASSERT_EQ(5, tile(h, 1).height);
            t = 1;
        }
        ASSERT_EQ(0, vs_locatecur(h, t, row.start_col, row.start_row));
        type_text(row.keys);
        Line line = gets(h, t, row.scroll);
        EXPECT_EQ(0, line.result);
        EXPECT_EQ(row.want_view_row, tile(h, t).view_row);
        EXPECT_EQ(1, tile(h, t).view_col);
        EXPECT_TRUE(ts::test::shows_viewport(h, t));
        ASSERT_EQ(0, wn_delw(h));
    }
}

TEST_F(LineInputTest, BadArgumentsAreReportedBeforeAnythingIsRead) {
    int16_t h = open_small_window();
    char buffer[16] = "untouched";
    struct Row {
        const char *what;
        int16_t w, t;
        char *buffer;
        int16_t code;
        const char *message;
    };
    const Row rows[] = {
        {"window -1", -1, 0, buffer, -1, "Passed bad window handle to"},
        {"window 256", 256, 0, buffer, -1, "Passed bad window handle to"},
        {"free window", 9, 0, buffer, -1, "Passed bad window handle to"},
        {"free tile slot", h, 1, buffer, -2, "Passed bad tile handle to"},
        {"tile 10", h, 10, buffer, -2, "Passed bad tile handle to"},
        {"window before the buffer", -1, 0, nullptr, -1, "Passed bad window handle to"},
        {"null buffer", h, 0, nullptr, -4, "Passed NULL pointer to"},
    };
    type_text("q\r");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t result = 99;
        std::string out =
            output_of([&] { result = vs_gets(row.w, row.t, 0, row.buffer, kFg, kBg, 10); });
        EXPECT_EQ(row.code, result);
        EXPECT_EQ(report_text(row.message, "vs_gets"), out);
        EXPECT_STREQ("untouched", buffer);
        EXPECT_EQ(0, ts_mem_underflows());
    }
    EXPECT_EQ(1, tile(h).cur_row);
    // The queued keys are all still there.
    Line line = gets(h, 0, 0);
    EXPECT_EQ("q", line.text);
    EXPECT_EQ(0, ts_mem_underflows());
}

}  // namespace
