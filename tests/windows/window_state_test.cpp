// Windows moving between their states: opening on top and activating, activating in place,
// hiding and showing, closing out of the display list and deleting, with the screen each
// operation leaves and the saved block under the active window.
#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/window_checks.h"

namespace {

using ts::test::display_attrs;
using ts::test::display_order;
using ts::test::display_text;
using ts::test::lines;
using ts::test::records_consistent;
using Order = std::vector<int16_t>;

using ts::test::framed::kContent;
// Differs from the background and frame attributes, so a mark that survives a repaint stands out
// in the attribute pictures as well as in the text.
constexpr uint8_t kPoke = 0x70;
// Follows the error message on its own line and has no newline after it, so the expected output
// ends with the question mark.
const std::string kPrompt = "Press Ctrl-C to exit, Enter to continue?";

// Attributes in the pictures: blank background, active and inactive frames, contents, pokes.
const ts::test::AttrLegend kLegend = {
    {0x07, ' '}, {0x0F, 'A'}, {0x17, 'i'}, {kContent, 'c'}, {kPoke, 'p'}};

// Holds the windows the tests share and the helpers that look at one window's corner or at the
// allocation count. The handles are members so that open_three_apart can fill them, and tests that
// loop over rows assign them again after each reset.
class WindowState : public ts::test::FramedWindowsTest {
  protected:
    // The two overlapping windows of most pictures: A at (2, 2) and B over its lower right
    // part at (8, 4), both 10 x 3 inside.
    static int16_t window_a() { return window(2, 2, 10, 3, "A", 'x'); }
    // B's frame spans columns 8 to 19 and rows 4 to 8, A's columns 2 to 13 and rows 2 to 6. They
    // share columns 8 to 13 of rows 4 to 6, which is where the pictures show who lies on top.
    static int16_t window_b() { return window(8, 4, 10, 3, "B", 'y'); }

    // Three windows apart from each other, opened in order: C ends on top and active.
    void open_three_apart() {
        // The frames take columns 2 to 9, 20 to 27 and 40 to 47, all in rows 2 to 5. As none
        // covers another, each corner can be checked whatever the order.
        a = window(2, 2, 6, 2, "A", 'x');
        b = window(20, 2, 6, 2, "B", 'y');
        c = window(40, 2, 6, 2, "C", 'z');
        // ASSERT_EQ needs a function that returns void, which is why the helper leaves the handles
        // in the members and does not return them.
        for (int16_t h : {a, b, c}) ASSERT_EQ(0, wn_openw(h));
    }

    // What the library holds on the heap besides the saved block under the active window.
    static int held() { return balance1 - (overlay ? 2 : 0); }

    // Looks up the window's present position through wdw[h], so the handle must name an existing
    // window. It also works for a hidden or closed one, whose record remains.
    static uint8_t corner_attr(int16_t h) { return ts::test::screen_attr(wdw[h]->x, wdw[h]->y); }
    static uint8_t corner_char(int16_t h) { return ts::test::screen_char(wdw[h]->x, wdw[h]->y); }

