// The exported variables: every initial value as the library is loaded, and ts_reset putting
// every one of them back after a test has changed them all.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

// ---- Scalar variables: name, initial value, and a reader and writer for each ----

struct ScalarRow {
    const char *name;
    long initial;
    // Widens the variable to long whatever its own type, so one table can hold variables of
    // different widths and both sides of each comparison are long.
    long (*read)();
    void (*write)(long);
};

// The lambdas capture nothing, because var is a global, and so convert to the plain function
// pointers of ScalarRow. The writer casts back to the variable's own type, so a value outside that
// type's range would not read back as written.
#define TS_SCALAR(var, value)                                                                 \
    ScalarRow {                                                                               \
        #var, value, [] { return static_cast<long>(var); },                                   \
            [](long v) { var = static_cast<decltype(var)>(v); }                               \
    }

// Row order matters only in that a snapshot's scalars follow it: scalars[i] belongs to
// kScalars[i]. A row added here is read, changed and checked by the loops below with no further
// edits.
constexpr ScalarRow kScalars[] = {
    TS_SCALAR(active_wdw, 256),
    TS_SCALAR(first_wdw, 256),
    TS_SCALAR(last_wdw, 256),
    TS_SCALAR(physical_columns, 80),
    TS_SCALAR(physical_rows, 25),
    TS_SCALAR(active_attr, 0x0F),
    TS_SCALAR(inactive_attr, 0x17),
    TS_SCALAR(active_tile_attr, 0x0A),
    TS_SCALAR(inactive_tile_attr, 0x0C),
    TS_SCALAR(scroll_bars_on, 3),
    TS_SCALAR(thumbwheels_on, 3),
    TS_SCALAR(error_flag, 1),
    TS_SCALAR(method, 1),
    TS_SCALAR(frozen, 0),
    TS_SCALAR(zoomed, 0),
    TS_SCALAR(cursor_b, 2),
    TS_SCALAR(cursor_e, 1),
    TS_SCALAR(cursor_on, 1),
    TS_SCALAR(ega_mlines, 0),
    TS_SCALAR(tab_expansion, 10),
    TS_SCALAR(sbu, 0x1E),
    TS_SCALAR(sbd, 0x1F),
    TS_SCALAR(sbr, 0x10),
    TS_SCALAR(sbl, 0x11),
    TS_SCALAR(thumbwheels_area, 0xB0),
    TS_SCALAR(thumbwheels_char, 0xB2),
    TS_SCALAR(mouse_installed, 0),
    TS_SCALAR(horizontal_mouse_resolution, 640),
    TS_SCALAR(vertical_mouse_resolution, 200),
    TS_SCALAR(balance1, 0),
    TS_SCALAR(vpage, 0),
    TS_SCALAR(oldx, 0),
    TS_SCALAR(oldy, 0),
    TS_SCALAR(oldb, 0),
    TS_SCALAR(olde, 0),
    TS_SCALAR(tssemsys, 0),
    TS_SCALAR(snowspeed, 150),
    TS_SCALAR(snowfree, 0),
};

#undef TS_SCALAR

// ---- Pointer variables, all null at load ----

struct PointerRow {
    const char *name;
    const void *(*read)();
};

