// wn_edlin on the memory platform: mouse clicks turned into pseudo-keys by the key tables,
// the mouse position of every result, and clicks away from the field.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "line_editor_fixture.h"
#include "platform/memory_backend.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "tessella_platform.h"
#include "vscreen/editor_heap.h"

namespace {

using ts::test::screen_attr;
using ts::test::screen_char;
using namespace ts::test::line_editing;

// ---- The mouse ----

// A mouse event at a 1-based screen cell.
struct Event {
    uint16_t fs;
    uint32_t at;
    int col, row;
};

constexpr uint16_t kDown = 0x04, kUp0 = 0x00, kDrag = 0x06;
constexpr uint32_t kLate = 10000;  // keys typed after the mouse events are done

std::vector<Event> click(int col, int row, uint32_t at = 100) {
    return {{kDown, at, col, row}, {kUp0, at + 10, col, row}};
}

std::vector<Event> double_click(int col, int row) {
    return {{kDown, 100, col, row}, {kUp0, 110, col, row}, {kDown, 120, col, row},
            {kUp0, 130, col, row}};
}

class LineEditorMouse : public LineEditor {
  protected:
    void SetUp() override {
        LineEditor::SetUp();
        mouse_installed = 1;
    }

    // Queues the events at their times counted from now; returns now.
    static uint32_t queue(const std::vector<Event> &events) {
        uint32_t now = ts_mem_clock();
        for (const Event &e : events)
            ts_mem_mouse(e.fs, now + e.at, static_cast<uint16_t>(e.row - 1),
                         static_cast<uint16_t>(e.col - 1));
        return now;
    }

    static bool pointer_shown() {
        int16_t row = 0, col = 0;
        return ts_mem_pointer(&row, &col) != 0;
    }
};

struct MouseCase {
    const char *what;
    const char *initial;
    int16_t position;
    std::vector<uint16_t> early_keys;  // typed before the mouse events
    std::vector<Event> events;
    std::vector<uint16_t> late_keys;  // typed after them
    int16_t code;
    bool accepted;
    const char *result;
};

// The field is 5 cells wide at screen column 13, row 7: cells 13 to 17, and 18 just right.
TEST_F(LineEditorMouse, ClicksBecomeKeys) {
    const int L = kFieldLeft, R = kFieldRow;
    const MouseCase cases[] = {
        {"single click on the third cell: e = 2", "abcd", 4, {}, click(L + 2, R),
         {key('X'), kEnter}, 2, true, "abXcd"},
        {"double click in the field: 4", "abcd", 0, {}, double_click(L + 1, R), {}, 4, true,
         "abcd"},
        {"click in the other window: 5, text stored", "abcd", 4, {key('X')},
         click(kOtherX + 3, kOtherY + 2, 1000), {}, 5, true, "abcdX"},
        {"click on the cell just right of the field counts", "abcd", 0, {}, click(L + 5, R),
         {key('X'), kEnter}, 2, true, "abcdX"},
        {"click one cell further is elsewhere", "abcd", 0, {}, click(L + 6, R), {}, 5, true,
         "abcd"},
        {"click left of the field is elsewhere", "abcd", 0, {}, click(L - 1, R), {}, 5, true,
         "abcd"},
        {"click below the field is elsewhere", "abcd", 0, {}, click(L + 1, R + 1), {}, 5, true,
         "abcd"},
        {"click on the edited window's frame is elsewhere", "abcd", 0, {}, click(kX, kY), {},
         5, true, "abcd"},
        {"click on no window is elsewhere", "abcd", 0, {}, click(1, 25), {}, 5, true, "abcd"},
        {"press held in the field moves the cursor", "abcd", 4, {},
         {{kDown, 100, L + 1, R}, {kUp0, 5000, L + 1, R}}, {key('X'), kEnter}, 2, true,
         "aXbcd"},
        {"a release alone does nothing", "abcd", 4, {}, {{kUp0, 100, kOtherX + 3, kOtherY + 2}},
         {key('X'), kEnter}, 2, true, "abcdX"},
        {"a drag does nothing", "abcd", 4, {}, {{kDrag, 100, kOtherX + 3, kOtherY + 2}},
         {key('X'), kEnter}, 2, true, "abcdX"},
        {"a click counts from the scroll offset", "abcdefghijkl", 12, {}, click(L + 1, R),
         {key('X'), kEnter}, 2, true, "abcdefghiXjkl"},
    };
    for (const MouseCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (uint16_t k : c.early_keys) ts_mem_key(k, 0);
        uint32_t now = queue(c.events);
        for (uint16_t k : c.late_keys) ts_mem_key(k, now + kLate);
        Result r = edit_queued(c.initial, {.width = 5, .position = c.position});
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.accepted, r.replaced);
        EXPECT_EQ(c.result, r.text);
        EXPECT_FALSE(pointer_shown()) << "the pointer is hidden afterwards";
        EXPECT_FALSE(ts::input::key_waiting());
        uint16_t events = 1;
        EXPECT_EQ(0, ts::platform::mou_get_num_que_el(&events, 0));
        EXPECT_EQ(0, events) << "every event was read";
    }
}

