// Faults found by the call-sequence fuzzer (fuzz/api_fuzz.cpp) in window and tile states, each
// with the shortest call sequence that showed it.
#include <string>

#include "core/heap.h"
#include "support/fixture.h"
#include "support/invariants.h"
#include "support/record_compare.h"
#include "support/window_checks.h"

namespace {

using ts::test::display_text;
using ts::test::records_consistent;

class Regressions : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        error_flag = 0;
        ASSERT_EQ(0, wn_init());
    }
};

// wn_hidew on a window outside the display list (created and never opened, or closed) used
// to mark it shown: a window that no repaint draws but whose output reached the screen.
TEST_F(Regressions, HidewLeavesAWindowOutsideTheDisplayListHidden) {
    struct Case {
        const char *label;
        bool open_then_close;
    };
    for (const Case &c : {Case{"created", false}, Case{"closed", true}}) {
        SCOPED_TRACE(c.label);
        ts_reset();
        SetUp();
        int16_t h = wn_createw(5, 20, 10, 5, 1, 1, 5, 20, 0, 5, "W", nullptr);
        ASSERT_GE(h, 0);
        if (c.open_then_close) {
            ASSERT_EQ(0, wn_openw(h));
            ASSERT_EQ(0, wn_closew(h));
        }
        const std::string before = display_text(1, 25);
        EXPECT_EQ(0, wn_hidew(h));
        EXPECT_EQ(1, wdw[h]->hidden);
        EXPECT_EQ(TS_NO_WINDOW, wdw[h]->prev_wdw);
        EXPECT_EQ(TS_NO_WINDOW, first_wdw);
        EXPECT_TRUE(records_consistent());
        EXPECT_EQ("", ts::check::all(0));
        ASSERT_EQ(0, vs_puts(h, 0, 1, 1, 5, 7, 0, "Shown"));
        EXPECT_EQ(before, display_text(1, 25)) << "output of a window that is not on the screen";
        // Opening it still works as for any created or closed window.
        ASSERT_EQ(0, wn_openw(h));
        EXPECT_EQ(0, wdw[h]->hidden);
        EXPECT_EQ(h, active_wdw);
        EXPECT_TRUE(records_consistent());
    }
}

// Deleting the copy of a suspended window left the window naming the copy's handle. A later
// wn_copyw of the window took that handle, inherited the reference and so named itself:
// opening it resumed it by deleting itself, and wn_openw went on with the freed record. The
// window stays marked suspended (resuming then only clears the mark), under no handle.
TEST_F(Regressions, DeletingASuspendedWindowsCopyForgetsTheCopy) {
    int16_t a = wn_createw(5, 20, 10, 5, 1, 1, 5, 20, 0, 5, "A", nullptr);
    ASSERT_GE(a, 0);
    ASSERT_EQ(0, wn_suspendw(a));
    int16_t copy = wdw[a]->susp_wdw;
    ASSERT_GT(copy, 0);
    ASSERT_EQ(0, wn_delw(copy));
    EXPECT_EQ(TS_NO_WINDOW, wdw[a]->susp_wdw);
    int16_t c = wn_copyw(a);
    ASSERT_EQ(copy, c) << "the copy takes the lowest free handle";
    EXPECT_NE(c, wdw[c]->susp_wdw);
    ASSERT_EQ(0, wn_openw(c));
    ASSERT_NE(nullptr, wdw[c]);
    EXPECT_EQ(c, active_wdw);
    EXPECT_TRUE(records_consistent());
    EXPECT_EQ("", ts::check::all(0));
}

// ... and an unrelated window that took the handle was deleted as the copy on resuming.
TEST_F(Regressions, ResumingAfterTheCopyIsGoneLeavesANewWindowOnItsHandleAlone) {
    int16_t a = wn_createw(5, 20, 10, 5, 1, 1, 5, 20, 0, 5, "A", nullptr);
    ASSERT_EQ(0, wn_suspendw(a));
    int16_t copy = wdw[a]->susp_wdw;
    ASSERT_EQ(0, wn_delw(copy));
    int16_t b = wn_createw(8, 30, 40, 12, 1, 1, 8, 30, 0, 5, "B", nullptr);
    ASSERT_EQ(copy, b);
    ASSERT_EQ(0, wn_openw(a));
    EXPECT_NE(nullptr, wdw[b]) << "the new window was deleted as the copy";
    EXPECT_EQ(0, wdw[a]->susp_wdw);
    EXPECT_TRUE(records_consistent());
}

