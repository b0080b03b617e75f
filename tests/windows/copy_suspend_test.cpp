// Copies and suspension: wn_copyw copies a window with all its tiles into a new hidden
// window, k_copyt and wn_copyt copy one tile; suspending swaps a window (or tile) with a copy
// of itself so that the screen keeps showing it while it is written to, and resuming swaps
// back and deletes the copy.
#include <string>
#include <vector>

#include "core/heap.h"
#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/record_compare.h"
#include "support/repaint_checks.h"
#include "support/screens.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace {

using ts::test::display_matches_records;
using ts::test::display_order;
using ts::test::Picture;
using ts::test::records_consistent;
using Order = std::vector<int16_t>;

using ts::test::framed::kContent;
// The heap prints a bare "Out of memory" when a request fails, and the library function then adds
// its own report with this prefix and its name. Tests of the reporting functions therefore expect
// both pieces joined, while k_copyt, which adds no report, is expected to leave the heap's piece
// alone.
const char *const kOutOfMemory = "Out of memory in";

// Shared set-up for the tests below. A test builds a window with two_tiles, changes it through
// write, and compares shown() and held() before and after, so that both a stray screen update and
// a copy that was not freed show up. held() leaves out the 2 that an overlay accounts for, because
// suspending and activating change which window is active.
class CopySuspend : public ts::test::FramedWindowsTest {
  protected:
    // An open window 20 wide with tile 0 of 5 rows over tile 1 of 6 rows, filled with 'a'
    // and 'b', tile 1 active.
    static int16_t two_tiles(int16_t x = 10, int16_t y = 2) {
        // The 12 rows are 5 for tile 0, 6 for tile 1 and one line between them. With the default y
        // of 2, the first row of tile 0 is display row 3 and the first row of tile 1 is display
        // row 9. With x at 10, text starts one column further in, at index 10 of a display row.
        // The tests that read the display rely on these positions.
        int16_t h = wn_createw(12, 20, x, y, 1, 1, 12, 20, 0, 5, "W", "t0");
        EXPECT_GE(h, 0);
        EXPECT_EQ(1, wn_createt(h, "t1", 20, 6, 1, 1));
        ts::test::fill_tile(h, 0, 'a', kContent);
        ts::test::fill_tile(h, 1, 'b', kContent);
        EXPECT_EQ(0, wn_openw(h));
        EXPECT_EQ(0, wn_openabst(h, 1, 6));
        EXPECT_EQ(0, wn_actt(h, 1));
        return h;
    }

    // What the library holds on the heap besides the saved block under the active window.
    static int held() { return balance1 - (overlay ? 2 : 0); }

    // The whole display as one string, so that comparing two results catches a change anywhere on
    // the screen, not just inside the window under test.
    static std::string shown() { return Picture::of_display().text(); }

    // Puts text at row 1, column 1 of a tile's virtual screen, with its own length as the width.
    // The ASSERT in here leaves only this helper when it fails; the calling test goes on.
    static void write(int16_t h, int16_t t, const char *text) {
        ASSERT_EQ(0, vs_puts(h, t, 1, 1, static_cast<int16_t>(std::string(text).size()), 14, 4,
                             text));
    }
};

// ---- wn_copyw ----

TEST_F(CopySuspend, AWindowCopyIsHiddenOutsideTheListAndHasItsOwnVirtualScreens) {
    // This is the first window of a fresh set-up and takes handle 0, which is why the copy is
    // expected on handle 1, the lowest one free.
    int16_t w = two_tiles();
    const std::string screen = shown();
    int16_t copy = wn_copyw(w);
    ASSERT_EQ(1, copy);
    const wdw_rec &o = *wdw[w], &c = *wdw[copy];
    EXPECT_EQ(1, c.hidden);
    EXPECT_EQ(TS_NO_WINDOW, c.prev_wdw);
    EXPECT_EQ(TS_NO_WINDOW, c.next_wdw);
    EXPECT_EQ(Order{w}, display_order());
    EXPECT_EQ(w, active_wdw);
    // Everything else is the window's, the tiles apart.
    wdw_rec expected = o;
    // The expected record is the original with just these fields changed. The tile pointers are
    // then taken from the copy, since the two windows must not share tiles; the loop further down
    // compares the tiles themselves.
    expected.hidden = 1;
    expected.prev_wdw = expected.next_wdw = TS_NO_WINDOW;
    for (int t = 0; t < TS_MAX_TILES; ++t) expected.tiles[t] = c.tiles[t];
    EXPECT_TRUE(ts::test::same_window(expected, c));
    for (int16_t t : {0, 1}) {
        SCOPED_TRACE(t);
        ASSERT_NE(nullptr, c.tiles[t]);
        EXPECT_NE(o.tiles[t], c.tiles[t]);
        EXPECT_NE(o.tiles[t]->vs, c.tiles[t]->vs);
        // A tile copy may differ from its source in the virtual screen pointer alone, so that one
        // field is taken over before the comparison. Here closed and the list links must match as
        // well, unlike a tile made by wn_copyt.
        tile_rec same = *o.tiles[t];
        same.vs = c.tiles[t]->vs;
        EXPECT_TRUE(ts::test::same_tile(same, *c.tiles[t]));
        EXPECT_EQ(ts::test::vs_text(w, t, 1, 1, 20), ts::test::vs_text(copy, t, 1, 1, 20));
    }
    for (int t = 2; t < TS_MAX_TILES; ++t) EXPECT_EQ(nullptr, c.tiles[t]);
    EXPECT_EQ(screen, shown());
    EXPECT_TRUE(records_consistent());
    // Writing into one leaves the other alone.
    write(w, 0, "orig");
    // Each window is written in a different tile, so the twin of each written tile still holds its
    // fill letters and shows whether the two share a virtual screen.
    write(copy, 1, "copy");
    EXPECT_EQ("aaaa", ts::test::vs_text(copy, 0, 1, 1, 4));
    EXPECT_EQ("bbbb", ts::test::vs_text(w, 1, 1, 1, 4));
    EXPECT_EQ("orig", ts::test::vs_text(w, 0, 1, 1, 4));
    EXPECT_EQ("copy", ts::test::vs_text(copy, 1, 1, 1, 4));
}

