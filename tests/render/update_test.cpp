// The screen update driver: freeze and defrost, drawing a tile or a window, the painter's
// recomposition with the saved block under the active window, and the paths k_updatescr
// picks: the widened rectangle, the fast path of the active window, direct redraws of what
// is wholly shown, and recomposition clipped to the window's rectangle.
#include <algorithm>
#include <string>
#include <vector>

#include "render/ownership.h"
#include "support/fixture.h"
#include "support/records.h"
#include "support/screens.h"
#include "tessella_platform.h"

namespace {

using ts::test::Picture;
using ts::test::put_tile;
using ts::test::put_window;
using ts::test::StdinFeed;
using ts::test::StdoutCapture;
using ts::test::TileSpec;
using ts::test::vs_char;

constexpr uint8_t kSentinel = '!';
constexpr uint8_t kSentinelAttr = 0x5A;
constexpr uint8_t kBackAttr = 0x70;

// The background picture: a letter that changes along every row and column.
uint8_t back_char(int col, int row) { return static_cast<uint8_t>('a' + (col + row) % 26); }

Picture background() {
    Picture p(0, kBackAttr);
    for (int row = 1; row <= physical_rows; ++row)
        for (int col = 1; col <= physical_columns; ++col) p.put(col, row, back_char(col, row), kBackAttr);
    return p;
}

// The cells of a picture that differ from the sentinel, as their bounding rectangle and count.
struct Area {
    int left = 0, top = 0, right = -1, bottom = -1, cells = 0;
    std::string text() const {
        return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" +
               std::to_string(right) + "," + std::to_string(bottom) + ") " +
               std::to_string(cells) + " cells";
    }
};

Area repainted(const Picture &p) {
    Area a;
    for (int row = 1; row <= physical_rows; ++row)
        for (int col = 1; col <= physical_columns; ++col) {
            if (p.ch(col, row) == kSentinel && p.attr(col, row) == kSentinelAttr) continue;
            if (a.cells++ == 0) {
                a = Area{col, row, col, row, 1};
                continue;
            }
            a.left = std::min(a.left, col);
            a.top = std::min(a.top, row);
            a.right = std::max(a.right, col);
            a.bottom = std::max(a.bottom, row);
        }
    return a;
}

// A whole rectangle of cells, as repainted() reports it.
Area rect(int left, int top, int right, int bottom) {
    return Area{left, top, right, bottom, (right - left + 1) * (bottom - top + 1)};
}

class Update : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        background().copy_to(screen_buffer);
    }

    // A window with one tile as tall as the window, its cells in `fill`.
    static wdw_rec *framed(int16_t h, int16_t x, int16_t y, int16_t width, int16_t height,
                           uint8_t fill = 0x1F, int16_t border = 5) {
        wdw_rec *w = put_window(h, x, y, width, height, border);
        put_tile(h, 0, TileSpec{.height = height, .fill_attr = fill});
        return w;
    }

    static void sentinel_display() { ts::test::paint(primary_scr, kSentinel, kSentinelAttr); }

    // Window 1 at columns 20..31, rows 5..12, not active; window 2, active, far from it.
    static void two_windows() {
        framed(1, 20, 5, 10, 6);
        framed(2, 60, 15, 5, 3, 0x2E);
        ts::test::stack_windows({1, 2});
    }

    // The cells of `shown` in rectangle `r` match `composed`; outside it the sentinel stays.
    static void expect_sent(const Picture &composed, const Area &r, const Picture &shown) {
        Picture expected(kSentinel, kSentinelAttr);
        for (int row = r.top; row <= r.bottom; ++row)
            for (int col = r.left; col <= r.right; ++col)
                expected.put(col, row, composed.ch(col, row), composed.attr(col, row));
        EXPECT_EQ(expected.text(), shown.text());
    }
};

// ---- wn_freeze, wn_defrost ----

TEST_F(Update, OnlyTheOutermostDefrostSends) {
    Picture before = Picture::of_display();
    wn_freeze();
    EXPECT_EQ(alt_scr, curr_scr);
    wn_freeze();
    EXPECT_EQ(2, frozen);
    ts::test::paint(alt_scr, 'Q', 0x1E);
    wn_defrost(1, 1, 80, 25);
    EXPECT_EQ(1, frozen);
    EXPECT_EQ(alt_scr, curr_scr);
    EXPECT_EQ(before.text(), Picture::of_display().text());
    wn_defrost(5, 2, 9, 4);
    EXPECT_EQ(0, frozen);
    EXPECT_EQ(primary_scr, curr_scr);
    Picture expected = before;
    for (int row = 2; row <= 4; ++row)
        for (int col = 5; col <= 9; ++col) expected.put(col, row, 'Q', 0x1E);
    EXPECT_EQ(expected.text(), Picture::of_display().text());
}

