// The call-sequence generator of the fuzzer, shared with the tests: reads its input as a
// sequence of calls of every exported function (and of the ts_ extensions that make sense on
// the memory platform) with arbitrary arguments, bad handles, extreme sizes and coordinates,
// null pointers where the interface allows them and strings of every length. `Input` gives
// the bytes: libFuzzer's data provider in the fuzz target, a seeded byte source in the tests
// (anything with the provider's ConsumeIntegral, ConsumeIntegralInRange,
// ConsumeRandomLengthString, ConsumeBytesAsString, ConsumeProbability and remaining_bytes).
// Header only, so that a fuzz target and a GoogleTest program can share it.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/heap.h"
#include "tessella.h"
#include "tessella_platform.h"
#include "vscreen/editor_heap.h"

namespace ts::calls {

// ---- The session: argument makers and the generator's own blocks ----------------------------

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

[[noreturn]] inline void fault(const char *what, int op, const std::string &detail) {
    std::fprintf(stderr, "\n*** invariant broken after op %d (%s): %s\n", op, what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// ---- The operations --------------------------------------------------------------------------

// Which operation an input byte selects, with its name for the failure message. Operations
// are numbered as the cases of `run` below.
constexpr int kOperations = 201;

// Runs operation `op`; returns its result (0 for those that return nothing) and whether the
// result is a code of the usual kind (so that an error must have changed nothing).
struct Result {
    int result = 0;
    bool code = false;
    const char *name = "";
};

#define CALL(expr) (r.name = #expr, r.result = (expr), r.code = true)
#define DO(expr) (r.name = #expr, static_cast<void>(expr))

template <typename Input>
Result run(Session<Input> &s, int op) {
    Result r;
    switch (op) {
        // Library core.
        case 0: DO(wn_errorhandler(static_cast<int16_t>(-s.num() % 13), s.num())); break;
        case 1: {
            uint16_t size = s.byte() < 200 ? static_cast<uint16_t>(s.byte()) : s.in_.template ConsumeIntegral<uint16_t>();
            void *b = k_malloc(size);
            r.name = "k_malloc";
            if (b) s.own().push_back(b);
            break;
        }
        case 2: {
            r.name = "k_free";
            if (s.own().empty() || s.byte() < 20) {
                k_free(nullptr);
                ++s.null_frees_;
            } else {
                size_t i = s.byte() % s.own().size();
                k_free(s.own()[i]);
                s.own().erase(s.own().begin() + static_cast<long>(i));
            }
            break;
        }
        case 3: {
            uint16_t n = static_cast<uint16_t>(s.byte() * 3);
            uint8_t *a = s.scratch(n), *b = s.scratch(n);
            DO(k_fmemcpy(a, b, n));
            DO(k_fmemcpy(b, b, n));
            break;
        }
        case 4: CALL(wn_init()); break;
        case 5: CALL(RetClrSem(s.num())); break;
        // Window creation and tiles.
        case 6: CALL(k_gethdlw()); break;
        case 7: {
            int16_t vr = s.num(), vc = s.num(), x = s.num(), y = s.num(), c = s.num(), rw = s.num();
            int16_t h = s.num(), w = s.num(), b = static_cast<int16_t>(s.byte() < 200 ? s.byte() % 6 : s.num());
            const char *n1 = s.text(true), *n2 = s.text(true);
            CALL(wn_createw(vr, vc, x, y, c, rw, h, w, 0, b, n1, n2));
            break;
        }
        case 8: CALL(k_gethdlt(s.window())); break;
        case 9: {
            int16_t w = s.window();
            const char *n = s.text(true);
            int16_t c = s.num(), rw = s.num(), col = s.num(), row = s.num();
            CALL(wn_createt(w, n, c, rw, col, row));
            break;
        }
        case 10: { int16_t w = s.window(), t = s.tile(); CALL(k_freet(w, t)); break; }
        case 11: CALL(wn_openw(s.window())); break;
        case 12: CALL(wn_actw(s.window())); break;
        case 13: CALL(wn_hidew(s.window())); break;
        case 14: CALL(wn_closew(s.window())); break;
        case 15: CALL(wn_delw(s.window())); break;
        case 16: { int16_t w = s.window(), t = s.tile(); CALL(wn_opent(w, t)); break; }
        case 17: { int16_t w = s.window(), t = s.tile(); double f = s.fraction(); CALL(wn_openrelt(w, t, f)); break; }
        case 18: { int16_t w = s.window(), t = s.tile(), n = s.num(); CALL(wn_openabst(w, t, n)); break; }
        case 19: { int16_t w = s.window(), t = s.tile(); CALL(wn_actt(w, t)); break; }
        case 20: { int16_t w = s.window(), t = s.tile(); CALL(wn_closet(w, t)); break; }
        case 21: { int16_t w = s.window(), t = s.tile(); CALL(wn_delt(w, t)); break; }
        case 22: { int16_t w = s.window(); const char *n = s.text(true); CALL(wn_namew(w, n)); break; }
        case 23: { int16_t w = s.window(), t = s.tile(); const char *n = s.text(true); CALL(wn_namet(w, t, n)); break; }
        case 24: { int16_t w = s.window(); const char *b = s.box_set(true); CALL(wn_chgbord(w, b)); break; }
        case 25: { int16_t w = s.window(), b = s.byte() < 200 ? static_cast<int16_t>(s.byte() % 7) : s.num(); CALL(wn_togborder(w, b)); break; }
        case 26: { int16_t w = s.window(), f = s.colour(), b = s.colour(); CALL(wn_chgcolor(w, f, b)); break; }
        case 27: CALL(k_checklocw(s.window())); break;
        case 28: { int16_t w = s.window(), t = s.tile(); CALL(k_checkvcoord(w, t)); break; }
        case 29: CALL(wn_copyw(s.window())); break;
        case 30: {
            // k_copyt is the tile step of wn_copyw: it keeps the source's chain links and takes
            // the slot of the same number, right only in a window copy being built. Alone it
            // leaves the destination's chain inconsistent by design, so it is called here only
            // where it must do nothing: without a source tile or a destination window.
            int16_t a = s.window(), t = s.tile(), b = s.window();
            if (!ts::core::tile_at(ts::core::window_at(a), t) || !ts::core::window_at(b))
                CALL(k_copyt(a, t, b));
            break;
        }
        case 31: { int16_t a = s.window(), t = s.tile(), b = s.window(); CALL(wn_copyt(a, t, b)); break; }
        case 32: CALL(wn_suspendw(s.window())); break;
        case 33: { int16_t w = s.window(), t = s.tile(); CALL(wn_suspendt(w, t)); break; }
        case 34: { int16_t w = s.window(), dx = s.num(), dy = s.num(); CALL(wn_movew(w, dx, dy)); break; }
        case 35: { int16_t w = s.window(), x = s.num(), y = s.num(); CALL(wn_locatew(w, x, y)); break; }
        // Rendering.
        case 36: {
            int16_t v[4];
            bool nulls = s.byte() < 60;
            int16_t w = s.window();
            CALL(k_setcoordw(w, nulls ? nullptr : &v[0], &v[1], nulls ? nullptr : &v[2], &v[3]));
            break;
        }
        case 37: { int16_t a[8]; for (auto &x : a) x = s.num(); CALL(k_in(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7])); break; }
        case 38: { int16_t a[8]; for (auto &x : a) x = s.num(); CALL(k_out(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7])); break; }
        case 39: CALL(k_coveredw(s.window())); break;
        case 40: CALL(k_showsw(s.window())); break;
        case 41: { int16_t w = s.window(), t = s.tile(); CALL(k_coveredt(w, t)); break; }
        case 42: { int16_t w = s.window(), t = s.tile(); CALL(k_showst(w, t)); break; }
        case 43: { int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(); CALL(k_invport(w, t, c, rw)); break; }
        case 44: { int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(); CALL(k_showslp(w, t, c, rw)); break; }
        case 45: { int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(); CALL(k_coveredlp(w, t, c, rw)); break; }
        case 46: {
            uint16_t n = static_cast<uint16_t>(s.byte() < 230 ? s.byte() * 2 : 4000 + s.byte());
            uint8_t *src = s.byte() < 10 ? nullptr : s.scratch(n);
            uint8_t *dst = s.screen_array();
            int16_t c = s.num(), rw = s.num();
            CALL(k_scrmemcpy(src, dst, c, rw, n));
            break;
        }
        case 47: {
            uint16_t n = static_cast<uint16_t>(s.byte() < 230 ? s.byte() * 2 : 4000 + s.byte());
            uint8_t *src = s.screen_array();
            uint8_t *dst = s.byte() < 10 ? nullptr : s.scratch(n);
            int16_t c = s.num(), rw = s.num();
            CALL(k_scrmemcpyout(src, c, rw, dst, n));
            break;
        }
        case 48: DO(wn_freeze()); break;
        case 49: { int16_t a = s.num(), b = s.num(), c = s.num(), d = s.num(); DO(wn_defrost(a, b, c, d)); break; }
        case 50: {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(), c = s.num(), d = s.num();
            DO(k_updatescr(w, t, a, b, c, d, s.byte() & 1));
            break;
        }
        case 51: DO(wn_redraw()); break;
        case 52: CALL(wn_draww(s.window())); break;
        case 53: CALL(wn_updatew(s.window())); break;
        case 54: { int16_t w = s.window(), t = s.tile(); CALL(wn_updatet(w, t)); break; }
        case 55: {
            // A block still in overlay stays the caller's: the fuzzer takes it over.
            blk_rec *old = overlay;
            CALL(k_savew());
            if (old) s.saved().push_back(old);
            break;
        }
        case 56: DO(k_restorew()); break;
        case 57: DO(wn_savescr()); break;
        case 58: DO(wn_restorescr()); break;
        case 59: {
            int16_t x = s.num(), y = s.num(), rw = s.num(), c = s.num();
            uint8_t part = s.byte() % 8;
            const char *b = s.box_set(true);
            DO(k_drawbox(x, y, rw, c, part, b, static_cast<uint8_t>(s.colour()), static_cast<uint8_t>(s.colour())));
            break;
        }
        case 60: CALL(k_drawbordw(s.window())); break;
        case 61: { int16_t w = s.window(), t = s.tile(); CALL(k_drawbordt(w, t)); break; }
        case 62: { int16_t w = s.window(), t = s.tile(); CALL(k_drawscrollbars(w, t)); break; }
        case 63: CALL(k_dispcur()); break;
        case 64: DO(k_hidecur()); break;
        case 65: DO(k_showcur()); break;
        case 66: DO(wn_hidecur()); break;
        case 67: DO(wn_showcur()); break;
        case 68: DO(v_curshape(static_cast<int8_t>(s.byte()), static_cast<int8_t>(s.byte()))); break;
        case 69: {
            int16_t l = s.num(), t = s.num(), rw = s.num(), c = s.num();
            r.name = "k_saveblk";
            if (blk_rec *b = k_saveblk(l, t, rw, c)) s.saved().push_back(b);
            break;
        }
        case 70: {
            r.name = "k_restoreblk";
            if (s.saved().empty() || s.byte() < 20) {
                r.result = k_restoreblk(nullptr);
            } else {
                size_t i = s.byte() % s.saved().size();
                r.result = k_restoreblk(s.saved()[i]);
                s.saved().erase(s.saved().begin() + static_cast<long>(i));
            }
            break;
        }
        case 71: {
            r.name = "k_freeblk";
            if (s.saved().empty() || s.byte() < 20) {
                k_freeblk(nullptr);
            } else {
                size_t i = s.byte() % s.saved().size();
                k_freeblk(s.saved()[i]);
                s.saved().erase(s.saved().begin() + static_cast<long>(i));
            }
            break;
        }
        case 72: {
            int16_t a[8];
            for (auto &x : a) x = s.num();
            // The steps are the caller's choice of how long the animation runs; a bound keeps
            // each input quick.
            uint16_t steps = static_cast<uint16_t>(s.byte() % 40), delay = static_cast<uint16_t>(s.byte());
            const char *b = s.box_set(true);
            DO(wn_flybox(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], steps, delay, b,
                         static_cast<uint8_t>(s.colour()), static_cast<uint8_t>(s.colour())));
            break;
        }
        // Virtual screens.
        case 73: {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(), f = s.colour(), b = s.colour();
            int16_t ch = s.byte() < 240 ? s.byte() : s.num();
            CALL(vs_putc(w, t, c, rw, f, b, ch));
            break;
        }
        case 74: {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(), n = s.num(), f = s.colour(), b = s.colour();
            const char *str = s.text(true);
            CALL(vs_puts(w, t, c, rw, n, f, b, str));
            break;
        }
        case 75: {
            int16_t w = s.window(), t = s.tile();
            const char *str = s.text(true);
            int16_t f = s.colour(), b = s.colour(), rw = s.num();
            CALL(vs_putscenter(w, t, str, f, b, rw));
            break;
        }
        case 76: {
            r.name = "wn_putslist";
            std::vector<const char *> list;
            int n = s.byte() % 30;
            for (int i = 0; i < n; ++i) list.push_back(s.text(false));
            list.push_back(nullptr);
            int16_t f = s.colour(), b = s.colour(), x = s.num(), y = s.num(), fr = static_cast<int16_t>(s.byte() % 7);
            const char *n1 = s.text(true), *n2 = s.text(true);
            CALL(wn_putslist(s.byte() < 10 ? nullptr : list.data(), f, b, x, y, fr, n1, n2));
            break;
        }
        case 77: {
            int16_t w = s.window(), t = s.tile(), f = s.colour(), b = s.colour();
            const char *str = s.text(true);
            CALL(vs_format(w, t, f, b, str));
            break;
        }
        case 78: {
            int16_t w = s.window(), t = s.tile(), f = s.colour(), b = s.colour();
            const char *str = s.text(false);
            int i = s.in_.template ConsumeIntegral<int>();
            switch (s.byte() % 5) {
                case 0: CALL(vs_printf(w, t, f, b, "%s", str)); break;
                case 1: CALL(vs_printf(w, t, f, b, "%d\t%c\n%s\r", i, 'x', str)); break;
                case 2: CALL(vs_printf(w, t, f, b, "%600d|%s", i, str)); break;
                case 3: CALL(vs_printf(w, t, f, b, "\t\t\t\t\t\t\t\t\t\t\t\t%s\t", str)); break;
                default: CALL(vs_printf(w, t, f, b, "")); break;
            }
            break;
        }
        case 79: {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(), c = s.num(), d = s.num();
            int16_t ch = s.num(), f = s.colour(), g = s.colour();
            CALL(vs_fillchar(w, t, a, b, c, d, ch, f, g));
            break;
        }
        case 80: {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(), c = s.num(), d = s.num();
            int16_t f = s.colour(), g = s.colour();
            CALL(vs_fillattr(w, t, a, b, c, d, f, g));
            break;
        }
        case 81: case 82: case 83: case 84: {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(), c = s.num(), d = s.num();
            int16_t n = s.num(), f = s.colour(), g = s.colour();
            if (op == 81) CALL(vs_insrow(w, t, a, b, c, d, n, f, g));
            if (op == 82) CALL(vs_delrow(w, t, a, b, c, d, n, f, g));
            if (op == 83) CALL(vs_inscolumn(w, t, a, b, c, d, n, f, g));
            if (op == 84) CALL(vs_delcolumn(w, t, a, b, c, d, n, f, g));
            break;
        }
        case 85: case 86: case 87: case 88: {
            int16_t w = s.window(), t = s.tile(), f = s.colour(), g = s.colour();
            if (op == 85) CALL(vs_clrvs(w, t, f, g));
            if (op == 86) CALL(vs_clreol(w, t, f, g));
            if (op == 87) CALL(vs_clrbol(w, t, f, g));
            if (op == 88) CALL(vs_clrtoend(w, t, f, g));
            break;
        }
        case 89: {
            int16_t w = s.window(), t = s.tile(), x = s.num(), y = s.num(), rw = s.num(), c = s.num();
            int16_t type = s.byte() < 200 ? static_cast<int16_t>(s.byte() % 7) : s.num();
            const char *b = s.box_set(true);
            int16_t f = s.colour(), g = s.colour();
            CALL(vs_drawbox(w, t, x, y, rw, c, type, b, f, g));
            break;
        }
        case 90: { int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(); CALL(wn_locatevs(w, t, c, rw)); break; }
        case 91: { int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(); CALL(wn_scrollvs(w, t, c, rw)); break; }
        case 92: { int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(); CALL(vs_locatecur(w, t, c, rw)); break; }
        case 93: { int16_t w = s.window(), t = s.tile(), f = s.byte() < 200 ? static_cast<int16_t>(s.byte() % 4) : s.num(); CALL(wn_togthumb(w, t, f)); break; }
        case 94: { int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(); CALL(wn_movetwabs(w, t, a, b)); break; }
        case 95: { int16_t w = s.window(), t = s.tile(); double a = s.fraction(), b = s.fraction(); CALL(wn_movetwrel(w, t, a, b)); break; }
        case 96: { int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(); CALL(wn_locatetwabs(w, t, a, b)); break; }
        case 97: { int16_t w = s.window(), t = s.tile(); double a = s.fraction(), b = s.fraction(); CALL(wn_locatetwrel(w, t, a, b)); break; }
        case 98: { int16_t w = s.window(), t = s.tile(); CALL(wn_sync_tw_to_vs(w, t)); break; }
        case 99: { int16_t w = s.window(), t = s.tile(); CALL(wn_sync_vs_to_tw(w, t)); break; }
        case 100: {
            int16_t w = s.window(), t = s.tile(), sc = static_cast<int16_t>(s.byte() % 3);
            int16_t f = s.colour(), g = s.colour();
            int16_t max = s.byte() < 220 ? static_cast<int16_t>(s.byte() % 100) : s.num();
            // The buffer has max + 1 bytes, as the caller must give; or none at all.
            char *buffer = s.byte() < 15 ? nullptr
                                         : reinterpret_cast<char *>(s.scratch(static_cast<size_t>(max < 0 ? 0 : max) + 1));
            s.queue_keys();
            CALL(vs_gets(w, t, sc, buffer, f, g, max));
            break;
        }
        case 101: {
            int16_t w = s.window(), t = s.tile();
            int16_t first = s.byte() < 200 ? 0 : static_cast<int16_t>(s.byte());
            int16_t width = s.num(), max = s.num(), pos = s.num(), c = s.num(), rw = s.num();
            int16_t f = s.colour(), g = s.colour();
            const uint16_t *keys = s.key_table();
            // The caller's string is a block of the standard heap, or null.
            char *text = nullptr;
            if (s.byte() >= 30) {
                std::string t0 = s.in_.ConsumeRandomLengthString(150);
                text = static_cast<char *>(std::malloc(t0.size() + 1));
                std::memcpy(text, t0.c_str(), t0.size() + 1);
            }
            bool no_pointer = s.byte() < 15;
            s.queue_keys();
            if (s.byte() < 60) s.queue_mouse();
            char *given = text;
            CALL(wn_edlin(w, t, no_pointer ? nullptr : &text, first, width, max, pos, c, rw, f, g, keys));
            // On a failure the caller keeps its own string.
            if (r.result < 0 && text != given) fault("wn_edlin", op, "a failed edit replaced the string");
            std::free(text);
            break;
        }
        // Input and hit testing.
        case 102: s.queue_keys(); CALL(kb_getxc()); break;
        case 103: CALL(kb_getshift()); break;
        case 104: CALL(kb_ismouse()); break;
        case 105: DO(kb_showmouse()); break;
        case 106: DO(kb_hidemouse()); break;
        case 107: { int16_t c = s.num(), rw = s.num(); DO(kb_putmouse(c, rw)); break; }
        case 108: {
            uint16_t c = s.in_.template ConsumeIntegral<uint16_t>(), rw = s.in_.template ConsumeIntegral<uint16_t>();
            bool nulls = s.byte() < 50;
            CALL(kb_convertcoords(nulls ? nullptr : &c, &rw));
            break;
        }
        case 109: {
            s.queue_mouse();
            uint8_t buttons = s.byte();
            int16_t timeout = s.byte() < 200 ? static_cast<int16_t>(s.byte()) : s.num();
            int16_t c = 0, rw = 0;
            bool nulls = s.byte() < 50;
            CALL(kb_mouseclicks(buttons, timeout, nulls ? nullptr : &c, nulls ? nullptr : &rw));
            break;
        }
        case 110: { s.queue_mouse(); uint8_t m = s.byte(); CALL(kb_mousepressed(m & 1 ? nullptr : &m)); break; }
        case 111: { s.queue_mouse(); uint8_t m = s.byte(); CALL(kb_mousereleased(m & 1 ? nullptr : &m)); break; }
        case 112: DO(kb_resetmouse()); break;
        case 113: DO(kb_mousestatus()); break;
        case 114: DO(kb_setmousexrange()); break;
        case 115: DO(kb_setmouseyrange()); break;
        case 116: DO(kb_setgraphicsicon()); break;
        case 117: DO(kb_settextcursor()); break;
        case 118: DO(kb_mousemotion()); break;
        case 119: DO(kb_mousemickeys()); break;
        case 120: DO(kb_mousedst()); break;
        case 121: {
            int16_t w = s.window(), x = s.num(), y = s.num();
            uint8_t t = static_cast<uint8_t>(s.tile());
            uint8_t k = s.byte();
            CALL(wn_whereon(k & 1 ? nullptr : &w, k & 2 ? nullptr : &t, k & 4 ? nullptr : &x,
                            k & 8 ? nullptr : &y));
            break;
        }
        case 122: { int16_t x = s.num(), y = s.num(), w = 0; CALL(wn_isonwdw(x, y, s.byte() < 40 ? nullptr : &w)); break; }
        case 123: {
            int16_t w = s.window(), x = s.num(), y = s.num();
            uint8_t t = static_cast<uint8_t>(s.tile());
            CALL(wn_isontile(w, s.byte() < 40 ? nullptr : &t, x, y));
            break;
        }
        case 124: case 125: case 126: case 127: case 128: case 129: case 130: {
            using Test = int16_t (*)(int16_t, int16_t, int16_t);
            static constexpr Test kTests[] = {wn_isonulc, wn_isonurc, wn_isonlrc, wn_isonllc,
                                              wn_isonubar, wn_isonlbar, wn_isonnamew};
            int16_t w = s.window(), x = s.num(), y = s.num();
            CALL(kTests[op - 124](w, x, y));
            break;
        }
        case 131: case 132: case 133: case 134: case 135: case 136: case 137: case 138:
        case 139: case 140: case 141: case 142: {
            using Test = int16_t (*)(int16_t, int16_t, int16_t, int16_t);
            static constexpr Test kTests[] = {wn_isonsbu,  wn_isonsbd,  wn_isonsbl,  wn_isonsbr,
                                              wn_isonvtw,  wn_isonhtw,  wn_isonnamet, wn_isonvlbar,
                                              wn_isonvrbar, wn_isonhbar, wn_isonlelb, wn_isonrelb};
            int16_t w = s.window(), t = s.tile(), x = s.num(), y = s.num();
            CALL(kTests[op - 131](w, t, x, y));
            break;
        }
        case 143: {
            int16_t w = s.window(), t = s.tile(), x = s.num(), y = s.num();
            uint8_t k = s.byte();
            CALL(wn_isonvs(w, t, k & 1 ? nullptr : &x, k & 2 ? nullptr : &y));
            break;
        }
        // Arrangement.
        case 144: CALL(wn_zoomw()); break;
        case 145: { int16_t a = s.window(), b = s.window(); CALL(wn_swapw(a, b)); break; }
        case 146: { int16_t a = s.window(), t = s.tile(), b = s.window(), u = s.tile(); CALL(wn_swapt(a, t, b, u)); break; }
        case 147: { int16_t w = s.window(), a = s.tile(), b = s.tile(); CALL(wn_swapt2(w, a, b)); break; }
        case 148: { int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(); CALL(wn_sizet(w, t, a, b)); break; }
        case 149: {
            int16_t a = s.window(), b = s.window(), v[4];
            bool nulls = s.byte() < 50;
            CALL(k_getcoordsrng(a, b, &v[0], nulls ? nullptr : &v[1], &v[2], nulls ? nullptr : &v[3]));
            break;
        }
        case 150: { int16_t a = s.window(), b = s.window(), c = s.num(), d = s.num(); CALL(wn_moverng(a, b, c, d)); break; }
        case 151: { int16_t a = s.window(), b = s.window(), c = s.num(), d = s.num(); CALL(wn_sizerng(a, b, c, d)); break; }
        case 152: { int16_t a = s.window(), b = s.window(); CALL(wn_closerng(a, b)); break; }
        case 153: { int16_t a = s.window(), b = s.window(); CALL(wn_delrng(a, b)); break; }
        case 154: { int16_t a = s.window(), b = s.window(); const char *x = s.box_set(true); CALL(wn_chgbordrng(a, b, x)); break; }
        case 155: { int16_t a = s.window(), b = s.window(), f = s.colour(), g = s.colour(); CALL(wn_chgcolorrng(a, b, f, g)); break; }
        case 156: { int16_t a = s.window(), b = s.window(), c = s.byte() < 200 ? static_cast<int16_t>(s.byte() % 7) : s.num(); CALL(wn_togbordrng(a, b, c)); break; }
        case 157: { int16_t a = s.window(), b = s.window(); uint8_t v = s.byte(); CALL(wn_togscrollrng(a, b, v)); break; }
        case 158: { int16_t w = s.window(), t = s.tile(); uint8_t v = s.byte(); CALL(wn_togscroll(w, t, v)); break; }
        case 159: { int16_t w = s.window(); uint8_t v = s.byte(); CALL(wn_togscrollallt(w, v)); break; }
        // Direct video.
        case 160: CALL(v_getmode()); break;
        case 161: CALL(v_setmode(s.byte() < 200 ? static_cast<int16_t>(s.byte() % 9) : s.num())); break;
        case 162: CALL(v_getpage()); break;
        case 163: CALL(v_getwidth()); break;
        case 164: { int16_t c = s.num(), rw = s.num(); DO(v_gotoxy(c, rw)); break; }
        case 165: { int16_t c = s.num(), rw = s.num(); DO(v_putchar(c, rw, s.byte(), s.byte())); break; }
        case 166: { int16_t c = s.num(), rw = s.num(); CALL(v_getchar(c, rw)); break; }
        case 167: {
            int16_t c, rw;
            uint8_t a, b, k = s.byte();
            DO(v_cursor_report(k & 1 ? nullptr : &c, k & 2 ? nullptr : &rw, k & 4 ? nullptr : &a,
                               k & 8 ? nullptr : &b));
            break;
        }
        case 168: DO(v_setega43()); break;
        case 169: DO(v_setega25()); break;
        case 170: DO(v_fixupega43cursor()); break;
        case 171: DO(v_fixupega25cursor()); break;
        // The extensions on the memory platform.
        case 172: CALL(ts_use_memory(s.num(), s.num(), s.byte())); break;
        case 173: CALL(ts_terminal_fit_screen(s.byte() & 1)); break;
        case 174: CALL(ts_terminal_utf8_ansi(s.byte() & 1)); break;
        case 175: CALL(ts_key_waiting()); break;
        case 176: DO(s.release_own()); DO(s.start()); r.name = "ts_reset and a new start"; break;
        case 177: {
            int16_t a, b, c, d, e;
            uint8_t k = s.byte();
            DO(ts_mem_cursor(k & 1 ? nullptr : &a, k & 2 ? nullptr : &b, k & 4 ? nullptr : &c,
                             k & 8 ? nullptr : &d, k & 16 ? nullptr : &e));
            DO(ts_mem_cells());
            break;
        }
        case 178: s.queue_keys(); r.name = "ts_mem_key"; break;
        case 179: s.queue_mouse(); r.name = "ts_mem_mouse"; break;
        case 180: DO(ts_mem_set_mouse(s.byte() & 1)); break;
        case 181: DO(ts_mem_set_shift(s.in_.template ConsumeIntegral<uint16_t>())); break;
        case 182: DO(ts_mem_set_protected(s.byte() & 1)); break;
        case 183: {
            int16_t a, b;
            DO(ts_mem_clock() + ts_mem_slept() + ts_mem_sleeps() + ts_mem_sem_created() +
               ts_mem_sem_cleared() + ts_mem_underflows() + ts_mem_pointer(&a, &b) +
               ts_mem_pointer(nullptr, nullptr));
            break;
        }
        // Settings an application may change between calls.
        case 184: { static constexpr uint8_t kMethods[] = {1, 3, 1, 0, 2, 255}; DO(method = kMethods[s.byte() % 6]); break; }
        case 185: DO(tab_expansion = s.num()); break;
        case 186: DO(cursor_on = s.byte() & 1); break;
        case 187: DO(scroll_bars_on = s.byte()); DO(thumbwheels_on = s.byte()); break;
        case 188: DO(active_attr = s.byte()); DO(inactive_attr = s.byte()); DO(active_tile_attr = s.byte()); DO(inactive_tile_attr = s.byte()); break;
        case 189: DO(horizontal_mouse_resolution = s.num()); DO(vertical_mouse_resolution = s.num()); break;
        case 190: DO(default_box = s.box_set(true)); break;
        case 191: DO(ibm_fcolor_table[s.byte() % 16] = s.byte()); DO(ibm_bcolor_table[s.byte() % 16] = s.byte()); break;
        case 192: DO(sbu = s.byte()); DO(thumbwheels_char = s.byte()); DO(thumbwheels_area = s.byte()); break;
        case 193: DO(error_flag = s.byte() < 30); break;
        // Faults on purpose: the allocator or the editor's heap fails after a few more calls.
        case 194: DO(ts::core::heap_fail_after(s.byte() % 24)); break;
        case 195: DO(ts::vscreen::editor_heap_countdown = s.byte() % 3); break;
        case 196: {
            // k_freeallt is the first half of a deletion: it frees the open tiles and leaves a
            // window without any, so it is always followed by the second half.
            int16_t w = s.window();
            DO(k_freeallt(w));
            CALL(wn_delw(w));
            r.name = "k_freeallt then wn_delw";
            break;
        }
        case 197: DO(ts_mem_save_svg(s.byte() < 128 ? "/dev/null" : "/nonexistent/dir/screen.svg")); break;
        // The screen changing size: asked by the program, or the memory screen's own (posted
        // as a terminal posts it, seen at the next key read when the library listens).
        case 198: CALL(ts_resize_screen(static_cast<int16_t>(s.byte() % 140), static_cast<int16_t>(s.byte() % 60))); break;
        case 199: DO(ts_mem_resize(static_cast<int16_t>(1 + s.byte() % 140), static_cast<int16_t>(1 + s.byte() % 60))); break;
        case 200: CALL(ts_resize_events(s.byte() & 1)); break;
        default: break;
    }
    return r;
}