TEST_F(CopySuspend, EmptyTileSlotsStayEmptyInTheCopy) {
    int16_t w = two_tiles();
    ASSERT_EQ(2, wn_createt(w, "t2", 20, 6, 1, 1));
    // Deleting the middle tile leaves a hole: slots 0 and 2 are taken and slot 1 is empty. The
    // copy must keep the same slot numbers and not close the gap, because tiles refer to each
    // other by slot.
    ASSERT_EQ(0, wn_delt(w, 1));
    int16_t copy = wn_copyw(w);
    ASSERT_GE(copy, 0);
    EXPECT_NE(nullptr, wdw[copy]->tiles[0]);
    EXPECT_EQ(nullptr, wdw[copy]->tiles[1]);
    ASSERT_NE(nullptr, wdw[copy]->tiles[2]);
    // Tile 2 was created but never opened, so its closed state has to come over with it.
    EXPECT_EQ(1, wdw[copy]->tiles[2]->closed);
    for (int t = 3; t < TS_MAX_TILES; ++t) EXPECT_EQ(nullptr, wdw[copy]->tiles[t]);
    EXPECT_TRUE(records_consistent());
}

TEST_F(CopySuspend, AWindowCopyNeedsAFreeHandle) {
    // Takes every handle, and checks on the way that they are given out in ascending order from 0.
    for (int i = 0; i < TS_MAX_WINDOWS; ++i)
        ASSERT_EQ(i, wn_createw(1, 1, 1, 1, 1, 1, 1, 1, 0, 5, nullptr, nullptr));
    const int balance = balance1;
    error_flag = 1;
    int16_t result = 0;
    EXPECT_EQ(ts::test::report_text("Exceeded maximum number of allowable windows in", "wn_copyw"),
              ts::test::output_of([&] { result = wn_copyw(7); }));
    EXPECT_EQ(TS_TOO_MANY_WINDOWS, result);
    EXPECT_EQ(balance, balance1);
    // The no-window value is itself an index into wdw, so a copy stored under it after a failed
    // search for a handle would stay hidden without this check.
    EXPECT_EQ(nullptr, wdw[TS_NO_WINDOW]);
}

TEST_F(CopySuspend, OutOfMemoryWhileCopyingAWindowFreesWhatWasCopied) {
    // A record, then a record and a virtual screen for each of tiles 0, 2 and 3.
    int16_t w = two_tiles();
    // Tile 1 is deleted below, so the copying loop has to step over an empty slot while it also
    // has to undo its work on failure.
    ASSERT_EQ(2, wn_createt(w, "t2", 20, 6, 1, 1));
    ASSERT_EQ(3, wn_createt(w, "t3", 30, 8, 1, 1));
    ASSERT_EQ(0, wn_delt(w, 1));
    const wdw_rec before = *wdw[w];
    error_flag = 1;
    // n requests succeed before one fails. The copy needs 7: 1 for the window record and 2 for
    // each of three tiles. So n = 0 fails the window record, n = 1 the record of tile 0, n = 2 its
    // virtual screen, and n = 6 the virtual screen of tile 3.
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const int balance = balance1;
        ts::core::heap_fail_after(n);
        int16_t result = 0;
        EXPECT_EQ("Out of memory" + ts::test::report_text(kOutOfMemory, "wn_copyw"),
                  ts::test::output_of([&] { result = wn_copyw(w); }));
        EXPECT_EQ(TS_OUT_OF_MEMORY, result);
        // Only the failed request is not given back.
        EXPECT_EQ(balance + 1, balance1);
        EXPECT_EQ(nullptr, wdw[1]);
        // Handle 1 must be free again after each failure; otherwise the next pass would copy into
        // another handle and the table would slowly fill.
        EXPECT_EQ(1, k_gethdlw());
        EXPECT_TRUE(ts::test::same_window(before, *wdw[w]));
    }
    const int balance = balance1;
    // Nothing resets heap_fail_after after the loop, so this call also shows that a set failure
    // happens once and is then used up.
    int16_t copy = wn_copyw(w);
    EXPECT_EQ(1, copy);
    EXPECT_EQ(balance + 7, balance1);
    EXPECT_EQ(0, wn_delw(copy));
    EXPECT_EQ(balance, balance1);
}

