// The terminal's output: one byte buffer in front of the output descriptor, so that the
// backend's own sequences and the library's text on standard output reach the terminal in
// the order they were produced. Owns the buffer and the descriptor number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ts::platform::terminal {

class Output {
  public:
    void set_fd(int fd) noexcept { fd_ = fd; }
    int fd() const noexcept { return fd_; }

    void put(std::string_view bytes) noexcept { buffer_.append(bytes); }
    void put(char byte) noexcept { buffer_.push_back(byte); }
    bool empty() const noexcept { return buffer_.empty(); }
    // The bytes not written yet, for appending to in place.
    std::string &buffer() noexcept { return buffer_; }

    // Writes everything buffered; on an error the rest is dropped.
    void flush() noexcept;

    // Bytes handed to the descriptor since the output was made (for tests and tracing).
    uint64_t sent() const noexcept { return sent_; }

  private:
    std::string buffer_;
    int fd_ = 1;
    uint64_t sent_ = 0;
};

// The backend's one output buffer.
Output &output() noexcept;

// Writes all of `data` to `fd`, retrying after signals, partial writes and a full
// non-blocking descriptor. Async-signal-safe. False on an error.
bool write_all(int fd, const char *data, size_t length) noexcept;

}  // namespace ts::platform::terminal
