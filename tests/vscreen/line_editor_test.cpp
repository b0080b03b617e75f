// wn_edlin on the memory platform: the editing commands and exits of the key table, the
// field's scrolling and display, the cursor state it sets and puts back, mouse clicks turned
// into pseudo-keys, bad handles and the out-of-memory paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "platform/memory_backend.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "tessella_platform.h"
#include "vscreen/editor_heap.h"

namespace {

using ts::test::screen_attr;
using ts::test::screen_char;

// The high byte is the scan code and the low byte the character. The table is matched on all 16
// bits: keypad minus 0x4A2D ends the edit, while 0x0C2D, with the same low byte, types a '-'.
constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kPadMinus = 0x4A2D, kPadPlus = 0x4E2B;
// Cursor and editing keys with a low byte of 0, so there is no character to type when a table does
// not bind them. Backspace is the exception with 0x08.
constexpr uint16_t kRight = 0x4D00, kLeft = 0x4B00, kCtrlRight = 0x7400, kCtrlLeft = 0x7300;
constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00, kDel = 0x5300, kBackspace = 0x0E08;
// Two keys without an entry in the default table, used to check that such keys are ignored.
constexpr uint16_t kF1 = 0x3B00, kUp = 0x4800;

// A key that types character c (no scan code).
constexpr uint16_t key(char c) { return static_cast<uint16_t>(static_cast<unsigned char>(c)); }

// The edited window's interior starts at 0-based column 10, row 5, so virtual-screen cell
// (c, r) is on 1-based screen column 10 + c, row 5 + r. The field starts at cell (3, 2).
constexpr int16_t kX = 10, kY = 5;
// Virtual-screen coordinates, as wn_edlin takes them; the checks of the screen use the two
// constants below instead.
constexpr int16_t kCol = 3, kRow = 2;
// 10 + 3 = 13 and 5 + 2 = 7. The platform calls count from 0, so code that compares with them
// subtracts 1.
constexpr int kFieldLeft = kX + kCol, kFieldRow = kY + kRow;  // 1-based screen position
constexpr int16_t kFg = 14, kBg = 1;
// Background in the high four bits, foreground in the low four: 1 * 16 + 14 = 0x1E. Change it
// together with kFg and kBg.
constexpr uint8_t kFieldAttr = 0x1E;
// The other window: interior columns 51 to 70, rows 16 to 20.
constexpr int16_t kOtherX = 50, kOtherY = 15;

// The wn_edlin arguments that vary between tests; window, position on the virtual screen and
// colours are fixed by edit_queued. Tests name just the members they change, and designated
// initializers must follow the declaration order here, so reordering the members breaks the cases.
struct Field {
    // Character that replaces the text before editing starts. The low byte decides: 0x1278 acts as
    // 'x', while 0x100 has a low byte of 0 and leaves the text alone.
    int16_t first = 0;
    int16_t width = 10;
    int16_t max = 20;
    // Character index where the cursor starts. A value past the end, or a negative one, puts it
    // after the last character.
    int16_t position = 0;
    const uint16_t *keys = nullptr;  // null: default_ed_cmds
};

// What one edit left behind, copied out before the string is freed, so a test can keep several
// results.
struct Result {
    int16_t code = 0;
    std::string text;   // the caller's string afterwards
    bool replaced = false;  // the caller's pointer changed
};

// What the editor's state was each time it read a key.
struct Seen {
    // Copies of cursor_b, cursor_e and cursor_on, taken before the key is handed over.
    uint8_t begin, end, on;
    // Attribute of the platform's cursor: 0 while it is shown, -1 while it is hidden.
    int16_t cursor_attr;
};

// Filled by watching_char_in, a plain function with no object to keep its notes in. The list
// outlives the watcher, so tests read it after the edit; the next watcher empties it.
std::vector<Seen> seen_at_keys;
// Kept at namespace scope so that the table passed to select() exists for as long as the platform
// may use it.
ts::platform::Backend watching_backend;

// Notes the state and then passes the read on. It has to call the memory backend's own entry:
// going through watching_backend would come straight back here without end.
void watching_char_in(ts::platform::KeyInfo *key, uint16_t wait) {
    int16_t attr = 0;
    ts::platform::memory::cursor(nullptr, nullptr, nullptr, nullptr, &attr);
    seen_at_keys.push_back({cursor_b, cursor_e, cursor_on, attr});
    ts::platform::memory::backend().kbd_char_in(key, wait);
}

// While it lives the memory platform's key reads note the editor's cursor state first.
class WatchKeyReads {
  public:
    // Takes a copy of the memory backend and swaps one entry, so everything except the key read
    // behaves as usual, including the queue that ts_mem_key fills.
    WatchKeyReads() {
        seen_at_keys.clear();
        watching_backend = ts::platform::memory::backend();
        watching_backend.kbd_char_in = watching_char_in;
        ts::platform::select(watching_backend);
    }
    // Puts the plain backend back, so edits that are not watched add no notes.
    ~WatchKeyReads() { ts::platform::select(ts::platform::memory::backend()); }
    // A copy would restore the plain backend when it died, ending the watch while the first object
    // was still alive.
    WatchKeyReads(const WatchKeyReads &) = delete;
    WatchKeyReads &operator=(const WatchKeyReads &) = delete;
};

// Uses malloc because the string is handed to wn_edlin, which may replace the block, and whatever
// block is left is released with std::free. A string literal or a block from new would not do.
char *heap_string(const char *text) {
    char *s = static_cast<char *>(std::malloc(std::strlen(text) + 1));
    std::strcpy(s, text);
    return s;
}

// The hardware cursor's column relative to the field's first cell, and its row.
int cursor_offset() {
    // Both platform values count from 0. With the field at column 13, a cursor column of 15 gives
    // 15 - 12 = 3. The row is checked here as well, so each use also proves that the cursor is on
    // the field's line.
    int16_t col = 0, row = 0;
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(kFieldRow - 1, row);
    return col - (kFieldLeft - 1);
}

// The field's cells on the screen, character 0 shown as '.'.
std::string shown_field(int width) {
    // Character 0 becomes '.' so that the result can be compared with an ordinary literal, which
    // would end at the first 0. The texts shown this way must not contain a '.' themselves.
    std::string text;
    for (int i = 0; i < width; ++i) {
        uint8_t c = screen_char(kFieldLeft + i, kFieldRow);
        text += c == 0 ? '.' : static_cast<char>(c);
    }
    return text;
}

// Gives each test a started library with two open windows. A test describes its field in a Field,
// passes keys through edit() or queues its own input for edit_queued(), and looks at the Result
// and then at the screen, which still shows the field after the edit.
class LineEditor : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        start();
    }

    void TearDown() override {
        // Switched off here too, so that a test that stops at a failed ASSERT cannot leave
        // allocations failing for the tests after it.
        ts::vscreen::editor_heap_countdown = -1;
        LibraryTest::TearDown();
    }

    // Starts the library on the memory screen chosen and opens the other window, then the
    // edited one (on top and active). Keyboard only unless a test says otherwise.
    void start() {
        ASSERT_EQ(0, wn_init());
        // Runs on every start(), so a test that wants the mouse has to set the flag afterwards.
        mouse_installed = 0;
        // Lies clear of the edited window, so a click inside it is on a window, but not on the one
        // being edited.
        other_ = wn_createw(10, 20, kOtherX, kOtherY, 1, 1, 5, 20, 0, 5, nullptr, nullptr);
        ASSERT_GE(other_, 0);
        ASSERT_EQ(0, wn_openw(other_));
        // 10 rows and 40 columns of virtual screen behind an interior of 5 rows and 30 columns.
        // Opened last, which makes it the active window; the ASSERT below depends on that order.
        w_ = wn_createw(10, 40, kX, kY, 1, 1, 5, 30, 0, 5, nullptr, nullptr);
        ASSERT_GE(w_, 0);
        ASSERT_EQ(0, wn_openw(w_));
        ASSERT_EQ(w_, active_wdw);
    }

    // Queues `keys`, edits a malloc'd copy of `initial` and hands back what the caller sees.
    Result edit(const char *initial, const std::vector<uint16_t> &keys, const Field &f = {},
                bool watch = false) {
        // Time 0 makes the keys available at once, and they are read in the order queued.
        for (uint16_t k : keys) ts_mem_key(k, 0);
        return edit_queued(initial, f, watch);
    }

    // Edits with the input already queued.
    Result edit_queued(const char *initial, const Field &f = {}, bool watch = false) {
        char *s = heap_string(initial);
        // Kept as an integer because the edit may free the block, and the value of a pointer to
        // freed memory may no longer be compared.
        auto before = reinterpret_cast<uintptr_t>(s);
        // Only the increase during this edit counts, so an earlier one in the same test is not
        // reported again here.
        uint16_t underflows = ts_mem_underflows();
        Result r;
        {
            // Created just for watched edits. The inner block ends its life right after the call,
            // so the plain backend is back before the checks run.
            std::unique_ptr<WatchKeyReads> watching;
            if (watch) watching = std::make_unique<WatchKeyReads>();
            r.code = wn_edlin(w_, 0, &s, f.first, f.width, f.max, f.position, kCol, kRow, kFg,
                              kBg, f.keys);
        }
        EXPECT_EQ(underflows, ts_mem_underflows()) << "the edit read past its last key";
        // Tells an accepting exit from a discarding one even when the text is the same: accepting
        // stores the text in a new block, discarding leaves the caller's pointer alone.
        r.replaced = reinterpret_cast<uintptr_t>(s) != before;
        // The text is copied before the free below; a null pointer gets a marker that no case
        // expects.
        r.text = s ? s : "(null)";
        std::free(s);
        return r;
    }

    // -1 until start() has run. Tests may put another window in w_, and edit_queued then edits
    // that one.
    int16_t w_ = -1, other_ = -1;
};