// ---- Bad handles of the copies ----

TEST_F(CopySuspend, BadHandlesOfTheCopiesAreReportedAndChangeNothing) {
    int16_t w = two_tiles();
    struct Row {
        const char *label;
        int16_t (*call)(int16_t w);
        int16_t code;
        const char *message, *name;
    };
    const char *bad_window = "Passed bad window handle to", *bad_tile = "Passed bad tile handle to";
    // The lambdas capture nothing, which lets them convert to plain function pointers; a row that
    // needs a good window gets it as the argument. The row with tile 10 and destination 9 is wrong
    // in both and expects the tile error, which fixes the order of the checks. The suspend
    // functions report under the shorter names wn_suspw and wn_suspt.
    const Row rows[] = {
        {"copyw", [](int16_t) { return wn_copyw(9); }, TS_BAD_WINDOW, bad_window, "wn_copyw"},
        {"copyw, no-window handle", [](int16_t) { return wn_copyw(256); }, TS_BAD_WINDOW,
         bad_window, "wn_copyw"},
        {"copyt, source", [](int16_t h) { return wn_copyt(9, 0, h); }, TS_BAD_WINDOW, bad_window,
         "wn_copyt"},
        {"copyt, tile", [](int16_t h) { return wn_copyt(h, 4, h); }, TS_BAD_TILE, bad_tile,
         "wn_copyt"},
        {"copyt, tile before destination", [](int16_t h) { return wn_copyt(h, 10, 9); },
         TS_BAD_TILE, bad_tile, "wn_copyt"},
        {"copyt, destination", [](int16_t h) { return wn_copyt(h, 0, -1); }, TS_BAD_WINDOW,
         bad_window, "wn_copyt"},
        {"suspendw", [](int16_t) { return wn_suspendw(9); }, TS_BAD_WINDOW, bad_window,
         "wn_suspw"},
        {"suspendt, window", [](int16_t) { return wn_suspendt(256, 0); }, TS_BAD_WINDOW,
         bad_window, "wn_suspt"},
        {"suspendt, tile", [](int16_t h) { return wn_suspendt(h, 3); }, TS_BAD_TILE, bad_tile,
         "wn_suspt"},
    };
    // One snapshot serves all rows: since no call may change anything, the state before the first
    // row must also hold after the last.
    const wdw_rec before = *wdw[w];
    const int balance = balance1;
    const std::string screen = shown();
    error_flag = 1;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        int16_t result = 0;
        EXPECT_EQ(ts::test::report_text(row.message, row.name),
                  ts::test::output_of([&] { result = row.call(w); }));
        EXPECT_EQ(row.code, result);
        EXPECT_TRUE(ts::test::same_window(before, *wdw[w]));
        EXPECT_EQ(balance, balance1);
        EXPECT_EQ(screen, shown());
    }
}

// ---- k_copyt and wn_copyt ----