// Error codes after which the records may differ by design.
inline bool change_allowed(const char *name, int result) {
    // Opening a tile closes it first when it was open; too small an active tile then leaves it
    // closed (-12), and a reopened only tile is refused by that close (-9).
    if (std::strncmp(name, "wn_open", 7) == 0 && std::strstr(name, "t(")) return true;
    // Activating a closed tile opens it that way.
    if (std::strncmp(name, "wn_actt(", 8) == 0) return true;
    // The line editor's -8 for a failed resize comes at an accepting exit, after the editing
    // has written into the tile; only the caller's string stays as it was (checked above).
    if (std::strncmp(name, "wn_edlin(", 9) == 0 && result == TS_OUT_OF_MEMORY) return true;
    return false;
}

#undef CALL
#undef DO

// Operations whose effect on the display is the caller's business: the coordinate checks,
// which fit a window's records and leave the repaint to their callers, direct writes of cells,
// frames, tiles and blocks, a freeze or defrost of the caller's, settings that change what a
// recomposition draws, the video mode and the memory screen's own size. After one of these
// the display is not expected to be the full recomposition until it has been recomposed.
inline bool display_left_to_caller(int op) {
    switch (op) {
        case 27: case 28:                              // k_checklocw, k_checkvcoord: their
                                                       // callers repaint what they fitted
        case 46:                                       // k_scrmemcpy
        case 48: case 49: case 50:                     // wn_freeze, wn_defrost, k_updatescr
        case 52: case 53: case 54:                     // wn_draww, wn_updatew, wn_updatet
        case 55: case 56: case 58:                     // k_savew, k_restorew, wn_restorescr
        case 59: case 60: case 61: case 62:            // k_drawbox, the frame parts
        case 70:                                       // k_restoreblk of the caller's block
        case 161: case 165: case 168: case 169:        // v_setmode, v_putchar, EGA modes
        case 172: case 176:                            // a new platform, a new start
        case 184: case 191: case 192:                  // method, colour tables, scroll-bar characters
        case 199:                                      // the memory screen resized
            return true;
        default:
            return false;
    }
}

// Whether the display must show the full recomposition after a call: yes after every call,
// outside a freeze and under method 1, unless a call left the display to the caller. Such a
// display is then recomposed once it can be, as a caller that drew on its own would do
// (freeze, redraw, defrost of the whole screen), with the allocator's fault countdown held
// off so that the recomposition itself cannot fail.
class DisplayWatch {
  public:
    void before_call() {
        if (!stale_ || !comparable_now()) return;
        int32_t armed = core::heap_countdown();
        core::heap_fail_after(-1);
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, physical_columns, physical_rows);
        core::heap_fail_after(armed);
        stale_ = false;
    }

    // After call `op`: true when the display must now equal the full recomposition.
    bool after_call(int op) {
        if (display_left_to_caller(op)) stale_ = true;
        return !stale_ && comparable_now();
    }

  private:
    static bool comparable_now() { return frozen == 0 && method == 1 && screen_buffer; }
    bool stale_ = true;
};

}  // namespace ts::calls
