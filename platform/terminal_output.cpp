// The output buffer and the write loop beneath it.
#include "platform/terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace ts::platform::terminal {

bool write_all(int fd, const char *data, size_t length) noexcept {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        return false;
    }
    return true;
}

void Output::flush() noexcept {
    if (buffer_.empty()) return;
    if (write_all(fd_, buffer_.data(), buffer_.size())) sent_ += buffer_.size();
    buffer_.clear();
}

Output &output() noexcept {
    static Output the_output;
    return the_output;
}

}  // namespace ts::platform::terminal
