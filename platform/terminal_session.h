// The terminal's life: taking it (raw mode, the sequences that set it up), giving it back
// exactly as found (at ts_reset, at exit, on fatal signals), suspending and continuing, and
// noticing a change of size. Owns the saved terminal settings, the signal handlers and the
// precomputed byte strings that the handlers write.
#pragma once

#include <cstdint>
#include <string_view>

namespace ts::platform::terminal::session {

// Events that signal handlers leave for the next present or wait.
inline constexpr unsigned kResized = 1;    // the terminal changed size
inline constexpr unsigned kContinued = 2;  // the process came back from a stop: repaint

// The descriptors of the terminal: input (keys, termios) and output.
void configure(int in_fd, int out_fd) noexcept;

// The bytes that set the terminal up (alternate screen, keypad, mouse) and those that undo
// them; the handlers write them as they are. Either may be changed while the session is open.
void set_strings(std::string_view take, std::string_view give_back) noexcept;

// Takes the terminal: saves its settings, puts it in raw mode, writes the take string and,
// with `signals`, installs the handlers. False when already open.
bool open(bool signals) noexcept;
// Gives the terminal back and removes the handlers. Nothing when not open.
void close() noexcept;
bool is_open() noexcept;

// For the error reporter's line read: line editing, echo and signal keys, then raw again.
void cooked() noexcept;
void raw() noexcept;

// The terminal's size, from the output (or input) descriptor; false when neither tells.
bool size(uint16_t *cols, uint16_t *rows) noexcept;

// A descriptor that becomes readable when a handler leaves an event, for the input wait.
int wake_fd() noexcept;
// Whether a handler left events that take_events has not taken yet.
bool events_waiting() noexcept;
// Takes the events that handlers left since the last call, and empties the wake pipe.
unsigned take_events() noexcept;
// Leaves an event as a handler would (for tests and for the backend itself).
void post_event(unsigned event) noexcept;

// The terminal's suspend character (VSUSP, Ctrl-Z unless stty changed it) as the settings
// found at open had it; -1 when there are none, when they had the signal keys off or the
// character disabled.
int suspend_char() noexcept;
// Job control from the suspend key: gives the terminal back and raises SIGTSTP, and when
// the process goes on takes the terminal again and leaves kContinued. With the library's
// own handler installed, that handler does it; with the program's, the handler runs with
// the terminal given back; with SIGTSTP ignored nothing happens. False when not open.
bool suspend() noexcept;

}  // namespace ts::platform::terminal::session
