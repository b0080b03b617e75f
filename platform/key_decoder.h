// The terminal's input decoder: a pure function from the bytes a terminal sends, and the key
// strings of the terminal's own entry, to the PC keyboard's key codes (scan code x 256 +
// character), mouse reports and wheel notches. It keeps no state: the caller holds the bytes,
// feeds what it has and drops what the result says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder_table.h"

namespace ts::platform::terminal {

// Shift-state bits of the PC keyboard, as the keyboard status reports them.
inline constexpr uint16_t kRightShiftBit = 0x01;
inline constexpr uint16_t kLeftShiftBit = 0x02;
inline constexpr uint16_t kCtrlBit = 0x04;
inline constexpr uint16_t kAltBit = 0x08;

// Longest sequence the decoder waits for; a longer one is dropped.
inline constexpr size_t kMaxSequence = 32;

enum class Outcome : uint8_t {
    key,        // `code` and `shift` hold a keystroke
    mouse,      // `mouse` holds a report
    rejected,   // the first `length` bytes mean nothing: drop them
    need_more,  // the bytes so far start a sequence: wait for more
    wheel,      // `mouse` holds one notch of the wheel: its direction and cell
};

// One mouse report as the terminal sends it, with 0-based cell position. A wheel notch has
// one of wheel_dx, wheel_dy at -1 or +1 and leaves the button fields alone.
struct MouseReport {
    uint8_t button = 0;    // 0 left, 1 middle, 2 right, 3 none
    bool release = false;  // the button went up
    bool motion = false;   // the pointer moved
    int8_t wheel_dx = 0;   // -1 left, +1 right
    int8_t wheel_dy = 0;   // -1 up (away from the user), +1 down (toward the user)
    uint16_t row = 0, col = 0;
};

// One key string of the terminal's own entry: the bytes the key sends (Esc first), the key
// they name and the modifiers (kModShift ...) they imply.
struct EntryKey {
    std::string bytes;
    Key key;
    uint8_t mods;
};

// The key strings of the terminal's entry. The decoder tries them before its built-in forms,
// so that where both know a string the entry's meaning wins.
class KeyTable {
  public:
    // Adds a string; an empty one, one that does not start with Esc, a lone Esc, one longer
    // than kMaxSequence and one that starts an SGR mouse report (Esc [ <) are left out, and a
    // string already in the table keeps its first key.
    void add(std::string_view bytes, Key key, uint8_t mods);

    // The longest string of the table that `bytes` starts with, or null. `longer` is set when
    // `bytes` are the start of a longer string of the table (more bytes may make it).
    const EntryKey *match(const uint8_t *bytes, size_t length, bool *longer) const noexcept;

    const std::vector<EntryKey> &keys() const noexcept { return keys_; }
    bool empty() const noexcept { return keys_.empty(); }

  private:
    std::vector<EntryKey> keys_;
};

struct Decoded {
    Outcome outcome = Outcome::need_more;
    size_t length = 0;   // bytes consumed, for key, mouse and rejected
    uint16_t code = 0;   // scan code x 256 + character
    uint16_t shift = 0;  // modifiers of the key, in the shift-state bits above
    MouseReport mouse;
};

// Decodes the first key or mouse report of `bytes`. `final` says that no more bytes are
// coming soon (the Esc wait has run out): an unfinished sequence is then decided as it
// stands, so the result is never need_more. `utf8` says that characters beyond ASCII
// arrive in UTF-8 rather than as single Latin-1 bytes. `entry` holds the key strings of the
// terminal's entry (null: the built-in forms alone).
Decoded decode_input(const uint8_t *bytes, size_t length, bool final, bool utf8,
                     const KeyTable *entry = nullptr) noexcept;

// The mouse-event state bits (0x04 button 1 down, 0x02 moved with it, 0x10/0x08 button 2,
// 0x40/0x20 button 3, 0x01 moved with no button) of one report. `held` has bit 0 for button 1,
// bit 1 for button 2, bit 2 for button 3, is the set held before the report and is updated.
// The terminal's right button is button 2, its middle button button 3.
uint16_t mouse_state_bits(const MouseReport &report, uint8_t &held) noexcept;

// `report` with its cell on a screen of `cols` x `rows`: a column or row beyond the last is
// taken as the last (reports from a terminal larger than the screen, or beyond any screen).
// A side of 0 counts as 1.
MouseReport on_screen(MouseReport report, uint16_t cols, uint16_t rows) noexcept;

}  // namespace ts::platform::terminal
