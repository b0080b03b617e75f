// wn_edlin on the memory platform: the editing commands and exits of the key table, custom
// and default tables, and the field's scrolling and display around the cursor.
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

// ---- Editing commands ----

struct EditCase {
    const char *what;
    const char *initial;
    // Cases name only the members they change; the rest keep the defaults of Field, such as width
    // 10, max 20 and no first character.
    Field field;
    std::vector<uint16_t> keys;  // Enter is added at the end
    const char *result;
};

// The result shows only text, so cases type a marker, X or Y, after a movement: where the letter
// lands tells where the cursor stood.
TEST_F(LineEditor, EditingCommands) {
    // Commands match the whole key code, while typing keeps the low byte: 0x0C2D types a minus
    // although keypad minus, 0x4A2D, shares that byte. Words are runs of letters and digits: in
    // "abc  def", word right from 0 skips the spaces to 5, and word left from 7 returns to 5. In
    // "one, two" the X is typed at 5, and the left key steps back over it so that the next word
    // left reaches 0. The literal with \xE9 is split because c and d would otherwise be read as
    // further hex digits.
    const EditCase cases[] = {
        {"position past the end: cursor after the last character", "hello", {.position = 10},
         {key('X')}, "helloX"},
        {"a negative position counts as past the end", "hello", {.position = -1}, {key('X')},
         "helloX"},
        {"first character replaces the text, cursor after it", "hello",
         {.first = 'x', .position = 0}, {key('Y')}, "xY"},
        {"only the low byte of the first character counts", "hello",
         {.first = 0x1278, .position = 0}, {key('Y')}, "xY"},
        {"a first character of 0x100 is none", "hello", {.first = 0x100, .position = 1},
         {key('Y')}, "hYello"},
        {"typing inserts before the cursor", "abcdef", {.position = 2}, {key('X')},
         "abXcdef"},
        {"typed characters are the low byte of the key", "", {},
         {0x2D78, 0x0C2D, 0x0D2B, 0x00E9}, "x-+\xE9"},
        {"backspace at the start changes nothing", "abc", {.position = 0}, {kBackspace},
         "abc"},
        {"delete at the end changes nothing", "abc", {.position = 3}, {kDel}, "abc"},
        {"backspace removes the character before the cursor", "abcdef", {.position = 3},
         {kBackspace, key('X')}, "abXdef"},
        {"delete removes the character at the cursor", "abcdef", {.position = 3},
         {kDel, key('X')}, "abcXef"},
        {"delete of the last character", "abc", {.position = 2}, {kDel, key('X')}, "abX"},
        {"right stops at the end", "ab", {.position = 1}, {kRight, kRight, kRight, key('X')},
         "abX"},
        {"left stops at the start", "ab", {.position = 1}, {kLeft, kLeft, key('X')}, "Xab"},
        {"home and end", "abc", {.position = 1}, {kHome, key('X'), kEnd, key('Y')}, "XabcY"},
        {"word right: start of the next word", "abc  def", {.position = 0},
         {kCtrlRight, key('X')}, "abc  Xdef"},
        {"word right, then word left back to 0", "abc  def", {.position = 0},
         {kCtrlRight, kCtrlLeft, key('X')}, "Xabc  def"},
        {"word right from the last word: the end", "abc  def", {.position = 0},
         {kCtrlRight, kCtrlRight, key('X')}, "abc  defX"},
        {"word right over trailing separators: the end", "abc  ", {.position = 0},
         {kCtrlRight, key('X')}, "abc  X"},
        {"word left from inside a word: its start", "abc  def", {.position = 7},
         {kCtrlLeft, key('X')}, "abc  Xdef"},
        {"word left from between words", "abc  def", {.position = 4}, {kCtrlLeft, key('X')},
         "Xabc  def"},
        {"word left at the start stays", "abc  def", {.position = 0}, {kCtrlLeft, key('X')},
         "Xabc  def"},
        {"word left after a leading separator: the first word", " abc", {.position = 4},
         {kCtrlLeft, key('X')}, " Xabc"},
        {"word left from the first word after a separator stays", " abc", {.position = 1},
         {kCtrlLeft, key('X')}, " Xabc"},
        {"word left over punctuation", "one, two", {.position = 8},
         {kCtrlLeft, key('X'), kLeft, kCtrlLeft, key('Y')}, "Yone, Xtwo"},
        {"digits are word characters", "a1b2 c", {.position = 0}, {kCtrlRight, key('X')},
         "a1b2 Xc"},
        {"bytes above 127 separate words", "ab\xE9" "cd", {.position = 0},
         {kCtrlRight, key('X')}, "ab\xE9Xcd"},
        {"text of max characters: typing ignored, backspace works", "abc",
         {.max = 3, .position = 3}, {key('X'), kBackspace, key('Y'), key('Z')}, "abY"},
        {"typing up to max", "ab", {.max = 3, .position = 2}, {key('X'), key('Y')}, "abX"},
        {"a longer string is cut to max", "abcdef", {.max = 3, .position = 0},
         {kEnd, key('X')}, "abc"},
        {"a negative max counts as 0", "abc", {.max = -5}, {key('X')}, ""},
        {"a first character with max 0", "abc", {.first = 'x', .max = 0}, {key('Y')}, ""},
        {"unbound extended keys are ignored", "ab", {.position = 1}, {kF1, kUp, key('X')},
         "aXb"},
        {"the mouse-position key from the keyboard: e = 0", "abc", {.position = 3},
         {0xFFFE, key('X')}, "Xabc"},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The case is const, so the keys are copied before Enter is added. Without an exit key the
        // edit would read past its queued input.
        std::vector<uint16_t> keys = c.keys;
        keys.push_back(kEnter);
        Result r = edit(c.initial, keys, c.field);
        EXPECT_EQ(2, r.code);
        EXPECT_EQ(c.result, r.text);
        // Accepting replaces the caller's pointer even when the text is unchanged, as with
        // backspace at the start, so a caller must not keep using the old one.
        EXPECT_TRUE(r.replaced);
    }
}