// ---- Editing commands ----

struct EditCase {
    const char *what;
    const char *initial;
    Field field;
    std::vector<uint16_t> keys;  // Enter is added at the end
    const char *result;
};

// The cursor index is not read directly; the cases type a marker such as X after the command and
// see where it lands. For "abXcef" against "abcXef" a wrong index shows up as a different string.
TEST_F(LineEditor, EditingCommands) {
    // Word moves, traced on "abc  def": right from 0 passes abc and both spaces and stops at 5,
    // right again reaches the end at 8, left from 7 goes to 5, and left from 4 goes to 0. The
    // literal with \xE9 is written in two pieces because a hex escape takes every hex digit that
    // follows, and c and d are hex digits.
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
        // The case is const, so Enter goes onto a copy. Ending with an accepting key is what
        // brings the edited text back to the caller.
        std::vector<uint16_t> keys = c.keys;
        keys.push_back(kEnter);
        Result r = edit(c.initial, keys, c.field);
        EXPECT_EQ(2, r.code);
        EXPECT_EQ(c.result, r.text);
        // Holds for commands that changed nothing as well: Enter stores the text anew without
        // comparing it with the old one.
        EXPECT_TRUE(r.replaced);
    }
}

struct ExitCase {
    const char *what;
    uint16_t key;
    int16_t code;
    bool accepted;
};

