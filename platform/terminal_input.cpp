// The input queue of the terminal backend. A lone Esc, or the start of a sequence, waits
// kEscWaitMs for the rest; then it is decided as it stands. Bytes are decoded as the queues
// have room: what does not fit yet stays undecoded, so a long paste arrives whole while the
// program keeps reading. The undecoded bytes are bounded (kMaxPending); beyond that the
// backend reads no more until the program has taken keys, and the rest waits in the
// system's buffer of the terminal, as it does while the program is busy.
#include "platform/terminal_input.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/key_decoder.h"
#include "platform/terminal_session.h"

namespace ts::platform::terminal::input {

namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kMaxPending = size_t{4} << 20;  // undecoded bytes held at most
constexpr size_t kCompactAt = 64 * 1024;        // decoded bytes left in front before a move
constexpr size_t kKeptCapacity = 256 * 1024;    // room kept once the bytes are all decoded
constexpr size_t kMaxKeys = 256;
constexpr size_t kMaxMouseEvents = 256;
constexpr uint8_t kKeyStatus = 0x40;  // the record holds a keystroke

// Why a decode stopped before the end of the bytes held (drained: it reached the end).
enum class Stop : uint8_t { drained, waiting, keys_full, mouse_full };

int in_fd = 0;
bool utf8_input = false;
KeyTable entry_table;
ScreenSize screen_size = nullptr;
// Bytes read; those from `at` on are not decoded yet. Grown with realloc, so that a
// failed growth leaves the input where it is, in the system's buffer, instead of ending
// the program.
struct Pending {
    uint8_t *data = nullptr;
    size_t size = 0, capacity = 0, at = 0;

