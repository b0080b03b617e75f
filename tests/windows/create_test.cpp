// Window and tile creation: wn_createw clamps its geometry, fits the window to its virtual
// screen, fills every field of the window and its first tile and touches nothing else;
// k_gethdlw and k_gethdlt hand out the lowest free handle; wn_createt checks the cell against
// the size and adds a closed tile; k_freet frees only closed tiles. Every out-of-memory path
// gives back what it took, and a virtual screen of more than 32767 cells is refused.
#include <iterator>
#include <string>
#include <vector>

#include "core/heap.h"
#include "support/fixture.h"
#include "support/record_compare.h"
#include "support/records.h"

namespace {

using ts::test::StdinFeed;
using ts::test::StdoutCapture;

// The reporter prints this after its message line, with no line break at the end, so each expected
// text below is the message, a newline and this.
const std::string kPrompt = "Press Ctrl-C to exit, Enter to continue?";

// Copies the 80 x 25 cells at 2 bytes each, 4000 bytes, so that a snapshot taken before a call
// cannot change along with the screen.
std::vector<uint8_t> displayed() {
    const uint8_t *cells = ts_mem_cells();
    return {cells, cells + 80 * 25 * 2};
}

// Every cell of a tile's virtual screen is character 0 in attribute 15.
::testing::AssertionResult blank_vscreen(const tile_rec &t) {
    // The largest screen the library accepts has 32767 cells, which puts its last byte at index
    // 65533, so neither the count nor the index is left to 16 bits.
    long cells = static_cast<long>(t.vs_rows) * t.vs_cols;
    // Each cell is a pair of bytes, the character at 2 * i and its attribute at 2 * i + 1. The
    // first wrong cell ends the search; a screen without cells passes.
    for (long i = 0; i < cells; ++i)
        if (t.vs[2 * i] != 0 || t.vs[2 * i + 1] != 15)
            return ::testing::AssertionFailure()
                   << "cell " << i << " holds " << int{t.vs[2 * i]} << "/" << int{t.vs[2 * i + 1]};
    return ::testing::AssertionSuccess();
}

// Runs `call` with the reporter's one line of input ready, and gives what was printed.
template <typename Call>
std::string printed(Call call) {
    // The line must be waiting before the call, since the reporter asks for Enter and would
    // otherwise read whatever input the test was started with. Calls that report nothing simply
    // leave it unread.
    StdinFeed in("\n");
    StdoutCapture out;
    call();
    return out.finish();
}

class CreateWindow : public ts::test::LibraryTest {
  protected:
    // The library starts only after the base fixture is set up. No window exists yet, so the first
    // one a test creates gets handle 0.
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
    }
};

// ---- wn_createw ---------------------------------------------------------------------------

struct Request {
    // These follow the argument order of wn_createw, with height before width. The argument
    // between width and border is left out here and passed as 0.
    int16_t vs_rows, vs_cols, x, y, view_col, view_row, height, width, border;
};

struct Shape {
    // Width comes before height here, the reverse of Request: the first row asks for height 5 and
    // width 100 and expects width 78 and height 5.
    int16_t x, y, width, height, view_col, view_row, vs_rows, vs_cols;
};

