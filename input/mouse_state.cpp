// The mouse functions' process-wide state: the opened device, the click detector's memory
// between calls and the press and release counts of the queue drains.
#include "input/mouse_state.h"

#include "input/mouse_internal.h"

namespace ts::input {

MouseState mouse_state;

// Puts every field back to its value at load; ts_reset calls it.
void reset_mouse_state() noexcept { mouse_state = MouseState{}; }

}  // namespace ts::input