    // Room for `more` bytes after those held, the decoded front moved out first when the
    // block is too small.
    bool reserve(size_t more) {
        if (size + more > capacity && at > 0) compact();
        size_t wanted = size + more;
        if (wanted <= capacity) return true;
        size_t grown = std::max(wanted, std::min(2 * capacity, kMaxPending + kReadChunk));
        auto *moved = static_cast<uint8_t *>(std::realloc(data, grown));
        if (!moved) return false;
        data = moved;
        capacity = grown;
        return true;
    }
    void compact() {
        std::memmove(data, data + at, size - at);
        size -= at;
        at = 0;
    }
    void release() {
        std::free(data);
        *this = Pending{};
    }
};
Pending pending;
long incomplete_since = -1;  // when the undecoded start of a sequence arrived, -1 none
bool ended = false;
std::deque<KeyInfo> keys;
std::deque<MouseEvent> mouse;
uint8_t buttons_held = 0;
uint16_t latest_shift = 0;
int suspend_byte = -1;
bool (*suspend_handler)() = nullptr;
WheelNotches wheel;

size_t held_bytes() { return pending.size - pending.at; }
const uint8_t *held_data() { return pending.data + pending.at; }

// Forgets the first `n` undecoded bytes; the decoded front is moved out once it is large
// and at least half of what is kept, so that each byte is moved a bounded number of times.
void drop_held(size_t n) {
    pending.at += n;
    if (pending.at == pending.size) {
        if (pending.capacity > kKeptCapacity) pending.release();
        pending.size = pending.at = 0;
    } else if (pending.at >= kCompactAt && 2 * pending.at >= pending.size) {
        pending.compact();
    }
}

size_t room_for_bytes() { return kMaxPending - std::min(kMaxPending, held_bytes()); }

// Appends what fits under the bound (and in memory); returns how much did.
size_t append_held(const uint8_t *data, size_t length) {
    size_t n = std::min(length, room_for_bytes());
    if (n == 0 || !pending.reserve(n)) return 0;
    std::memcpy(pending.data + pending.size, data, n);
    pending.size += n;
    return n;
}

MouseReport on_this_screen(const MouseReport &report) {
    if (!screen_size) return report;
    uint16_t cols = 0, rows = 0;
    screen_size(&cols, &rows);
    return on_screen(report, cols, rows);
}

void queue_key(const Decoded &d) {
    latest_shift = d.shift;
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
    MouseReport r = on_this_screen(d.mouse);
    mouse.push_back(MouseEvent{fs, now_ms(), r.row, r.col});
}

// Whether the key of `length` bytes at `at` is the suspend key and its handler took it.
bool taken_by_suspend(const uint8_t *at, size_t length) {
    return suspend_handler && length == 1 && at[0] == suspend_byte && suspend_handler();
}

void gather_wheel(const Decoded &d) {
    MouseReport r = on_this_screen(d.mouse);
    add_notches(wheel, r.wheel_dx, r.wheel_dy, r.row, r.col);
}

// Why the result `d` cannot be taken now, or drained when it can.
Stop no_room_for(const Decoded &d) {
    if (d.outcome == Outcome::need_more) return Stop::waiting;
    if (d.outcome == Outcome::key && keys.size() >= kMaxKeys) return Stop::keys_full;
    if (d.outcome == Outcome::mouse && mouse.size() >= kMaxMouseEvents) return Stop::mouse_full;
    return Stop::drained;
}

// Decodes what the buffer holds while the queues have room; `final` decides an unfinished
// sequence as it stands. The bytes are looked up afresh for each result, as the suspend
// handler runs in between.
Stop decode(bool final) {
    bool used = false;
    Stop stop = Stop::drained;
    while (held_bytes() > 0) {
        const uint8_t *at = held_data();
        Decoded d = decode_input(at, held_bytes(), final, utf8_input, &entry_table);
        stop = no_room_for(d);
        if (stop != Stop::drained) break;
        if (d.outcome == Outcome::key && !taken_by_suspend(at, d.length)) queue_key(d);
        if (d.outcome == Outcome::mouse) queue_mouse(d);
        if (d.outcome == Outcome::wheel) gather_wheel(d);
        drop_held(d.length);
        used = true;
    }
    if (stop != Stop::waiting)
        incomplete_since = -1;
    else if (incomplete_since < 0 || used)
        incomplete_since = static_cast<long>(now_ms());
    return stop;
}

// A program that asks for a key when none is queued, while mouse events it has not read
// fill their queue and hold back what follows them, loses the oldest of those events, one
// at a time, until a key comes through or nothing more is held back.
void make_room_for_keys(bool final) {
    if (!keys.empty() || held_bytes() == 0) return;
    while (keys.empty() && decode(final) == Stop::mouse_full) mouse.pop_front();
}

// Milliseconds left before an unfinished sequence is decided; -1 when none waits.
int esc_wait_left() {
    if (incomplete_since < 0) return -1;
    long waited = static_cast<long>(now_ms()) - incomplete_since;
    return waited >= kEscWaitMs ? 0 : static_cast<int>(kEscWaitMs - waited);
}

// Reads what has arrived into the undecoded bytes, as much as their bound leaves room for.
void read_some() {
    size_t want = std::min(kReadChunk, room_for_bytes());
    if (want == 0) return;
    if (!pending.reserve(want)) return;  // left in the system's buffer
    ssize_t n = ::read(in_fd, pending.data + pending.size, want);
    if (n > 0) pending.size += static_cast<size_t>(n);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
        ended = true;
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

void configure(int fd, bool utf8, const KeyTable &entry, ScreenSize size) noexcept {
    in_fd = fd;
    utf8_input = utf8;
    entry_table = entry;
    screen_size = size;
    pending.release();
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
    else if (esc_wait_left() == 0 || held_bytes()) decode(true);
}

void wait_key(void (*on_wake)()) noexcept {
    make_room_for_keys(false);
    while (keys.empty() && !ended) {
        wait_once(-1, on_wake);
        make_room_for_keys(false);
    }
    if (keys.empty()) make_room_for_keys(true);  // what was left when input ended
}

bool front_key(KeyInfo *key) noexcept {
    make_room_for_keys(ended);
    if (keys.empty()) return false;
    *key = keys.front();
    return true;
}

bool pop_key(KeyInfo *key) noexcept {
    if (!front_key(key)) return false;
    keys.pop_front();
    if (held_bytes()) decode(ended);  // the queue has room for what waits
    return true;
}

// A resize is never lost to a full queue (a long paste keeps it full): it may go one key past
// the queue's bound, once, since a second resize behind it says nothing more.
void queue_resize_key() noexcept {
    KeyInfo key;
    key.ch = static_cast<uint8_t>(kResizeKey & 0xFF);
    key.scan = static_cast<uint8_t>(kResizeKey >> 8);
    if (keys.size() >= kMaxKeys && keys.back().ch == key.ch && keys.back().scan == key.scan) return;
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
    if (held_bytes()) decode(ended);  // the queue has room for what waits
    return true;
}

WheelNotches take_wheel() noexcept {
    WheelNotches taken = wheel;
    wheel = WheelNotches{};
    return taken;
}

size_t undecoded_bytes() noexcept { return held_bytes(); }

size_t max_undecoded_bytes() noexcept { return kMaxPending; }

bool take_byte(uint8_t *byte) noexcept {
    if (held_bytes() == 0) return false;
    *byte = *held_data();
    drop_held(1);
    if (held_bytes() == 0) incomplete_since = -1;
    return true;
}

void hold(const std::string &read_elsewhere) noexcept {
    size_t n = append_held(reinterpret_cast<const uint8_t *>(read_elsewhere.data()),
                           read_elsewhere.size());
    if (n) decode(false);
}

uint32_t now_ms() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace ts::platform::terminal::input