// The same for tiles: deleting the copy of a suspended tile left the tile naming the slot; a
// new tile took it, and activating the suspended tile "resumed" it by deleting the new tile.
TEST_F(Regressions, DeletingASuspendedTilesCopyForgetsTheCopy) {
    int16_t w = wn_createw(20, 40, 5, 3, 1, 1, 12, 30, 0, 5, "A", nullptr);
    ASSERT_GE(w, 0);
    ASSERT_EQ(0, wn_openw(w));
    int16_t second = wn_createt(w, nullptr, 40, 20, 1, 1);
    ASSERT_EQ(0, wn_opent(w, second));
    ASSERT_EQ(0, wn_suspendt(w, 0));
    uint8_t copy = wdw[w]->tiles[0]->suspended;
    ASSERT_NE(0, copy);
    ASSERT_NE(nullptr, wdw[w]->tiles[copy]);
    ASSERT_EQ(0, wn_delt(w, copy));
    EXPECT_EQ(TS_NO_TILE, wdw[w]->tiles[0]->suspended);
    int16_t t = wn_createt(w, "new", 40, 20, 1, 1);
    ASSERT_EQ(copy, t) << "the new tile takes the lowest free slot";
    ASSERT_EQ(0, wn_actt(w, 0));
    EXPECT_NE(nullptr, wdw[w]->tiles[t]) << "the new tile was taken for the suspended one's copy";
    EXPECT_TRUE(records_consistent());
}