struct ExitCase {
    const char *what;
    uint16_t key;
    int16_t code;
    // Covers both effects of acceptance: the new text is handed back and the pointer changes.
    bool accepted;
};

TEST_F(LineEditor, ExitKeys) {
    // Codes 1 and 3 abandon the edit and leave the caller's string as it was; the other codes here
    // accept it.
    const ExitCase cases[] = {
        {"Esc", kEsc, 1, false},
        {"Enter", kEnter, 2, true},
        {"keypad minus", kPadMinus, 3, false},
        {"keypad plus", kPadPlus, 4, true},
        {"the click-away key from the keyboard", 0xFFFD, 5, true},
        {"the unused key 0xFFFF of entries 15 to 19", 0xFFFF, 6, true},
    };
    for (const ExitCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The X typed first makes the outcomes differ: abcX when the edit is accepted, abc when it
        // is abandoned.
        Result r = edit("abc", {key('X'), c.key}, {.position = 3});
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.accepted, r.replaced);
        EXPECT_EQ(c.accepted ? "abcX" : "abc", r.text);
        // The exit key itself must have been consumed, or the next reader of the keyboard would
        // receive it.
        EXPECT_FALSE(ts::input::key_waiting());
    }
}

// Keys come from the table given; a code in two entries runs the first of them.
TEST_F(LineEditor, CustomKeyTables) {
    // Entries 15 to 19 are exits that accept the text, with the entry number minus 9 as their
    // code: entry 15 returns 6 and entry 19 returns 10.
    for (int entry = 15; entry <= 19; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        // A local copy keeps the default table untouched. The copy takes its size from this array,
        // so default_ed_cmds must hold at least as many entries.
        uint16_t table[19];
        std::memcpy(table, default_ed_cmds, sizeof table);
        // Entry numbers count from 1, array indexes from 0. The letter q, otherwise plain text,
        // now ends the edit and must not appear in the result.
        table[entry - 1] = key('q');
        Result r = edit("abc", {key('X'), key('q')}, {.position = 3, .keys = table});
        EXPECT_EQ(entry - 9, r.code);
        EXPECT_TRUE(r.replaced);
        EXPECT_EQ("abcX", r.text);
    }
    struct Case {
        const char *what;
        int entry;  // 1-based entry rebound
        uint16_t code;
        std::vector<uint16_t> keys;
        int16_t exit;
        const char *result;
    };
    // Lookup runs from entry 1 upwards. Esc normally sits in entry 9, so a copy in entry 1 takes
    // over and accepts, while a copy in entry 12 is never reached and Esc still abandons. An Enter
    // that no entry holds is typed as its low byte, \r. A bound letter acts instead of being
    // typed: h moves to the start, and d after Home removes the a, leaving bc.
    const Case cases[] = {
        {"Esc in entry 1 accepts", 1, kEsc, {key('X'), kEsc}, 2, "abcX"},
        {"Enter moved off entry 1 is typed", 1, key('q'), {kEnter, key('q')}, 2, "abc\r"},
        {"Esc also in entry 12: entry 9 wins", 12, kEsc, {key('X'), kEsc}, 1, "abc"},
        {"a character bound to home (entry 7)", 7, key('h'), {key('h'), key('X'), kEnter}, 2,
         "Xabc"},
        {"a character bound to delete", 10, key('d'), {kHome, key('d'), kEnter}, 2, "bc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t table[19];
        std::memcpy(table, default_ed_cmds, sizeof table);
        table[c.entry - 1] = c.code;
        Result r = edit("abc", c.keys, {.position = 3, .keys = table});
        EXPECT_EQ(c.exit, r.code);
        EXPECT_EQ(c.result, r.text);
    }
}

// A null table means default_ed_cmds as it stands at the call.
TEST_F(LineEditor, NullTableIsTheDefaultTable) {
    // Index 8 is entry 9, the one that abandons the edit. Once it holds q, no entry holds Esc,
    // which becomes an ordinary typed character.
    default_ed_cmds[8] = key('q');
    Result r = edit("abc", {kEsc, key('q')}, {.position = 3});
    EXPECT_EQ(1, r.code);
    EXPECT_FALSE(r.replaced);
    // The first edit was abandoned and so cannot show what Esc did to its text. This one ends with
    // Enter to reveal that Esc was inserted as \x1B.
    Result typed = edit("abc", {kEsc, kEnter}, {.position = 3});
    EXPECT_EQ(2, typed.code);
    EXPECT_EQ("abc\x1B", typed.text);
}

// ---- The field ----

struct FieldCase {
    const char *what;
    const char *initial;
    int16_t width, position;
    std::vector<uint16_t> keys;  // before the Esc that ends the edit
    const char *shown;           // character 0 as '.'
    // Equals the cursor's index in the text minus the index of the first character shown.
    int cursor;                  // screen cursor, cells right of the field's first one
};

TEST_F(LineEditor, FieldShowsTheTextAroundTheCursor) {
    // The field scrolls only as far as needed to keep the cursor inside. With 12 characters, width
    // 5 and the cursor at 12, the first character shown is number 12 - 5 + 1 = 8, so ijkl and one
    // empty cell appear and the cursor is in cell 12 - 8 = 4. Four steps left reach cell 0 without
    // scrolling; the fifth moves the start to 7. Backspace at the end keeps the start at 8 and
    // puts the cursor in cell 3.
    const FieldCase cases[] = {
        {"an empty text", "", 3, 0, {}, "...", 0},
        {"cursor at the end of a long text: o = 8", "abcdefghijkl", 5, 12, {}, "ijkl.", 4},
        {"home scrolls back", "abcdefghijkl", 5, 12, {kHome}, "abcde", 0},
        {"left within the shown part does not scroll", "abcdefghijkl", 5, 12,
         {kLeft, kLeft, kLeft, kLeft}, "ijkl.", 0},
        {"left past the first shown character scrolls one", "abcdefghijkl", 5, 12,
         {kLeft, kLeft, kLeft, kLeft, kLeft}, "hijkl", 0},
        {"right past the last cell scrolls one", "abcdefghijkl", 5, 0,
         {kRight, kRight, kRight, kRight, kRight}, "bcdef", 4},
        {"backspace at the end keeps the offset", "abcdefghijkl", 5, 12, {kBackspace},
         "ijk..", 3},
        {"a short text is followed by character 0", "ab", 5, 1, {}, "ab...", 1},
        {"typing shows at once", "ab", 5, 2, {key('X')}, "abX..", 3},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> keys = c.keys;
        // Esc drops the edited text but leaves the field on the screen as last drawn, so its cells
        // and cursor can be examined after the editor has returned.
        keys.push_back(kEsc);
        Result r = edit(c.initial, keys, {.width = c.width, .position = c.position});
        ASSERT_EQ(1, r.code);
        EXPECT_EQ(c.shown, shown_field(c.width)) << ts::test::screen_dump();
        EXPECT_EQ(c.cursor, cursor_offset());
        // The field's colours, 14 on 1 or 0x1E, must cover its full width, including the cells
        // after the end of the text.
        for (int i = 0; i < c.width; ++i)
            EXPECT_EQ(kFieldAttr, screen_attr(kFieldLeft + i, kFieldRow)) << "cell " << i;
        // The cells beside the field keep the virtual screen's character 0 in attribute 15.
        EXPECT_EQ(0x0F, screen_attr(kFieldLeft - 1, kFieldRow));
        // This is the first cell right of the field; drawing one cell too many would colour it.
        EXPECT_EQ(0x0F, screen_attr(kFieldLeft + c.width, kFieldRow));
    }
}

}  // namespace
