// State shared by the mouse functions (mouse.cpp) and the click detector (click_detector.cpp),
// and the meaning of the bits of a mouse event and of a button mask.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace ts::input {

inline constexpr int kButtons = 3;

// Event state bits, per button 1 to 3: the button is down, the mouse moved with it down.
inline constexpr std::array<uint16_t, kButtons> kDownBits = {0x04, 0x10, 0x40};
inline constexpr std::array<uint16_t, kButtons> kMoveBits = {0x02, 0x08, 0x20};
inline constexpr uint16_t kMovedNoButton = 0x01;

// Every bit that says some button is down.
inline constexpr uint16_t kAnyButtonBits =
    kDownBits[0] | kDownBits[1] | kDownBits[2] | kMoveBits[0] | kMoveBits[1] | kMoveBits[2];

// Bit of button `b` (0-based) in a button mask.
constexpr uint8_t mask_bit(int b) noexcept { return static_cast<uint8_t>(1u << b); }

struct MouseState {
    bool opened = false;          // kb_ismouse opened the device
    uint16_t handle = 0;          // the opened device; valid while `opened`
    int16_t pending = 0;          // click result to deliver on the next call, 0 for none
    int16_t last_col = 0;         // last reported position, mouse coordinates
    int16_t last_row = 0;
    bool reported = false;        // some call has reported a position since the mouse opened
    std::array<uint16_t, kButtons> presses{};   // per button, counted while draining the queue
    std::array<uint16_t, kButtons> releases{};  // per button, counted while draining the queue
    bool wheel_wakes = false;                   // a notch ends kb_mouseclicks' wait
    platform::WheelNotches wheel_held;          // notches taken from the device, not yet given
};

extern MouseState mouse_state;

// Whether wheel notches are waiting for ts_mouse_wheel; they are taken from the device and
// held until then. False until the mouse is opened.
bool wheel_waiting() noexcept;

}  // namespace ts::input
