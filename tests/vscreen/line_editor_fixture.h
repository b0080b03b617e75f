// The fixture of the line editor tests: the key codes they type, the field's place and
// colours, a watch on the editor's cursor state at each key read, and the editor run on a
// window of the memory platform.
#pragma once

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

namespace ts::test::line_editing {

inline constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kPadMinus = 0x4A2D, kPadPlus = 0x4E2B;
inline constexpr uint16_t kRight = 0x4D00, kLeft = 0x4B00, kCtrlRight = 0x7400, kCtrlLeft = 0x7300;
inline constexpr uint16_t kHome = 0x4700, kEnd = 0x4F00, kDel = 0x5300, kBackspace = 0x0E08;
inline constexpr uint16_t kF1 = 0x3B00, kUp = 0x4800;

// A key that types character c (no scan code).
inline constexpr uint16_t key(char c) {
    return static_cast<uint16_t>(static_cast<unsigned char>(c));
}

// The edited window's interior starts at 0-based column 10, row 5, so virtual-screen cell
// (c, r) is on 1-based screen column 10 + c, row 5 + r. The field starts at cell (3, 2).
inline constexpr int16_t kX = 10, kY = 5;
inline constexpr int16_t kCol = 3, kRow = 2;
inline constexpr int kFieldLeft = kX + kCol, kFieldRow = kY + kRow;  // 1-based screen position
inline constexpr int16_t kFg = 14, kBg = 1;
inline constexpr uint8_t kFieldAttr = 0x1E;
// The other window: interior columns 51 to 70, rows 16 to 20.
inline constexpr int16_t kOtherX = 50, kOtherY = 15;

struct Field {
    int16_t first = 0;
    int16_t width = 10;
    int16_t max = 20;
    int16_t position = 0;
    const uint16_t *keys = nullptr;  // null: default_ed_cmds
};

struct Result {
    int16_t code = 0;
    std::string text;   // the caller's string afterwards
    bool replaced = false;  // the caller's pointer changed
};

// What the editor's state was each time it read a key.
struct Seen {
    uint8_t begin, end, on;
    int16_t cursor_attr;
};

inline std::vector<Seen> seen_at_keys;
inline ts::platform::Backend watching_backend;

inline void watching_char_in(ts::platform::KeyInfo *key, uint16_t wait) {
    int16_t attr = 0;
    ts::platform::memory::cursor(nullptr, nullptr, nullptr, nullptr, &attr);
    seen_at_keys.push_back({cursor_b, cursor_e, cursor_on, attr});
    ts::platform::memory::backend().kbd_char_in(key, wait);
}

// While it lives the memory platform's key reads note the editor's cursor state first.
class WatchKeyReads {
  public:
    WatchKeyReads() {
        seen_at_keys.clear();
        watching_backend = ts::platform::memory::backend();
        watching_backend.kbd_char_in = watching_char_in;
        ts::platform::select(watching_backend);
    }
    ~WatchKeyReads() { ts::platform::select(ts::platform::memory::backend()); }
    WatchKeyReads(const WatchKeyReads &) = delete;
    WatchKeyReads &operator=(const WatchKeyReads &) = delete;
};

inline char *heap_string(const char *text) {
    char *s = static_cast<char *>(std::malloc(std::strlen(text) + 1));
    std::strcpy(s, text);
    return s;
}

// The hardware cursor's column relative to the field's first cell, and its row.
inline int cursor_offset() {
    int16_t col = 0, row = 0;
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(kFieldRow - 1, row);
    return col - (kFieldLeft - 1);
}

// The field's cells on the screen, character 0 shown as '.'.
inline std::string shown_field(int width) {
    std::string text;
    for (int i = 0; i < width; ++i) {
        uint8_t c = screen_char(kFieldLeft + i, kFieldRow);
        text += c == 0 ? '.' : static_cast<char>(c);
    }
    return text;
}

class LineEditor : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        start();
    }

    void TearDown() override {
        ts::vscreen::editor_heap_countdown = -1;
        LibraryTest::TearDown();
    }

    // Starts the library on the memory screen chosen and opens the other window, then the
    // edited one (on top and active). Keyboard only unless a test says otherwise.
    void start() {
        ASSERT_EQ(0, wn_init());
        mouse_installed = 0;
        other_ = wn_createw(10, 20, kOtherX, kOtherY, 1, 1, 5, 20, 0, 5, nullptr, nullptr);
        ASSERT_GE(other_, 0);
        ASSERT_EQ(0, wn_openw(other_));
        w_ = wn_createw(10, 40, kX, kY, 1, 1, 5, 30, 0, 5, nullptr, nullptr);
        ASSERT_GE(w_, 0);
        ASSERT_EQ(0, wn_openw(w_));
        ASSERT_EQ(w_, active_wdw);
    }

    // Queues `keys`, edits a malloc'd copy of `initial` and hands back what the caller sees.
    Result edit(const char *initial, const std::vector<uint16_t> &keys, const Field &f = {},
                bool watch = false) {
        for (uint16_t k : keys) ts_mem_key(k, 0);
        return edit_queued(initial, f, watch);
    }

    // Edits with the input already queued.
    Result edit_queued(const char *initial, const Field &f = {}, bool watch = false) {
        char *s = heap_string(initial);
        auto before = reinterpret_cast<uintptr_t>(s);
        uint16_t underflows = ts_mem_underflows();
        Result r;
        {
            std::unique_ptr<WatchKeyReads> watching;
            if (watch) watching = std::make_unique<WatchKeyReads>();
            r.code = wn_edlin(w_, 0, &s, f.first, f.width, f.max, f.position, kCol, kRow, kFg,
                              kBg, f.keys);
        }
        EXPECT_EQ(underflows, ts_mem_underflows()) << "the edit read past its last key";
        r.replaced = reinterpret_cast<uintptr_t>(s) != before;
        r.text = s ? s : "(null)";
        std::free(s);
        return r;
    }

    int16_t w_ = -1, other_ = -1;
};

}  // namespace ts::test::line_editing