TEST_F(CreateWindow, ClampsTheGeometryAndFitsItToTheVirtualScreen) {
    struct Row {
        const char *what;
        Request in;
        Shape want;
    };
    // On 80 x 25 cells the frame takes one cell on each side, so a window is at most 78 wide and
    // 23 high, x at most 79 - width and y at most 24 - height. Width 20 gives x 59, height 10
    // gives y 14. Without a frame two more columns and rows are visible: over 100 columns a width
    // of 30 allows view_col 100 - 30 + 1 = 71 framed, but 100 - 32 + 1 = 69 frameless.
    const Row rows[] = {
        {"width 100 over 90 columns: 78 wide at x 1", {10, 90, 30, 3, 1, 1, 5, 100, 5},
         {1, 3, 78, 5, 1, 1, 10, 90}},
        {"width 100 over exactly 78 columns", {10, 78, 30, 3, 1, 1, 5, 100, 5},
         {1, 3, 78, 5, 1, 1, 10, 78}},
        {"zeros become 1", {0, 0, 0, 0, 0, 0, 0, 0, 5}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"height 10 at y 20 moves to y 14", {30, 40, 5, 20, 1, 1, 10, 20, 5},
         {5, 14, 20, 10, 1, 1, 30, 40}},
        {"bottom frame on the last row stays", {30, 40, 5, 14, 1, 1, 10, 20, 5},
         {5, 14, 20, 10, 1, 1, 30, 40}},
        {"right frame on the last column stays", {30, 40, 59, 5, 1, 1, 10, 20, 5},
         {59, 5, 20, 10, 1, 1, 30, 40}},
        {"one column further moves back", {30, 40, 60, 5, 1, 1, 10, 20, 5},
         {59, 5, 20, 10, 1, 1, 30, 40}},
        {"height 23 is the most", {30, 40, 5, 1, 1, 1, 23, 20, 5}, {5, 1, 20, 23, 1, 1, 30, 40}},
        {"height 24 becomes 23 and y 1", {30, 40, 5, 3, 1, 1, 24, 20, 5},
         {5, 1, 20, 23, 1, 1, 30, 40}},
        {"width 40 over 20 columns, framed: 20", {10, 20, 5, 3, 1, 1, 5, 40, 5},
         {5, 3, 20, 5, 1, 1, 10, 20}},
        {"width 40 over 20 columns, frameless: 18", {10, 20, 5, 3, 1, 1, 5, 40, 0},
         {5, 3, 18, 5, 1, 1, 10, 20}},
        {"framed viewport origin pulled back to the last full view", {50, 100, 5, 3, 90, 45, 10, 30, 5},
         {5, 3, 30, 10, 71, 41, 50, 100}},
        {"frameless viewport shows 2 more columns and rows", {50, 100, 5, 3, 90, 45, 10, 30, 0},
         {5, 3, 30, 10, 69, 39, 50, 100}},
        {"negative viewport origin becomes 1", {50, 100, 5, 3, -3, -7, 10, 30, 5},
         {5, 3, 30, 10, 1, 1, 50, 100}},
        {"negative height and width, taken unsigned, become the largest", {30, 100, 5, 3, 1, 1, -1, -1, 5},
         {1, 1, 78, 23, 1, 1, 30, 100}},
        {"negative x and y, taken unsigned, move against the far edges", {30, 40, -5, -5, 1, 1, 5, 20, 5},
         {59, 19, 20, 5, 1, 1, 30, 40}},
        // Position is clamped with the clamped size, before the fit shrinks the window.
        {"x uses the clamped width", {10, 90, 50, 3, 1, 1, 5, 200, 5}, {1, 3, 78, 5, 1, 1, 10, 90}},
        {"y uses the clamped height", {40, 40, 5, 8, 1, 1, 40, 20, 5}, {5, 1, 20, 23, 1, 1, 40, 40}},
        {"y is clamped before the fit shortens the window", {5, 40, 5, 10, 1, 1, 20, 20, 5},
         {5, 4, 20, 5, 1, 1, 5, 40}},
        {"x is clamped before the fit narrows the window", {10, 10, 30, 3, 1, 1, 5, 70, 5},
         {9, 3, 10, 5, 1, 1, 10, 10}},
        {"frameless topmost tile over 12 rows: height 10", {12, 40, 5, 3, 1, 1, 15, 20, 0},
         {5, 3, 20, 10, 1, 1, 12, 40}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const Request &r = row.in;
        int16_t h = wn_createw(r.vs_rows, r.vs_cols, r.x, r.y, r.view_col, r.view_row, r.height,
                               r.width, 0, r.border, nullptr, nullptr);
        // Each row drops its window at the end, so handle 0 is free again for the next. A failure
        // stops here, before the records are read through wdw[0].
        ASSERT_EQ(0, h);
        const wdw_rec &w = *wdw[0];
        const tile_rec &t = *w.tiles[0];
        EXPECT_EQ(row.want.x, w.x);
        EXPECT_EQ(row.want.y, w.y);
        EXPECT_EQ(row.want.width, w.width);
        EXPECT_EQ(row.want.height, w.height);
        // The only tile of a new window takes its full height, so the fitted height must appear in
        // both records.
        EXPECT_EQ(row.want.height, t.height);
        EXPECT_EQ(row.want.view_col, t.view_col);
        EXPECT_EQ(row.want.view_row, t.view_row);
        EXPECT_EQ(row.want.vs_rows, t.vs_rows);
        EXPECT_EQ(row.want.vs_cols, t.vs_cols);
        EXPECT_EQ(r.border, w.border);
        ts::test::drop_window(0);
    }
}

TEST_F(CreateWindow, FillsEveryFieldOfTheWindowAndItsFirstTile) {
    // Settings away from their initial values, so that each field shows where it came from.
    inactive_attr = 0x21;
    // Active and inactive colours all differ, so a field filled from the wrong setting fails the
    // comparison.
    active_attr = 0x3E;
    active_tile_attr = 0x3B;
    inactive_tile_attr = 0x4C;
    scroll_bars_on = 1;
    thumbwheels_on = 2;
    default_box = box2;
    // Static storage keeps both names alive after the test body ends, in case the records still
    // point at them.
    static const char window_name[] = "window";
    static const char tile_name[] = "tile";
    ASSERT_EQ(0, wn_createw(12, 50, 7, 4, 2, 3, 9, 30, 7, 3, window_name, tile_name));

    // Starting from an all-zero record makes every field not assigned below an expectation too:
    // the tile slots after the first must be null.
    wdw_rec want_w{};
    want_w.x = 7;
    want_w.y = 4;
    // The ninth argument of wn_createw lands in susp_wdw; 7 is passed above so that it can be told
    // from a default of 0.
    want_w.susp_wdw = 7;
    want_w.hidden = 1;
    want_w.border = 3;
    want_w.prev_wdw = want_w.next_wdw = TS_NO_WINDOW;
    want_w.first_tile = want_w.last_tile = want_w.active_tile = 0;
    want_w.width = 30;
    want_w.height = 9;
    want_w.attr = 0x21;
    want_w.box = box2;
    want_w.name = window_name;
    // The address of a new block cannot be predicted, so it is taken from the record itself. That
    // makes the comparison blind to a null here, which is why the pointer is asserted separately.
    want_w.tiles[0] = wdw[0]->tiles[0];
    want_w.name_pos = 0;
    EXPECT_TRUE(ts::test::same_window(want_w, *wdw[0]));

    ASSERT_NE(nullptr, wdw[0]->tiles[0]);
    tile_rec want_t{};
    want_t.vs = wdw[0]->tiles[0]->vs;
    want_t.name = tile_name;
    want_t.next_tile = want_t.prev_tile = TS_NO_TILE;
    want_t.scroll_bars = 1;
    want_t.thumbwheels = 2;
    want_t.suspended = 0;
    // The first tile takes the active tile colour although its window takes the inactive window
    // colour.
    want_t.attr = 0x3B;
    want_t.closed = 0;
    want_t.height = 9;
    want_t.vs_rows = 12;
    want_t.vs_cols = 50;
    // The cursor starts on the first cell even though the viewport starts at column 2, row 3. A
    // tile from wn_createt differs: its cursor starts on the viewport's cell.
    want_t.cur_col = want_t.cur_row = 1;
    want_t.view_col = 2;
    want_t.view_row = 3;
    want_t.row_off = 0;
    want_t.vthumb = want_t.hthumb = 0.0;
    want_t.name_pos = 1;
    EXPECT_TRUE(ts::test::same_tile(want_t, *wdw[0]->tiles[0]));
    // The pointer was copied from the record under test, so the comparison above cannot notice a
    // null. It must be ruled out before the cells are read.
    ASSERT_NE(nullptr, want_t.vs);
    EXPECT_TRUE(blank_vscreen(*wdw[0]->tiles[0]));

    // Created, not opened: outside the display list and not active.
    EXPECT_EQ(TS_NO_WINDOW, first_wdw);
    EXPECT_EQ(TS_NO_WINDOW, last_wdw);
    EXPECT_EQ(TS_NO_WINDOW, active_wdw);
}

TEST_F(CreateWindow, DrawsNothing) {
    std::vector<uint8_t> before = displayed();
    // With its frame this window would cover the whole screen, 78 + 2 columns by 23 + 2 rows, so
    // any drawing would show. The next one is frameless, which covers the other kind.
    ASSERT_EQ(0, wn_createw(25, 80, 1, 1, 1, 1, 23, 78, 0, 5, "a", "b"));
    ASSERT_EQ(1, wn_createw(10, 10, 20, 5, 1, 1, 5, 10, 0, 0, nullptr, nullptr));
    EXPECT_EQ(before, displayed()) << ts::test::screen_dump();
    EXPECT_EQ(nullptr, overlay);
    EXPECT_EQ(0, frozen);
}

TEST_F(CreateWindow, TakesTheLowestFreeHandleAndReusesIt) {
    // Asking for a handle does not reserve it: the creation that follows still gets 0.
    EXPECT_EQ(0, k_gethdlw());
    for (int16_t want = 0; want < 4; ++want)
        EXPECT_EQ(want, wn_createw(5, 5, 1, 1, 1, 1, 3, 3, 0, 5, nullptr, nullptr));
    EXPECT_EQ(4, k_gethdlw());
    // Handle 2 is freed before 0, so handing handles out in the order they were freed would give 2
    // first, not the lowest.
    ts::test::drop_window(2);
    ts::test::drop_window(0);
    EXPECT_EQ(0, k_gethdlw());
    EXPECT_EQ(0, wn_createw(5, 5, 1, 1, 1, 1, 3, 3, 0, 5, nullptr, nullptr));
    EXPECT_EQ(2, wn_createw(5, 5, 1, 1, 1, 1, 3, 3, 0, 5, nullptr, nullptr));
    // Handles 0 to 3 are all in use again, so the next lowest is 4.
    EXPECT_EQ(4, wn_createw(5, 5, 1, 1, 1, 1, 3, 3, 0, 5, nullptr, nullptr));
}

TEST_F(CreateWindow, The257thWindowIsRefused) {
    // One-cell virtual screens keep the cost of filling the whole table small.
    for (int16_t want = 0; want < TS_MAX_WINDOWS; ++want)
        ASSERT_EQ(want, wn_createw(1, 1, 1, 1, 1, 1, 1, 1, 0, 5, nullptr, nullptr));
    EXPECT_EQ(TS_NO_WINDOW, k_gethdlw());
    // Throughout these tests balance1 rises by one for each block requested and falls by one for
    // each block given back. A refusal that leaves it unchanged therefore asked for no memory at
    // all.
    int16_t before = balance1;
    int16_t result = 0;
    std::string text = printed([&] {
        result = wn_createw(1, 1, 1, 1, 1, 1, 1, 1, 0, 5, nullptr, nullptr);
    });
    EXPECT_EQ(TS_TOO_MANY_WINDOWS, result);
    EXPECT_EQ("Exceeded maximum number of allowable windows in wn_createw\n" + kPrompt, text);
    EXPECT_EQ(before, balance1);
    // TS_NO_WINDOW is also used as an index here, and its entry must stay null so that the value
    // never leads to a window.
    EXPECT_EQ(nullptr, wdw[TS_NO_WINDOW]);
}

TEST_F(CreateWindow, OutOfMemoryGivesBackWhatWasTaken) {
    struct Row {
        const char *what;
        int32_t successes;  // allocations that succeed before the one that fails
    };
    // The order is that of the allocations in wn_createw, so the number of successes selects the
    // block that fails: after 2 successes the window and tile records exist and the virtual screen
    // is refused.
    const Row rows[] = {
        {"window record", 0},
        {"tile record", 1},
        {"virtual screen", 2},
    };
    // An existing window makes the failing calls aim at handle 1 and shows that a failure leaves
    // other windows alone.
    ASSERT_EQ(0, wn_createw(5, 5, 1, 1, 1, 1, 3, 3, 0, 5, nullptr, nullptr));
    wdw_rec *first = wdw[0];
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // In the last row two blocks are taken, the third request fails and two are given back: 2
        // + 1 - 2 leaves the balance 1 higher. It is read anew in each row because that 1 stays.
        int16_t before = balance1;
        int16_t result = 0;
        ts::core::heap_fail_after(row.successes);
        std::string text = printed([&] {
            result = wn_createw(10, 20, 5, 5, 1, 1, 5, 10, 0, 5, nullptr, nullptr);
        });
        EXPECT_EQ(TS_OUT_OF_MEMORY, result);
        // Two messages run together without a break, and only the second names the operation.
        EXPECT_EQ("Out of memoryOut of memory in wn_createw\n" + kPrompt, text);
        // Every block taken is given back; the failed request itself still counts.
        EXPECT_EQ(before + 1, balance1);
        EXPECT_EQ(nullptr, wdw[1]);
        EXPECT_EQ(first, wdw[0]);
    }
    // All three allocations succeed now, so the fault does not outlast its one failure, and handle
    // 1 was not left taken.
    EXPECT_EQ(1, wn_createw(10, 20, 5, 5, 1, 1, 5, 10, 0, 5, nullptr, nullptr));
}

