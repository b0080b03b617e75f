// Finding the terminal: standard input and output, or the controlling terminal.
#include "platform/terminal_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ts::platform::terminal::device {

namespace {

constexpr const char *kControllingTerminal = "/dev/tty";
constexpr int kFirstFreeFd = 3;  // above standard input, output and error

int tty_fd = -1;

// Opens the controlling terminal for reading and writing, never making it the controlling
// terminal of a process that has none, closed across exec, and above descriptor 2 so that it
// cannot stand in for a closed standard stream. -1 when there is no controlling terminal.
int open_controlling_terminal() {
    int fd = -1;
    do {
        fd = ::open(kControllingTerminal, O_RDWR | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (fd < kFirstFreeFd) {
        int high = fcntl(fd, F_DUPFD_CLOEXEC, kFirstFreeFd);
        ::close(fd);
        fd = high;
    }
    if (fd >= 0 && !isatty(fd)) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

}  // namespace

Descriptors find() noexcept {
    release();
    if (isatty(0) && isatty(1)) return Descriptors{0, 1, true};
    tty_fd = open_controlling_terminal();
    if (tty_fd >= 0) return Descriptors{tty_fd, tty_fd, true};
    return Descriptors{0, 1, isatty(1) != 0};
}

void release() noexcept {
    if (tty_fd >= 0) ::close(tty_fd);
    tty_fd = -1;
}

bool holds_tty() noexcept { return tty_fd >= 0; }

}  // namespace ts::platform::terminal::device