// k_checkvcoord fitted a closed tile as if it were in the chain: a closed copy of a framed
// window's tile, its virtual screen exactly as tall as the tile, is one row short in a
// frameless window, and scrolling it took that row off the frameless window's height
// although no open tile gave it up. (The window is still narrowed to the copy's columns.)
TEST_F(Regressions, FittingAClosedTileTakesNoRowsOfTheWindow) {
    int16_t framed = wn_createw(10, 40, 2, 2, 1, 1, 10, 40, 0, 5, "A", nullptr);
    int16_t frameless = wn_createw(30, 60, 5, 3, 1, 1, 15, 50, 0, 0, "B", nullptr);
    ASSERT_GE(framed, 0);
    ASSERT_GE(frameless, 0);
    ASSERT_EQ(0, wn_openw(frameless));
    int16_t copy = wn_copyt(framed, 0, frameless);
    ASSERT_GT(copy, 0);
    ASSERT_EQ(1, wdw[frameless]->tiles[copy]->closed);
    const int16_t height = wdw[frameless]->height;
    const int16_t width = static_cast<int16_t>(wdw[frameless]->tiles[copy]->vs_cols - 2);
    ASSERT_LT(width, wdw[frameless]->width);
    struct Case {
        const char *label;
        int16_t (*call)(int16_t, int16_t);
    };
    const Case cases[] = {
        {"wn_scrollvs", [](int16_t w, int16_t t) { return wn_scrollvs(w, t, 0, 0); }},
        {"wn_locatevs", [](int16_t w, int16_t t) { return wn_locatevs(w, t, 1, 1); }},
        {"k_checkvcoord", [](int16_t w, int16_t t) { return k_checkvcoord(w, t); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        c.call(frameless, copy);
        EXPECT_EQ(height, wdw[frameless]->height);
        EXPECT_EQ(width, wdw[frameless]->width);
        EXPECT_EQ(height, wdw[frameless]->tiles[0]->height);
        EXPECT_TRUE(records_consistent());
    }
    // Opened, it is fitted as every open tile is.
    ASSERT_EQ(0, wn_opent(frameless, copy));
    EXPECT_TRUE(records_consistent());
    EXPECT_EQ("", ts::check::all(0));
}

// Closing or deleting the last window of the display list kept the block saved under it
// (a picture of nothing, held until the next full repaint) with no window active.
TEST_F(Regressions, TheLastWindowLeavingTheScreenFreesTheSavedBlock) {
    struct Case {
        const char *label;
        int16_t (*leave)(int16_t);
        bool hide_first;
    };
    for (const Case &c : {Case{"wn_closew", wn_closew, false}, Case{"wn_delw", wn_delw, false},
                          Case{"wn_delw of the hidden active window", wn_delw, true}}) {
        SCOPED_TRACE(c.label);
        ts_reset();
        SetUp();
        int16_t h = wn_createw(5, 20, 10, 5, 1, 1, 5, 20, 0, 5, "W", nullptr);
        ASSERT_EQ(0, wn_openw(h));
        ASSERT_NE(nullptr, overlay);
        if (c.hide_first) {
            ASSERT_EQ(0, wn_hidew(h));
        }
        const int16_t held = balance1;
        ASSERT_EQ(0, c.leave(h));
        EXPECT_EQ(TS_NO_WINDOW, active_wdw);
        EXPECT_EQ(nullptr, overlay);
        EXPECT_EQ("", ts::check::all(0));
        EXPECT_LE(balance1, held - 2) << "the block and its cells are given back";
    }
}

// Suspending a window whose first copy lands in slot 0 (which marks "no copy") takes a second
// copy and frees the first. It was freed with wn_delw, which undoes a zoom and repaints: when
// the second copy ran out of memory, the -8 came back with the zoom undone.
TEST_F(Regressions, SuspendingAZoomedWindowOutOfMemoryLeavesTheZoomAlone) {
    ASSERT_EQ(0, wn_createw(5, 20, 10, 5, 1, 1, 5, 20, 0, 5, "A", nullptr));
    int16_t b = wn_createw(30, 90, 12, 6, 1, 1, 5, 20, 0, 5, "B", nullptr);
    ASSERT_EQ(1, b);
    ASSERT_EQ(0, wn_openw(0));
    ASSERT_EQ(0, wn_openw(b));
    ASSERT_EQ(0, wn_delw(0));  // slot 0 is free for the first copy
    ASSERT_EQ(0, wn_zoomw());
    ASSERT_EQ(1, zoomed);
    const wdw_rec before = *wdw[b];
    const std::string screen = display_text(1, 25);
    const int16_t balance = balance1;
    ts::core::heap_fail_after(3);  // the first copy's record, tile and virtual screen
    EXPECT_EQ(TS_OUT_OF_MEMORY, wn_suspendw(b));
    EXPECT_EQ(1, zoomed);
    EXPECT_EQ(nullptr, wdw[0]);
    EXPECT_TRUE(ts::test::same_window(before, *wdw[b]));
    EXPECT_EQ(screen, display_text(1, 25));
    EXPECT_EQ(balance + 1, balance1) << "only the failed request is not given back";
    EXPECT_EQ("", ts::check::all(1));  // the failed request is counted

    // Without the fault the copy is taken in slot 2 and the zoom stays as well.
    EXPECT_EQ(0, wn_suspendw(b));
    EXPECT_EQ(2, wdw[b]->susp_wdw);
    EXPECT_EQ(1, zoomed);
    EXPECT_EQ(nullptr, wdw[0]);
    EXPECT_EQ("", ts::check::all(1));
}

// A copy of a suspended tile took its suspension mark into a new slot, where it named another
// tile or the copy itself: activating the copy then resumed it by freeing it (use after free
// in wn_actt), or deleted an unrelated tile as its copy.
TEST_F(Regressions, ACopyOfASuspendedTileIsNotSuspended) {
    int16_t w = wn_createw(9, 20, 5, 3, 1, 1, 9, 20, 0, 5, "W", nullptr);
    ASSERT_EQ(0, wn_openw(w));
    ASSERT_EQ(0, wn_suspendt(w, 0));
    const uint8_t mark = wdw[w]->tiles[0]->suspended;
    ASSERT_NE(0, mark);
    int16_t other = wn_createw(9, 20, 40, 3, 1, 1, 9, 20, 0, 5, "O", nullptr);
    ASSERT_EQ(0, wn_openw(other));
    int16_t copy = wn_copyt(w, 0, other);
    ASSERT_EQ(1, copy);
    EXPECT_EQ(0, wdw[other]->tiles[copy]->suspended);
    EXPECT_EQ(0, wn_actt(other, copy));
    EXPECT_NE(nullptr, wdw[other]->tiles[copy]);
    EXPECT_EQ(0, wdw[other]->tiles[copy]->closed);
    EXPECT_EQ("", ts::check::all(0));

    // A mark naming the tile itself (k_copyt, which keeps slot and mark, can leave one) only
    // clears.
    wdw[other]->tiles[copy]->suspended = static_cast<uint8_t>(copy);
    EXPECT_EQ(0, wn_suspendt(other, copy));
    EXPECT_EQ(0, wdw[other]->tiles[copy]->suspended);
    EXPECT_NE(nullptr, wdw[other]->tiles[copy]);
}

}  // namespace
