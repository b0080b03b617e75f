// The key tables of the input decoder: the PC keyboard's codes for every key a terminal
// reports by a sequence, the sequences themselves (sorted, searched by the decoder), and the
// scan codes of the printable characters on the US layout.
#pragma once

#include <cstdint>
#include <string_view>

namespace ts::platform::terminal {

// Keys that terminals report by an escape sequence.
enum class Key : uint8_t {
    up, down, left, right, home, end, page_up, page_down, insert, del, centre,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    back_tab, kp_enter, kp_plus, kp_minus, kp_star, kp_slash, kp_dot, kp_equal,
    kp0, kp1, kp2, kp3, kp4, kp5, kp6, kp7, kp8, kp9,
    count
};

// Modifier bits as terminals number them (the xterm parameter minus 1).
inline constexpr uint8_t kModShift = 1;
inline constexpr uint8_t kModAlt = 2;
inline constexpr uint8_t kModCtrl = 4;
inline constexpr uint8_t kModMeta = 8;

// The PC code of a key alone and with Shift, Ctrl or Alt.
struct PcCodes {
    uint16_t plain, shift, ctrl, alt;
};

// One sequence as it follows the Esc byte, the key it names and the modifiers it implies.
struct KeySequence {
    std::string_view bytes;
    Key key;
    uint8_t mods;
};

// The codes of `key`.
const PcCodes &pc_codes(Key key) noexcept;

// The sequence whose bytes (after Esc) are exactly `bytes`, or null.
const KeySequence *find_sequence(std::string_view bytes) noexcept;

// Scan code of a printable ASCII character (0x20 to 0x7E) and whether Shift types it.
struct AsciiKey {
    uint8_t scan;
    bool shifted;
};
AsciiKey ascii_key(uint8_t ch) noexcept;

}  // namespace ts::platform::terminal