// There is no writer here, unlike in TS_SCALAR: change_everything assigns each pointer by hand, so
// a row added to kPointers needs an assignment there too.
#define TS_POINTER(var)                                                                       \
    PointerRow { #var, [] { return static_cast<const void *>(var); } }

constexpr PointerRow kPointers[] = {
    TS_POINTER(default_box), TS_POINTER(overlay),  TS_POINTER(curr_scr),
    TS_POINTER(primary_scr), TS_POINTER(alt_scr), TS_POINTER(screen_buffer),
};

#undef TS_POINTER

// ---- Tables ----

using BoxSet = std::array<uint8_t, 14>;

struct BoxRow {
    const char *name;
    // The library's own array, not a copy: take_snapshot reads its current bytes through this
    // pointer and change_everything overwrites them.
    char *set;
    BoxSet bytes;  // 13 characters and the NUL
};

const BoxRow kBoxes[] = {
    {"box0", box0, {0xC9, 0xBB, 0xBC, 0xC8, 0xCD, 0xBA, 0x20, 0x20, 0x20, 0x20, 0xCD, 0xCC, 0xB9, 0}},
    {"box1", box1, {0xDA, 0xBF, 0xD9, 0xC0, 0xC4, 0xB3, 0x20, 0x20, 0x20, 0x20, 0xC4, 0xC3, 0xB4, 0}},
    {"box2", box2, {0xC9, 0xBB, 0xBC, 0xC8, 0xCD, 0xBA, 0x20, 0x20, 0x20, 0x20, 0xC4, 0xC7, 0xB6, 0}},
    {"box3", box3, {0xD6, 0xB7, 0xBD, 0xD3, 0xC4, 0xBA, 0x20, 0x20, 0x20, 0x20, 0xC4, 0xC7, 0xB6, 0}},
    {"box4", box4, {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0x20, 0x20, 0x20, 0x20, 0xB1, 0xB1, 0xB1, 0}},
};

// ANSI colour parameters by attribute nibble: foreground, background.
constexpr std::array<std::array<const char *, 2>, 16> kAnsiColours = {{
    {"0;1;30", "40"},   {"0;1;34", "44"},   {"0;1;32", "42"},   {"0;1;36", "46"},
    {"0;1;31", "41"},   {"0;1;35", "45"},   {"0;1;36", "46"},   {"0;37", "47"},
    {"0;4;30", "47"},   {"0;34", "5;44"},   {"0;32", "5;42"},   {"0;36", "5;46"},
    {"0;31", "5;41"},   {"0;35", "5;45"},   {"0;1;33", "5;43"}, {"0;1;37", "5;47"},
}};

// The line editor's key for each of its 19 commands.
constexpr std::array<uint16_t, 19> kEditorKeys = {
    0x1C0D, 0x4A2D, 0x4D00, 0x4B00, 0x7400, 0x7300, 0x4700, 0x4F00, 0x011B, 0x5300,
    0x0E08, 0x4E2B, 0xFFFE, 0xFFFD, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
};

// ---- A snapshot of every exported variable ----

bool is_zero(const tile_rec &t) {
    // Goes field by field, so padding bytes cannot affect the answer. A field added to tile_rec
    // must be added here as well, or a leftover value in it goes unnoticed.
    return !t.vs && !t.name && t.next_tile == 0 && t.prev_tile == 0 && t.scroll_bars == 0 &&
           t.thumbwheels == 0 && t.suspended == 0 && t.attr == 0 && t.closed == 0 &&
           t.height == 0 && t.vs_rows == 0 && t.vs_cols == 0 && t.cur_col == 0 &&
           t.cur_row == 0 && t.view_col == 0 && t.view_row == 0 && t.row_off == 0 &&
           t.vthumb == 0.0 && t.hthumb == 0.0 && t.name_pos == 0;
}

bool is_zero(const wdw_rec &w) {
    bool tiles_null = true;
    for (tile_rec *t : w.tiles) tiles_null = tiles_null && !t;
    return w.x == 0 && w.y == 0 && w.susp_wdw == 0 && w.hidden == 0 && w.border == 0 &&
           w.prev_wdw == 0 && w.next_wdw == 0 && w.first_tile == 0 && w.last_tile == 0 &&
           w.active_tile == 0 && w.width == 0 && w.height == 0 && w.attr == 0 && !w.box &&
           !w.name && tiles_null && w.name_pos == 0;
}

// Byte tables and texts are copied, so changing the library later cannot alter a snapshot already
// taken. The entries of pointers are bare addresses: they may outlive their blocks once ts_reset
// has run, and must be compared only, not followed.
struct Snapshot {
    std::vector<long> scalars;
    std::vector<const void *> pointers;
    std::vector<BoxSet> boxes;
    std::array<uint8_t, 16> fcolor{}, bcolor{};
    std::array<std::string, 16> ansi_f, ansi_b;
    std::string position, colour;
    std::array<uint16_t, 19> editor_keys{};
    std::vector<int> windows_set;  // handles whose wdw entry is not null
    size_t buf_nonzero = 0;
    bool zoomed_wdw_zero = false, zoomed_tile_zero = false;
};

Snapshot take_snapshot() {
    Snapshot s;
    for (const ScalarRow &row : kScalars) s.scalars.push_back(row.read());
    for (const PointerRow &row : kPointers) s.pointers.push_back(row.read());
    for (const BoxRow &row : kBoxes) {
        BoxSet bytes;
        // Copies all 14 bytes, so the closing NUL is compared along with the 13 characters.
        std::memcpy(bytes.data(), row.set, bytes.size());
        s.boxes.push_back(bytes);
    }
    std::memcpy(s.fcolor.data(), ibm_fcolor_table, 16);
    std::memcpy(s.bcolor.data(), ibm_bcolor_table, 16);
    for (size_t i = 0; i < 16; ++i) {
        // Building a std::string from a null pointer is undefined, so null becomes a text that
        // matches no expected value and shows up in the failure message.
        s.ansi_f[i] = ansi_fcolor_table[i] ? ansi_fcolor_table[i] : "(null)";
        s.ansi_b[i] = ansi_bcolor_table[i] ? ansi_bcolor_table[i] : "(null)";
    }
    s.position = position_cursor ? position_cursor : "(null)";
    s.colour = change_color ? change_color : "(null)";
    // The length is that of the library's array, so editor_keys must be at least as large: 19 keys
    // of 2 bytes are 38 bytes.
    std::memcpy(s.editor_keys.data(), default_ed_cmds, sizeof default_ed_cmds);
    // Handles run from 0 to 256 inclusive, hence 257 entries; change_everything fills the last one
    // too.
    for (int h = 0; h < 257; ++h)
        if (wdw[h]) s.windows_set.push_back(h);
    // Each nonzero byte adds 1, so a failure reports one count instead of the whole buffer.
    for (uint8_t b : buf) s.buf_nonzero += b != 0;
    s.zoomed_wdw_zero = is_zero(zoomed_wdw);
    s.zoomed_tile_zero = is_zero(zoomed_tile);
    return s;
}

// Taken while the test program starts, before any test or ts_reset has run. The library's
// variables are constant-initialised, so they hold their load values by then.
const Snapshot kAtLoad = take_snapshot();

// Uses EXPECT throughout, so one run lists every variable that is wrong; the traces name the row,
// as the values alone would not.
void expect_initial(const Snapshot &s) {
    for (size_t i = 0; i < std::size(kScalars); ++i) {
        SCOPED_TRACE(kScalars[i].name);
        EXPECT_EQ(kScalars[i].initial, s.scalars[i]);
    }
    for (size_t i = 0; i < std::size(kPointers); ++i) {
        SCOPED_TRACE(kPointers[i].name);
        EXPECT_EQ(nullptr, s.pointers[i]);
    }
    for (size_t i = 0; i < std::size(kBoxes); ++i) {
        SCOPED_TRACE(kBoxes[i].name);
        EXPECT_EQ(kBoxes[i].bytes, s.boxes[i]);
    }
    // Both IBM tables start out mapping each index to itself: entry 5 holds 5.
    std::array<uint8_t, 16> identity{};
    for (size_t i = 0; i < 16; ++i) identity[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(identity, s.fcolor) << "ibm_fcolor_table";
    EXPECT_EQ(identity, s.bcolor) << "ibm_bcolor_table";
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE("ANSI colour nibble " + std::to_string(i));
        EXPECT_EQ(kAnsiColours[i][0], s.ansi_f[i]);
        EXPECT_EQ(kAnsiColours[i][1], s.ansi_b[i]);
    }
    EXPECT_EQ("\x1b[%d;%dH", s.position);
    EXPECT_EQ("\x1b[%s;%sm", s.colour);
    EXPECT_EQ(kEditorKeys, s.editor_keys);
    // The message is evaluated only when the check fails, which means the vector has an element,
    // so front() is not called on an empty one.
    EXPECT_TRUE(s.windows_set.empty()) << "first window entry set: " << s.windows_set.front();
    EXPECT_EQ(0u, s.buf_nonzero) << "nonzero bytes in buf";
    EXPECT_TRUE(s.zoomed_wdw_zero);
    EXPECT_TRUE(s.zoomed_tile_zero);
}

// ---- Changing every variable ----

wdw_rec *new_window_with_tile() {
    // The block is zeroed by the assignment below, so pointers not set here are null rather than
    // leftover heap contents.
    auto *w = static_cast<wdw_rec *>(k_malloc(sizeof(wdw_rec)));
    *w = wdw_rec{};
    auto *t = static_cast<tile_rec *>(k_malloc(sizeof(tile_rec)));
    *t = tile_rec{};
    // A block of 32 bytes for ts_reset to deal with; the tile's vs_rows and vs_cols stay 0.
    t->vs = static_cast<uint8_t *>(k_malloc(2 * 4 * 4));
    w->tiles[0] = t;
    return w;
}

// Gives every exported variable a value other than its initial one. The blocks that ts_reset
// frees come from k_malloc.
void change_everything() {
    // Adding 1 changes any integer, even one that wraps: 0 becomes 1, 256 becomes 257. A bool
    // starting at true would stay true, so it would need another value.
    for (const ScalarRow &row : kScalars) row.write(row.initial + 1);
    default_box = box3;
    curr_scr = primary_scr = buf;
    // alt_scr and screen_buffer get separate blocks, so neither shares memory that could be freed
    // twice.
    alt_scr = static_cast<uint8_t *>(k_malloc(64));
    screen_buffer = static_cast<uint8_t *>(k_malloc(64));
    overlay = static_cast<blk_rec *>(k_malloc(sizeof(blk_rec)));
    *overlay = blk_rec{1, 1, 2, 2, static_cast<uint8_t *>(k_malloc(8))};
    // Stops at 13 so that the NUL in the 14th byte survives and the set remains a valid string.
    for (const BoxRow &row : kBoxes) std::memset(row.set, 'x', 13);
    for (int i = 0; i < 16; ++i) {
        // 15 - i never equals i for a whole number (7 gives 8, 8 gives 7), so no entry keeps its
        // initial value.
        ibm_fcolor_table[i] = static_cast<uint8_t>(15 - i);
        ibm_bcolor_table[i] = static_cast<uint8_t>(15 - i);
        ansi_fcolor_table[i] = "1";
        ansi_bcolor_table[i] = "2";
    }
    position_cursor = "%d,%d";
    change_color = "%s/%s";
    // This value occurs nowhere in kEditorKeys, so every key differs from its initial one.
    for (uint16_t &key : default_ed_cmds) key = 0x1234;
    wdw[0] = new_window_with_tile();
    wdw[255] = new_window_with_tile();
    wdw[256] = new_window_with_tile();
    std::memset(buf, 0xAA, sizeof buf);
    // One nonzero field is enough to make is_zero false; two are set in each record, of different
    // kinds in the tile: an integer and a floating-point value.
    zoomed_wdw.x = 3;
    zoomed_wdw.name_pos = 2;
    zoomed_tile.vs_rows = 9;
    zoomed_tile.hthumb = 0.5;
}

class Variables : public ts::test::LibraryTest {};

// Checks the stored start-up snapshot, so the result depends neither on the order of the tests nor
// on what the fixture does first.
TEST_F(Variables, EveryVariableHoldsItsInitialValueAtLoad) { expect_initial(kAtLoad); }

// The body makes no ts_reset call itself: it checks the state in which the fixture hands the
// library to a test.
TEST_F(Variables, ResetLeavesEveryVariableAtItsInitialValue) { expect_initial(take_snapshot()); }

TEST_F(Variables, ResetRestoresEveryVariableAfterAllWereChanged) {
    change_everything();
    // Every change took: none of them left a variable at its initial value.
    Snapshot changed = take_snapshot();
    // Guards the check after the reset: a scalar whose write had no effect would pass there
    // without showing that ts_reset restores it.
    for (size_t i = 0; i < std::size(kScalars); ++i) {
        SCOPED_TRACE(kScalars[i].name);
        EXPECT_NE(kScalars[i].initial, changed.scalars[i]);
    }
    ts_reset();
    expect_initial(take_snapshot());
}

}  // namespace
