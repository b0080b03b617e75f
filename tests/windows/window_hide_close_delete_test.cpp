// Windows hiding and showing, closing out of the display list and being deleted: which window
// is active afterwards, the screen each operation leaves, the saved block under the active
// window and what is freed.
#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/window_checks.h"
#include "window_state_fixture.h"

namespace {

using ts::test::display_attrs;
using ts::test::display_order;
using ts::test::display_text;
using ts::test::lines;
using ts::test::records_consistent;
using Order = std::vector<int16_t>;
using namespace ts::test::window_states;

// ---- wn_hidew ----

TEST_F(WindowState, HidingAndShowingAgainToggles) {
    a = window_a();
    b = window_b();
    ASSERT_EQ(0, wn_openw(a));
    ASSERT_EQ(0, wn_openw(b));
    const std::string both = display_text(1, 9);
    // A is open but not active, so hiding it leaves active_wdw on B and keeps A's place in the
    // list. What changes is its hidden flag and the screen.
    ASSERT_EQ(0, wn_hidew(a));
    EXPECT_EQ(1, wdw[a]->hidden);
    EXPECT_EQ(b, active_wdw);
    EXPECT_EQ((Order{a, b}), display_order());
    EXPECT_EQ(lines({"",
                     "",
                     "",
                     "       a[B]eeeeeeeb",
                     "       fyyyyyyyyyyf",
                     "       fyyyyyyyyyyf",
                     "       fyyyyyyyyyyf",
                     "       deeeeeeeeeec",
                     ""}),
              display_text(1, 9));
    // The same call shows a hidden window again. A comes back underneath B, so the cells they
    // share, columns 8 to 13 of rows 4 to 6, must still show B for the picture to equal the one
    // taken before hiding.
    ASSERT_EQ(0, wn_hidew(a));
    EXPECT_EQ(0, wdw[a]->hidden);
    EXPECT_EQ(b, active_wdw);
    EXPECT_EQ(both, display_text(1, 9));
    EXPECT_TRUE(records_consistent());
}

TEST_F(WindowState, HidingTheActiveWindowPassesActivityOn) {
    struct Row {
        const char *label;
        char activate, hide, active_after;  // windows named by letter; '-' activates none
    };
    // Hiding the active top window activates the one below it; hiding an active window further
    // down activates the top of the list. The second row tells the top from the nearest neighbour:
    // with A hidden, C becomes active and not B.
    const Row rows[] = {
        {"top active: to the window below", '-', 'C', 'B'},
        {"bottom active: to the top window", 'A', 'A', 'C'},
        {"middle active: to the top window", 'B', 'B', 'C'},
        {"not active: activity stays", '-', 'B', 'C'},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // googletest calls SetUp once per test, so each row resets the library and calls SetUp
        // itself. Otherwise the windows of the row before would still be open.
        ts_reset();
        SetUp();
        open_three_apart();
        // The lambda reads the members at the moment of the call, so it gives this row's handles
        // once open_three_apart has filled them.
        auto handle = [&](char name) { return name == 'A' ? a : name == 'B' ? b : c; };
        if (row.activate != '-') {
            ASSERT_EQ(0, wn_actw(handle(row.activate)));
        }
        int16_t hidden = handle(row.hide), next = handle(row.active_after);
        ASSERT_EQ(0, wn_hidew(hidden));
        EXPECT_EQ((Order{a, b, c}), display_order());
        EXPECT_EQ(next, active_wdw);
        EXPECT_EQ(active_attr, wdw[next]->attr);
        EXPECT_TRUE(records_consistent());
        EXPECT_EQ(' ', corner_char(hidden));
        EXPECT_EQ(0x0F, corner_attr(next));
        // The window that is neither hidden nor newly active must have the inactive frame. With A
        // hidden and C active, for example, that is B.
        for (int16_t h : {a, b, c}) {
            if (h == hidden || h == next) continue;
            EXPECT_EQ(0x17, corner_attr(h));
        }
    }
}

// Hiding C passes activity to B, and showing C with a second wn_hidew does not hand it back,
// although C is still at the top of the list.
TEST_F(WindowState, ShowingAgainLeavesTheWindowInactive) {
    open_three_apart();
    ASSERT_EQ(0, wn_hidew(c));
    ASSERT_EQ(b, active_wdw);
    ASSERT_EQ(0, wn_hidew(c));
    EXPECT_EQ(0, wdw[c]->hidden);
    EXPECT_EQ(inactive_attr, wdw[c]->attr);
    EXPECT_EQ(b, active_wdw);
    EXPECT_EQ((Order{a, b, c}), display_order());
    EXPECT_EQ('a', corner_char(c));
    EXPECT_EQ(0x17, corner_attr(c));
    EXPECT_EQ(0x0F, corner_attr(b));
}

TEST_F(WindowState, TheOnlyWindowStaysActiveWhileHidden) {
    a = window_a();
    ASSERT_EQ(0, wn_openw(a));
    ASSERT_EQ(0, wn_hidew(a));
    // No other window can take over, so active_wdw goes on naming the hidden one. An active window
    // is therefore not necessarily a visible one.
    EXPECT_EQ(a, active_wdw);
    EXPECT_EQ(Order{a}, display_order());
    EXPECT_EQ(1, wdw[a]->hidden);
    EXPECT_TRUE(records_consistent());
    EXPECT_EQ(' ', corner_char(a));
}

// ---- wn_closew ----

TEST_F(WindowState, ClosingAHiddenOrUnopenedWindowChangesNothing) {
    open_three_apart();
    ASSERT_EQ(0, wn_hidew(b));
    // D is created but not opened, and its hidden flag is already 1. The loop thus covers both
    // kinds of hidden window: B, which is linked into the list, and D, which is not.
    int16_t d = window(2, 15, 6, 2, "D", 'w');
    for (int16_t h : {b, d}) {
        SCOPED_TRACE("window " + std::to_string(h));
        // The call reports success although it does nothing. B even keeps its place in the list,
        // so closing a hidden window does not take it out.
        EXPECT_EQ(0, wn_closew(h));
        EXPECT_EQ(1, wdw[h]->hidden);
        EXPECT_EQ((Order{a, b, c}), display_order());
        EXPECT_EQ(c, active_wdw);
        EXPECT_TRUE(records_consistent());
    }
}

TEST_F(WindowState, ClosingTakesTheWindowOutOfTheList) {
    struct Row {
        const char *label;
        char close;
        const char *left;  // the list afterwards, bottom to top
        char active_after;
    };
    const Row rows[] = {
        {"bottom", 'A', "BC", 'C'},
        {"middle", 'B', "AC", 'C'},
        {"top and active", 'C', "AB", 'B'},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        open_three_apart();
        auto handle = [&](char name) -> int16_t { return name == 'A' ? a : name == 'B' ? b : c; };
        int16_t h = handle(row.close);
        ASSERT_EQ(0, wn_closew(h));
        Order left;
        // Turns the letters into this row's handles, so that "BC" becomes {b, c}.
        for (const char *p = row.left; *p; ++p) left.push_back(handle(*p));
        EXPECT_EQ(left, display_order());
        // The closed window keeps its record but must look like one that was not opened: no links
        // to its old neighbours and the hidden flag set.
        EXPECT_EQ(TS_NO_WINDOW, wdw[h]->prev_wdw);
        EXPECT_EQ(TS_NO_WINDOW, wdw[h]->next_wdw);
        EXPECT_EQ(1, wdw[h]->hidden);
        EXPECT_EQ(handle(row.active_after), active_wdw);
        EXPECT_TRUE(records_consistent());
        EXPECT_EQ(' ', corner_char(h));
        EXPECT_EQ(0x0F, corner_attr(handle(row.active_after)));
    }
}

TEST_F(WindowState, ClosingTheOnlyWindowEmptiesTheList) {
    a = window_a();
    ASSERT_EQ(0, wn_openw(a));
    ASSERT_EQ(0, wn_closew(a));
    // Both ends of the list and the active window must be cleared together; an end still naming A
    // would make the reopening below start from a list that is not empty.
    EXPECT_EQ(TS_NO_WINDOW, first_wdw);
    EXPECT_EQ(TS_NO_WINDOW, last_wdw);
    EXPECT_EQ(TS_NO_WINDOW, active_wdw);
    EXPECT_TRUE(records_consistent());
    EXPECT_EQ(lines({"", "", "", "", "", "", ""}), display_text(1, 7));
    // Opening it again works from the empty list.
    ASSERT_EQ(0, wn_openw(a));
    EXPECT_EQ(Order{a}, display_order());
    EXPECT_EQ('a', corner_char(a));
}

// ---- wn_delw ----

TEST_F(WindowState, DeletingFreesEverythingTheWindowHolds) {
    struct Row {
        const char *label;
        std::function<void(int16_t a)> prepare;
    };
    // Each row brings the new window into another state, and so to another set of allocations,
    // before wn_delw runs. The handle comes in as an argument because the window is created anew
    // for every run.
    const Row rows[] = {
        {"created, never opened", [](int16_t) {}},
        {"open", [](int16_t a) { wn_openw(a); }},
        {"hidden", [](int16_t a) { wn_openw(a); wn_hidew(a); }},
        {"closed", [](int16_t a) { wn_openw(a); wn_closew(a); }},
        {"open with a tile open, one closed and one never opened",
         [](int16_t a) {
             wn_openw(a);
             int16_t t1 = wn_createt(a, nullptr, 10, 10, 1, 1);
             int16_t t2 = wn_createt(a, nullptr, 10, 10, 1, 1);
             wn_createt(a, nullptr, 10, 10, 1, 1);
             wn_opent(a, t1);
             wn_opent(a, t2);
             // Leaves the three tiles in three states: t1 open, t2 opened and closed, the third
             // not opened. k_freeallt takes open tiles only, so wn_delw has to release the others
             // as well.
             wn_closet(a, t2);
         }},
        {"never opened, with tiles never opened",
         [](int16_t a) {
             wn_createt(a, nullptr, 10, 10, 1, 1);
             wn_createt(a, nullptr, 20, 5, 1, 1);
         }},
    };
    for (bool others : {false, true}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.label) + (others ? ", among others" : ", alone"));
            ts_reset();
            SetUp();
            if (others) open_three_apart();
            // Taken before D exists, so after wn_delw the count must be back at exactly this
            // value, whatever prepare added.
            const int before = held();
            int16_t h = window(2, 10, 10, 10, "D", 'w');
            row.prepare(h);
            ASSERT_EQ(0, wn_delw(h));
            EXPECT_EQ(nullptr, wdw[h]);
            EXPECT_EQ(before, held());
            EXPECT_TRUE(records_consistent());
            EXPECT_EQ(others ? (Order{a, b, c}) : Order{}, display_order());
            // In the "open" row D was on top and active, and deleting it gives activity back to C.
            // With no other window there is nothing left to activate.
            EXPECT_EQ(others ? c : TS_NO_WINDOW, active_wdw);
            EXPECT_EQ(' ', ts::test::screen_char(2, 10));
        }
    }
}

