// Private state of the mouse functions: the device handle and the click detector's memory.
#pragma once

#include <cstdint>

namespace ts::input {

// Forgets the opened mouse, its handle, the pending click result, the last reported position,
// the press and release counts, the wheel's held notches and its wake setting.
void reset_mouse_state() noexcept;

}  // namespace ts::input