    // -1 is a handle the operations reject, so a test that uses one before creating its window
    // gets an error and not some other window.
    int16_t a = -1, b = -1, c = -1;
};

// ---- Bad handles ----

TEST_F(WindowState, BadHandlesAreReportedUnderTheOperationsNameAndChangeNothing) {
    // Name and function go together because the message must carry the name of the operation that
    // was called.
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
    // Set before the loop because the message and the prompt are expected with this value.
    error_flag = 1;
    for (const Op &op : ops) {
        // With A as the only window, 5 names an empty slot, -1 lies below the range and 256 and
        // 300 above it. 256 is worth its own case because its low byte is 0.
        for (int16_t h : {int16_t(5), int16_t(-1), int16_t(256), int16_t(300)}) {
            SCOPED_TRACE(std::string(op.name) + " of handle " + std::to_string(h));
            // Answers the prompt with Enter. The feed is made anew inside the loop because each
            // rejected call asks again.
            ts::test::StdinFeed in("\n");
            ts::test::StdoutCapture out;
            int16_t result = op.fn(h);
            EXPECT_EQ("Passed bad window handle to " + std::string(op.name) + "\n" + kPrompt,
                      out.finish());
            EXPECT_EQ(-1, result);
            EXPECT_EQ(Order{a}, display_order());
            EXPECT_EQ(a, active_wdw);
            // Nothing may have been drawn, relinked or allocated before the handle was rejected.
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
    // The block is the size of the frame, not of the contents: 3 + 2 rows by 10 + 2 columns.
    // Characters and attributes alternate in cells, so the first two entries are the blank and the
    // background attribute that were at (2, 2).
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
    // Compared again after the reopening. A is shown with one saved block at both moments, so the
    // counts must match exactly.
    const int balance = balance1;
    ASSERT_EQ(0, wn_hidew(a));
    EXPECT_EQ(lines({"", "", "", "", "", "", ""}), display_text(1, 7));
    ASSERT_EQ(0, wn_openw(a));
    EXPECT_EQ(Order{a}, display_order());
    // Opening a window that is in the list already takes it to the top. With no other window in
    // the list, that must not end in A naming itself as its neighbour.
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
    // The windows are both created before this point, so opening B should add nothing except the
    // saved block, which held() leaves out.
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
    // The block starts at B's corner, (8, 4), so the one that started at A's corner, (2, 2), is no
    // longer the current one.
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(8, overlay->left);
    EXPECT_EQ(4, overlay->top);
    // It holds A already in the inactive attribute.
    k_restorew();
    // Restoring the block brings back what was under B. The part of A's frame in columns 8 to 13
    // is inactive there, which shows that A was redrawn first and the screen saved afterwards. In
    // the other order, hiding B later would bring back an active frame for A.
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
    // The flag picks the character expected at (8, 4): the corner 'a' of B when B lies there, or
    // the 'x' of A's contents when B is at (30, 10).
    const Row rows[] = {
        {"A partly under B", 8, 4, true},
        {"A apart from B", 30, 10, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // One test body runs several cases, but googletest calls SetUp just before the first. The
        // reset and the second SetUp give each row an empty library to start from.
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
        // B does not reach column 2 in either row, so both of A's left corners are visible and
        // must have lost the active attribute.
        EXPECT_EQ(0x17, corner_attr(a));
        EXPECT_EQ(0x17, ts::test::screen_attr(2, 6));  // A's bottom-left corner
        EXPECT_EQ(0x0F, corner_attr(c));
        // B lies over A again where they meet.
        EXPECT_EQ(row.b_covers_a_corner ? 'a' : 'x', ts::test::screen_char(8, 4));
        // Exactly one saved block: the one under C.
        EXPECT_EQ(before, held());
        ASSERT_NE(nullptr, overlay);
        // The saved block now belongs to C, at (50, 15), and not to A, which held it until C was
        // opened.
        EXPECT_EQ(50, overlay->left);
        EXPECT_EQ(15, overlay->top);
    }
}

TEST_F(WindowState, OpeningACoveredWindowBringsItOnTopAndRepaintsOnlyItsFrameRectangle) {
    a = window_a();
    c = window(30, 2, 10, 3, "C", 'z');
    b = window_b();
    // Opened in this order, the list is A, C, B and B covers a part of A. C lies apart, so it
    // shows whether the reopening draws more than it needs to.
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
    // Three of the four marks remain. The one at (3, 3) lay inside A's frame, columns 2 to 13 of
    // rows 2 to 6, and was painted over; (14, 2) is one column to the right of it and is left.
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
    // B has lost activity to A, so the frame it still shows in columns 14 to 19 must turn inactive
    // although it lies outside A's rectangle.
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
    // If the second wn_openw drew the window, the contents would replace this mark.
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
    // Both windows change their frames, so the rectangle around the two is repainted: columns 2 to
    // 19, rows 2 to 8. The marks at (3, 3), (18, 7) and (18, 2) lie in it and disappear, while
    // (20, 5) and (5, 9) lie one step outside and remain.
    v_putchar(3, 3, '#', kPoke);    // in A only
    v_putchar(18, 7, '#', kPoke);   // in B only
    v_putchar(18, 2, '#', kPoke);   // outside both, inside the rectangle covering both
    v_putchar(20, 5, '#', kPoke);   // right of both
    v_putchar(5, 9, '#', kPoke);    // below both
    ASSERT_EQ(0, wn_actw(a));
    // The order stays A below B although A is now drawn in front. The list and the picture differ
    // as long as a window other than the top one is active.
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
    // The frames have swapped attributes: A's is active all round, and the part of B's that A
    // leaves visible is inactive.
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
    // A would show an 'x' at this cell. The 'a' is B's corner, drawn over A again now that C is
    // active.
    EXPECT_EQ('a', ts::test::screen_char(8, 4));
    EXPECT_EQ(0x17, ts::test::screen_attr(8, 4));
}

TEST_F(WindowState, ActivatingAWindowOutsideTheListOrAloneInItOpensIt) {
    struct Row {
        const char *label;
        // Receives the handles as arguments because each row creates both windows anew after the
        // reset.
        std::function<void(int16_t a, int16_t b)> prepare;
        bool b_open;  // B stays open below A
    };
    // A window that is not in the list, or is alone in it, cannot be activated in place, so the
    // result must be the same as from wn_openw. In the third row A was below B before it was
    // closed, and it comes back above B.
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
             // After this active_wdw still names A although A is hidden. Activating it must
             // therefore not stop at finding it active already.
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
        EXPECT_EQ(row.b_open ? (Order{b, a}) : (Order{a}), display_order());
        EXPECT_EQ(a, active_wdw);
        EXPECT_EQ(0, wdw[a]->hidden);
        EXPECT_TRUE(records_consistent());
        EXPECT_EQ('a', corner_char(a));
        EXPECT_EQ(0x0F, corner_attr(a));
        if (row.b_open) {
            EXPECT_EQ(0x17, corner_attr(b));
        }
        // The saved block must lie under A, at (2, 2), even where B was open and held one before.
        ASSERT_NE(nullptr, overlay);
        EXPECT_EQ(2, overlay->left);
        EXPECT_EQ(2, overlay->top);
    }
}

TEST_F(WindowState, ActivatingAHiddenWindowInTheListShowsItInPlace) {
    open_three_apart();
    ASSERT_EQ(0, wn_hidew(b));
    // One call both shows B and makes it active. It stays between A and C, as a hidden window
    // keeps its place in the list.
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
    // The mark is on the first content cell of C, whose frame starts at (40, 2). It survives if
    // wn_actw returns without drawing.
    v_putchar(41, 3, '#', kPoke);
    EXPECT_EQ(0, wn_actw(c));
    EXPECT_EQ('#', ts::test::screen_char(41, 3));
    EXPECT_EQ((Order{a, b, c}), display_order());
}

// ---- wn_hidew ----

TEST_F(WindowState, HidingAndShowingAgainToggles) {
    a = window_a();
    b = window_b();
    ASSERT_EQ(0, wn_openw(a));
    ASSERT_EQ(0, wn_openw(b));
    const std::string both = display_text(1, 9);
    // Hiding does not unlink the window: A stays below B in the list, and B remains active because
    // A was not.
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
    // A second call undoes the first. A has to be drawn behind B, so that the shared cells in
    // columns 8 to 13 of rows 4 to 6 show B as before.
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
    // If the hidden window was active and on top, the one below takes over; if it was active
    // further down, the top one does. Hiding A shows that this is the top and not the next one up,
    // as C becomes active and B does not. Hiding an inactive window changes nothing here.
    const Row rows[] = {
        {"top active: to the window below", '-', 'C', 'B'},
        {"bottom active: to the top window", 'A', 'A', 'C'},
        {"middle active: to the top window", 'B', 'B', 'C'},
        {"not active: activity stays", '-', 'B', 'C'},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        open_three_apart();
        // Captures by reference, so the letters stand for the handles of the current row once the
        // three windows are open.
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
        // What remains is one bystander, A or B depending on the row. It must show the inactive
        // frame, so no more than one frame is active on the screen.
        for (int16_t h : {a, b, c}) {
            if (h == hidden || h == next) continue;
            EXPECT_EQ(0x17, corner_attr(h));
        }
    }
}

TEST_F(WindowState, ShowingAgainLeavesTheWindowInactive) {
    open_three_apart();
    ASSERT_EQ(0, wn_hidew(c));
    ASSERT_EQ(b, active_wdw);
    // Shows C again but does not activate it. C is at the top of the list while B, below it, keeps
    // the activity it was given when C was hidden.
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
    // Hiding the only window finds no successor, so active_wdw keeps its value. Code that draws
    // into the active window cannot take from this that it is visible.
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
    // A new window starts with the hidden flag set. B and D therefore look alike by that flag,
    // though B is in the list and D is not.
    int16_t d = window(2, 15, 6, 2, "D", 'w');
    for (int16_t h : {b, d}) {
        SCOPED_TRACE("window " + std::to_string(h));
        // Closing either is a success without effect. B stays in the list, so it has to be shown
        // before wn_closew can take it out.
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
    // In the first two rows C was active before and must stay so. In the third the active window
    // itself goes, and B below it takes over.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        open_three_apart();
        auto handle = [&](char name) -> int16_t { return name == 'A' ? a : name == 'B' ? b : c; };
        int16_t h = handle(row.close);
        ASSERT_EQ(0, wn_closew(h));
        Order left;
        for (const char *p = row.left; *p; ++p) left.push_back(handle(*p));
        EXPECT_EQ(left, display_order());
        // After closing, the record survives without links and with the hidden flag set, the same
        // state a window has before it is first opened.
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
    // Closing the last window has to clear the first, last and active variables alike, as the list
    // has no window left for them to name.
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
    // The rows differ in what has been allocated and linked by the time of the deletion: tiles in
    // several states, a place in the list, a saved block.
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
             // The third tile is not opened at all, t1 is open and t2 is closed again. Freeing the
             // open tiles alone, as k_freeallt does, would leave two of them behind.
             wn_closet(a, t2);
         }},
        {"never opened, with tiles never opened",
         [](int16_t a) {
             wn_createt(a, nullptr, 10, 10, 1, 1);
             wn_createt(a, nullptr, 20, 5, 1, 1);
         }},
    };
    // Alone, the deletion must leave an empty list; among others, it must leave the three windows
    // as they were, with C active.
    for (bool others : {false, true}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.label) + (others ? ", among others" : ", alone"));
            ts_reset();
            SetUp();
            if (others) open_three_apart();
            // Counted before D is created, so the later comparison covers D's record, its tiles
            // and anything prepare allocated.
            const int before = held();
            int16_t h = window(2, 10, 10, 10, "D", 'w');
            row.prepare(h);
            ASSERT_EQ(0, wn_delw(h));
            EXPECT_EQ(nullptr, wdw[h]);
            EXPECT_EQ(before, held());
            EXPECT_TRUE(records_consistent());
            EXPECT_EQ(others ? (Order{a, b, c}) : Order{}, display_order());
            EXPECT_EQ(others ? c : TS_NO_WINDOW, active_wdw);
            // D's frame started at (2, 10), clear of the other three, so this cell must be
            // background again.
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
        // From here wdw has no record for this handle, so the checks use the remaining windows and
        // do not read the removed one's corner.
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
    // Deleting an open active window passes activity on, as in the test above, but D was not in
    // the list. The variable is therefore cleared, and C does not become active by itself.
    EXPECT_EQ(TS_NO_WINDOW, active_wdw);
    EXPECT_EQ((Order{a, b, c}), display_order());
    EXPECT_TRUE(records_consistent());
}