TEST_F(WindowState, DeletingRelinksTheListAndPassesActivityOn) {
    struct Row {
        const char *label;
        char remove;
        const char *left;
        char active_after;
    };
    const Row rows[] = {
        {"bottom", 'A', "BC", 'C'},
        {"middle", 'B', "AC", 'C'},
        {"top and active", 'C', "AB", 'B'},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        open_three_apart();
        auto handle = [&](char name) -> int16_t { return name == 'A' ? a : name == 'B' ? b : c; };
        // The removed window's corner is not looked at afterwards, unlike after closing:
        // corner_char reads wdw[h], which is null once the window is deleted.
        ASSERT_EQ(0, wn_delw(handle(row.remove)));
        Order left;
        for (const char *p = row.left; *p; ++p) left.push_back(handle(*p));
        EXPECT_EQ(left, display_order());
        EXPECT_EQ(handle(row.active_after), active_wdw);
        EXPECT_TRUE(records_consistent());
        EXPECT_EQ(0x0F, corner_attr(handle(row.active_after)));
    }
}

TEST_F(WindowState, DeletingAWindowThatActiveWdwStillNamesClearsIt) {
    // Applications may set the exported variable to a window that is not open.
    open_three_apart();
    int16_t d = window(2, 15, 6, 2, "D", 'w');
    active_wdw = d;
    ASSERT_EQ(0, wn_delw(d));
    // D is not in the list, so activity is not passed on: the variable is cleared even though C is
    // open on top.
    EXPECT_EQ(TS_NO_WINDOW, active_wdw);
    EXPECT_EQ((Order{a, b, c}), display_order());
    EXPECT_TRUE(records_consistent());
}