TEST_F(Update, DefrostSendsAltScrRectangleClippedToTheScreen) {
    struct Row {
        const char *label;
        int16_t frozen_before;
        int16_t left, top, right, bottom;
        Area sent;
    };
    const Row rows[] = {
        {"frozen once", 1, 5, 2, 9, 4, rect(5, 2, 9, 4)},
        {"not frozen", 0, 5, 2, 9, 4, rect(5, 2, 9, 4)},
        {"whole screen", 0, 1, 1, 80, 25, rect(1, 1, 80, 25)},
        {"past the bottom right", 0, 75, 23, 90, 30, rect(75, 23, 80, 25)},
        {"before the top left", 1, -3, -1, 2, 1, rect(1, 1, 2, 1)},
        {"below the screen", 0, 1, 30, 80, 40, Area{}},
        {"right before left", 0, 10, 10, 5, 12, Area{}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        sentinel_display();
        ts::test::paint(alt_scr, 'Q', 0x1E);
        frozen = row.frozen_before;
        wn_defrost(row.left, row.top, row.right, row.bottom);
        EXPECT_EQ(0, frozen);
        EXPECT_EQ(primary_scr, curr_scr);
        expect_sent(Picture('Q', 0x1E), row.sent, Picture::of_display());
    }
}

TEST_F(Update, DefrostSendsOneRunPerRow) {
    wn_freeze();
    ts::test::paint(alt_scr, 'Q', 0x1E);
    method = 3;
    StdoutCapture out;
    wn_defrost(5, 2, 9, 4);
    auto runs = ts::test::text_runs(out.finish());
    ASSERT_EQ(3u, runs.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(2 + i, runs[i].row);
        EXPECT_EQ(5, runs[i].col);
        EXPECT_EQ("QQQQQ", runs[i].text);
    }
}

// ---- wn_updatet ----

TEST_F(Update, FramedTilesShowTheirViewportOnTheInteriorRows) {
    sentinel_display();
    put_window(1, 10, 5, 6, 5);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 2, .vs_cols = 10, .vs_rows = 8, .view_col = 2,
                            .view_row = 3, .fill_attr = 0x2E});
    EXPECT_EQ(0, wn_updatet(1, 0));
    EXPECT_EQ(0, wn_updatet(1, 1));
    Picture expected(kSentinel, kSentinelAttr);
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 6; ++c) {
            expected.put(11 + c, 6 + i, vs_char(static_cast<int16_t>(1 + c), static_cast<int16_t>(1 + i)), 0x1F);
            expected.put(11 + c, 9 + i, vs_char(static_cast<int16_t>(2 + c), static_cast<int16_t>(3 + i)), 0x2E);
        }
    EXPECT_EQ(expected.text(), Picture::of_display().text());
}

TEST_F(Update, FramelessTilesCoverTheFrameCells) {
    // The topmost tile starts on the frame's top row and also shows its separator; the lower
    // one shows the bottom frame row; both show width + 2 cells per row.
    sentinel_display();
    put_window(1, 10, 5, 6, 5, 0);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 2, .fill_attr = 0x2E});
    EXPECT_EQ(0, wn_updatet(1, 0));
    EXPECT_EQ(0, wn_updatet(1, 1));
    Picture expected(kSentinel, kSentinelAttr);
    for (int c = 0; c < 8; ++c) {
        for (int i = 0; i < 4; ++i)
            expected.put(10 + c, 5 + i, vs_char(static_cast<int16_t>(1 + c), static_cast<int16_t>(1 + i)), 0x1F);
        for (int i = 0; i < 3; ++i)
            expected.put(10 + c, 9 + i, vs_char(static_cast<int16_t>(1 + c), static_cast<int16_t>(1 + i)), 0x2E);
    }
    EXPECT_EQ(expected.text(), Picture::of_display().text());
}

TEST_F(Update, TileRowsAreSentOneRunEach) {
    put_window(1, 10, 5, 6, 5, 0);
    put_tile(1, 0, TileSpec{.height = 2});
    method = 3;
    StdoutCapture out;
    wn_updatet(1, 0);
    auto runs = ts::test::text_runs(out.finish());
    ASSERT_EQ(4u, runs.size());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(5 + i, runs[i].row);
        EXPECT_EQ(10, runs[i].col);
        EXPECT_EQ(8u, runs[i].text.size());
    }
}

TEST_F(Update, ViewportPastTheVirtualScreenCopiesOnlyItsCells) {
    struct Row {
        int16_t view_col, view_row;
        const char *first_row, *second_row;  // interior columns 11..16 of rows 6 and 7
    };
    const Row rows[] = {
        {1, 1, "A1A3A5", "B1B3B5"},
        {5, 3, "C5C7!!", "!!!!!!"},
        {-1, 1, "!!A1A3", "!!B1B3"},
        {1, 0, "!!!!!!", "A1A3A5"},
        {9, 1, "!!!!!!", "!!!!!!"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("view " + std::to_string(row.view_col) + "," + std::to_string(row.view_row));
        sentinel_display();
        put_window(1, 10, 5, 6, 2);
        put_tile(1, 0, TileSpec{.height = 2, .vs_cols = 8, .vs_rows = 3, .view_col = row.view_col,
                                .view_row = row.view_row});
        EXPECT_EQ(0, wn_updatet(1, 0));
        Picture expected(kSentinel, kSentinelAttr);
        for (int c = 0; c < 6; ++c) {
            if (row.first_row[c] != '!') expected.put(11 + c, 6, static_cast<uint8_t>(row.first_row[c]), 0x1F);
            if (row.second_row[c] != '!') expected.put(11 + c, 7, static_cast<uint8_t>(row.second_row[c]), 0x1F);
        }
        EXPECT_EQ(expected.text(), Picture::of_display().text());
        ts::test::drop_window(1);
    }
}

TEST_F(Update, ClosedTileDrawsNothing) {
    sentinel_display();
    put_window(1, 10, 5, 6, 2);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 2, .closed = true});
    EXPECT_EQ(TS_NOTHING_TO_DO, wn_updatet(1, 1));
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
}

