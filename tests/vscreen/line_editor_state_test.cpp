// wn_edlin on the memory platform: the cursor state it sets and puts back, the caller's
// strings, bad handles and the out-of-memory paths.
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

// ---- The cursor ----

struct ShapeCase {
    uint8_t type_bits;  // 0: monochrome mode 7
    // Values expected in cursor_b and cursor_e at each key read: 5 and 7 for type bits 5 and 1, 11
    // and 15 for the monochrome case.
    uint8_t begin, end;
};

TEST_F(LineEditor, EditingCursorShapeFollowsTheVideoMode) {
    const ShapeCase cases[] = {{5, 5, 7}, {1, 5, 7}, {0, 11, 15}};
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE("type bits " + std::to_string(c.type_bits));
        // The video type is chosen when the memory screen is made, so each case resets the
        // library, makes a new screen and calls start() for new windows. Window handles from the
        // previous case mean nothing after this.
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, c.type_bits));
        start();
        ASSERT_EQ(c.type_bits == 0 ? 7 : c.type_bits == 1 ? 2 : 3, v_getmode());
        cursor_b = 3;
        cursor_e = 4;
        Result r = edit("abc", {key('X'), kEnter}, {.position = 3}, true);
        EXPECT_EQ(2, r.code);
        // One note per key read, so X and Enter give two. As an ASSERT it also keeps the loop
        // below from passing on an empty list.
        ASSERT_EQ(2u, seen_at_keys.size());
        for (const Seen &s : seen_at_keys) {
            EXPECT_EQ(c.begin, s.begin);
            EXPECT_EQ(c.end, s.end);
        }
        EXPECT_EQ(3, cursor_b);
        EXPECT_EQ(4, cursor_e);
    }
}

// While editing the cursor is on and shown; afterwards cursor_b, cursor_e, cursor_on and the
// tile's cursor are as before, and the screen cursor stays where the edit left it.
TEST_F(LineEditor, CursorStateIsPutBack) {
    struct Case {
        const char *what;
        uint8_t on;
        uint16_t exit;
    };
    const Case cases[] = {
        {"cursor on, accepted", 1, kEnter},
        {"cursor on, discarded", 1, kEsc},
        {"cursor off, accepted", 0, kPadPlus},
        {"cursor off, discarded", 0, kPadMinus},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Parks the tile's cursor at column 7, row 3, away from the field at (3, 2), so an edit
        // that left it in the field would fail the cur_col and cur_row checks below.
        ASSERT_EQ(0, vs_locatecur(w_, 0, 7, 3));
        if (c.on) wn_showcur();
        else wn_hidecur();
        cursor_b = 3;
        cursor_e = 4;
        edit("abcd", {kLeft, c.exit}, {.position = 4}, true);
        ASSERT_EQ(2u, seen_at_keys.size());
        for (const Seen &s : seen_at_keys) {
            EXPECT_EQ(1, s.on);
            EXPECT_EQ(0, s.cursor_attr);
        }
        EXPECT_EQ(3, cursor_b);
        EXPECT_EQ(4, cursor_e);
        EXPECT_EQ(c.on, cursor_on);
        EXPECT_EQ(7, wdw[w_]->tiles[0]->cur_col);
        EXPECT_EQ(3, wdw[w_]->tiles[0]->cur_row);
        int16_t attr = 0;
        ts_mem_cursor(nullptr, nullptr, nullptr, nullptr, &attr);
        EXPECT_EQ(c.on ? 0 : -1, attr);
        // Position 4 and one Left put the cursor on character 3. Four characters fit in 10 cells,
        // so nothing scrolls and the offset is 3 as well, whether the text was accepted or
        // discarded.
        EXPECT_EQ(3, cursor_offset());
    }
}

// ---- Caller's strings ----

