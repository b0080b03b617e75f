// State shared by the mouse functions (mouse.cpp) and the click detector (click_detector.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace ts::input {

struct MouseState {
    uint16_t handle = 0;          // the opened device; valid after kb_ismouse succeeded
    int16_t pending = 0;          // click result to deliver on the next call, 0 for none
    int16_t last_col = 0;         // last reported position, mouse coordinates
    int16_t last_row = 0;
    std::array<uint16_t, 3> presses{};   // per button, counted by kb_mousepressed
    std::array<uint16_t, 3> releases{};  // per button, counted by kb_mousereleased
};

extern MouseState mouse_state;

}  // namespace ts::input
