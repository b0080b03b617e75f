// The painter's recomposition (wn_redraw) with the saved block under the active window, and
// the saved blocks and the background picture, also before the library starts and on a
// screen larger than one transfer can count.
#include <algorithm>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/records.h"
#include "support/screens.h"
#include "tessella_platform.h"
#include "update_fixture.h"

namespace {

using ts::test::Picture;
using ts::test::put_tile;
using ts::test::put_window;
using ts::test::StdinFeed;
using ts::test::StdoutCapture;
using ts::test::TileSpec;
using ts::test::vs_char;
using namespace ts::test::update_checks;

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

}  // namespace
