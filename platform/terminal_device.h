// Which descriptors the terminal backend draws on and reads keys from: standard input and
// output when both are terminals, else the controlling terminal (/dev/tty), opened here and
// closed again by release(). Owns that one descriptor.
#pragma once

namespace ts::platform::terminal::device {

struct Descriptors {
    int in_fd = 0;          // keys and the terminal's settings
    int out_fd = 1;         // everything shown
    bool terminal = false;  // a terminal was found; false: standard input and output as they are
};

// Finds the terminal, in this order: standard input and output when both are terminals;
// the controlling terminal, for both, when standard input or output is not a terminal (a
// file, a pipe), so that standard output stays the program's own; standard output alone when
// it is a terminal and there is no controlling terminal (keys then come from standard input).
// Closes a controlling terminal opened by an earlier call first.
Descriptors find() noexcept;

// Closes the controlling terminal if find() opened it; nothing otherwise.
void release() noexcept;

// Whether find() holds the controlling terminal open.
bool holds_tty() noexcept;

}  // namespace ts::platform::terminal::device