// The pseudo-keys are looked up in the table like keystrokes.
TEST_F(LineEditorMouse, TablesDecideWhatClicksDo) {
    struct Case {
        const char *what;
        int entry;  // 1-based entry rebound
        uint16_t code;
        int16_t position;
        std::vector<Event> events;
        std::vector<uint16_t> late_keys;
        int16_t exit;
        const char *result;
    };
    const int L = kFieldLeft, R = kFieldRow;
    const Case cases[] = {
        {"0 in entry 9: a release ends the edit with 1", 9, 0, 0,
         {{kUp0, 100, kOtherX + 3, kOtherY + 2}}, {}, 1, "abcd"},
        {"Right arrow in entry 14: a click elsewhere moves right", 14, kRight, 0,
         click(kOtherX + 3, kOtherY + 2), {key('X'), kEnter}, 2, "aXbcd"},
        {"Esc in entry 12: entry 9 comes first, a double click discards", 12, kEsc, 0,
         double_click(L + 1, R), {}, 1, "abcd"},
        {"Home in entry 13: a click in the field goes to the start", 13, kHome, 4,
         click(L + 3, R), {key('X'), kEnter}, 2, "Xabcd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t table[19];
        std::memcpy(table, default_ed_cmds, sizeof table);
        table[c.entry - 1] = c.code;
        uint32_t now = queue(c.events);
        for (uint16_t k : c.late_keys) ts_mem_key(k, now + kLate);
        Result r = edit_queued("abcd", {.width = 5, .position = c.position, .keys = table});
        EXPECT_EQ(c.exit, r.code);
        EXPECT_EQ(c.result, r.text);
    }
}

// Every mouse result is located before it is looked up, so the mouse-position command takes
// the column of the event that invoked it, whichever entry the result is bound to: a click
// away (entry 14), a release or a drag (key 0). The default table's results stay as they were.
// The edited window: 30 columns and 8 rows of virtual screen on an interior of the same size,
// so virtual-screen cell (c, r) is on screen column kX + c, row kY + r.
TEST_F(LineEditorMouse, MousePositionTakesTheColumnOfEveryResult) {
    struct Case {
        const char *what;
        int entry;  // 1-based entry rebound; 0 keeps the default table
        uint16_t code;
        std::vector<Event> events;
        std::vector<uint16_t> late_keys;
        int16_t exit;
        const char *result;
    };
    constexpr uint16_t kMousePositionKey = 0xFFFE;  // the default key of command 13
    const int R = kFieldRow;
    const std::vector<Event> release_at_5 = {{kUp0, 100, kX + 5, R}};
    const std::vector<Event> drag_at_5 = {{kDrag, 100, kX + 5, R}};
    const std::vector<uint16_t> x_enter = {key('X'), kEnter};
    const Case cases[] = {
        {"click away bound to command 13: e = 20, kept at 6", 14, kMousePositionKey,
         click(kX + 23, R), x_enter, 2, "abcdefX"},
        {"click away bound to command 13 on no window: e below 0, kept at 0", 14,
         kMousePositionKey, click(1, 25), x_enter, 2, "Xabcdef"},
        {"click away with the default table ends with 5", 0, 0, click(kX + 23, R), {}, 5,
         "abcdef"},
        {"release with 0 in entry 13: e = 2", 13, 0, release_at_5, x_enter, 2, "abXcdef"},
        {"release far right with 0 in entry 13: kept at 6", 13, 0,
         {{kUp0, 100, kX + 23, R}}, x_enter, 2, "abcdefX"},
        {"drag with 0 in entry 13: e = 2", 13, 0, drag_at_5, x_enter, 2, "abXcdef"},
        {"release with the default table does nothing", 0, 0, release_at_5, x_enter, 2,
         "Xabcdef"},
        {"drag with the default table does nothing", 0, 0, drag_at_5, x_enter, 2, "Xabcdef"},
    };
    w_ = wn_createw(8, 30, kX, kY, 1, 1, 8, 30, 0, 5, nullptr, nullptr);
    ASSERT_GE(w_, 0);
    ASSERT_EQ(0, wn_openw(w_));
    ASSERT_EQ(w_, active_wdw);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t table[19];
        std::memcpy(table, default_ed_cmds, sizeof table);
        if (c.entry) table[c.entry - 1] = c.code;
        uint32_t now = queue(c.events);
        for (uint16_t k : c.late_keys) ts_mem_key(k, now + kLate);
        // wn_edlin(w_, 0, &s, 0, 10, 20, 0, 3, 2, 14, 1, table)
        Result r = edit_queued("abcdef", {.width = 10, .max = 20, .position = 0, .keys = table});
        EXPECT_EQ(c.exit, r.code);
        EXPECT_EQ(c.result, r.text);
        EXPECT_TRUE(r.replaced);
        EXPECT_FALSE(ts::input::key_waiting());
        uint16_t events = 1;
        EXPECT_EQ(0, ts::platform::mou_get_num_que_el(&events, 0));
        EXPECT_EQ(0, events) << "every event was read";
    }
}

