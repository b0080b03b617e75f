// The key strings of a terminfo entry as a table for the input decoder: which capability
// names which PC key, and how the entry numbers its function keys beyond F12.
#pragma once

#include <functional>
#include <string>

#include "platform/key_decoder.h"

namespace ts::platform::terminal {

// The string of capability `name` of the entry, "" when absent.
using CapString = std::function<std::string(const char *name)>;

// The decoder's table of the entry's key strings: the cursor and editing keys, back tab,
// keypad Enter, their shifted forms (kLFT, kDC ...) and the function keys. kf13 and up are
// read in one of two numberings: xterm's (kf13-kf24 Shift-F1 to Shift-F12, then Ctrl, Ctrl
// and Shift, Alt, Alt and Shift), chosen when kf13 sends the modified form of F1; else the
// VT220's (kf11-kf20 are F11 to F20, which a PC keyboard types as F11, F12 and Shift-F3 to
// Shift-F10; what lies beyond kf20 is left to the built-in forms). The keypad's position
// keys (ka1, kb2 ...) are left to the built-in forms, which decode them by their labels.
KeyTable entry_keys(const CapString &cap);

}  // namespace ts::platform::terminal
