// The mouse functions' process-wide state: the opened device and the click detector's
// memory between calls.
#include "input/mouse_state.h"

#include "input/mouse_internal.h"

namespace ts::input {

MouseState mouse_state;

void reset_mouse_state() noexcept { mouse_state = MouseState{}; }

}  // namespace ts::input