TEST_F(Update, CursorIsPlacedAfterDrawingTheActiveTile) {
    put_window(1, 10, 5, 6, 5);
    put_tile(1, 0, TileSpec{.height = 2, .cur_col = 3, .cur_row = 2});
    put_tile(1, 1, TileSpec{.height = 2, .cur_col = 1, .cur_row = 1});
    framed(2, 40, 5, 6, 2);
    ts::test::stack_windows({2, 1});
    int16_t col = 0, row = 0;
    v_gotoxy(0, 0);
    wn_updatet(1, 1);  // not the active tile
    wn_updatet(2, 0);  // not the active window
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);
    wn_updatet(1, 0);
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(12, col);  // screen column 13, counted from 0
    EXPECT_EQ(6, row);   // screen row 7
}

TEST_F(Update, OnlyTheLowByteOfTheTileHandleCounts) {
    put_window(1, 10, 5, 6, 2);
    put_tile(1, 0, TileSpec{.height = 2});
    EXPECT_EQ(0, wn_updatet(1, 256));
    EXPECT_EQ('A', ts::test::screen_char(11, 6));
}

// ---- Bad handles of wn_draww, wn_updatew and wn_updatet ----

TEST_F(Update, BadHandlesAreReported) {
    struct Row {
        const char *label;
        int16_t (*call)(int16_t h, int16_t t);
        int16_t h, t, result;
        const char *report;
    };
    auto draww = [](int16_t h, int16_t) { return wn_draww(h); };
    auto updatew = [](int16_t h, int16_t) { return wn_updatew(h); };
    auto updatet = [](int16_t h, int16_t t) { return wn_updatet(h, t); };
    const char *bad_window = "Passed bad window handle to ";
    const Row rows[] = {
        {"wn_draww empty slot", draww, 5, 0, -1, "wn_draww"},
        {"wn_draww -1", draww, -1, 0, -1, "wn_draww"},
        {"wn_draww 256", draww, 256, 0, -1, "wn_draww"},
        {"wn_draww 300", draww, 300, 0, -1, "wn_draww"},
        {"wn_updatew empty slot", updatew, 5, 0, -1, "wn_updatew"},
        {"wn_updatew -1", updatew, -1, 0, -1, "wn_updatew"},
        {"wn_updatew 256", updatew, 256, 0, -1, "wn_updatew"},
        {"wn_updatew 300", updatew, 300, 0, -1, "wn_updatew"},
        {"wn_updatet empty slot", updatet, 5, 0, -1, "wn_updatet"},
        {"wn_updatet -1", updatet, -1, 0, -1, "wn_updatet"},
        {"wn_updatet 256", updatet, 256, 0, -1, "wn_updatet"},
        {"wn_updatet 300", updatet, 300, 0, -1, "wn_updatet"},
        {"wn_updatet empty tile slot", updatet, 1, 3, -2, "wn_updatet"},
        {"wn_updatet tile 10", updatet, 1, 10, -2, "wn_updatet"},
        {"wn_updatet tile 266", updatet, 1, 266, -2, "wn_updatet"},
    };
    put_window(1, 10, 5, 6, 2);
    put_tile(1, 0, TileSpec{.height = 2});
    sentinel_display();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        StdinFeed in("");
        StdoutCapture out;
        EXPECT_EQ(row.result, row.call(row.h, row.t));
        std::string message = row.result == -1 ? bad_window : "Passed bad tile handle to ";
        EXPECT_EQ(message + row.report + "\nPress Ctrl-C to exit, Enter to continue?",
                  out.finish());
        error_flag = 0;
        EXPECT_EQ(row.result, row.call(row.h, row.t));
        error_flag = 1;
    }
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
}

// ---- wn_draww, wn_updatew ----

TEST_F(Update, HiddenWindowDrawsNothing) {
    sentinel_display();
    framed(1, 10, 5, 6, 2)->hidden = 1;
    EXPECT_EQ(TS_NOTHING_TO_DO, wn_draww(1));
    EXPECT_EQ(TS_NOTHING_TO_DO, wn_updatew(1));
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
}

