// Windows opening on top and activating in place: the reports of bad handles, the screen each
// operation leaves and the saved block under the active window.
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

// ---- Bad handles ----

TEST_F(WindowState, BadHandlesAreReportedUnderTheOperationsNameAndChangeNothing) {
    // The five operations share one signature, so a single loop can run them all and build the
    // expected message from the name.
    struct Op {
        const char *name;
        int16_t (*fn)(int16_t);
    };
    const Op ops[] = {{"wn_openw", wn_openw},
                      {"wn_actw", wn_actw},
                      {"wn_hidew", wn_hidew},
                      {"wn_closew", wn_closew},
                      {"wn_delw", wn_delw}};
    a = window_a();
    ASSERT_EQ(0, wn_openw(a));
    const std::string screen = display_text(1, 25);
    const int balance = balance1;
    // The message and the prompt below are expected with error_flag set to 1.
    error_flag = 1;
    for (const Op &op : ops) {
        // 5 is a slot with no window, as A is the only one. The others are out of range on either
        // side; 256 cut to its low byte would be 0 and could pass for a real handle.
        for (int16_t h : {int16_t(5), int16_t(-1), int16_t(256), int16_t(300)}) {
            SCOPED_TRACE(std::string(op.name) + " of handle " + std::to_string(h));
            // Each rejected call prints a prompt and waits for an answer, so each gets its own
            // Enter on standard input.
            ts::test::StdinFeed in("\n");
            ts::test::StdoutCapture out;
            int16_t result = op.fn(h);
            EXPECT_EQ("Passed bad window handle to " + std::string(op.name) + "\n" + kPrompt,
                      out.finish());
            EXPECT_EQ(-1, result);
            EXPECT_EQ(Order{a}, display_order());
            EXPECT_EQ(a, active_wdw);
            // A rejected handle must leave no trace: the whole screen, the list, the active window
            // and the allocation count are as they were.
            EXPECT_EQ(screen, display_text(1, 25));
            EXPECT_EQ(balance, balance1);
        }
    }
}

// ---- wn_openw ----

TEST_F(WindowState, OpeningTheOnlyWindowDrawsItActiveAndSavesTheScreenUnderIt) {
    a = window_a();
    ASSERT_EQ(0, wn_openw(a));
    EXPECT_EQ(Order{a}, display_order());
    EXPECT_EQ(a, active_wdw);
    EXPECT_EQ(0, wdw[a]->hidden);
    EXPECT_EQ(active_attr, wdw[a]->attr);
    EXPECT_TRUE(records_consistent());
    EXPECT_EQ(lines({"",
                     " a[A]eeeeeeeb",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxf",
                     " deeeeeeeeeec",
                     ""}),
              display_text(1, 7));
    EXPECT_EQ(lines({"",
                     " AAAAAAAAAAAA",
                     " AccccccccccA",
                     " AccccccccccA",
                     " AccccccccccA",
                     " AAAAAAAAAAAA",
                     ""}),
              display_attrs(1, 7, kLegend));
    // The saved block covers the frame as well as the inside: 3 + 2 rows and 10 + 2 columns from
    // (2, 2). Its cells hold a character followed by its attribute, here the blank background from
    // before A was drawn.
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(2, overlay->left);
    EXPECT_EQ(2, overlay->top);
    EXPECT_EQ(5, overlay->rows);
    EXPECT_EQ(12, overlay->cols);
    EXPECT_EQ(' ', overlay->cells[0]);
    EXPECT_EQ(0x07, overlay->cells[1]);
}

TEST_F(WindowState, ReopeningTheOnlyWindowAfterHidingItKeepsOneSavedBlock) {
    a = window_a();
    ASSERT_EQ(0, wn_openw(a));
    const std::string shown = display_text(1, 7);
    // Both counts are taken with A shown and one block saved, so a block left over from before the
    // hiding would make the second one larger.
    const int balance = balance1;
    ASSERT_EQ(0, wn_hidew(a));
    EXPECT_EQ(lines({"", "", "", "", "", "", ""}), display_text(1, 7));
    ASSERT_EQ(0, wn_openw(a));
    EXPECT_EQ(Order{a}, display_order());
    // A is already in the list when it is opened again. It must not be linked to itself, so as the
    // only window it has no neighbour on either side.
    EXPECT_EQ(TS_NO_WINDOW, wdw[a]->prev_wdw);
    EXPECT_EQ(TS_NO_WINDOW, wdw[a]->next_wdw);
    EXPECT_EQ(a, active_wdw);
    EXPECT_EQ(0, wdw[a]->hidden);
    EXPECT_TRUE(records_consistent());
    EXPECT_EQ(shown, display_text(1, 7));
    // The block saved under the hidden window was dropped before the new one was saved.
    EXPECT_EQ(balance, balance1);
}

