// The terminal input decoder on arbitrary bytes: every call must accept (key or mouse),
// reject or ask for more without reading past what it was given; a result that consumes
// bytes consumes at least one and no more than it had; need-more comes only while the
// bytes may still grow (never with `final`, never beyond the longest sequence), so that
// the backend's loop, which decides a waiting sequence as final once the Esc wait ends,
// always makes progress.
//
// Each input is decoded whole and in pieces of every size from 1 to 8, as bytes arrive from
// a terminal, in two ways:
//  - the pieces come in time: a need-more waits for the next piece. Every result must then
//    be the one the whole input gives at the same offset (same outcome, length, code, shift
//    and report), so that the results are the same sequence.
//  - the Esc wait runs out at every piece boundary: a need-more with more still to come is
//    decided as final, as the backend does. Only such a decision may differ from the whole
//    input's result; every other result must be the whole input's result at its offset
//    (the decoder keeps no state, so what follows a decision decodes as input that starts
//    there).
// The values decoded are checked too: key codes are codes of the PC keyboard (a key of the
// table with its modifiers, a character with its US scan code, a Ctrl or Alt form, or a
// character of the code page alone), shift bits are the keyboard's, mouse buttons and state
// bits are within the three buttons, a wheel notch is one step in one direction, and a
// position taken onto the screen (of a size from the input) lies on it. All of this runs
// with and without UTF-8 and once more with a table of entry key strings of several
// terminals (strings that overlap the built-in forms, Esc Tab, one a prefix of another).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/key_decoder_table.h"

namespace term = ts::platform::terminal;

namespace {

[[noreturn]] void fault(const char *what, size_t at, size_t length) {
    std::fprintf(stderr, "\n*** decoder: %s at offset %zu of %zu bytes\n", what, at, length);
    std::abort();
}

struct Screen {
    uint16_t cols, rows;
};

// Sizes the backend may have: the smallest, one row or column, the usual, the largest.
constexpr std::array<Screen, 8> kScreens = {
    {{1, 1}, {2, 2}, {1, 25}, {80, 1}, {80, 25}, {132, 50}, {1024, 1024}, {40, 10}}};

struct Setup {
    bool utf8;
    const term::KeyTable *entry;
    Screen screen;
};

enum class Arrival : uint8_t { in_time, wait_runs_out };

bool same_result(const term::Decoded &a, const term::Decoded &b) {
    if (a.outcome != b.outcome || a.length != b.length) return false;
    if (a.outcome == term::Outcome::key) return a.code == b.code && a.shift == b.shift;
    if (a.outcome == term::Outcome::mouse || a.outcome == term::Outcome::wheel) {
        const term::MouseReport &x = a.mouse, &y = b.mouse;
        return x.button == y.button && x.release == y.release && x.motion == y.motion &&
               x.wheel_dx == y.wheel_dx && x.wheel_dy == y.wheel_dy && x.row == y.row &&
               x.col == y.col;
    }
    return true;
}

// The codes a key of the table gives alone and with Shift, Ctrl or Alt, and the keys the
// decoder knows by their character (Enter, Tab, Esc, Backspace) in each state.
const std::set<uint16_t> &named_key_codes() {
    static const std::set<uint16_t> codes = [] {
        std::set<uint16_t> c = {0x1C0D, 0x1C0A, 0x1C00, 0x0F09, 0x0F00, 0x9400, 0xA500,
                                0x011B, 0x0100, 0x0E08, 0x0E7F, 0x0E00};
        for (size_t k = 0; k < static_cast<size_t>(term::Key::count); ++k) {
            const term::PcCodes &p = term::pc_codes(static_cast<term::Key>(k));
            c.insert({p.plain, p.shift, p.ctrl, p.alt});
        }
        return c;
    }();
    return codes;
}

bool is_printable_scan(uint8_t scan) {
    for (uint8_t ch = 0x20; ch < 0x7F; ++ch)
        if (term::ascii_key(ch).scan == scan) return true;
    return false;
}

// Whether `code` is a code of the PC keyboard the decoder may give.
bool is_keyboard_code(uint16_t code) {
    if (named_key_codes().count(code)) return true;
    auto ch = static_cast<uint8_t>(code & 0xFF), scan = static_cast<uint8_t>(code >> 8);
    if (scan == 0) return ch != 0;  // a character of the code page without a key
    if (ch >= 0x20 && ch < 0x7F) return term::ascii_key(ch).scan == scan;
    if (ch != 0 && ch < 0x20) return term::ascii_key(static_cast<uint8_t>(ch + 0x40)).scan == scan;
    if (ch == 0) return is_printable_scan(scan) || (scan >= 0x78 && scan <= 0x83);  // Alt forms
    return false;
}

void check_mouse(const term::Decoded &d, const Screen &screen, size_t at, size_t length) {
    const term::MouseReport &m = d.mouse;
    if (d.outcome == term::Outcome::wheel) {
        if (std::abs(m.wheel_dx) + std::abs(m.wheel_dy) != 1) fault("wheel notch not one step", at, length);
    } else {
        if (m.button > 3) fault("mouse button beyond three", at, length);
        if (m.wheel_dx || m.wheel_dy) fault("button report with a notch", at, length);
        for (uint8_t held = 0; held < 8; ++held) {
            uint8_t after = held;
            uint16_t fs = term::mouse_state_bits(m, after);
            if (after > 7) fault("mouse buttons beyond three", at, length);
            if (fs & ~0x7Fu) fault("mouse state bits beyond the buttons", at, length);
        }
    }
    term::MouseReport shown = term::on_screen(m, screen.cols, screen.rows);
    if (shown.col >= screen.cols || shown.row >= screen.rows) fault("mouse position off the screen", at, length);
    if (shown.col != std::min<uint16_t>(m.col, static_cast<uint16_t>(screen.cols - 1)) ||
        shown.row != std::min<uint16_t>(m.row, static_cast<uint16_t>(screen.rows - 1)))
        fault("mouse position moved though on the screen", at, length);
}

void check_values(const term::Decoded &d, const Screen &screen, size_t at, size_t length) {
    if (d.outcome == term::Outcome::key) {
        if (!is_keyboard_code(d.code)) fault("key code outside the keyboard's", at, length);
        if (d.shift & ~(term::kLeftShiftBit | term::kCtrlBit | term::kAltBit))
            fault("shift bits outside the keyboard's", at, length);
    }
    if (d.outcome == term::Outcome::mouse || d.outcome == term::Outcome::wheel)
        check_mouse(d, screen, at, length);
}

// One decode of what has arrived, from a block of its exact size so that reading past it
// is caught.
term::Decoded decode_exact(const std::vector<uint8_t> &bytes, size_t at, size_t arrived, bool final,
                           const Setup &setup) {
    size_t n = arrived - at;
    auto *exact = static_cast<uint8_t *>(std::malloc(n ? n : 1));
    std::copy(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(arrived), exact);
    term::Decoded d = term::decode_input(exact, n, final, setup.utf8, setup.entry);
    std::free(exact);
    return d;
}

// The results of the whole input (everything has arrived) by offset, decoded when first
// asked for.
class WholeInput {
  public:
    WholeInput(const std::vector<uint8_t> &bytes, const Setup &setup)
        : bytes_(bytes), setup_(setup), results_(bytes.size()), known_(bytes.size()) {}
    const term::Decoded &at(size_t offset) {
        if (!known_[offset]) {
            results_[offset] = term::decode_input(bytes_.data() + offset, bytes_.size() - offset, true,
                                                  setup_.utf8, setup_.entry);
            known_[offset] = true;
        }
        return results_[offset];
    }