TEST_F(Update, DrawwDrawsTheFrameThenTheContents) {
    framed(1, 10, 5, 3, 1);
    method = 3;
    StdoutCapture out;
    EXPECT_EQ(0, wn_draww(1));
    auto runs = ts::test::text_runs(out.finish());
    // The frame a row at a time (the top row whole, the interior row's two sides, the
    // bottom row whole), then the one tile row.
    ASSERT_EQ(5u, runs.size());
    const struct {
        int16_t row, col;
        size_t cells;
    } frame[] = {{5, 10, 5}, {6, 10, 1}, {6, 14, 1}, {7, 10, 5}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame[i].row, runs[i].row);
        EXPECT_EQ(frame[i].col, runs[i].col);
        EXPECT_EQ(frame[i].cells, runs[i].text.size());
    }
    EXPECT_EQ(6, runs[4].row);
    EXPECT_EQ(11, runs[4].col);
    EXPECT_EQ("A1A", runs[4].text);
}

TEST_F(Update, UpdatewDrawsEveryOpenTileAndNoFrame) {
    sentinel_display();
    put_window(1, 10, 5, 6, 5);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 2, .fill_attr = 0x2E});
    EXPECT_EQ(0, wn_updatew(1));
    // Rows 6..7 and 9..10 of the interior; the separator row between them is the frame's.
    EXPECT_EQ((Area{11, 6, 16, 10, 24}).text(), repainted(Picture::of_display()).text());
    Picture shown = Picture::of_display();
    EXPECT_EQ(kSentinel, shown.ch(11, 8));  // the separator row is the frame's
    EXPECT_EQ('A', shown.ch(11, 6));
    EXPECT_EQ(0x2E, shown.attr(11, 9));
}

// ---- wn_redraw ----

TEST_F(Update, RedrawPaintsBackgroundWindowsAndTheActiveOneLast) {
    // Window 1 lies below window 2 in the list but is active; window 3 is hidden.
    framed(1, 5, 3, 20, 8, 0x1F);
    framed(2, 15, 6, 20, 8, 0x2E);
    framed(3, 40, 2, 10, 4, 0x3D);
    ts::test::stack_windows({1, 2, 3});
    wdw[3]->hidden = 1;
    active_wdw = 1;
    wdw[1]->attr = active_attr;
    wdw[2]->attr = inactive_attr;
    wn_redraw();
    Picture shown = Picture::of_display();
    EXPECT_EQ(back_char(1, 1), shown.ch(1, 1));
    EXPECT_EQ(back_char(41, 3), shown.ch(41, 3));    // under the hidden window
    EXPECT_EQ(0xC9, shown.ch(5, 3));                 // window 1's corner
    EXPECT_EQ(active_attr, shown.attr(5, 3));
    EXPECT_EQ(vs_char(10, 3), shown.ch(15, 6));      // window 1 over window 2's corner
    EXPECT_EQ(0x1F, shown.attr(15, 6));
    EXPECT_EQ(vs_char(15, 4), shown.ch(30, 10));     // window 2 where window 1 is not
    EXPECT_EQ(0x2E, shown.attr(30, 10));
    // The saved block holds what lay under window 1's frame rectangle before it was drawn.
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(5, overlay->left);
    EXPECT_EQ(3, overlay->top);
    EXPECT_EQ(10u, overlay->rows);
    EXPECT_EQ(22u, overlay->cols);
    auto saved = [](int col, int row, int part) {
        return overlay->cells[((row - overlay->top) * overlay->cols + (col - overlay->left)) * 2 + part];
    };
    EXPECT_EQ(back_char(5, 3), saved(5, 3, 0));
    EXPECT_EQ(kBackAttr, saved(5, 3, 1));
    EXPECT_EQ(0xC9, saved(15, 6, 0));               // window 2's corner
    EXPECT_EQ(inactive_attr, saved(15, 6, 1));
    EXPECT_EQ(vs_char(1, 1), saved(16, 7, 0));      // window 2's contents
    EXPECT_EQ(0x2E, saved(16, 7, 1));
}

TEST_F(Update, RedrawPutsTheOldSavedBlockBackFirst) {
    framed(1, 10, 5, 6, 2);
    ts::test::stack_windows({1});
    sentinel_display();
    overlay = k_saveblk(60, 20, 2, 3);
    long balance = balance1;
    method = 3;
    StdoutCapture out;
    wn_redraw();
    auto runs = ts::test::text_runs(out.finish());
    ASSERT_LE(3u, runs.size());
    EXPECT_EQ(20, runs[0].row);
    EXPECT_EQ(60, runs[0].col);
    EXPECT_EQ("!!!", runs[0].text);
    EXPECT_EQ(21, runs[1].row);
    EXPECT_EQ(1, runs[2].row);
    EXPECT_EQ(1, runs[2].col);
    EXPECT_EQ(80u * 25u - 1u, runs[2].text.size());  // the bottom-right cell is never printed
    EXPECT_EQ(balance, balance1);                     // old block freed, new one saved
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(10, overlay->left);
}

// ---- Saved blocks and the background picture ----