TEST_F(CreateWindow, RefusesAVirtualScreenOfMoreThan32767Cells) {
    struct Row {
        const char *what;
        int16_t vs_rows, vs_cols;
        bool made;
    };
    // The product has to be formed in more than 16 bits: 256 x 256 would wrap to 0 and 300 x 300
    // to 90000 - 65536 = 24464, and both would pass the limit. A size of -1 counts as 65535, which
    // is too many cells even with a single row or column.
    const Row rows[] = {
        {"1 x 32767", 1, 32767, true},
        {"32767 x 1", 32767, 1, true},
        {"181 x 181 = 32761", 181, 181, true},
        {"2 x 16384 = 32768", 2, 16384, false},
        {"128 x 256 = 32768", 128, 256, false},
        {"256 x 256 = 65536, 0 in 16 bits", 256, 256, false},
        {"300 x 300 = 90000, 24464 in 16 bits", 300, 300, false},
        {"-1 rows, taken unsigned", -1, 1, false},
        {"-1 columns, taken unsigned", 1, -1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t before = balance1;
        int16_t result = 0;
        std::string text = printed([&] {
            result = wn_createw(row.vs_rows, row.vs_cols, 1, 1, 1, 1, 5, 10, 0, 5, nullptr, nullptr);
        });
        if (row.made) {
            ASSERT_EQ(0, result);
            EXPECT_EQ("", text);
            // Three blocks make a window: its record, the first tile's record and the virtual
            // screen.
            EXPECT_EQ(before + 3, balance1);
            EXPECT_TRUE(blank_vscreen(*wdw[0]->tiles[0]));
            ts::test::drop_window(0);
        } else {
            EXPECT_EQ(TS_BAD_PARAMS, result);
            EXPECT_EQ("Passed bad parameters to wn_createw\n" + kPrompt, text);
            // The size is refused before any block is requested, so nothing has to be given back.
            EXPECT_EQ(before, balance1);
            EXPECT_EQ(nullptr, wdw[0]);
        }
    }
}

// ---- wn_createt, k_gethdlt, k_freet --------------------------------------------------------

class CreateTile : public CreateWindow {
  protected:
    // Window 0 already has its first tile in slot 0, so the first tile a test adds gets slot 1. If
    // the creation fails, the test body is not run.
    void SetUp() override {
        CreateWindow::SetUp();
        ASSERT_EQ(0, wn_createw(10, 40, 5, 3, 1, 1, 10, 40, 0, 5, nullptr, nullptr));
    }
};

TEST_F(CreateTile, HandsOutTheLowestFreeSlotAndReusesIt) {
    EXPECT_EQ(1, k_gethdlt(0));
    EXPECT_EQ(1, wn_createt(0, nullptr, 10, 10, 1, 1));
    EXPECT_EQ(2, wn_createt(0, nullptr, 10, 10, 1, 1));
    EXPECT_EQ(3, wn_createt(0, nullptr, 10, 10, 1, 1));
    EXPECT_EQ(0, k_freet(0, 1));
    EXPECT_EQ(1, k_gethdlt(0));
    EXPECT_EQ(1, wn_createt(0, nullptr, 10, 10, 1, 1));
    // Slot 1 has been filled again and 2 and 3 were never freed.
    EXPECT_EQ(4, k_gethdlt(0));
    // No window has handle 9. The answer is the same as for a full table, so a caller cannot tell
    // the two apart from it.
    EXPECT_EQ(TS_NO_TILE, k_gethdlt(9));
}

TEST_F(CreateTile, TheTenthTileIsTheLast) {
    // Counting starts at 1 because the tile made together with the window holds slot 0.
    for (int16_t want = 1; want < TS_MAX_TILES; ++want)
        ASSERT_EQ(want, wn_createt(0, nullptr, 10, 10, 1, 1));
    EXPECT_EQ(TS_NO_TILE, k_gethdlt(0));
    int16_t before = balance1;
    int16_t result = 0;
    std::string text = printed([&] { result = wn_createt(0, nullptr, 10, 10, 1, 1); });
    EXPECT_EQ(TS_TOO_MANY_TILES, result);
    EXPECT_EQ("Exceeded maximum number of allowable tiles in wn_createt\n" + kPrompt, text);
    EXPECT_EQ(before, balance1);
    // A bad cell is found before the full table.
    text = printed([&] { result = wn_createt(0, nullptr, 10, 10, 0, 1); });
    EXPECT_EQ(TS_BAD_PARAMS, result);
}

TEST_F(CreateTile, TheCellMustLieInTheVirtualScreen) {
    struct Row {
        const char *what;
        // wn_createt takes columns before rows, the reverse of wn_createw, and the cell in the
        // same order.
        int16_t vs_cols, vs_rows, col, row;
        bool made;
    };
    // Cells count from 1, so a column is good from 1 to vs_cols and a size of 0 has no good cell.
    // Taken unsigned, a column of -1 is 65535 and lies past the end, and a size of -1 by 10 is
    // 655350 cells.
    const Row rows[] = {
        {"last column and last row", 20, 10, 20, 10, true},
        {"first cell of a 1 x 1 screen", 1, 1, 1, 1, true},
        {"column one past the last", 20, 10, 21, 10, false},
        {"row one past the last", 20, 10, 20, 11, false},
        {"column 0", 20, 10, 0, 5, false},
        {"row 0", 20, 10, 5, 0, false},
        {"size 0", 0, 0, 0, 0, false},
        {"negative column, taken unsigned", 20, 10, -1, 5, false},
        {"negative row, taken unsigned", 20, 10, 5, -1, false},
        {"negative size, taken unsigned, too many cells", -1, 10, 5, 5, false},
        {"32767 cells", 32767, 1, 1, 1, true},
        {"32768 cells", 16384, 2, 1, 1, false},
        {"90000 cells, 24464 in 16 bits", 300, 300, 1, 1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t before = balance1;
        int16_t result = 0;
        std::string text = printed([&] {
            result = wn_createt(0, nullptr, row.vs_cols, row.vs_rows, row.col, row.row);
        });
        if (row.made) {
            ASSERT_EQ(1, result);
            EXPECT_EQ("", text);
            // Two blocks make a tile, its record and its virtual screen; the window record already
            // exists.
            EXPECT_EQ(before + 2, balance1);
            EXPECT_TRUE(blank_vscreen(*wdw[0]->tiles[1]));
            // Emptying slot 1 lets the next row expect handle 1 again.
            EXPECT_EQ(0, k_freet(0, 1));
            EXPECT_EQ(before, balance1);
        } else {
            EXPECT_EQ(TS_BAD_PARAMS, result);
            EXPECT_EQ("Passed bad parameters to wn_createt\n" + kPrompt, text);
            EXPECT_EQ(before, balance1);
        }
        EXPECT_EQ(nullptr, wdw[0]->tiles[1]);
    }
}

TEST_F(CreateTile, ABadWindowIsFoundFirst) {
    // 1 and 255 are handles no window holds at the moment; the others are values wn_createw never
    // hands out as a handle.
    for (int16_t h : {int16_t{1}, int16_t{255}, int16_t{TS_NO_WINDOW}, int16_t{300}, int16_t{-1}}) {
        SCOPED_TRACE("window " + std::to_string(h));
        int16_t result = 0;
        // The cell is bad too: the window is checked before it.
        std::string text = printed([&] { result = wn_createt(h, nullptr, 10, 10, 0, 0); });
        EXPECT_EQ(TS_BAD_WINDOW, result);
        EXPECT_EQ("Passed bad window handle to wn_createt\n" + kPrompt, text);
    }
}

TEST_F(CreateTile, OutOfMemoryGivesBackWhatWasTaken) {
    struct Row {
        const char *what;
        int32_t successes;
    };
    // The window exists already, so only two requests can fail. With 1 success the tile record is
    // taken and must be given back when the virtual screen is refused.
    const Row rows[] = {{"tile record", 0}, {"virtual screen", 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        int16_t before = balance1;
        int16_t result = 0;
        ts::core::heap_fail_after(row.successes);
        std::string text = printed([&] { result = wn_createt(0, nullptr, 10, 10, 1, 1); });
        EXPECT_EQ(TS_OUT_OF_MEMORY, result);
        EXPECT_EQ("Out of memoryOut of memory in wn_createt\n" + kPrompt, text);
        EXPECT_EQ(before + 1, balance1);
        EXPECT_EQ(nullptr, wdw[0]->tiles[1]);
    }
    // Slot 1 is still free after both failures, and the fault is no longer in force.
    EXPECT_EQ(1, wn_createt(0, nullptr, 10, 10, 1, 1));
}

TEST_F(CreateTile, FillsTheNewTileClosedWithItsViewportAndCursorOnTheCell) {
    inactive_tile_attr = 0x4E;
    // Window 0 was made in SetUp, before these settings, so only the new tile can show them. It
    // must take the inactive colour 0x4E, where a window's first tile takes the active one.
    active_tile_attr = 0x2A;
    scroll_bars_on = 2;
    thumbwheels_on = 1;
    static const char name[] = "second";
    // Four different numbers, so that swapped columns and rows or a swapped cell would be noticed.
    ASSERT_EQ(1, wn_createt(0, name, 30, 12, 7, 5));
    const tile_rec &t = *wdw[0]->tiles[1];
    EXPECT_NE(nullptr, t.vs);
    EXPECT_NE(wdw[0]->tiles[0]->vs, t.vs);
    // Two C strings are compared by address here: the record must hold the caller's pointer, not a
    // copy of the text.
    EXPECT_EQ(name, t.name);
    EXPECT_EQ(30, t.vs_cols);
    EXPECT_EQ(12, t.vs_rows);
    EXPECT_EQ(7, t.view_col);
    EXPECT_EQ(7, t.cur_col);
    EXPECT_EQ(5, t.view_row);
    EXPECT_EQ(5, t.cur_row);
    EXPECT_EQ(1, t.closed);
    EXPECT_EQ(2, t.scroll_bars);
    EXPECT_EQ(1, t.thumbwheels);
    EXPECT_EQ(0.0, t.vthumb);
    EXPECT_EQ(0.0, t.hthumb);
    EXPECT_EQ(0x4E, t.attr);
    EXPECT_EQ(0, t.suspended);
    EXPECT_EQ(1, t.name_pos);
    EXPECT_TRUE(blank_vscreen(t));
}

TEST_F(CreateTile, ChangesNothingOnTheScreenOrInTheWindow) {
    // An open window gives the creation something on the screen that it could wrongly redraw.
    ASSERT_EQ(0, wn_openw(0));
    wdw_rec window = *wdw[0];
    tile_rec first = *wdw[0]->tiles[0];
    std::vector<uint8_t> before = displayed();
    ASSERT_EQ(1, wn_createt(0, "t", 30, 12, 7, 5));
    // The new tile's slot is the one change allowed in the window, so it is carried over into the
    // saved copy before the two are compared.
    window.tiles[1] = wdw[0]->tiles[1];
    EXPECT_TRUE(ts::test::same_window(window, *wdw[0]));
    EXPECT_TRUE(ts::test::same_tile(first, *wdw[0]->tiles[0]));
    EXPECT_EQ(before, displayed()) << ts::test::screen_dump();
}

TEST_F(CreateTile, FreesOnlyClosedTiles) {
    int16_t before = balance1;
    uint8_t *vs = wdw[0]->tiles[0]->vs;
    // The first tile is not closed. The refusal comes as a result code only, without a report.
    std::string text = printed([&] { EXPECT_EQ(TS_NOTHING_TO_DO, k_freet(0, 0)); });
    EXPECT_EQ("", text);
    EXPECT_EQ(before, balance1);
    ASSERT_NE(nullptr, wdw[0]->tiles[0]);
    EXPECT_EQ(vs, wdw[0]->tiles[0]->vs);

    ASSERT_EQ(1, wn_createt(0, nullptr, 10, 10, 1, 1));
    // Read again after the creation, so that the difference of 2 below belongs to k_freet alone.
    before = balance1;
    EXPECT_EQ(0, k_freet(0, 1));
    EXPECT_EQ(before - 2, balance1);
    EXPECT_EQ(nullptr, wdw[0]->tiles[1]);
    EXPECT_EQ(1, wn_createt(0, nullptr, 10, 10, 1, 1));
}

}  // namespace