  private:
    const std::vector<uint8_t> &bytes_;
    const Setup &setup_;
    std::vector<term::Decoded> results_;
    std::vector<bool> known_;
};

// Decodes `bytes` the way the backend does, pieces of `step` bytes arriving one after
// another: it decodes what has arrived, drops what each result consumed, and on need-more
// waits for the next piece or, when the wait runs out, decides the bytes as final.
void decode_in_pieces(const std::vector<uint8_t> &bytes, size_t step, Arrival arrival, const Setup &setup,
                      WholeInput &whole) {
    size_t at = 0, arrived = std::min(bytes.size(), step), calls = 0;
    while (at < bytes.size()) {
        bool final = arrived == bytes.size();
        term::Decoded d = decode_exact(bytes, at, arrived, final, setup);
        ++calls;
        bool decided = false;
        if (d.outcome == term::Outcome::need_more) {
            if (final) fault("need-more on final bytes", at, bytes.size());
            if (arrived - at >= term::kMaxSequence) fault("need-more beyond the longest sequence", at, bytes.size());
            if (arrival == Arrival::in_time) {
                arrived = std::min(bytes.size(), arrived + step);
                continue;
            }
            d = decode_exact(bytes, at, arrived, true, setup);
            decided = true;
            if (d.outcome == term::Outcome::need_more) fault("need-more on final bytes", at, bytes.size());
        }
        if (d.length == 0) fault("no progress", at, bytes.size());
        if (d.length > arrived - at) fault("consumed more than given", at, bytes.size());
        check_values(d, setup.screen, at, bytes.size());
        if (!decided && !same_result(d, whole.at(at)))
            fault("a piece decodes otherwise than the whole input", at, bytes.size());
        at += d.length;
        if (at == arrived) arrived = std::min(bytes.size(), arrived + step);
        if (calls > 4 * bytes.size() + 16) fault("too many calls", at, bytes.size());
    }
}

void decode_every_way(const std::vector<uint8_t> &bytes, const Setup &setup) {
    WholeInput whole(bytes, setup);
    decode_in_pieces(bytes, bytes.size(), Arrival::in_time, setup, whole);  // everything at once
    for (size_t step = 1; step <= 8; ++step) {
        decode_in_pieces(bytes, step, Arrival::in_time, setup, whole);
        decode_in_pieces(bytes, step, Arrival::wait_runs_out, setup, whole);
    }
}

const term::KeyTable &entry_table() {
    static const term::KeyTable table = [] {
        term::KeyTable t;
        t.add("\x1b\t", term::Key::back_tab, term::kModShift);
        t.add("\x1b[L", term::Key::insert, 0);
        t.add("\x1b[Lz", term::Key::f2, 0);
        t.add("\x1bOl", term::Key::f8, 0);
        t.add("\x1bOt", term::Key::f5, 0);
        t.add("\x1b[25~", term::Key::f3, term::kModShift);
        t.add("\x1b[1;2P", term::Key::f1, term::kModShift);
        t.add("\x1b[" + std::string(29, '9') + "~", term::Key::f12, 0);  // the longest there is
        return t;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    bool utf8 = data[0] & 1;
    Screen screen = kScreens[(data[0] >> 1) % kScreens.size()];
    std::vector<uint8_t> bytes(data + 1, data + size);
    decode_every_way(bytes, Setup{utf8, nullptr, screen});
    decode_every_way(bytes, Setup{!utf8, nullptr, screen});
    decode_every_way(bytes, Setup{utf8, &entry_table(), screen});
    return 0;
}