TEST_F(Update, SaveAndRestoreTheScreenUnderTheActiveWindow) {
    background().copy_to(primary_scr);
    EXPECT_EQ(0, k_savew());  // no active window
    EXPECT_EQ(nullptr, overlay);
    framed(1, 10, 5, 6, 2);
    ts::test::stack_windows({1});
    long balance = balance1;
    EXPECT_EQ(0, k_savew());
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(10, overlay->left);
    EXPECT_EQ(5, overlay->top);
    EXPECT_EQ(4u, overlay->rows);
    EXPECT_EQ(8u, overlay->cols);
    EXPECT_EQ(back_char(17, 8), overlay->cells[(3 * 8 + 7) * 2]);
    sentinel_display();
    k_restorew();
    EXPECT_EQ(nullptr, overlay);
    EXPECT_EQ(balance, balance1);
    Picture expected(kSentinel, kSentinelAttr);
    for (int row = 5; row <= 8; ++row)
        for (int col = 10; col <= 17; ++col) expected.put(col, row, back_char(col, row), kBackAttr);
    EXPECT_EQ(expected.text(), Picture::of_display().text());
    k_restorew();  // nothing saved: nothing happens
    EXPECT_EQ(expected.text(), Picture::of_display().text());
}

// A block still in `overlay` stays the caller's: k_savew neither frees nor reads it, so a
// caller who restored it (which frees it) or kept it to free later is safe.
TEST_F(Update, SavingUnderTheActiveWindowLeavesTheOldBlockToTheCaller) {
    error_flag = 0;
    int16_t w = wn_createw(5, 10, 12, 6, 1, 1, 5, 10, 0, 5, "A", nullptr);
    ASSERT_EQ(0, wn_openw(w));
    ASSERT_NE(nullptr, overlay);
    long balance = balance1;
    EXPECT_EQ(0, k_restoreblk(overlay));  // frees the block; overlay still points at it
    EXPECT_EQ(balance - 2, balance1);
    EXPECT_EQ(0, k_savew());              // must not free it a second time
    EXPECT_EQ(balance, balance1);

    blk_rec *old = overlay;
    EXPECT_EQ(0, k_savew());
    ASSERT_NE(nullptr, overlay);
    EXPECT_NE(old, overlay);
    EXPECT_EQ(balance + 2, balance1);     // the new block's record and cells
    EXPECT_EQ(12, old->left);             // the old block is intact
    EXPECT_EQ(7u, old->rows);
    k_freeblk(old);
    EXPECT_EQ(balance, balance1);
}

TEST_F(Update, SaveAndRestoreTheBackgroundPicture) {
    sentinel_display();
    wn_savescr();
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of(screen_buffer).text());
    background().copy_to(screen_buffer);
    wn_restorescr();
    EXPECT_EQ(background().text(), Picture::of_display().text());
    // Frozen, both work on the composed picture.
    wn_freeze();
    ts::test::paint(alt_scr, 'Q', 0x1E);
    wn_savescr();
    EXPECT_EQ(Picture('Q', 0x1E).text(), Picture::of(screen_buffer).text());
    background().copy_to(screen_buffer);
    wn_restorescr();
    EXPECT_EQ(background().text(), Picture::of(alt_scr).text());
    wn_defrost(1, 1, 0, 0);
    EXPECT_EQ(background().text(), Picture::of_display().text());
}

class UpdateBeforeInit : public ts::test::LibraryTest {};

TEST_F(UpdateBeforeInit, BackgroundPictureCallsDoNothingWithoutOne) {
    Picture before = Picture::of_display();
    wn_savescr();
    wn_restorescr();
    EXPECT_EQ(nullptr, screen_buffer);
    EXPECT_EQ(before.text(), Picture::of_display().text());
}

class UpdateOnALargeScreen : public Update {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(300, 120, 5));
        ASSERT_EQ(0, ts_terminal_fit_screen(1));
        ts::test::start_library();
        ASSERT_EQ(300, physical_columns);
        ASSERT_EQ(120, physical_rows);
        background().copy_to(screen_buffer);
    }
};

TEST_F(UpdateOnALargeScreen, WholeScreenCopiesReachEveryRow) {
    // 300 x 120 cells are more bytes than one transfer can count.
    sentinel_display();
    wn_restorescr();
    EXPECT_EQ(background().text(), Picture::of_display().text());
    sentinel_display();
    wn_savescr();
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of(screen_buffer).text());
}

TEST_F(UpdateOnALargeScreen, FastPathStartsFromTheWholeDisplay) {
    background().copy_to(primary_scr);
    framed(1, 20, 112, 10, 6);
    ts::test::stack_windows({1});
    wn_redraw();
    ts::test::paint(alt_scr, 0, 0);
    wdw[1]->x = 21;
    k_updatescr(1, 0, 1, 0, 0, 0, 0);
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(back_char(32, 112), overlay->cells[(overlay->cols - 1) * 2]);
    EXPECT_EQ(back_char(32, 119), overlay->cells[((overlay->rows - 1) * overlay->cols + overlay->cols - 1) * 2]);
    EXPECT_EQ(back_char(20, 115), ts::test::screen_char(20, 115));
}

// ---- k_updatescr after a move or a size change ----

