// Reading the key capabilities of a terminfo entry into the decoder's table. Capabilities
// are read in order of precedence: where two name the same string, the first keeps it.
#include "platform/terminal_keys.h"

#include <array>

namespace ts::platform::terminal {

namespace {

struct NamedKey {
    const char *name;
    Key key;
    uint8_t mods;
};

constexpr std::array<NamedKey, 22> kNamedKeys = {{
    {"kcuu1", Key::up, 0},           {"kcud1", Key::down, 0},
    {"kcub1", Key::left, 0},         {"kcuf1", Key::right, 0},
    {"khome", Key::home, 0},         {"kend", Key::end, 0},
    {"kpp", Key::page_up, 0},        {"knp", Key::page_down, 0},
    {"kich1", Key::insert, 0},       {"kdch1", Key::del, 0},
    {"kcbt", Key::back_tab, kModShift}, {"kent", Key::kp_enter, 0},
    {"kri", Key::up, kModShift},     {"kind", Key::down, kModShift},
    {"kLFT", Key::left, kModShift},  {"kRIT", Key::right, kModShift},
    {"kHOM", Key::home, kModShift},  {"kEND", Key::end, kModShift},
    {"kPRV", Key::page_up, kModShift}, {"kNXT", Key::page_down, kModShift},
    {"kIC", Key::insert, kModShift}, {"kDC", Key::del, kModShift},
}};

constexpr int kFunctionKeys = 12;   // F1-F12 on the PC keyboard
constexpr int kXtermLastKey = 63;   // kf13-kf63 in xterm's numbering
constexpr int kVt220LastKey = 20;   // kf13-kf20 in the VT220's
constexpr uint16_t kShiftF1 = 0x5400;

// Modifiers of each group of twelve function keys after the first in xterm's numbering.
constexpr std::array<uint8_t, 5> kXtermGroups = {
    kModShift, kModCtrl, kModCtrl | kModShift, kModAlt, kModAlt | kModShift};

Key function_key(int n) { return static_cast<Key>(static_cast<int>(Key::f1) + n - 1); }

std::string kf(const CapString &cap, int n) { return cap(("kf" + std::to_string(n)).c_str()); }

// Whether the entry's kf13 is xterm's Shift-F1 as the built-in forms read it.
bool xterm_numbering(const std::string &kf13) {
    if (kf13.empty()) return false;
    Decoded d = decode_input(reinterpret_cast<const uint8_t *>(kf13.data()), kf13.size(), true,
                             false);
    return d.outcome == Outcome::key && d.code == kShiftF1 && d.length == kf13.size();
}

void add_function_keys(const CapString &cap, KeyTable &table) {
    for (int n = 1; n <= kFunctionKeys; ++n) table.add(kf(cap, n), function_key(n), 0);
    if (xterm_numbering(kf(cap, 13))) {
        for (int n = kFunctionKeys + 1; n <= kXtermLastKey; ++n) {
            int group = (n - 1) / kFunctionKeys - 1;
            table.add(kf(cap, n), function_key((n - 1) % kFunctionKeys + 1), kXtermGroups[group]);
        }
        return;
    }
    for (int n = kFunctionKeys + 1; n <= kVt220LastKey; ++n)
        table.add(kf(cap, n), function_key(n - 10), kModShift);
}

}  // namespace

KeyTable entry_keys(const CapString &cap) {
    KeyTable table;
    for (const NamedKey &k : kNamedKeys) table.add(cap(k.name), k.key, k.mods);
    add_function_keys(cap, table);
    return table;
}

}  // namespace ts::platform::terminal
