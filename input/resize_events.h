// A resize as the library's input sees it: the backend's resize key taken out of the keyboard
// queue, the screen fitted to the display (ts_terminal_fit_screen), and TS_KEY_RESIZE owed to
// a program that asked for it (ts_resize_events).
#pragma once

#include "platform/platform.h"

namespace ts::input {

// Whether a keystroke record is the backend's resize key.
bool is_resize_key(const platform::KeyInfo &key) noexcept;

// After the resize key was taken from the queue: fits the screen to the display when the
// screen follows it, and owes the program a TS_KEY_RESIZE when it asked to hear of resizes.
void on_resize_key() noexcept;

// Whether a TS_KEY_RESIZE is owed and the read under way is the program's own (a read made
// inside another library function, such as the line editor's, leaves it owed).
bool resize_key_due() noexcept;

// Hands the owed key out: true when there was one to hand out.
bool take_resize_key() noexcept;

// Turns delivery on or off (an owed key is dropped when it is turned off); the setting before.
bool set_resize_events(bool on) noexcept;

// Back to the state at load (ts_reset).
void reset_resize_events() noexcept;

}  // namespace ts::input