TEST_F(Update, ChangedPlaceRepaintsTheWidenedRectangle) {
    // Window 1 now stands at columns 20..31, rows 5..12; it is not active, so the screen is
    // recomposed and the rectangle tells what reaches the display.
    struct Row {
        int16_t dx, dy, dw, dh;
        Area sent;
    };
    const Row rows[] = {
        {1, 0, 0, 0, rect(19, 5, 31, 12)},   // moved right: the old left column too
        {-2, 0, 0, 0, rect(20, 5, 33, 12)},  // moved left
        {0, 1, 0, 0, rect(20, 4, 31, 12)},   // moved down
        {0, -3, 0, 0, rect(20, 5, 31, 15)},  // moved up
        {0, 0, 2, 0, rect(20, 5, 33, 12)},   // narrower by 2
        {0, 0, 0, 2, rect(20, 5, 31, 14)},   // shorter by 2
        {0, 0, -2, 0, rect(20, 5, 31, 12)},  // wider: the new rectangle holds the old one
        {0, 0, 0, -1, rect(20, 5, 31, 12)},  // taller
        {1, 1, 0, 0, rect(19, 4, 31, 12)},
        {-1, 0, 0, 3, rect(20, 5, 32, 15)},
    };
    two_windows();
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + " " + std::to_string(row.dy) + " " +
                     std::to_string(row.dw) + " " + std::to_string(row.dh));
        sentinel_display();
        k_updatescr(1, 0, row.dx, row.dy, row.dw, row.dh, 0);
        EXPECT_EQ(0, frozen);
        Picture shown = Picture::of_display();
        EXPECT_EQ(row.sent.text(), repainted(shown).text());
        expect_sent(Picture::of(alt_scr), row.sent, shown);
        EXPECT_EQ(0xC9, shown.ch(20, 5));
        for (int r = row.sent.top; r <= row.sent.bottom; ++r)
            for (int c = row.sent.left; c <= row.sent.right; ++c) {
                if (c >= 20 && c <= 31 && r >= 5 && r <= 12) continue;
                EXPECT_EQ(back_char(c, r), shown.ch(c, r)) << c << "," << r;
            }
    }
}

