// The terminal's input decoder: a pure function from the bytes a terminal sends to the PC
// keyboard's key codes (scan code x 256 + character) and to mouse reports. It keeps no state:
// the caller holds the bytes, feeds what it has and drops what the result says.
#pragma once

#include <cstddef>
#include <cstdint>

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
};

// One mouse report as the terminal sends it, with 0-based cell position.
struct MouseReport {
    uint8_t button = 0;    // 0 left, 1 middle, 2 right, 3 none
    bool release = false;  // the button went up
    bool motion = false;   // the pointer moved
    uint16_t row = 0, col = 0;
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
// arrive in UTF-8 rather than as single Latin-1 bytes.
Decoded decode_input(const uint8_t *bytes, size_t length, bool final, bool utf8) noexcept;

// The mouse-event state bits (0x04 button 1 down, 0x02 moved with it, 0x10/0x08 button 2,
// 0x40/0x20 button 3, 0x01 moved with no button) of one report. `held` has bit 0 for button 1,
// bit 1 for button 2, bit 2 for button 3, is the set held before the report and is updated.
// The terminal's right button is button 2, its middle button button 3.
uint16_t mouse_state_bits(const MouseReport &report, uint8_t &held) noexcept;

}  // namespace ts::platform::terminal
