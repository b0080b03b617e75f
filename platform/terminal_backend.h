// The terminal backend: the platform services on a real terminal (xterm and its kin, tmux,
// screen, the Linux console), through the terminfo database. Its parts: the session
// (terminal_session), the capabilities (terminal_caps), the screen model and presentation
// (terminal_screen, terminal_glyphs, terminal_acs), synchronized update (terminal_sync), the
// output buffer (terminal_output), the input (terminal_input, key_decoder) and the kernel
// services (terminal_kernel).
#pragma once

#include "platform/platform.h"
#include "platform/terminal_caps.h"
#include "platform/terminal_screen.h"

namespace ts::platform::terminal {

// Where and how the backend runs. Tests give pipes or a pseudo-terminal and a type.
struct Options {
    int in_fd = 0;               // keys and the terminal's settings
    int out_fd = 1;              // everything shown
    const char *term = nullptr;  // terminal type; null: $TERM
    int utf8 = -1;               // 1 UTF-8, 0 not, -1 from the locale
    bool signals = true;         // install the signal handlers while the session is open
    uint16_t cols = 0, rows = 0;  // the terminal's size when the descriptors cannot tell
};

// Starts a fresh terminal backend: capabilities loaded, an 80 x 25 model, empty input, no
// session open. Call select(backend()) to use it.
void start(const Options &options) noexcept;

const Backend &backend() noexcept;

// Starts a fresh terminal backend on the real terminal (device::find: standard input and
// output when both are terminals, else the controlling terminal, else standard output) with
// the type $TERM and the locale's character set. False when no terminal was found: the
// backend then runs on standard input and output as they are. A session still open is
// closed first, and a controlling terminal opened before is closed.
bool start_on_terminal() noexcept;

// Closes the controlling terminal that start_on_terminal opened, giving the terminal back
// first when a session is still open on it; nothing when none is held. Also at exit.
void release() noexcept;

// Whether the terminal type ($TERM) can show a screen (it can place the cursor): the
// default choice takes the terminal only then.
bool type_can_show_screen() noexcept;

// Whether the locale's character set is UTF-8 (LC_ALL, LC_CTYPE, LANG, then the C library's
// idea of it); the program's locale is left as it was.
bool locale_is_utf8() noexcept;

// What the backend holds, for tests.
const Screen &screen() noexcept;
const Caps &caps() noexcept;

}  // namespace ts::platform::terminal
