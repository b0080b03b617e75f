// The terminal input decoder on arbitrary bytes: every call must accept (key or mouse),
// reject or ask for more without reading past what it was given; a result that consumes
// bytes consumes at least one and no more than it had; need-more comes only while the
// bytes may still grow (never with `final`, never beyond the longest sequence), so that
// the backend's loop, which decides a waiting sequence as final once the Esc wait ends,
// always makes progress. Each input is also decoded split at every point, as bytes arrive
// from a terminal in pieces, and once more with a table of entry key strings of several
// terminals (strings that overlap the built-in forms, Esc Tab, one a prefix of another).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace term = ts::platform::terminal;

namespace {

[[noreturn]] void fault(const char *what, size_t at, size_t length) {
    std::fprintf(stderr, "\n*** decoder: %s at offset %zu of %zu bytes\n", what, at, length);
    std::abort();
}

// Decodes all of `bytes` the way the backend does: feed what has arrived, drop what the
// result consumed; need-more waits for the next piece, or, with nothing more to come, the
// bytes are decided as final. Returns the number of decode calls.
size_t drain(const std::vector<uint8_t> &bytes, size_t arrived_step, bool utf8,
             const term::KeyTable *entry = nullptr) {
    size_t at = 0, arrived = 0, calls = 0;
    while (at < bytes.size()) {
        arrived = std::min(bytes.size(), std::max(arrived, at) + arrived_step);
        bool final = arrived == bytes.size();
        // Copied to a block of its exact size, so that reading past it is caught.
        std::vector<uint8_t> piece(bytes.begin() + static_cast<long>(at),
                                   bytes.begin() + static_cast<long>(arrived));
        auto *exact = static_cast<uint8_t *>(std::malloc(piece.size()));
        std::copy(piece.begin(), piece.end(), exact);
        term::Decoded d = term::decode_input(exact, piece.size(), final, utf8, entry);
        std::free(exact);
        ++calls;
        if (d.outcome == term::Outcome::need_more) {
            if (final) fault("need-more on final bytes", at, bytes.size());
            if (piece.size() >= term::kMaxSequence)
                fault("need-more beyond the longest sequence", at, bytes.size());
            continue;  // the next round feeds one more piece
        }
        if (d.length == 0) fault("no progress", at, bytes.size());
        if (d.length > piece.size()) fault("consumed more than given", at, bytes.size());
        if (d.outcome == term::Outcome::mouse) {
            uint8_t held = static_cast<uint8_t>(calls & 7);
            (void)term::mouse_state_bits(d.mouse, held);
            if (held > 7) fault("mouse buttons beyond three", at, bytes.size());
        }
        at += d.length;
        if (calls > 4 * bytes.size() + 16) fault("too many calls", at, bytes.size());
    }
    return calls;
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
    size_t step = 1 + (data[0] >> 1) % 8;
    std::vector<uint8_t> bytes(data + 1, data + size);
    drain(bytes, bytes.size(), utf8);  // everything at once
    drain(bytes, step, utf8);          // in pieces
    drain(bytes, step, !utf8);
    drain(bytes, step, utf8, &entry_table());
    return 0;
}
