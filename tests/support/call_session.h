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

    void start() {
        ts_reset();
        ts_use_memory(columns_, rows_, 5);
        // A screen of another size than the start-up's own is taken from the memory screen.
        if (columns_ != 80 || rows_ != 25) ts_terminal_fit_screen(1);
        error_flag = 0;
        wn_init();
        failed_allocations_ = null_frees_ = 0;
    }

    // Gives back the blocks the fuzzer took through k_malloc and k_saveblk.
    void release_own() {
        for (void *b : own_) k_free(b);
        own_.clear();
        for (blk_rec *b : saved_) k_freeblk(b);
        saved_.clear();
    }

    bool more() const { return in_.remaining_bytes() > 0; }
    uint8_t byte() { return in_.template ConsumeIntegral<uint8_t>(); }

    // A window handle: mostly one of the first few, sometimes a bad one.
    int16_t window() {
        static constexpr int16_t kBad[] = {-1, 256, 32767, -32768, 255, 257, 260, 100};
        uint8_t b = byte();
        if (b < 200) return static_cast<int16_t>(b % 6);
        if (b < 240) return kBad[b % 8];
        return static_cast<int16_t>(in_.template ConsumeIntegralInRange<int16_t>(0, 260));
    }

    // A tile handle, whose low byte alone counts.
    int16_t tile() {
        static constexpr int16_t kBad[] = {10, 9, 255, 256, 266, -1, 32767, -32768};
        uint8_t b = byte();
        if (b < 210) return static_cast<int16_t>(b % 4);
        return kBad[b % 8];
    }

    // A coordinate, size or count: mostly small, sometimes extreme.
    int16_t num() {
        static constexpr int16_t kSpecial[] = {0,     -1,  1,    32767, -32768, 255, 256,
                                               1000, -1000, 80,  25,    24,     79,  78,
                                               2,     3,   -2,   500,   16384,  -16384};
        uint8_t b = byte();
        if (b < 200) return static_cast<int16_t>(b % 90 - 5);
        if (b < 240) return kSpecial[b % 20];
        return in_.template ConsumeIntegral<int16_t>();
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
            ts_mem_mouse(fs, ts_mem_clock() + byte(), static_cast<uint16_t>(byte() % 30),
                         static_cast<uint16_t>(byte() % 90));
        }
    }

    // An editor key table: the default one with a few entries changed; entry 0 stays Enter so
    // that a table can always be left (the memory platform answers an empty queue with Enter).
    const uint16_t *key_table() {
        if (byte() < 100) return nullptr;
        tables_.emplace_back();
        std::memcpy(tables_.back().data(), default_ed_cmds, sizeof default_ed_cmds);
        int n = byte() % 4;
        for (int i = 0; i < n; ++i)
            tables_.back()[1 + byte() % 18] = kKeys[byte() % (sizeof kKeys / sizeof kKeys[0])];
        return tables_.back().data();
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