// X is typed before the exit key, so "abcX" or "abc" tells whether the edit was kept,
// independently of the exit code.
TEST_F(LineEditor, ExitKeys) {
    // The last two keys are values of the default table rather than real keystrokes: 0xFFFD stands
    // in entry 14 and 0xFFFF in entries 15 to 19, where the first match, entry 15, gives 6.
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
        Result r = edit("abc", {key('X'), c.key}, {.position = 3});
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.accepted, r.replaced);
        EXPECT_EQ(c.accepted ? "abcX" : "abc", r.text);
        EXPECT_FALSE(ts::input::key_waiting());
    }
}

// Keys come from the table given; a code in two entries runs the first of them.
TEST_F(LineEditor, CustomKeyTables) {
    // These entries are free exits whose code is the entry number less 9: entry 15 returns 6 and
    // entry 19 returns 10. All five keep the text.
    for (int entry = 15; entry <= 19; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        uint16_t table[19];
        // Works on a copy, so default_ed_cmds stays as it is for the other cases. Entries are
        // numbered from 1, hence the index entry - 1.
        std::memcpy(table, default_ed_cmds, sizeof table);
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
    // The table is searched from entry 1. Esc put in entry 1 is found before its usual entry 9 and
    // accepts; put in entry 12 it is found in 9 first and discards. A key that is no longer in the
    // table is typed by its low byte, so Enter, 0x1C0D, adds "\r".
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
    // Index 8 is entry 9, the discarding exit. With q there, Esc is an ordinary character: the
    // first edit types it and leaves through q with 1, and the second shows the typed 0x1B in its
    // text.
    default_ed_cmds[8] = key('q');
    Result r = edit("abc", {kEsc, key('q')}, {.position = 3});
    EXPECT_EQ(1, r.code);
    EXPECT_FALSE(r.replaced);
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
    int cursor;                  // screen cursor, cells right of the field's first one
};

// The edits end with Esc, which leaves the field on the screen as the last key drew it. The cursor
// is checked with the text because both depend on the scroll offset o: the first cell shows
// character o and the cursor is e - o cells in.
TEST_F(LineEditor, FieldShowsTheTextAroundTheCursor) {
    // Traced for 12 characters in 5 cells: at e = 12 the offset is 12 - 4 = 8, showing "ijkl" and
    // one empty cell. Four Lefts reach e = 8 without scrolling; the fifth makes both e and o 7.
    // From the start, the fifth Right gives e = 5 and o = 1. Backspace at the end gives e = 11
    // with o still 8, so the cursor is at 3.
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
        keys.push_back(kEsc);
        Result r = edit(c.initial, keys, {.width = c.width, .position = c.position});
        ASSERT_EQ(1, r.code);
        EXPECT_EQ(c.shown, shown_field(c.width)) << ts::test::screen_dump();
        EXPECT_EQ(c.cursor, cursor_offset());
        // Every cell has the field's colours, including those after the end of the text.
        for (int i = 0; i < c.width; ++i)
            EXPECT_EQ(kFieldAttr, screen_attr(kFieldLeft + i, kFieldRow)) << "cell " << i;
        // The cells beside the field keep the virtual screen's character 0 in attribute 15.
        EXPECT_EQ(0x0F, screen_attr(kFieldLeft - 1, kFieldRow));
        // For a width of 3 this is column 16: drawing one cell too many would change it.
        EXPECT_EQ(0x0F, screen_attr(kFieldLeft + c.width, kFieldRow));
    }
}