TEST_F(LineEditor, NullStrings) {
    // Keys for two edits are queued together: the first call must stop at its Enter and leave b
    // and Esc for the second.
    for (uint16_t k : {key('a'), kEnter, key('b'), kEsc}) ts_mem_key(k, 0);
    EXPECT_EQ(2, wn_edlin(w_, 0, nullptr, 0, 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));
    EXPECT_EQ("a.", shown_field(2));
    EXPECT_EQ(1, wn_edlin(w_, 0, nullptr, 0, 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));

    char *s = nullptr;
    for (uint16_t k : {key('a'), kEnter}) ts_mem_key(k, 0);
    EXPECT_EQ(2, wn_edlin(w_, 0, &s, 0, 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("a", s);
    std::free(s);

    // With no string to start from, 'x' becomes the whole text, and keypad plus stores it in a new
    // block that the caller has to free.
    s = nullptr;
    ts_mem_key(kPadPlus, 0);
    EXPECT_EQ(4, wn_edlin(w_, 0, &s, 'x', 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("x", s);
    std::free(s);

    ts_mem_key(kEnter, 0);
    EXPECT_EQ(2, wn_edlin(w_, 0, nullptr, 'x', 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));
    EXPECT_EQ(0, ts_mem_underflows());
}

// ---- Failures ----

struct BadCase {
    int16_t w, t;
    int16_t code;
    const char *report;
};

TEST_F(LineEditor, BadHandlesLeaveEverythingAlone) {
    // The first three cases fail on the window. The others name the open window 1, so the tile
    // alone is at fault; 0x10A is 266, and its low byte, 10, is no tile of that window either.
    const BadCase cases[] = {
        {-1, 0, -1, "Passed bad window handle to wn_edlin\n"},
        {TS_NO_WINDOW, 0, -1, "Passed bad window handle to wn_edlin\n"},
        {9, 0, -1, "Passed bad window handle to wn_edlin\n"},
        {1, TS_NO_TILE, -2, "Passed bad tile handle to wn_edlin\n"},
        {1, 3, -2, "Passed bad tile handle to wn_edlin\n"},
        {1, 0x10A, -2, "Passed bad tile handle to wn_edlin\n"},
    };
    ASSERT_EQ(1, w_);
    // Queued once for all six cases: since a rejected call reads no key, this Esc must still be
    // waiting after the last one.
    ts_mem_key(kEsc, 0);
    for (const BadCase &c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.w) + ", tile " + std::to_string(c.t));
        cursor_b = 3;
        cursor_e = 4;
        char *s = heap_string("abc");
        char *before = s;
        ts::test::StdinFeed in("\n");
        ts::test::StdoutCapture out;
        EXPECT_EQ(c.code, wn_edlin(c.w, c.t, &s, 0, 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));
        std::string text = out.finish();
        EXPECT_NE(std::string::npos, text.find(c.report)) << text;
        EXPECT_EQ(before, s);
        EXPECT_STREQ("abc", s);
        EXPECT_EQ(3, cursor_b);
        EXPECT_EQ(4, cursor_e);
        EXPECT_TRUE(ts::input::key_waiting()) << "no key was read";
        std::free(s);
    }
}

TEST_F(LineEditor, OutOfMemory) {
    struct Case {
        const char *what;
        int32_t countdown;  // successful editor heap calls before the failing one
        std::vector<uint16_t> keys;
        int16_t code;
        bool keys_left;
    };
    // A countdown of 0 fails the first allocation, the working copy, before a key is read. With 1
    // the copy succeeds and the resize on Enter fails, after both keys are used up. Esc asks for
    // no resize, so the same countdown never runs out and the edit returns 1.
    const Case cases[] = {
        {"no working copy", 0, {key('X'), kEnter}, -8, true},
        {"no resize at an accepting exit", 1, {key('X'), kEnter}, -8, false},
        {"a discarding exit does not resize", 1, {key('X'), kEsc}, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, vs_locatecur(w_, 0, 7, 3));
        cursor_b = 3;
        cursor_e = 4;
        for (uint16_t k : c.keys) ts_mem_key(k, 0);
        char *s = heap_string("abc");
        char *before = s;
        ts::vscreen::editor_heap_countdown = c.countdown;
        ts::test::StdinFeed in("\n");
        ts::test::StdoutCapture out;
        EXPECT_EQ(c.code, wn_edlin(w_, 0, &s, 0, 10, 20, 3, kCol, kRow, kFg, kBg, nullptr));
        std::string text = out.finish();
        ts::vscreen::editor_heap_countdown = -1;
        if (c.code == -8)
            EXPECT_NE(std::string::npos, text.find("Out of memory in wn_edlin\n")) << text;
        else
            EXPECT_EQ("", text);
        // Same pointer and same text: even when X was typed and Enter pressed, a failed resize
        // must not let "abcX" reach the caller.
        EXPECT_EQ(before, s);
        EXPECT_STREQ("abc", s);
        EXPECT_EQ(3, cursor_b);
        EXPECT_EQ(4, cursor_e);
        EXPECT_EQ(1, cursor_on);
        EXPECT_EQ(7, wdw[w_]->tiles[0]->cur_col);
        EXPECT_EQ(3, wdw[w_]->tiles[0]->cur_row);
        // In the first case X and Enter are still queued; the loop below removes them, or the next
        // case would read them as its own input.
        EXPECT_EQ(c.keys_left, ts::input::key_waiting());
        while (ts::input::key_waiting()) kb_getxc();
        std::free(s);
    }
}

}  // namespace
