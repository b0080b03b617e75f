// The input queue of the terminal backend. A lone Esc, or the start of a sequence, waits
// kEscWaitMs for the rest; then it is decided as it stands. Queues are bounded: input that
// arrives faster than it is read is dropped once they are full.
#include "platform/terminal_input.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>

#include "platform/key_decoder.h"
#include "platform/terminal_session.h"

namespace ts::platform::terminal::input {

namespace {

constexpr size_t kBufferSize = 1024;
constexpr size_t kMaxKeys = 256;
constexpr size_t kMaxMouseEvents = 256;
constexpr uint8_t kKeyStatus = 0x40;  // the record holds a keystroke

int in_fd = 0;
bool utf8_input = false;
KeyTable entry_table;
uint8_t bytes[kBufferSize];
size_t held_bytes = 0;
long incomplete_since = -1;  // when the undecoded start of a sequence arrived, -1 none
bool ended = false;
std::deque<KeyInfo> keys;
std::deque<MouseEvent> mouse;
uint8_t buttons_held = 0;
uint16_t latest_shift = 0;
int suspend_byte = -1;
bool (*suspend_handler)() = nullptr;
WheelNotches wheel;

void queue_key(const Decoded &d) {
    latest_shift = d.shift;
    if (keys.size() >= kMaxKeys) return;
    KeyInfo key;
    key.ch = static_cast<uint8_t>(d.code & 0xFF);
    key.scan = static_cast<uint8_t>(d.code >> 8);
    key.status = kKeyStatus;
    key.shift = d.shift;
    key.time = now_ms();
    keys.push_back(key);
}

void queue_mouse(const Decoded &d) {
    uint16_t fs = mouse_state_bits(d.mouse, buttons_held);
    if (mouse.size() >= kMaxMouseEvents) return;
    mouse.push_back(MouseEvent{fs, now_ms(), d.mouse.row, d.mouse.col});
}

// Whether the key of `length` bytes at `at` is the suspend key and its handler took it.
bool taken_by_suspend(const uint8_t *at, size_t length) {
    return suspend_handler && length == 1 && at[0] == suspend_byte && suspend_handler();
}

void gather_wheel(const Decoded &d) {
    add_notches(wheel, d.mouse.wheel_dx, d.mouse.wheel_dy, d.mouse.row, d.mouse.col);
}

// Decodes what the buffer holds; `final` decides an unfinished sequence as it stands.
void decode(bool final) {
    size_t used = 0;
    while (used < held_bytes) {
        Decoded d = decode_input(bytes + used, held_bytes - used, final, utf8_input, &entry_table);
        if (d.outcome == Outcome::need_more) break;
        if (d.outcome == Outcome::key && !taken_by_suspend(bytes + used, d.length)) queue_key(d);
        if (d.outcome == Outcome::mouse) queue_mouse(d);
        if (d.outcome == Outcome::wheel) gather_wheel(d);
        used += d.length;
    }
    std::memmove(bytes, bytes + used, held_bytes - used);
    held_bytes -= used;
    if (held_bytes == 0)
        incomplete_since = -1;
    else if (incomplete_since < 0 || used > 0)
        incomplete_since = static_cast<long>(now_ms());
}

// Milliseconds left before an unfinished sequence is decided; -1 when none waits.
int esc_wait_left() {
    if (incomplete_since < 0) return -1;
    long waited = static_cast<long>(now_ms()) - incomplete_since;
    return waited >= kEscWaitMs ? 0 : static_cast<int>(kEscWaitMs - waited);
}

void read_some() {
    if (held_bytes == kBufferSize) return;
    ssize_t n = ::read(in_fd, bytes + held_bytes, kBufferSize - held_bytes);
    if (n > 0) held_bytes += static_cast<size_t>(n);
    else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) ended = true;
}

// One wait of at most `timeout_ms` (-1: no limit) for input or a handler's event.
void wait_once(int timeout_ms, void (*on_wake)()) {
    int left = esc_wait_left();
    if (left >= 0 && (timeout_ms < 0 || left < timeout_ms)) timeout_ms = left;
    pollfd fds[2] = {{in_fd, POLLIN, 0}, {session::wake_fd(), POLLIN, 0}};
    int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout_ms);
    if (n < 0) {
        if (errno != EINTR) ended = true;
        return;
    }
    if (n > 0 && (fds[1].revents & POLLIN) && on_wake) on_wake();
    if (fds[0].revents & POLLNVAL) ended = true;
    else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) read_some();
    decode(false);
    if (esc_wait_left() == 0) decode(true);
}

}  // namespace

void configure(int fd, bool utf8, const KeyTable &entry) noexcept {
    in_fd = fd;
    utf8_input = utf8;
    entry_table = entry;
    held_bytes = 0;
    incomplete_since = -1;
    ended = false;
    keys.clear();
    mouse.clear();
    buttons_held = 0;
    latest_shift = 0;
    suspend_byte = -1;
    suspend_handler = nullptr;
    wheel = WheelNotches{};
}

void set_suspend_key(int byte, bool (*handler)()) noexcept {
    suspend_byte = byte;
    suspend_handler = handler;
}

void poll_now() noexcept {
    if (!ended) wait_once(0, nullptr);
    else if (esc_wait_left() == 0 || held_bytes) decode(true);
}

void wait_key(void (*on_wake)()) noexcept {
    while (keys.empty() && !ended) wait_once(-1, on_wake);
    if (keys.empty()) decode(true);  // what was left when input ended
}

bool front_key(KeyInfo *key) noexcept {
    if (keys.empty()) return false;
    *key = keys.front();
    return true;
}

bool pop_key(KeyInfo *key) noexcept {
    if (!front_key(key)) return false;
    keys.pop_front();
    return true;
}

void queue_resize_key() noexcept {
    if (keys.size() >= kMaxKeys) return;
    KeyInfo key;
    key.ch = static_cast<uint8_t>(kResizeKey & 0xFF);
    key.scan = static_cast<uint8_t>(kResizeKey >> 8);
    key.status = kKeyStatus;
    key.shift = latest_shift;
    key.time = now_ms();
    keys.push_back(key);
}

uint16_t shift() noexcept { return latest_shift; }

bool at_end() noexcept { return ended; }

size_t mouse_count() noexcept { return mouse.size(); }

bool pop_mouse(MouseEvent *event) noexcept {
    if (mouse.empty()) return false;
    *event = mouse.front();
    mouse.pop_front();
    return true;
}

WheelNotches take_wheel() noexcept {
    WheelNotches taken = wheel;
    wheel = WheelNotches{};
    return taken;
}

bool take_byte(uint8_t *byte) noexcept {
    if (held_bytes == 0) return false;
    *byte = bytes[0];
    std::memmove(bytes, bytes + 1, --held_bytes);
    if (held_bytes == 0) incomplete_since = -1;
    return true;
}

void hold(const std::string &read_elsewhere) noexcept {
    size_t n = std::min(read_elsewhere.size(), kBufferSize - held_bytes);
    std::memcpy(bytes + held_bytes, read_elsewhere.data(), n);
    held_bytes += n;
    if (n) decode(false);
}

uint32_t now_ms() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace ts::platform::terminal::input