// ---- The cursor ----

struct ShapeCase {
    uint8_t type_bits;  // 0: monochrome mode 7
    uint8_t begin, end;
};

// The shape is looked at during the key reads, since the caller's values are back by the time the
// edit returns. 3 and 4 match none of the expected shapes, so a missing change and a missing
// restore are both noticed.
TEST_F(LineEditor, EditingCursorShapeFollowsTheVideoMode) {
    const ShapeCase cases[] = {{5, 5, 7}, {1, 5, 7}, {0, 11, 15}};
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE("type bits " + std::to_string(c.type_bits));
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, c.type_bits));
        start();
        // Confirms the mode before the shape is judged: type bits 0 give mode 7, 1 gives mode 2
        // and 5 gives mode 3.
        ASSERT_EQ(c.type_bits == 0 ? 7 : c.type_bits == 1 ? 2 : 3, v_getmode());
        cursor_b = 3;
        cursor_e = 4;
        Result r = edit("abc", {key('X'), kEnter}, {.position = 3}, true);
        EXPECT_EQ(2, r.code);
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
    // Each cursor state is paired with an accepting and a discarding exit, because the state has
    // to be put back on both ways out.
    const Case cases[] = {
        {"cursor on, accepted", 1, kEnter},
        {"cursor on, discarded", 1, kEsc},
        {"cursor off, accepted", 0, kPadPlus},
        {"cursor off, discarded", 0, kPadMinus},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, vs_locatecur(w_, 0, 7, 3));
        if (c.on) wn_showcur();
        else wn_hidecur();
        cursor_b = 3;
        cursor_e = 4;
        edit("abcd", {kLeft, c.exit}, {.position = 4}, true);
        ASSERT_EQ(2u, seen_at_keys.size());
        for (const Seen &s : seen_at_keys) {
            EXPECT_EQ(1, s.on);
            // Even in the cases that begin with a hidden cursor, it must be visible whenever the
            // editor waits for a key.
            EXPECT_EQ(0, s.cursor_attr);
        }
        EXPECT_EQ(3, cursor_b);
        EXPECT_EQ(4, cursor_e);
        EXPECT_EQ(c.on, cursor_on);
        EXPECT_EQ(7, wdw[w_]->tiles[0]->cur_col);
        EXPECT_EQ(3, wdw[w_]->tiles[0]->cur_row);
        int16_t attr = 0;
        ts_mem_cursor(nullptr, nullptr, nullptr, nullptr, &attr);
        // The platform's cursor has to follow cursor_on again: 0 for shown, -1 for hidden.
        EXPECT_EQ(c.on ? 0 : -1, attr);
        EXPECT_EQ(3, cursor_offset());
    }
}

// ---- Caller's strings ----