TEST_F(CopySuspend, ATileCopyIsClosedAndKeepsTheSourcesState) {
    struct Row {
        const char *label;
        bool other_window;
        int16_t slot;  // lowest free slot of the destination
    };
    // Within the same window slots 0 and 1 are taken, so the copy goes to 2. The other window has
    // only tile 0, so there it goes to 1.
    const Row rows[] = {{"same window", false, 2}, {"other window", true, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // Each row starts from a fresh library state, so handles and slots are counted from 0
        // again and nothing from the previous row affects the heap balance.
        ts_reset();
        SetUp();
        int16_t w = two_tiles();
        int16_t dest = row.other_window ? window(50, 15, 10, 3, "D", 'd') : w;
        tile_rec &source = *wdw[w]->tiles[1];
        // These fields are set by hand to values that a newly created tile would hardly have, so a
        // field that was left at its default instead of being copied is noticed.
        source.cur_col = 4, source.cur_row = 5;
        source.view_col = 1, source.view_row = 1;
        source.suspended = 7;
        source.vthumb = 0.5;
        const int balance = balance1;
        int16_t t = wn_copyt(w, 1, dest);
        ASSERT_EQ(row.slot, t);
        // One request for the tile record and one for its virtual screen.
        EXPECT_EQ(balance + 2, balance1);
        const tile_rec &copy = *wdw[dest]->tiles[t];
        tile_rec expected = source;
        expected.vs = copy.vs;
        expected.closed = 1;
        expected.next_tile = expected.prev_tile = TS_NO_TILE;
        expected.suspended = 0;  // the mark named a slot of the source's window
        EXPECT_TRUE(ts::test::same_tile(expected, copy));
        EXPECT_NE(source.vs, copy.vs);
        // Row 6 is the last row of tile 1, so a copy that stopped short of the end of the virtual
        // screen would fail here.
        EXPECT_EQ(ts::test::vs_text(w, 1, 6, 1, 20), ts::test::vs_text(dest, t, 6, 1, 20));
        EXPECT_TRUE(records_consistent());
        write(dest, t, "copy");
        EXPECT_EQ("bbbb", ts::test::vs_text(w, 1, 1, 1, 4));
    }
}

TEST_F(CopySuspend, ATileCopyNeedsAFreeSlotInTheDestination) {
    int16_t source = two_tiles();
    int16_t full = window(50, 15, 10, 3, "F", 'f');
    // The window already has tile 0, so the loop starts at 1 and fills every remaining slot.
    for (int t = 1; t < TS_MAX_TILES; ++t) ASSERT_EQ(t, wn_createt(full, nullptr, 10, 3, 1, 1));
    const int balance = balance1;
    error_flag = 1;
    int16_t result = 0;
    EXPECT_EQ(ts::test::report_text("Exceeded maximum number of allowable tiles in", "wn_copyt"),
              ts::test::output_of([&] { result = wn_copyt(source, 0, full); }));
    EXPECT_EQ(TS_TOO_MANY_TILES, result);
    EXPECT_EQ(balance, balance1);
    // The full window's own tiles can still be copied elsewhere.
    EXPECT_EQ(2, wn_copyt(full, 9, source));
}

TEST_F(CopySuspend, OutOfMemoryWhileCopyingATileLeavesTheSlotEmpty) {
    int16_t w = two_tiles();
    error_flag = 1;
    // With n = 1 the record has already been obtained when the virtual screen fails. It must be
    // freed again, which is why the balance rises by 1 in both passes and slot 2 ends up empty in
    // both.
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n == 0 ? "record" : "virtual screen");
        const int balance = balance1;
        ts::core::heap_fail_after(n);
        int16_t result = 0;
        EXPECT_EQ("Out of memory" + ts::test::report_text(kOutOfMemory, "wn_copyt"),
                  ts::test::output_of([&] { result = wn_copyt(w, 0, w); }));
        EXPECT_EQ(TS_OUT_OF_MEMORY, result);
        EXPECT_EQ(balance + 1, balance1);
        EXPECT_EQ(nullptr, wdw[w]->tiles[2]);
    }
}

TEST_F(CopySuspend, KCopytFillsTheSameSlotSilently) {
    int16_t w = two_tiles();
    int16_t dest = window(50, 15, 10, 3, "D", 'd');
    int balance = balance1;
    // Into an empty slot.
    ASSERT_EQ(0, k_copyt(w, 1, dest));
    ASSERT_NE(nullptr, wdw[dest]->tiles[1]);
    EXPECT_EQ(balance + 2, balance1);
    // k_copyt keeps the slot number and takes over closed, row_off and the links as they are,
    // where wn_copyt picks a free slot and returns a closed tile without links. The caller must
    // make sure that the links make sense in the destination.
    EXPECT_EQ(wdw[w]->tiles[1]->closed, wdw[dest]->tiles[1]->closed);
    EXPECT_EQ(wdw[w]->tiles[1]->row_off, wdw[dest]->tiles[1]->row_off);
    EXPECT_EQ(wdw[w]->tiles[1]->prev_tile, wdw[dest]->tiles[1]->prev_tile);
    // Into a slot already taken: the tile there is given back.
    balance = balance1;
    ASSERT_EQ(0, k_copyt(w, 0, dest));
    // Two blocks are taken and the two of the old tile are freed, so the balance comes out even.
    // The letter and the width below show that the old 'd' tile of 10 columns was really replaced
    // by the 'a' tile of 20.
    EXPECT_EQ(balance, balance1);
    EXPECT_EQ('a', ts::test::vs_char_at(dest, 0, 1, 1));
    EXPECT_EQ(wdw[w]->tiles[0]->vs_cols, wdw[dest]->tiles[0]->vs_cols);
    // Out of memory: -8 without a report, and the empty slot stays empty.
    int16_t fresh = window(50, 20, 10, 3, "F", 'f');
    error_flag = 1;
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n == 0 ? "record" : "virtual screen");
        balance = balance1;
        ts::core::heap_fail_after(n);
        int16_t result = 0;
        // Only the heap's own message appears. A caller of k_copyt has to look at the result and
        // make its own report.
        EXPECT_EQ("Out of memory", ts::test::output_of([&] { result = k_copyt(w, 1, fresh); }));
        EXPECT_EQ(TS_OUT_OF_MEMORY, result);
        EXPECT_EQ(balance + 1, balance1);
        EXPECT_EQ(nullptr, wdw[fresh]->tiles[1]);
    }
}