TEST_F(WindowState, DeletedHandleIsTakenByTheNextWindow) {
    open_three_apart();
    ASSERT_EQ(0, wn_delw(b));
    // The freed number is used again before a new one. E takes the place of B, and F, the fourth
    // window alive, gets 3, counting from 0.
    EXPECT_EQ(b, window(20, 10, 6, 2, "E", 'v'));
    EXPECT_EQ(3, window(30, 10, 6, 2, "F", 'u'));
}

TEST_F(WindowState, DeletingWhileZoomedUnzoomsFirst) {
    for (bool zoomed_one : {false, true}) {
        SCOPED_TRACE(zoomed_one ? "the zoomed window" : "another window");
        ts_reset();
        SetUp();
        open_three_apart();
        // Taken before zooming, so the comparison at the end also covers whatever zooming
        // allocates.
        const int before = held();
        ASSERT_EQ(0, wn_zoomw());  // C fills the screen
        ASSERT_NE(0, zoomed);
        ASSERT_EQ(0, wn_delw(zoomed_one ? c : a));
        EXPECT_EQ(0, zoomed);
        EXPECT_TRUE(records_consistent());
        if (zoomed_one) {
            EXPECT_EQ((Order{a, b}), display_order());
            EXPECT_EQ(b, active_wdw);
            // Neither the corner of the screen, which the zoomed window filled, nor C's own corner
            // at (40, 2) may show anything of C.
            EXPECT_EQ(' ', ts::test::screen_char(1, 1));
            EXPECT_EQ(' ', ts::test::screen_char(40, 2));
        } else {
            EXPECT_EQ((Order{b, c}), display_order());
            // Deleting A must give C back its place and size from before the zoom, in the record,
            // in its tile and on the screen.
            EXPECT_EQ(40, wdw[c]->x);
            EXPECT_EQ(2, wdw[c]->y);
            EXPECT_EQ(6, wdw[c]->width);
            EXPECT_EQ(2, wdw[c]->height);
            EXPECT_EQ(2, wdw[c]->tiles[0]->height);
            EXPECT_EQ(lines({"", "                   a[B]eeeb            a[C]eeeb"}),
                      display_text(1, 2));
            // One window made by window() accounts for three allocations here, so deleting A
            // lowers the count by 3 and nothing of the zoom may remain.
            EXPECT_EQ(before - 3, held());
        }
    }
}

// ---- k_freeallt ----

TEST_F(WindowState, FreeingAllTilesFreesTheOpenOnesOnly) {
    a = window(2, 2, 10, 10, "A", 'x');
    int16_t t1 = wn_createt(a, nullptr, 10, 10, 1, 1);
    int16_t t2 = wn_createt(a, nullptr, 10, 10, 1, 1);
    ASSERT_EQ(0, wn_opent(a, t1));
    // No window has been opened, so there is no saved block to leave out and balance1 can be
    // compared directly.
    const int before = balance1;
    EXPECT_EQ(0, k_freeallt(a));
    EXPECT_EQ(nullptr, wdw[a]->tiles[0]);
    EXPECT_EQ(nullptr, wdw[a]->tiles[t1]);
    ASSERT_NE(nullptr, wdw[a]->tiles[t2]);
    // Two tiles were freed, tile 0 and t1, which together account for four allocations. The tile
    // t2 stays because it was not opened.
    EXPECT_EQ(before - 4, balance1);
}

}  // namespace
