// The session of the call-sequence generator (tests/support/call_sequence.h): the makers of
// arguments, which draw them from the bytes of `Input`, and the blocks and strings the
// generator itself holds for the rest of an input.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "call_maker.h"
#include "core/handles.h"
#include "core/heap.h"
#include "platform/platform.h"
#include "tessella.h"
#include "tessella_platform.h"

namespace ts::calls {

constexpr uint16_t kKeys[] = {
    0x1C0D, 0x011B, 0x0E08, 0x4B00, 0x4D00, 0x4800, 0x5000, 0x4700, 0x4F00, 0x5300, 0x5200,
    0x0F09, 0x1E61, 0x3062, 0x0231, 0x3920, 0x7300, 0x7400, 0x4A2D, 0x4E2B, 0x0000, 0xE04B,
};

template <typename Input>
class Session {
  public:
    explicit Session(Input &in, int16_t columns = 80, int16_t rows = 25)
        : in_(in), columns_(columns), rows_(rows) {}
    ~Session() { release_own(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Blocks balance1 counts besides the library's own.
    long extra_blocks() const {
        return static_cast<long>(own_.size() + 2 * saved_.size()) + failed_allocations_ -
               null_frees_;
    }

    // A new start: the library reset, the memory platform chosen and wn_init. With
    // `screen_from_input` the screen's size and type and the settings made before wn_init
    // come from the bytes; otherwise the session's own size on a colour screen.
    void start() {
        ts_reset();
        uint8_t type_bits = 5;
        if (screen_from_input) type_bits = choose_screen();
        if (ts_use_memory(columns_, rows_, type_bits) != 0)
            fault("ts_use_memory", -1, "refused before wn_init");
        // A screen of another size than the start-up's own is taken from the memory screen.
        if (columns_ != 80 || rows_ != 25) ts_terminal_fit_screen(1);
        if (screen_from_input) settings_before_init();
        error_flag = 0;
        int64_t failed = core::heap_injected_failures();
        wn_init();
        failed_allocations_ = core::heap_injected_failures() - failed;
        null_frees_ = 0;
    }

    // Whether start() takes the screen and the settings before wn_init from the bytes.
    bool screen_from_input = false;

    // Gives back the blocks the fuzzer took through k_malloc and k_saveblk.
    void release_own() {
        for (void *b : own_) k_free(b);
        own_.clear();
        for (blk_rec *b : saved_) k_freeblk(b);
        saved_.clear();
    }

    bool more() const { return in_.remaining_bytes() > 0; }
    uint8_t byte() { return in_.template ConsumeIntegral<uint8_t>(); }

    // A window handle: mostly one of the first few, often one of the windows there are,
    // sometimes any handle or a bad one. Remembered, so that the arguments after it can be
    // taken from that window.
    int16_t window() {
        static constexpr int16_t kBad[] = {-1, 256, 32767, -32768, 255, 257, 260, 100};
        uint8_t b = byte();
        if (b < 150) window_ = static_cast<int16_t>(b % 6);
        else if (b < 185) window_ = existing_window(byte());
        else if (b < 200) window_ = static_cast<int16_t>(byte());
        else if (b < 240) window_ = kBad[b % 8];
        else window_ = static_cast<int16_t>(in_.template ConsumeIntegralInRange<int16_t>(0, 260));
        return window_;
    }

    // A tile handle, whose low byte alone counts: mostly one of the first few, often one of
    // the last window's own (its active, first or last tile, or any tile it has).
    int16_t tile() {
        static constexpr int16_t kBad[] = {10, 9, 255, 256, 266, -1, 32767, -32768};
        uint8_t b = byte();
        if (b < 170) tile_ = static_cast<int16_t>(b % 4);
        else if (b < 210) tile_ = window_tile(b);
        else tile_ = kBad[b % 8];
        return tile_;
    }

    // A coordinate, size or count: mostly small, sometimes an edge of the last window, its
    // tile or the screen, sometimes extreme.
    int16_t num() {
        static constexpr int16_t kSpecial[] = {0,     -1,  1,    32767, -32768, 255, 256,
                                               1000, -1000, 80,  25,    24,     79,  78,
                                               2,     3,   -2,   500,   16384,  -16384};
        uint8_t b = byte();
        if (b < 180) return static_cast<int16_t>(b % 90 - 5);
        if (b < 205) return edge(byte());
        if (b < 240) return kSpecial[b % 20];
        return in_.template ConsumeIntegral<int16_t>();
    }

    // An edge of the last window drawn, of its last tile drawn, or of the screen, or one
    // beside it: the last row or column of the virtual screen, the window's sides, the frame.
    int16_t edge(uint8_t which) {
        const wdw_rec *w = core::window_at(window_);
        const tile_rec *t = w ? core::tile_at(w, static_cast<uint8_t>(tile_)) : nullptr;
        int32_t v = 0;
        switch (which % 16) {
            case 0: v = physical_columns; break;
            case 1: v = physical_rows; break;
            case 2: v = w ? w->x : 0; break;
            case 3: v = w ? w->y : 0; break;
            case 4: v = w ? w->x + w->width - 1 : 0; break;
            case 5: v = w ? w->y + w->height - 1 : 0; break;
            case 6: v = w ? w->width : 0; break;
            case 7: v = w ? w->height : 0; break;
            case 8: v = t ? t->vs_cols : 0; break;
            case 9: v = t ? t->vs_rows : 0; break;
            case 10: v = t ? t->view_col : 0; break;
            case 11: v = t ? t->view_row : 0; break;
            case 12: v = t ? t->cur_col : 0; break;
            case 13: v = t ? t->cur_row : 0; break;
            case 14: v = t ? t->height : 0; break;
            default: v = w ? w->x + w->width : 0; break;  // the right frame column
        }
        v += static_cast<int32_t>(which / 16 % 3) - 1;  // the edge, or one before or after it
        if (v < -32768 || v > 32767) v = v < 0 ? -32768 : 32767;
        return static_cast<int16_t>(v);
    }

    int16_t colour() {
        uint8_t b = byte();
        if (b < 220) return static_cast<int16_t>(b % 16);
        return static_cast<int16_t>(b < 240 ? b : -static_cast<int>(b));
    }

    double fraction() {
        static constexpr double kSpecial[] = {0.0, 0.5, 1.0, -0.5, 1.5, 1e300, -1e300, 0.999999};
        uint8_t b = byte();
        if (b < 30) return b % 3 == 0 ? NAN : (b % 3 == 1 ? INFINITY : -INFINITY);
        if (b < 120) return kSpecial[b % 8];
        return in_.template ConsumeProbability<double>();
    }

    // A string that stays valid for the whole input (names are held by pointer).
    const char *text(bool may_be_null) {
        uint8_t b = byte();
        if (may_be_null && b < 20) return nullptr;
        if (b < 40) return "";
        if (b < 50) return keep(std::string(static_cast<size_t>(in_.ConsumeIntegralInRange(0, 2100)), 'W'));
        return keep(in_.ConsumeRandomLengthString(700));
    }

    // A box character set: 13 characters and a NUL, or null where allowed.
    const char *box_set(bool may_be_null) {
        uint8_t b = byte();
        if (may_be_null && b < 25) return nullptr;
        char *sets[] = {box0, box1, box2, box3, box4};
        if (b < 200) return sets[b % 5];
        std::string s = in_.ConsumeBytesAsString(13);
        s.resize(13, '#');
        return keep(s);
    }

    // Keys queued before a blocking read; the memory platform gives Enter on an empty queue.
    void queue_keys() {
        int n = byte() % 10;
        for (int i = 0; i < n; ++i) {
            uint8_t b = byte();
            uint16_t code = b < 200 ? kKeys[b % (sizeof kKeys / sizeof kKeys[0])]
                                    : in_.template ConsumeIntegral<uint16_t>();
            ts_mem_key(code, b & 1 ? 0 : static_cast<uint32_t>(byte()) * 10);
        }
        if (byte() < 128) ts_mem_key(0x1C0D, 0);
    }

    void queue_mouse() {
        int n = byte() % 6;
        for (int i = 0; i < n; ++i) {
            static constexpr uint16_t kStates[] = {0x04, 0x00, 0x06, 0x10, 0x40, 0x01, 0x02};
            uint16_t fs = byte() < 200 ? kStates[byte() % 7] : in_.template ConsumeIntegral<uint16_t>();
            uint32_t at = ts_mem_clock() + byte();
            uint16_t row = mouse_coordinate(physical_rows), col = mouse_coordinate(physical_columns);
            ts_mem_mouse(fs, at, row, col);
        }
    }

    // A 0-based mouse row or column: mostly on a screen of `side` cells or just beyond it,
    // sometimes anywhere.
    uint16_t mouse_coordinate(int16_t side) {
        uint8_t b = byte();
        if (b < 230) return static_cast<uint16_t>(b % (side > 0 ? side + 2 : 2));
        return in_.template ConsumeIntegral<uint16_t>();
    }

    // An editor key table: the default one with a few entries changed, any of them. The
    // memory platform answers an empty queue with Enter, so a table must end the edit on
    // Enter or the edit never ends: when the first entry holding Enter is not one of the
    // commands that end the edit, Enter is put into one of those, ahead of the others.
    const uint16_t *key_table() {
        static constexpr int kEnds[] = {0, 1, 8, 11, 13, 14, 15, 16, 17, 18};
        constexpr uint16_t kEnter = 0x1C0D;
        if (byte() < 100) return nullptr;
        tables_.emplace_back();
        std::array<uint16_t, 19> &table = tables_.back();
        std::memcpy(table.data(), default_ed_cmds, sizeof default_ed_cmds);
        int n = byte() % 5;
        for (int i = 0; i < n; ++i) {
            uint8_t b = byte();
            table[byte() % 19] = b < 200 ? kKeys[b % (sizeof kKeys / sizeof kKeys[0])]
                                         : in_.template ConsumeIntegral<uint16_t>();
        }
        int first_enter = 19;
        for (int i = 18; i >= 0; --i)
            if (table[static_cast<size_t>(i)] == kEnter) first_enter = i;
        bool ends = false;
        for (int e : kEnds) ends = ends || e == first_enter;
        if (!ends) {
            int e = kEnds[byte() % 10];
            for (int i = 0; i < e; ++i)
                if (table[static_cast<size_t>(i)] == kEnter) table[static_cast<size_t>(i)] = 0xFFFF;
            table[static_cast<size_t>(e)] = kEnter;
        }
        return table.data();
    }

    // A block of memory of `n` bytes that the fuzzer owns for the rest of the input.
    uint8_t *scratch(size_t n) {
        scratch_.emplace_back(n + 1, static_cast<uint8_t>(byte()));
        return scratch_.back().data();
    }

    // The screen arrays, as the transfer functions take them.
    uint8_t *screen_array() {
        uint8_t *arrays[] = {nullptr, curr_scr, alt_scr, screen_buffer, primary_scr};
        return arrays[byte() % 5];
    }

    std::vector<void *> &own() { return own_; }
    std::vector<blk_rec *> &saved() { return saved_; }
    long failed_allocations_ = 0;
    long null_frees_ = 0;
    Input &in_;
    int16_t columns_, rows_;

  private:
    // The screen's size and type: the usual one, tiny ones, one row or column, a wide one,
    // the largest side, or any size; rarely the largest screen of all.
    uint8_t choose_screen() {
        static constexpr int16_t kSizes[][2] = {
            {80, 25}, {1, 1}, {2, 2}, {1, 25}, {80, 1}, {132, 50}, {3, 3}, {1, 2},
            {2, 1},   {40, 12}, {kMaxSide, 1}, {1, kMaxSide}, {kMaxSide, 3}, {200, 60}, {4, 4}, {80, 50}};
        static constexpr uint8_t kTypes[] = {5, 1, 4, 0, 7, 3};
        uint8_t b = byte();
        if (b < 160) {
            columns_ = kSizes[b % 16][0];
            rows_ = kSizes[b % 16][1];
        } else if (b < 255) {
            columns_ = static_cast<int16_t>(1 + byte() % 255);
            rows_ = static_cast<int16_t>(1 + byte() % 100);
        } else {
            columns_ = in_.template ConsumeIntegralInRange<int16_t>(1, kMaxSide);
            rows_ = in_.template ConsumeIntegralInRange<int16_t>(1, kMaxSide);
        }
        uint8_t t = byte();
        return t < 200 ? kTypes[t % 6] : t;
    }

    // The settings a program may make before wn_init, which must all be taken then.
    void settings_before_init() {
        int n = byte() % 5;
        for (int i = 0; i < n; ++i) {
            uint8_t b = byte();
            int16_t on = static_cast<int16_t>(b & 1);
            int16_t result = 0;
            switch (b / 2 % 5) {
                case 0: result = ts_terminal_fit_screen(on); break;
                case 1: result = ts_terminal_utf8_ansi(on); break;
                case 2: result = ts_terminal_sync_updates(on); break;
                case 3: result = ts_terminal_job_control(on); break;
                default: result = ts_resize_events(on) & ~1; break;  // the setting before
            }
            if (result != 0) fault("a setting before wn_init", -1, "returned " + std::to_string(result));
        }
        if (ts_platform_in_use() != TS_PLATFORM_MEMORY) fault("ts_platform_in_use", -1, "not the memory platform");
    }

    // The `n`th window there is, counting round; 0 when there is none.
    static int16_t existing_window(uint8_t n) {
        int count = 0;
        for (int h = 0; h < TS_NO_WINDOW; ++h) count += wdw[h] ? 1 : 0;
        if (count == 0) return 0;
        int k = n % count;
        for (int16_t h = 0; h < TS_NO_WINDOW; ++h)
            if (wdw[h] && k-- == 0) return h;
        return 0;
    }

    // A tile of the last window drawn: its active, first or last tile, or one it has.
    int16_t window_tile(uint8_t b) const {
        const wdw_rec *w = core::window_at(window_);
        if (!w) return static_cast<int16_t>(b % 10);
        switch (b % 4) {
            case 0: return w->active_tile;
            case 1: return w->first_tile;
            case 2: return w->last_tile;
            default:
                for (int i = 0; i < TS_MAX_TILES; ++i) {
                    int t = (b / 4 + i) % TS_MAX_TILES;
                    if (w->tiles[t]) return static_cast<int16_t>(t);
                }
                return 0;
        }
    }

    static constexpr int16_t kMaxSide = static_cast<int16_t>(platform::kMaxScreenSide);
    int16_t window_ = 0, tile_ = 0;

    const char *keep(std::string s) {
        strings_.push_back(std::move(s));
        return strings_.back().c_str();
    }

    std::deque<std::string> strings_;
    std::deque<std::array<uint16_t, 19>> tables_;
    std::deque<std::vector<uint8_t>> scratch_;
    std::vector<void *> own_;
    std::vector<blk_rec *> saved_;
};

}  // namespace ts::calls
