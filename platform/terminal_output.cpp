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

void Sink::spill() noexcept {
    size_t held = static_cast<size_t>(at_ - buffer_);
    // Room for twice what the string then holds, so that a present a little larger than the
    // largest before it still finds the room made.
    if (out_.size() + held > out_.capacity()) out_.reserve(2 * (out_.size() + held));
    out_.append(buffer_, held);
    at_ = buffer_;
}

// One write is the common case; what it leaves goes through write_all.
void Output::send(const char *data, size_t length) noexcept {
    ssize_t n = ::write(fd_, data, length);
    size_t done = n > 0 ? static_cast<size_t>(n) : 0;
    if (done == length || write_all(fd_, data + done, length - done)) sent_ += length;
}

void Output::flush() noexcept {
    if (buffer_.empty()) return;
    send(buffer_.data(), buffer_.size());
    buffer_.clear();
}


}  // namespace ts::platform::terminal