// ---- Window suspension ----

TEST_F(CopySuspend, ASuspendedWindowKeepsItsPictureUntilResumed) {
    struct Row {
        const char *label;
        bool active_on_top;  // W opened last, or W in the middle of the list
    };
    // The two rows differ in whether suspending has to hand over the active window as well as a
    // place in the list.
    const Row rows[] = {{"window in the middle", false}, {"active window on top", true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t a = window(2, 18, 10, 3, "A", 'x');
        int16_t w = two_tiles();
        int16_t c = window(50, 15, 10, 3, "C", 'z');
        ASSERT_EQ(0, wn_openw(a));
        if (row.active_on_top) {
            ASSERT_EQ(0, wn_openw(c));
            ASSERT_EQ(0, wn_openw(w));
        } else {
            ASSERT_EQ(0, wn_openw(w));
            ASSERT_EQ(0, wn_openw(c));
        }
        write(w, 0, "Before");  // output takes its run buffer from the heap once
        const Order order = display_order();
        const int16_t active = active_wdw;
        // Taken after the write above, so that the run buffer is already counted and cannot be
        // mistaken for a copy that was not freed.
        const int before = held();
        const std::string screen = shown();
        ASSERT_EQ(0, wn_suspendw(w));
        int16_t copy = wdw[w]->susp_wdw;
        // A susp_wdw of 0 means that the window is not suspended, so handle 0 can never be used
        // for a copy.
        ASSERT_NE(0, copy);
        ASSERT_NE(nullptr, wdw[copy]);
        EXPECT_EQ(0, wdw[copy]->susp_wdw);
        EXPECT_EQ(0, wdw[copy]->hidden);
        EXPECT_EQ(1, wdw[w]->hidden);
        EXPECT_EQ(TS_NO_WINDOW, wdw[w]->prev_wdw);
        EXPECT_EQ(TS_NO_WINDOW, wdw[w]->next_wdw);
        // The copy has to stand exactly where the window stood. The expected order is the old one
        // with only that handle replaced, so a copy put on top or at the end would fail.
        Order with_copy = order;
        for (int16_t &h : with_copy)
            if (h == w) h = copy;
        EXPECT_EQ(with_copy, display_order());
        EXPECT_EQ(active == w ? copy : active, active_wdw);
        EXPECT_TRUE(records_consistent());
        EXPECT_EQ(screen, shown());
        // Writing goes into the window, not onto the screen.
        write(w, 0, "Meanwhile");
        write(w, 1, "Also");
        EXPECT_EQ(screen, shown());
        // The list changes while suspended: the window comes back where its copy stands.
        int16_t d = window(30, 20, 5, 1, "D", 'd');
        ASSERT_EQ(0, wn_openw(d));
        // Moves the copy to the top, so in both rows the copy is active when the window is
        // resumed, and the window must become active in its place.
        ASSERT_EQ(0, wn_actw(copy));
        Order later = display_order();
        // The same function suspends and resumes: with the mark set, this second call swaps the
        // window back in and deletes the copy.
        ASSERT_EQ(0, wn_suspendw(w));
        for (int16_t &h : later)
            if (h == copy) h = w;
        EXPECT_EQ(later, display_order());
        EXPECT_EQ(w, active_wdw);
        EXPECT_EQ(0, wdw[w]->susp_wdw);
        EXPECT_EQ(0, wdw[w]->hidden);
        EXPECT_EQ(nullptr, wdw[copy]);
        // The handles here are 0 for A, 1 for W, 2 for C, 3 for the copy and 4 for D. Once the
        // copy is deleted, 3 is the lowest free handle again.
        EXPECT_EQ(copy, k_gethdlw());
        EXPECT_EQ("Meanwhile", ts::test::display_text(3, 3).substr(10, 9));
        EXPECT_EQ("Also", ts::test::display_text(9, 9).substr(10, 4));
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(display_matches_records());
        // D was created after the heap count was taken, so it has to go before the counts can be
        // compared.
        ASSERT_EQ(0, wn_delw(d));
        EXPECT_EQ(before, held()) << "the copy was freed";
    }
}

TEST_F(CopySuspend, OpeningOrActivatingASuspendedWindowResumesItFirst) {
    struct Row {
        const char *label;
        int16_t (*op)(int16_t);
    };
    // Both functions must resume before doing their own work; otherwise the window and its copy
    // would both be on the screen.
    const Row rows[] = {{"wn_openw", wn_openw}, {"wn_actw", wn_actw}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = two_tiles();
        int16_t other = window(50, 15, 10, 3, "O", 'o');
        ASSERT_EQ(0, wn_openw(other));
        ASSERT_EQ(0, wn_suspendw(w));
        int16_t copy = wdw[w]->susp_wdw;
        // Written while suspended, so the text can reach the display only if the window itself
        // comes back and not its copy.
        write(w, 0, "Resumed");
        EXPECT_EQ(0, row.op(w));
        EXPECT_EQ(0, wdw[w]->susp_wdw);
        EXPECT_EQ(nullptr, wdw[copy]);
        EXPECT_EQ(w, active_wdw);
        EXPECT_EQ(0, wdw[w]->hidden);
        EXPECT_EQ("Resumed", ts::test::display_text(3, 3).substr(10, 7));
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(CopySuspend, TheWindowCopyNeverHasHandle0) {
    struct Row {
        const char *label;
        bool free_handle_0;
        int16_t copy;
    };
    // With handle 0 free, the window has handle 1. The first copy lands on 0, which would read as
    // not suspended, so a second one is made on 2 and the first is given up. With window 0
    // suspended, the copy goes straight to 1.
    const Row rows[] = {{"window 0 suspended", false, 1}, {"handle 0 free", true, 2}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = -1;
        if (row.free_handle_0) {
            int16_t first = window(2, 18, 10, 3, "Z", 'z');
            w = two_tiles();
            ASSERT_EQ(0, wn_delw(first));
        } else {
            w = two_tiles();
            ASSERT_EQ(0, w);
        }
        const int before = held();
        ASSERT_EQ(0, wn_suspendw(w));
        EXPECT_EQ(row.copy, wdw[w]->susp_wdw);
        // In the first row handle 0 is the suspended window itself and must exist. In the second
        // it held the copy that was given up and must be empty again.
        EXPECT_EQ(row.free_handle_0, wdw[0] == nullptr);
        EXPECT_TRUE(records_consistent());
        ASSERT_EQ(0, wn_suspendw(w));
        EXPECT_EQ(0, wdw[w]->susp_wdw);
        EXPECT_EQ(nullptr, wdw[row.copy]);
        EXPECT_EQ(before, held());
    }
}

TEST_F(CopySuspend, ResumingAfterTheCopyIsGoneOnlyClearsTheMark) {
    int16_t w = two_tiles();
    ASSERT_EQ(0, wn_suspendw(w));
    int16_t copy = wdw[w]->susp_wdw;
    ASSERT_EQ(0, wn_delw(copy));
    const std::string screen = shown();
    // The mark is still set, so this call resumes. The window's place in the list went with the
    // copy, so there is nothing to swap with: the window stays hidden and the screen does not
    // change.
    EXPECT_EQ(0, wn_suspendw(w));
    EXPECT_EQ(0, wdw[w]->susp_wdw);
    EXPECT_EQ(1, wdw[w]->hidden);
    EXPECT_EQ(screen, shown());
    EXPECT_TRUE(records_consistent());
}

// A window created with a mark that names itself, as wn_createw takes any `susp`: resuming
// it, alone or as opening and activating do first, only clears the mark and never deletes the
// window as its own copy.
TEST_F(CopySuspend, AMarkNamingTheWindowItselfOnlyClears) {
    // Handle 0 is taken first: a mark of 0 means no copy.
    ASSERT_EQ(0, wn_createw(5, 20, 40, 2, 1, 1, 5, 20, 0, 5, "first", "t0"));
    for (const char *how : {"wn_suspendw", "wn_openw", "wn_actw"}) {
        SCOPED_TRACE(how);
        // Created and deleted only to learn which handle comes next, since the mark has to be
        // passed to wn_createw before that call returns the handle.
        int16_t w = wn_createw(5, 20, 10, 2, 1, 1, 5, 20, 0, 5, "W", "t0");
        ASSERT_GT(w, 0);
        ASSERT_EQ(0, wn_delw(w));
        // The next window takes the same handle: created with a mark naming itself.
        ASSERT_EQ(w, wn_createw(5, 20, 10, 2, 1, 1, 5, 20, w, 5, "W", "t0"));
        ASSERT_EQ(w, wdw[w]->susp_wdw);
        const std::string h = how;
        int16_t result = h == "wn_suspendw" ? wn_suspendw(w) : h == "wn_openw" ? wn_openw(w) : wn_actw(w);
        EXPECT_EQ(0, result);
        ASSERT_NE(nullptr, wdw[w]) << "the window was deleted as its own copy";
        EXPECT_EQ(0, wdw[w]->susp_wdw);
        // A new window starts out hidden. Clearing the mark alone leaves it so, while wn_openw and
        // wn_actw go on to show it.
        EXPECT_EQ(h == "wn_suspendw" ? 1 : 0, wdw[w]->hidden);
        EXPECT_TRUE(records_consistent());
        // Frees the handle, so that the next pass works with the same one.
        ASSERT_EQ(0, wn_delw(w));
    }
}

TEST_F(CopySuspend, AWindowWhoseCopyFailsStaysUnsuspended) {
    struct Row {
        const char *label;
        bool free_handle_0;  // the first copy lands on handle 0 and a second one is made
        int fail_after;      // successful allocations before the failure
    };
    // Copying this window takes 5 requests: its record, then a record and a virtual screen for
    // each of two tiles. After 0 the window record fails; after 3 the record of tile 1 fails.
    // After 5 the first copy, on handle 0, is complete and the record of the second one fails, so
    // a whole finished copy has to be freed.
    const Row rows[] = {
        {"first copy", false, 0},
        {"a tile of the first copy", false, 3},
        {"second copy", true, 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t first = window(2, 18, 10, 3, "Z", 'z');
        int16_t w = two_tiles();
        if (row.free_handle_0) {
            ASSERT_EQ(0, wn_delw(first));
        }
        const int before = held();
        const std::string screen = shown();
        error_flag = 1;
        ts::core::heap_fail_after(row.fail_after);
        int16_t result = 0;
        EXPECT_EQ("Out of memory" + ts::test::report_text(kOutOfMemory, "wn_copyw"),
                  ts::test::output_of([&] { result = wn_suspendw(w); }));
        EXPECT_EQ(TS_OUT_OF_MEMORY, result);
        EXPECT_EQ(0, wdw[w]->susp_wdw);
        EXPECT_EQ(before + 1, held());
        // In the last row handle 0 must be free again after the first copy is undone. In the
        // others handles 0 and 1 are in use and 2 must still be free.
        EXPECT_EQ(row.free_handle_0 ? 0 : 2, k_gethdlw());
        EXPECT_EQ(w, active_wdw);
        EXPECT_EQ(screen, shown());
        EXPECT_TRUE(records_consistent());
    }
}

// ---- Tile suspension ----

TEST_F(CopySuspend, ASuspendedTileKeepsItsPictureUntilResumed) {
    int16_t w = two_tiles();
    write(w, 1, "Before");  // output takes its run buffer from the heap once
    const int before = held();
    const std::string screen = shown();
    ASSERT_EQ(0, wn_suspendt(w, 1));
    // Kept by value, because resuming clears the mark and the slot number is needed afterwards to
    // check that the slot is empty.
    const uint8_t copy = wdw[w]->tiles[1]->suspended;
    ASSERT_EQ(2, copy);
    // This reference is good only until the tile is resumed, since that frees the record; the
    // checks after that go through the slot instead.
    const tile_rec &c = *wdw[w]->tiles[copy];
    EXPECT_EQ(0, c.suspended);
    // wn_copyt returns a closed tile, so suspending has to open the copy in the tile's place and
    // close the tile itself.
    EXPECT_EQ(0, c.closed);
    EXPECT_EQ(1, wdw[w]->tiles[1]->closed);
    EXPECT_EQ(copy, wdw[w]->last_tile);
    EXPECT_EQ(copy, wdw[w]->active_tile);
    // The copy starts on the same row as the tile did: 5 rows of tile 0 plus the line between the
    // tiles.
    EXPECT_EQ(6, c.row_off);
    EXPECT_TRUE(records_consistent());
    EXPECT_EQ(screen, shown());
    write(w, 1, "Meanwhile");
    EXPECT_EQ(screen, shown());
    ASSERT_EQ(0, wn_suspendt(w, 1));
    EXPECT_EQ(0, wdw[w]->tiles[1]->suspended);
    EXPECT_EQ(0, wdw[w]->tiles[1]->closed);
    EXPECT_EQ(nullptr, wdw[w]->tiles[copy]);
    EXPECT_EQ(1, wdw[w]->last_tile);
    EXPECT_EQ(1, wdw[w]->active_tile);
    EXPECT_EQ("Meanwhile", ts::test::display_text(9, 9).substr(10, 9));
    EXPECT_TRUE(records_consistent());
    EXPECT_TRUE(display_matches_records());
    EXPECT_EQ(before, held());
}

TEST_F(CopySuspend, ActivatingASuspendedTileResumesItFirst) {
    int16_t w = two_tiles();
    // Makes tile 0 active first, so that the suspended tile is not the active one and wn_actt has
    // to both resume it and switch to it.
    ASSERT_EQ(0, wn_actt(w, 0));
    ASSERT_EQ(0, wn_suspendt(w, 1));
    const uint8_t copy = wdw[w]->tiles[1]->suspended;
    write(w, 1, "Resumed");
    EXPECT_EQ(0, wn_actt(w, 1));
    EXPECT_EQ(0, wdw[w]->tiles[1]->suspended);
    EXPECT_EQ(nullptr, wdw[w]->tiles[copy]);
    EXPECT_EQ(1, wdw[w]->active_tile);
    EXPECT_EQ("Resumed", ts::test::display_text(9, 9).substr(10, 7));
    EXPECT_TRUE(records_consistent());
    EXPECT_TRUE(display_matches_records());
}

TEST_F(CopySuspend, TheOnlyOpenTileOfAWindowCanBeSuspendedAndResumed) {
    struct Row {
        const char *label;
        bool slot_0_free;  // the first copy lands in slot 0 and a second one is made
        uint8_t tile, copy;
    };
    // A mark of 0 means not suspended, for tiles as for windows. When tile 1 is suspended with
    // slot 0 free, the first copy falls into slot 0, a second goes into slot 2, and slot 0 is
    // emptied again.
    const Row rows[] = {{"tile 0", false, 0, 1}, {"slot 0 free", true, 1, 2}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = two_tiles();
        if (row.slot_0_free) {
            ASSERT_EQ(0, wn_delt(w, 0));
        } else {
            ASSERT_EQ(0, wn_delt(w, 1));
        }
        // First and last being equal means one open tile. The copy must then take over both ends
        // of the list, and the window must not be left without an open tile.
        ASSERT_EQ(wdw[w]->first_tile, wdw[w]->last_tile);
        write(w, row.tile, "Before");  // output takes its run buffer from the heap once
        const int before = held();
        const std::string screen = shown();
        ASSERT_EQ(0, wn_suspendt(w, row.tile));
        EXPECT_EQ(row.copy, wdw[w]->tiles[row.tile]->suspended);
        EXPECT_EQ(row.copy, wdw[w]->first_tile);
        EXPECT_EQ(row.slot_0_free, wdw[w]->tiles[0] == nullptr);
        EXPECT_TRUE(records_consistent());
        EXPECT_EQ(screen, shown());
        write(w, row.tile, "After!");
        ASSERT_EQ(0, wn_suspendt(w, row.tile));
        EXPECT_EQ(0, wdw[w]->tiles[row.tile]->suspended);
        EXPECT_EQ(row.tile, wdw[w]->first_tile);
        EXPECT_EQ(nullptr, wdw[w]->tiles[row.copy]) << "the copy is freed";
        EXPECT_EQ(before, held());
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(CopySuspend, ATileWhoseCopyFailsStaysUnsuspended) {
    int16_t w = two_tiles();
    // Fills the remaining slots so that the copy has nowhere to go. The refusal comes from
    // wn_copyt, which is why the report carries that name and not the one of the suspend function.
    for (int t = 2; t < TS_MAX_TILES; ++t) ASSERT_EQ(t, wn_createt(w, nullptr, 20, 6, 1, 1));
    const wdw_rec before = *wdw[w];
    const int balance = balance1;
    error_flag = 1;
    int16_t result = 0;
    EXPECT_EQ(ts::test::report_text("Exceeded maximum number of allowable tiles in", "wn_copyt"),
              ts::test::output_of([&] { result = wn_suspendt(w, 1); }));
    EXPECT_EQ(TS_TOO_MANY_TILES, result);
    EXPECT_EQ(0, wdw[w]->tiles[1]->suspended);
    EXPECT_TRUE(ts::test::same_window(before, *wdw[w]));
    EXPECT_EQ(balance, balance1);
}

TEST_F(CopySuspend, ResumingATileAfterItsCopyIsGoneOnlyClearsTheMark) {
    int16_t w = two_tiles();
    ASSERT_EQ(0, wn_suspendt(w, 1));
    const uint8_t copy = wdw[w]->tiles[1]->suspended;
    ASSERT_EQ(0, wn_delt(w, copy));
    // Taken after the copy was deleted, so the comparison shows what resuming does on its own: it
    // clears the tile's mark, leaves the tile closed and does not touch the window record.
    const wdw_rec before = *wdw[w];
    EXPECT_EQ(0, wn_suspendt(w, 1));
    EXPECT_EQ(0, wdw[w]->tiles[1]->suspended);
    EXPECT_EQ(1, wdw[w]->tiles[1]->closed);
    EXPECT_TRUE(ts::test::same_window(before, *wdw[w]));
    EXPECT_TRUE(records_consistent());
}

}  // namespace