TEST_F(LineEditor, NullStrings) {
    // A null address for the string is allowed: the edit starts empty, runs and returns its usual
    // code, but the text is handed to nobody and can be seen just on the screen.
    for (uint16_t k : {key('a'), kEnter, key('b'), kEsc}) ts_mem_key(k, 0);
    EXPECT_EQ(2, wn_edlin(w_, 0, nullptr, 0, 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));
    EXPECT_EQ("a.", shown_field(2));
    EXPECT_EQ(1, wn_edlin(w_, 0, nullptr, 0, 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));

    // Here the address is valid and the string is null: the edit again starts empty, and accepting
    // it allocates the string.
    char *s = nullptr;
    for (uint16_t k : {key('a'), kEnter}) ts_mem_key(k, 0);
    EXPECT_EQ(2, wn_edlin(w_, 0, &s, 0, 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("a", s);
    std::free(s);

    s = nullptr;
    ts_mem_key(kPadPlus, 0);
    EXPECT_EQ(4, wn_edlin(w_, 0, &s, 'x', 10, 20, 0, kCol, kRow, kFg, kBg, nullptr));
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("x", s);
    std::free(s);

    // A first character together with a null address: there is nowhere to store "x", and Enter
    // still returns 2.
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

// Handles are checked before anything else happens, so each case expects the string, the cursor
// shape and the key queue untouched, with a report on standard output.
TEST_F(LineEditor, BadHandlesLeaveEverythingAlone) {
    const BadCase cases[] = {
        {-1, 0, -1, "Passed bad window handle to wn_edlin\n"},
        {TS_NO_WINDOW, 0, -1, "Passed bad window handle to wn_edlin\n"},
        {9, 0, -1, "Passed bad window handle to wn_edlin\n"},
        {1, TS_NO_TILE, -2, "Passed bad tile handle to wn_edlin\n"},
        {1, 3, -2, "Passed bad tile handle to wn_edlin\n"},
        {1, 0x10A, -2, "Passed bad tile handle to wn_edlin\n"},
    };
    // The tile cases are written with window 1; if the windows were created in another order they
    // would test something else.
    ASSERT_EQ(1, w_);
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

// Checks what a failed allocation leaves behind: -8, a report, and the caller's string and cursor
// state as they were, whether it strikes before the first key or at the exit.
TEST_F(LineEditor, OutOfMemory) {
    struct Case {
        const char *what;
        int32_t countdown;  // successful editor heap calls before the failing one
        std::vector<uint16_t> keys;
        int16_t code;
        bool keys_left;
    };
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
        // Set after the string is made and immediately ahead of the call, so that the count covers
        // the edit alone.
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
        EXPECT_EQ(before, s);
        EXPECT_STREQ("abc", s);
        EXPECT_EQ(3, cursor_b);
        EXPECT_EQ(4, cursor_e);
        EXPECT_EQ(1, cursor_on);
        EXPECT_EQ(7, wdw[w_]->tiles[0]->cur_col);
        EXPECT_EQ(3, wdw[w_]->tiles[0]->cur_row);
        // Tells the two -8 cases apart: without a working copy no key is read, while a failed
        // resize comes after Enter was taken.
        EXPECT_EQ(c.keys_left, ts::input::key_waiting());
        while (ts::input::key_waiting()) kb_getxc();
        std::free(s);
    }
}

// ---- The mouse ----

// A mouse event at a 1-based screen cell.
struct Event {
    // Button state, passed on unchanged to ts_mem_mouse.
    uint16_t fs;
    // Time after the clock value that queue() reads, in that clock's units.
    uint32_t at;
    int col, row;
};

constexpr uint16_t kDown = 0x04, kUp0 = 0x00, kDrag = 0x06;
// Has to be later than the last event of any case; the longest press is released at 5000.
constexpr uint32_t kLate = 10000;  // keys typed after the mouse events are done

// Press and release on the same cell, 10 apart. A later start leaves room for keys that have to be
// read before the click.
std::vector<Event> click(int col, int row, uint32_t at = 100) {
    return {{kDown, at, col, row}, {kUp0, at + 10, col, row}};
}

// The second press follows the first by 20 on the same cell, so the four events are taken as one
// double click.
std::vector<Event> double_click(int col, int row) {
    return {{kDown, 100, col, row}, {kUp0, 110, col, row}, {kDown, 120, col, row},
            {kUp0, 130, col, row}};
}

class LineEditorMouse : public LineEditor {
  protected:
    void SetUp() override {
        // The base comes first because its start() clears mouse_installed; set earlier, the flag
        // would be lost.
        LineEditor::SetUp();
        mouse_installed = 1;
    }

    // Queues the events at their times counted from now; returns now.
    static uint32_t queue(const std::vector<Event> &events) {
        // Read once, so all events share one base. Tests add kLate to the returned value to place
        // keys on the same time line.
        uint32_t now = ts_mem_clock();
        // Swaps the order and the origin: events hold column and row from 1, the platform takes
        // row and column from 0. Cell (15, 7) is sent as row 6, column 14.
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
    // A click in the field sets e to the scroll offset plus the cell, at most the text's length.
    // Cell 2 gives e = 2 and "abXcd"; column 18 is cell 5, kept at 4, so X goes to the end. With
    // 12 characters and e = 12 the offset is 8, and cell 1 gives e = 9, between i and j.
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
        // Time 0 puts these keys ahead of the events, the first of which comes at 100 or later.
        for (uint16_t k : c.early_keys) ts_mem_key(k, 0);
        uint32_t now = queue(c.events);
        for (uint16_t k : c.late_keys) ts_mem_key(k, now + kLate);
        Result r = edit_queued(c.initial, {.width = 5, .position = c.position});
        EXPECT_EQ(c.code, r.code);
        EXPECT_EQ(c.accepted, r.replaced);
        EXPECT_EQ(c.result, r.text);
        EXPECT_FALSE(pointer_shown()) << "the pointer is hidden afterwards";
        EXPECT_FALSE(ts::input::key_waiting());
        // Starts at 1, so the 0 expected below has to come from the call.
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
    // A click yields the code held in its entry, and that code is searched for from entry 1. Entry
    // 14 holding Right therefore moves the cursor from 0 to 1, giving "aXbcd". Home in entry 13
    // sends a click on cell 3 to index 0. A release yields 0, which the default table ignores but
    // entry 9 turns into a discarding exit.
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
    // Column 15 is two cells right of the field's first cell at 13, so the position command sets e
    // to 2.
    const std::vector<Event> release_at_5 = {{kUp0, 100, kX + 5, R}};
    const std::vector<Event> drag_at_5 = {{kDrag, 100, kX + 5, R}};
    const std::vector<uint16_t> x_enter = {key('X'), kEnter};
    // Column 33 is 33 - 13 = 20 cells from the field's start, past the 10 cells of the field; with
    // command 13 bound to it, e is cut to the text's length of 6. The default table gives the same
    // click exit code 5 instead.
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
    // Takes the place of the fixture's window in w_, so edit_queued works on this one; it opens on
    // top at the same position.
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
        // All the cases end with 2 or 5, both accepting exits, so the string is replaced even
        // where the text is unchanged.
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
    // Column 33 lies inside the window but beyond the field, which covers columns 13 to 22.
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
    // Adds a second tile with its own virtual screen, 40 by 10, to the window being edited.
    ASSERT_EQ(1, wn_createt(w_, nullptr, 40, 10, 1, 1));
    ASSERT_EQ(0, wn_openabst(w_, 1, 2));
    // Two rows are left to tile 0, just enough to keep the field on its row 2 visible.
    ASSERT_EQ(2, wdw[w_]->tiles[0]->height);
    // Screen cell (14, 10). wn_whereon replaces these coordinates with those on the virtual screen
    // of the tile it finds.
    int16_t hit_w = -1, wx = kFieldLeft + 1, wy = kY + 5;
    uint8_t hit_t = 0;
    ASSERT_EQ(17, wn_whereon(&hit_w, &hit_t, &wx, &wy));
    ASSERT_EQ(1, hit_t);
    // Together with the row check this shows the trap is set: judged by column and row alone, the
    // click would be in the field at e = 1.
    ASSERT_EQ(kCol + 1, wx);
    ASSERT_EQ(kRow, wy);
    queue(click(kFieldLeft + 1, kY + 5));
    Result r = edit_queued("abcd", {.width = 5, .position = 0});
    EXPECT_EQ(5, r.code);
    EXPECT_EQ("abcd", r.text);
}

// A click away is an exit like the keys, so the cursor shape, cursor_on and the tile's own cursor
// have to come back here too.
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
    // The click ends the edit without moving its cursor, so the screen cursor stays at the
    // starting position 2 and does not jump to the clicked cell.
    EXPECT_EQ(2, cursor_offset());
}

}  // namespace