// A click away from the field ends the edit with 5; the program reads where it was.
TEST_F(LineEditorMouse, AClickAwayLeavesItsPositionReadable) {
    w_ = wn_createw(8, 30, kX, kY, 1, 1, 8, 30, 0, 5, nullptr, nullptr);
    ASSERT_GE(w_, 0);
    ASSERT_EQ(0, wn_openw(w_));
    queue(click(kX + 23, kFieldRow));
    Result r = edit_queued("abcdef", {.width = 10, .max = 20, .position = 0});
    EXPECT_EQ(5, r.code);
    int16_t col = 0, row = 0;
    EXPECT_EQ(1, ts_mouse_last_position(&col, &row));
    EXPECT_EQ(kX + 23 - 1, col);  // 0-based, as kb_mouseclicks reports it
    EXPECT_EQ(kFieldRow - 1, row);
}

// Another tile of the edited window is elsewhere, even where its cell has the field's
// column and row: tile 0 keeps rows 6 and 7 (the field), tile 1 shows rows 1 and 2 of its
// virtual screen on screen rows 9 and 10.
TEST_F(LineEditorMouse, ClickOnAnotherTileOfTheWindowIsElsewhere) {
    ASSERT_EQ(1, wn_createt(w_, nullptr, 40, 10, 1, 1));
    ASSERT_EQ(0, wn_openabst(w_, 1, 2));
    ASSERT_EQ(2, wdw[w_]->tiles[0]->height);
    int16_t hit_w = -1, wx = kFieldLeft + 1, wy = kY + 5;
    uint8_t hit_t = 0;
    ASSERT_EQ(17, wn_whereon(&hit_w, &hit_t, &wx, &wy));
    ASSERT_EQ(1, hit_t);
    ASSERT_EQ(kCol + 1, wx);
    ASSERT_EQ(kRow, wy);
    queue(click(kFieldLeft + 1, kY + 5));
    Result r = edit_queued("abcd", {.width = 5, .position = 0});
    EXPECT_EQ(5, r.code);
    EXPECT_EQ("abcd", r.text);
}

TEST_F(LineEditorMouse, CursorStateIsPutBackAfterAClickAway) {
    ASSERT_EQ(0, vs_locatecur(w_, 0, 7, 3));
    cursor_b = 3;
    cursor_e = 4;
    queue(click(1, 25));
    Result r = edit_queued("abcd", {.width = 5, .position = 2});
    EXPECT_EQ(5, r.code);
    EXPECT_EQ(3, cursor_b);
    EXPECT_EQ(4, cursor_e);
    EXPECT_EQ(1, cursor_on);
    EXPECT_EQ(7, wdw[w_]->tiles[0]->cur_col);
    EXPECT_EQ(3, wdw[w_]->tiles[0]->cur_row);
    EXPECT_EQ(2, cursor_offset());
}

}  // namespace