TEST_F(WindowState, OpeningASecondWindowRedrawsTheTopOneInactiveBeforeSavingUnderTheNew) {
    a = window_a();
    b = window_b();
    ASSERT_EQ(0, wn_openw(a));
    v_putchar(4, 3, '#', kPoke);  // the direct redraw of A puts its contents back
    // Both windows exist by now, and held() leaves out the saved block. Opening B may therefore
    // not change this count.
    const int before = held();
    ASSERT_EQ(0, wn_openw(b));
    EXPECT_EQ((Order{a, b}), display_order());
    EXPECT_EQ(b, active_wdw);
    EXPECT_EQ(inactive_attr, wdw[a]->attr);
    EXPECT_EQ(active_attr, wdw[b]->attr);
    EXPECT_TRUE(records_consistent());
    EXPECT_EQ(lines({"",
                     " a[A]eeeeeeeb",
                     " fxxxxxxxxxxf",
                     " fxxxxxa[B]eeeeeeeb",
                     " fxxxxxfyyyyyyyyyyf",
                     " deeeeefyyyyyyyyyyf",
                     "       fyyyyyyyyyyf",
                     "       deeeeeeeeeec",
                     ""}),
              display_text(1, 9));
    EXPECT_EQ(lines({"",
                     " iiiiiiiiiiii",
                     " icccccccccci",
                     " icccccAAAAAAAAAAAA",
                     " icccccAccccccccccA",
                     " iiiiiiAccccccccccA",
                     "       AccccccccccA",
                     "       AAAAAAAAAAAA",
                     ""}),
              display_attrs(1, 9, kLegend));
    // The block under A was dropped: one block is saved, the one under B.
    EXPECT_EQ(before, held());
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(8, overlay->left);
    EXPECT_EQ(4, overlay->top);
    // It holds A already in the inactive attribute.
    k_restorew();
    // With B taken off the screen, the cells it covered, columns 8 to 13 of rows 4 to 6, show A
    // with the inactive frame. Had the block been saved before A was redrawn, the active attribute
    // would return in A's right and bottom edges there.
    EXPECT_EQ(lines({"",
                     " iiiiiiiiiiii",
                     " icccccccccci",
                     " icccccccccci",
                     " icccccccccci",
                     " iiiiiiiiiiii",
                     "",
                     "",
                     ""}),
              display_attrs(1, 9, kLegend));
}

