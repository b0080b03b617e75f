// Private state of the mouse functions: the device handle and the click detector's memory.
#pragma once

#include <cstdint>

namespace ts::input {

// Forgets the mouse handle, the pending click result and the last reported position.
void reset_mouse_state() noexcept;

}  // namespace ts::input