TEST_F(Update, APlaceLeftIsRecomposedWhateverTheSavedBlockHolds) {
    // A mark put into the saved block does not show where the window was: the place it left
    // is recomposed from the background picture, whatever the method, frozen or not.
    struct Row {
        const char *label;
        int16_t active;
        uint8_t method;
        bool frozen;
    };
    const Row rows[] = {
        {"active, method 1", 1, 1, false},
        {"not active", 2, 1, false},
        {"method 3", 1, 3, false},
        {"frozen", 1, 1, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        framed(1, 20, 5, 10, 6);
        framed(2, 60, 15, 5, 3, 0x2E);
        ts::test::stack_windows({1, 2});
        active_wdw = row.active;
        method = 1;
        wn_redraw();
        if (row.active == 1) overlay->cells[0] = 'Z';  // saved cell under (20, 5)
        method = row.method;
        if (row.frozen) wn_freeze();
        wdw[1]->x = 21;
        {
            StdoutCapture out;
            k_updatescr(1, 0, 1, 0, 0, 0, 0);
        }
        EXPECT_EQ(row.frozen ? 1 : 0, frozen);
        Picture composed = Picture::of(alt_scr);
        EXPECT_EQ(back_char(20, 5), composed.ch(20, 5));
        if (!row.frozen && row.method == 1) {
            EXPECT_EQ(back_char(20, 5), Picture::of_display().ch(20, 5));
        }
        EXPECT_EQ(back_char(20, 6), composed.ch(20, 6));
        EXPECT_EQ(0xC9, composed.ch(21, 5));
        if (row.frozen) wn_defrost(1, 1, 0, 0);
        method = 1;
        k_restorew();
        ts::test::drop_window(1);
        ts::test::drop_window(2);
    }
}

TEST_F(Update, ActiveWindowLeavesTheSavedPictureBehind) {
    struct Row {
        const char *label;
        int16_t x, height;          // new place and size; it was at column 20 with height 8
        int16_t dx, dy, dw, dh;
        std::vector<Area> behind;   // cells it left, showing the background again
    };
    const Row rows[] = {
        {"moved right by one", 21, 8, 1, 0, 0, 0, {rect(20, 5, 20, 14)}},
        {"shorter by two", 20, 6, 0, 0, 0, 2, {rect(20, 13, 31, 14)}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        framed(1, 20, 5, 10, 8);
        ts::test::stack_windows({1});
        wn_redraw();
        ts::test::paint(alt_scr, 0, 0);  // the fast path starts from the display, not from this
        wdw[1]->x = row.x;
        wdw[1]->height = wdw[1]->tiles[0]->height = row.height;
        k_updatescr(1, 0, row.dx, row.dy, row.dw, row.dh, 0);
        Picture shown = Picture::of_display();
        for (const Area &a : row.behind)
            for (int r = a.top; r <= a.bottom; ++r)
                for (int c = a.left; c <= a.right; ++c) {
                    EXPECT_EQ(back_char(c, r), shown.ch(c, r)) << c << "," << r;
                    EXPECT_EQ(kBackAttr, shown.attr(c, r)) << c << "," << r;
                }
        EXPECT_EQ(0xC9, shown.ch(row.x, 5));
        EXPECT_EQ(0xBC, shown.ch(row.x + 11, 5 + row.height + 1));
        // The saved block now lies under the new frame rectangle.
        ASSERT_NE(nullptr, overlay);
        EXPECT_EQ(row.x, overlay->left);
        EXPECT_EQ(static_cast<uint16_t>(row.height + 2), overlay->rows);
        EXPECT_EQ(back_char(row.x, 5), overlay->cells[0]);
        EXPECT_EQ(back_char(row.x + 11, 5), overlay->cells[(overlay->cols - 1) * 2]);
        k_restorew();
        ts::test::drop_window(1);
    }
}

// ---- k_updatescr in place ----

TEST_F(Update, WhollyCoveredWindowDrawsNothing) {
    struct Row {
        const char *label;
        bool cover_active;
        uint8_t tile_only;
    };
    const Row rows[] = {
        {"covered by a window above", false, 0},
        {"covered by a window above, tile only", false, 1},
        {"covered by the active window", true, 0},
        {"covered by the active window, tile only", true, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        framed(1, 20, 5, 10, 6);
        framed(3, 18, 4, 16, 10, 0x3D);
        framed(2, 60, 15, 5, 3, 0x2E);
        if (row.cover_active) ts::test::stack_windows({1, 2, 3});
        else ts::test::stack_windows({1, 3, 2});
        sentinel_display();
        k_hidecur();
        k_updatescr(1, 0, 0, 0, 0, 0, row.tile_only);
        EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
        int16_t shown = -1;
        ts_mem_cursor(nullptr, nullptr, nullptr, nullptr, &shown);
        EXPECT_EQ(0, shown);
        for (int16_t h : {1, 2, 3}) ts::test::drop_window(h);
    }
}

TEST_F(Update, WhollyShownTileIsWrittenDirectly) {
    put_window(1, 20, 5, 10, 6);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 3, .fill_attr = 0x2E});
    framed(2, 60, 15, 5, 3, 0x2E);
    ts::test::stack_windows({1, 2});
    sentinel_display();
    k_updatescr(1, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(rect(21, 9, 30, 11).text(), repainted(Picture::of_display()).text());
    EXPECT_EQ('A', ts::test::screen_char(21, 9));
    EXPECT_EQ(0x2E, ts::test::screen_attr(21, 9));
    // Under the ANSI method too: one run per tile row, nothing composed.
    method = 3;
    StdoutCapture out;
    k_updatescr(1, 1, 0, 0, 0, 0, 1);
    auto runs = ts::test::text_runs(out.finish());
    ASSERT_EQ(3u, runs.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(9 + i, runs[i].row);
        EXPECT_EQ(21, runs[i].col);
        EXPECT_EQ(10u, runs[i].text.size());
    }
}

TEST_F(Update, ShownTileOfAPartlyCoveredWindowIsWrittenDirectly) {
    put_window(1, 20, 5, 10, 6);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 3, .fill_attr = 0x2E});
    framed(3, 28, 2, 10, 3, 0x3D);  // rows 2..6: over the first tile's band only
    framed(2, 60, 15, 5, 3, 0x2E);
    ts::test::stack_windows({1, 3, 2});
    sentinel_display();
    k_updatescr(1, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(rect(21, 9, 30, 11).text(), repainted(Picture::of_display()).text());
}

TEST_F(Update, TileOnlyOfAClosedTileOfTheActiveWindowDrawsNothing) {
    framed(1, 20, 5, 10, 6);
    put_tile(1, 1, TileSpec{.height = 2, .closed = true});
    ts::test::stack_windows({1});
    sentinel_display();
    k_updatescr(1, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
}

TEST_F(Update, WhollyShownWindowUnderMethod1IsDrawnDirectlyOnlyWhenItCoversItsFrame) {
    // A full box is drawn straight to the display and touches nothing outside its frame; a
    // corner-piece frame leaves frame cells to what lies below, so its rectangle is
    // recomposed and those cells show the background, not what the display held.
    for (int16_t border : {5, 1}) {
        SCOPED_TRACE(border);
        framed(1, 20, 5, 10, 6, 0x1F, border);
        framed(2, 60, 15, 5, 3, 0x2E);
        ts::test::stack_windows({1, 2});
        sentinel_display();
        k_updatescr(1, 0, 0, 0, 0, 0, 0);
        Picture shown = Picture::of_display();
        EXPECT_EQ(0xC9, shown.ch(20, 5));
        EXPECT_EQ('A', shown.ch(21, 6));
        uint8_t left_to_below = border == 5 ? 0xBC : back_char(31, 12);
        EXPECT_EQ(left_to_below, shown.ch(31, 12));  // no bottom-right corner in a type 1 frame
        EXPECT_EQ(kSentinel, shown.ch(19, 5));       // outside the frame: untouched
        EXPECT_EQ(0, frozen);
        ts::test::drop_window(1);
        ts::test::drop_window(2);
    }
}

TEST_F(Update, WhollyShownWindowUnderOtherMethodsIsComposedOffScreen) {
    two_windows();
    method = 3;
    StdoutCapture out;
    k_updatescr(1, 0, 0, 0, 0, 0, 0);
    auto runs = ts::test::text_runs(out.finish());
    ASSERT_EQ(8u, runs.size());  // one per row of the frame rectangle
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(5 + i, runs[i].row);
        EXPECT_EQ(20, runs[i].col);
        EXPECT_EQ(12u, runs[i].text.size());
    }
    EXPECT_EQ(0, frozen);
    EXPECT_EQ(primary_scr, curr_scr);
    // A method that writes nothing leaves the display alone; the window is in alt_scr.
    method = 2;
    sentinel_display();
    ts::test::paint(alt_scr, 0, 0);
    k_updatescr(1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
    EXPECT_EQ(0xC9, alt_scr[((5 - 1) * 80 + (20 - 1)) * 2]);
    EXPECT_EQ(0, frozen);
}

TEST_F(Update, PartlyShownOrHiddenWindowIsRecomposedWithinItsRectangle) {
    struct Row {
        const char *label;
        bool overlapped, hidden;
        uint8_t tile_only;
    };
    const Row rows[] = {
        {"overlapped", true, false, 0},
        {"hidden", false, true, 0},
        {"hidden, tile only", false, true, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        framed(1, 20, 5, 10, 6);
        framed(3, 28, 3, 10, 4, 0x3D);  // columns 28..39, rows 3..8: over window 1's corner
        framed(2, 60, 15, 5, 3, 0x2E);
        ts::test::stack_windows({1, 3, 2});
        wdw[3]->hidden = row.overlapped ? 0 : 1;
        wdw[1]->hidden = row.hidden ? 1 : 0;
        ts::render::ownership::invalidate();  // the records were changed by hand
        sentinel_display();
        k_updatescr(1, 0, 0, 0, 0, 0, row.tile_only);
        Picture shown = Picture::of_display();
        EXPECT_EQ(rect(20, 5, 31, 12).text(), repainted(shown).text());
        expect_sent(Picture::of(alt_scr), rect(20, 5, 31, 12), shown);
        if (row.overlapped) {
            EXPECT_EQ('A', shown.ch(21, 6));           // window 1
            EXPECT_EQ(vs_char(2, 2), shown.ch(30, 5));  // window 3 over it
            EXPECT_EQ(0x3D, shown.attr(30, 5));
        } else {
            EXPECT_EQ(back_char(21, 6), shown.ch(21, 6));
        }
        EXPECT_EQ(0, frozen);
        for (int16_t h : {1, 2, 3}) ts::test::drop_window(h);
    }
}

TEST_F(Update, NewContentsOfAPartlyCoveredTileRepaintOnlyTheCellsItsWindowOwns) {
    // Window 1's tile shows at columns 21..30, rows 6..11; window 3 above it holds columns
    // 28..39 of rows 3..8. Only the tile's own cells outside window 3 are sent, and they
    // show the tile's contents; the frame and window 3's cells are not touched.
    framed(1, 20, 5, 10, 6);
    framed(3, 28, 3, 10, 4, 0x3D);
    framed(2, 60, 15, 5, 3, 0x2E);
    ts::test::stack_windows({1, 3, 2});
    ts::render::ownership::invalidate();  // the records were made by hand
    sentinel_display();
    k_updatescr(1, 0, 0, 0, 0, 0, 1);
    Picture shown = Picture::of_display();
    Area owned = rect(21, 6, 30, 11);
    owned.cells -= 3 * 3;
    EXPECT_EQ(owned.text(), repainted(shown).text());
    EXPECT_EQ('A', shown.ch(21, 6));
    EXPECT_EQ(kSentinel, shown.ch(28, 6));  // window 3's
    EXPECT_EQ(kSentinel, shown.ch(20, 5));  // the frame is not the tile's
    EXPECT_EQ(0, frozen);
}

TEST_F(Update, CursorIsHiddenDuringAnUpdateAndShownAfter) {
    struct Row {
        const char *label;
        int16_t dx;
        uint8_t tile_only;
        bool covered;
    };
    const Row rows[] = {
        {"moved", 1, 0, false},
        {"window in place", 0, 0, false},
        {"tile in place", 0, 1, false},
        {"covered", 0, 0, true},
    };
    for (uint8_t on : {1, 0}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.label) + (on ? ", cursor on" : ", cursor off"));
            two_windows();
            if (row.covered) {  // the active window over it
                ts::test::drop_window(2);
                framed(2, 18, 4, 16, 10, 0x3D);
                ts::test::stack_windows({1, 2});
            }
            wn_showcur();
            cursor_on = on;
            k_updatescr(1, 0, row.dx, 0, 0, 0, row.tile_only);
            int16_t attr = 1;
            ts_mem_cursor(nullptr, nullptr, nullptr, nullptr, &attr);
            EXPECT_EQ(on ? 0 : -1, attr);
            k_restorew();
            ts::test::drop_window(1);
            ts::test::drop_window(2);
        }
    }
}

}  // namespace