TEST_F(WindowState, OpeningWhileTheActiveWindowIsNotOnTopPutsItBackInItsPlaceInactive) {
    struct Row {
        const char *label;
        int16_t bx, by;  // where B, the top window, lies
        bool b_covers_a_corner;
    };
    // The cell (8, 4) tells the rows apart. In the first it is B's top left corner, 'a'; in the
    // second B lies elsewhere and the cell belongs to A's contents, 'x'.
    const Row rows[] = {
        {"A partly under B", 8, 4, true},
        {"A apart from B", 30, 10, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        a = window_a();
        b = window(row.bx, row.by, 10, 3, "B", 'y');
        c = window(50, 15, 10, 3, "C", 'z');
        ASSERT_EQ(0, wn_openw(a));
        ASSERT_EQ(0, wn_openw(b));
        ASSERT_EQ(0, wn_actw(a));  // A is drawn over B now and holds the saved block
        const int before = held();
        ASSERT_EQ(0, wn_openw(c));
        EXPECT_EQ((Order{a, b, c}), display_order());
        EXPECT_EQ(c, active_wdw);
        EXPECT_EQ(inactive_attr, wdw[a]->attr);
        EXPECT_TRUE(records_consistent());
        // Both left corners of A lie outside B in either row, so they show A's own frame, which
        // must have gone from active to inactive.
        EXPECT_EQ(0x17, corner_attr(a));
        EXPECT_EQ(0x17, ts::test::screen_attr(2, 6));  // A's bottom-left corner
        EXPECT_EQ(0x0F, corner_attr(c));
        // B lies over A again where they meet.
        EXPECT_EQ(row.b_covers_a_corner ? 'a' : 'x', ts::test::screen_char(8, 4));
        // Exactly one saved block: the one under C.
        EXPECT_EQ(before, held());
        ASSERT_NE(nullptr, overlay);
        // The block moved with the activity: it starts at C's corner and no longer at A's.
        EXPECT_EQ(50, overlay->left);
        EXPECT_EQ(15, overlay->top);
    }
}

TEST_F(WindowState, OpeningACoveredWindowBringsItOnTopAndRepaintsOnlyItsFrameRectangle) {
    a = window_a();
    c = window(30, 2, 10, 3, "C", 'z');
    b = window_b();
    // The list is now A, C, B from bottom to top, with A partly covered by B. Opening A again has
    // to move it from the bottom to the top.
    for (int16_t h : {a, c, b}) ASSERT_EQ(0, wn_openw(h));
    v_putchar(3, 3, '#', kPoke);   // inside A's rectangle: repainted
    v_putchar(33, 3, '#', kPoke);  // C's contents outside A's rectangle: left alone
    v_putchar(1, 1, '#', kPoke);   // background outside A's rectangle: left alone
    v_putchar(14, 2, '#', kPoke);  // just right of A's rectangle: left alone
    const int before = held();
    ASSERT_EQ(0, wn_openw(a));
    EXPECT_EQ((Order{c, b, a}), display_order());
    EXPECT_EQ(a, active_wdw);
    EXPECT_EQ(active_attr, wdw[a]->attr);
    EXPECT_EQ(inactive_attr, wdw[b]->attr);
    EXPECT_TRUE(records_consistent());
    // The marks at (33, 3), (1, 1) and (14, 2) survive, while the one at (3, 3) is gone. A's frame
    // spans columns 2 to 13 and rows 2 to 6, so (14, 2) is the first column past it.
    EXPECT_EQ(lines({"#",
                     " a[A]eeeeeeeb#               a[C]eeeeeeeb",
                     " fxxxxxxxxxxf                fzz#zzzzzzzf",
                     " fxxxxxxxxxxfeeeeeb          fzzzzzzzzzzf",
                     " fxxxxxxxxxxfyyyyyf          fzzzzzzzzzzf",
                     " deeeeeeeeeecyyyyyf          deeeeeeeeeec",
                     "       fyyyyyyyyyyf",
                     "       deeeeeeeeeec",
                     ""}),
              display_text(1, 9));
    // B was active until now, so its frame changes to the inactive attribute even in columns 14 to
    // 19, which A does not cover.
    EXPECT_EQ(lines({"p",
                     " AAAAAAAAAAAAp               iiiiiiiiiiii",
                     " AccccccccccA                iccpccccccci",
                     " AccccccccccAiiiiii          icccccccccci",
                     " AccccccccccAccccci          icccccccccci",
                     " AAAAAAAAAAAAccccci          iiiiiiiiiiii",
                     "       icccccccccci",
                     "       iiiiiiiiiiii",
                     ""}),
              display_attrs(1, 9, kLegend));
    EXPECT_EQ(before, held());
}

TEST_F(WindowState, OpeningTheActiveWindowAgainDoesNothing) {
    a = window_a();
    ASSERT_EQ(0, wn_openw(a));
    // A mark in the contents shows whether anything was repainted: a redraw would put the 'x'
    // back.
    v_putchar(3, 3, '#', kPoke);
    EXPECT_EQ(0, wn_openw(a));
    EXPECT_EQ('#', ts::test::screen_char(3, 3));
    EXPECT_EQ(Order{a}, display_order());
}

// ---- wn_actw ----

TEST_F(WindowState, ActivatingACoveredWindowKeepsItsPlaceAndRepaintsBothWindows) {
    a = window_a();
    b = window_b();
    ASSERT_EQ(0, wn_openw(a));
    ASSERT_EQ(0, wn_openw(b));
    // The marks are placed around the rectangle that covers both frames, columns 2 to 19 and rows
    // 2 to 8. The first three lie inside it and must vanish; the last two lie just outside and
    // must stay.
    v_putchar(3, 3, '#', kPoke);    // in A only
    v_putchar(18, 7, '#', kPoke);   // in B only
    v_putchar(18, 2, '#', kPoke);   // outside both, inside the rectangle covering both
    v_putchar(20, 5, '#', kPoke);   // right of both
    v_putchar(5, 9, '#', kPoke);    // below both
    ASSERT_EQ(0, wn_actw(a));
    // Activating does not reorder the list: A stays at the bottom although it is drawn in front.
    // This is the difference from wn_openw, which moves the window to the top.
    EXPECT_EQ((Order{a, b}), display_order());
    EXPECT_EQ(a, active_wdw);
    EXPECT_EQ(active_attr, wdw[a]->attr);
    EXPECT_EQ(inactive_attr, wdw[b]->attr);
    EXPECT_TRUE(records_consistent());
    // The active window is drawn over all others.
    EXPECT_EQ(lines({"",
                     " a[A]eeeeeeeb",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxfeeeeeb",
                     " fxxxxxxxxxxfyyyyyf#",
                     " deeeeeeeeeecyyyyyf",
                     "       fyyyyyyyyyyf",
                     "       deeeeeeeeeec",
                     "    #"}),
              display_text(1, 9));
    EXPECT_EQ(lines({"",
                     " AAAAAAAAAAAA",
                     " AccccccccccA",
                     " AccccccccccAiiiiii",
                     " AccccccccccAcccccip",
                     " AAAAAAAAAAAAccccci",
                     "       icccccccccci",
                     "       iiiiiiiiiiii",
                     "    p"}),
              display_attrs(1, 9, kLegend));
    // A kept its place under B: once it is no longer active, B covers it again.
    c = window(50, 15, 10, 3, "C", 'z');
    ASSERT_EQ(0, wn_openw(c));
    // B's corner shows here again, in the inactive attribute. Had A moved to the top of the list,
    // this cell would show its 'x'.
    EXPECT_EQ('a', ts::test::screen_char(8, 4));
    EXPECT_EQ(0x17, ts::test::screen_attr(8, 4));
}

TEST_F(WindowState, ActivatingAWindowOutsideTheListOrAloneInItOpensIt) {
    struct Row {
        const char *label;
        std::function<void(int16_t a, int16_t b)> prepare;
        bool b_open;  // B stays open below A
    };
    // In these states there is no place among other windows to activate in, so wn_actw has to act
    // like wn_openw. The closed window was below B before and now comes out above it.
    const Row rows[] = {
        {"created, no other window", [](int16_t, int16_t) {}, false},
        {"created, B open", [](int16_t, int16_t b) { wn_openw(b); }, true},
        {"closed, B open",
         [](int16_t a, int16_t b) {
             wn_openw(a);
             wn_openw(b);
             wn_closew(a);
         },
         true},
        {"hidden alone in the list",
         [](int16_t a, int16_t) {
             wn_openw(a);
             // Hiding the only window leaves active_wdw on it, so wn_actw is called on a window
             // that is active already and still has to show it.
             wn_hidew(a);
         },
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        a = window_a();
        b = window(30, 10, 10, 3, "B", 'y');
        row.prepare(a, b);
        ASSERT_EQ(0, wn_actw(a));
        // B is created in every row but is in the list just where prepare opened it, and then it
        // lies below A.
        EXPECT_EQ(row.b_open ? (Order{b, a}) : (Order{a}), display_order());
        EXPECT_EQ(a, active_wdw);
        EXPECT_EQ(0, wdw[a]->hidden);
        EXPECT_TRUE(records_consistent());
        EXPECT_EQ('a', corner_char(a));
        EXPECT_EQ(0x0F, corner_attr(a));
        if (row.b_open) {
            EXPECT_EQ(0x17, corner_attr(b));
        }
        ASSERT_NE(nullptr, overlay);
        EXPECT_EQ(2, overlay->left);
        EXPECT_EQ(2, overlay->top);
    }
}

TEST_F(WindowState, ActivatingAHiddenWindowInTheListShowsItInPlace) {
    open_three_apart();
    ASSERT_EQ(0, wn_hidew(b));
    // B is hidden but still has its place between A and C, so it is shown there and not moved to
    // the top.
    ASSERT_EQ(0, wn_actw(b));
    EXPECT_EQ((Order{a, b, c}), display_order());
    EXPECT_EQ(b, active_wdw);
    EXPECT_EQ(0, wdw[b]->hidden);
    EXPECT_EQ(inactive_attr, wdw[c]->attr);
    EXPECT_EQ('a', corner_char(b));
    EXPECT_EQ(0x0F, corner_attr(b));
    EXPECT_EQ(0x17, corner_attr(c));
}

TEST_F(WindowState, ActivatingTheActiveWindowDoesNotRepaint) {
    open_three_apart();
    // (41, 3) is the first cell inside C's frame, so a repaint of C would wipe the mark.
    v_putchar(41, 3, '#', kPoke);
    EXPECT_EQ(0, wn_actw(c));
    EXPECT_EQ('#', ts::test::screen_char(41, 3));
    EXPECT_EQ((Order{a, b, c}), display_order());
}

}  // namespace