TEST_F(WindowState, DeletedHandleIsTakenByTheNextWindow) {
    open_three_apart();
    ASSERT_EQ(0, wn_delw(b));
    // The slot that B left is filled before the numbering goes on. With A, C and E holding 0 to 2,
    // F gets 3.
    EXPECT_EQ(b, window(20, 10, 6, 2, "E", 'v'));
    EXPECT_EQ(3, window(30, 10, 6, 2, "F", 'u'));
}

TEST_F(WindowState, DeletingWhileZoomedUnzoomsFirst) {
    for (bool zoomed_one : {false, true}) {
        SCOPED_TRACE(zoomed_one ? "the zoomed window" : "another window");
        ts_reset();
        SetUp();
        open_three_apart();
        // The count from before the zoom, so that anything the zoom allocated and did not give
        // back would show at the end.
        const int before = held();
        ASSERT_EQ(0, wn_zoomw());  // C fills the screen
        ASSERT_NE(0, zoomed);
        ASSERT_EQ(0, wn_delw(zoomed_one ? c : a));
        EXPECT_EQ(0, zoomed);
        EXPECT_TRUE(records_consistent());
        if (zoomed_one) {
            EXPECT_EQ((Order{a, b}), display_order());
            EXPECT_EQ(b, active_wdw);
            // C filled the screen from (1, 1) while zoomed and had its normal corner at (40, 2).
            // Both must be blank, so it is gone in either size.
            EXPECT_EQ(' ', ts::test::screen_char(1, 1));
            EXPECT_EQ(' ', ts::test::screen_char(40, 2));
        } else {
            EXPECT_EQ((Order{b, c}), display_order());
            // C was not the one deleted, yet the zoom ends. Its position, its size and the height
            // of its tile 0 must be the values it was created with.
            EXPECT_EQ(40, wdw[c]->x);
            EXPECT_EQ(2, wdw[c]->y);
            EXPECT_EQ(6, wdw[c]->width);
            EXPECT_EQ(2, wdw[c]->height);
            EXPECT_EQ(2, wdw[c]->tiles[0]->height);
            EXPECT_EQ(lines({"", "                   a[B]eeeb            a[C]eeeb"}),
                      display_text(1, 2));
            // Three allocations less than before the zoom, which is what the one deleted window A
            // held.
            EXPECT_EQ(before - 3, held());
        }
    }
}

// ---- k_freeallt ----

TEST_F(WindowState, FreeingAllTilesFreesTheOpenOnesOnly) {
    // The window is not opened, so there is no saved block and plain balance1 serves for the
    // count. Opening a tile does not need an open window.
    a = window(2, 2, 10, 10, "A", 'x');
    int16_t t1 = wn_createt(a, nullptr, 10, 10, 1, 1);
    int16_t t2 = wn_createt(a, nullptr, 10, 10, 1, 1);
    ASSERT_EQ(0, wn_opent(a, t1));
    const int before = balance1;
    EXPECT_EQ(0, k_freeallt(a));
    EXPECT_EQ(nullptr, wdw[a]->tiles[0]);
    EXPECT_EQ(nullptr, wdw[a]->tiles[t1]);
    ASSERT_NE(nullptr, wdw[a]->tiles[t2]);
    // Freeing tile 0 and t1 gives back four allocations between them. Whoever frees the window
    // still has to release t2.
    EXPECT_EQ(before - 4, balance1);
}

}  // namespace
