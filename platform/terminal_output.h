// The terminal's output: one byte buffer in front of the output descriptor, so that the
// backend's own sequences and the library's text on standard output reach the terminal in
// the order they were produced. Owns the buffer and the descriptor number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ts::platform::terminal {

class Sink;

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
    // The same, then what `sink` (made on buffer()) holds; straight from the sink when
    // nothing was buffered before it.
    void flush(Sink &sink) noexcept;

    // Bytes handed to the descriptor since the output was made (for tests and tracing).
    uint64_t sent() const noexcept { return sent_; }

  private:
    std::string buffer_;
    int fd_ = 1;
    uint64_t sent_ = 0;
    void send(const char *data, size_t length) noexcept;
};

// Bytes on their way to the end of a string: short pieces gather in a fixed buffer written
// through a raw pointer and reach the string in one append when the buffer fills, when the
// string itself is asked for (for code that appends to it) and at finish. The string then
// holds everything put, in order.
class Sink {
  public:
    static constexpr size_t kRoom = 256;  // the most bytes room() gives at once
    explicit Sink(std::string &out) noexcept : out_(out) {}
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;
    ~Sink() { finish(); }

    // Where to write up to `n` bytes (n <= kRoom); advance() then says where they end.
    char *room(size_t n) noexcept {
        if (static_cast<size_t>(buffer_ + kRoom - at_) < n) finish();
        return at_;
    }
    void advance(char *end) noexcept { at_ = end; }

    void put(char byte) noexcept { *room(1) = byte, ++at_; }
    void put(std::string_view bytes) noexcept {
        if (bytes.size() > kRoom) {
            string().append(bytes);
            return;
        }
        char *at = room(bytes.size());
        if (bytes.size() <= kShortCopy) {  // a capability of a few bytes: no call
            for (char c : bytes) *at++ = c;
        } else {
            std::memcpy(at, bytes.data(), bytes.size());
            at += bytes.size();
        }
        at_ = at;
    }

    // Every byte put so far.
    size_t size() const noexcept { return out_.size() + static_cast<size_t>(at_ - buffer_); }
    // The string with every byte put so far in it.
    std::string &string() noexcept {
        finish();
        return out_;
    }
    void finish() noexcept {
        if (at_ != buffer_) spill();
    }
    // The bytes put since the string last took them, handed over: the sink forgets them.
    std::string_view take() noexcept {
        std::string_view held(buffer_, static_cast<size_t>(at_ - buffer_));
        at_ = buffer_;
        return held;
    }

  private:
    static constexpr size_t kShortCopy = 8;
    void spill() noexcept;  // the bytes held to the string
    std::string &out_;
    char *at_ = buffer_;
    char buffer_[kRoom];
};

inline void Output::flush(Sink &sink) noexcept {
    if (!buffer_.empty()) {
        sink.finish();
        flush();
        return;
    }
    std::string_view held = sink.take();
    if (!held.empty()) send(held.data(), held.size());
}

// A fixed capability string, put with one store of a word when it is that short.
class Snippet {
  public:
    static constexpr size_t kWord = sizeof(uint64_t);
    void set(std::string_view text) noexcept {
        text_ = text;
        length_ = static_cast<uint8_t>(text.size() <= kWord ? text.size() : 0);
        word_ = 0;
        std::memcpy(&word_, text.data(), length_);
    }
    bool empty() const noexcept { return text_.empty(); }
    size_t size() const noexcept { return text_.size(); }
    void put(Sink &out) const noexcept {
        if (!length_) {
            out.put(text_);
            return;
        }
        char *at = out.room(kWord);
        std::memcpy(at, &word_, kWord);
        out.advance(at + length_);
    }

  private:
    uint64_t word_ = 0;
    uint8_t length_ = 0;  // 0: longer than a word (or empty), put from text_
    std::string text_;
};

// The backend's one output buffer.
inline Output &output() noexcept {
    static Output the_output;
    return the_output;
}

// Writes all of `data` to `fd`, retrying after signals, partial writes and a full
// non-blocking descriptor. Async-signal-safe. False on an error.
bool write_all(int fd, const char *data, size_t length) noexcept;

}  // namespace ts::platform::terminal
