// Reading the terminal: bytes from the input descriptor (waiting with poll), decoded into
// keystrokes, mouse events and wheel notches for the keyboard and mouse services as their
// queues have room. Owns the
// bytes not yet decoded, the entry's key strings, the two queues, the notches gathered, the
// buttons held and the modifiers of the latest key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/key_decoder.h"
#include "platform/platform.h"

namespace ts::platform::terminal::input {

// How long a lone Esc waits for the rest of a sequence.
inline constexpr int kEscWaitMs = 40;

// Gives the screen's columns and rows, onto which mouse positions are taken.
using ScreenSize = void (*)(uint16_t *cols, uint16_t *rows);

// Reads from `fd`; characters beyond ASCII arrive in UTF-8 when `utf8`; `entry` holds the key
// strings of the terminal's entry; mouse positions beyond the screen that `size` gives are
// taken as its last column or row (null: as the terminal reports them). Empties everything.
void configure(int fd, bool utf8, const KeyTable &entry = KeyTable{},
               ScreenSize size = nullptr) noexcept;

// A byte that, read by itself, is offered to `handler` before it becomes a keystroke: when
// the handler returns true, it is not queued. -1 (or a null handler) for none. Kept until
// the next configure.
void set_suspend_key(int byte, bool (*handler)()) noexcept;

// Takes what has arrived, without waiting.
void poll_now() noexcept;
// Waits until a keystroke is queued or input has ended. `on_wake` runs whenever a signal
// handler left an event (a resize, a continue) during the wait.
void wait_key(void (*on_wake)()) noexcept;

// The oldest keystroke, removed by pop_key; false when none is queued.
bool front_key(KeyInfo *key) noexcept;
bool pop_key(KeyInfo *key) noexcept;
// Queues kResizeKey behind the keystrokes already queued, even when they fill the queue.
void queue_resize_key() noexcept;
// Modifiers of the latest key, in the PC shift-state bits.
uint16_t shift() noexcept;
// True once the input descriptor has reached its end (or cannot be read).
bool at_end() noexcept;

size_t mouse_count() noexcept;
bool pop_mouse(MouseEvent *event) noexcept;

// The wheel notches gathered since the last take, with the cell of the latest one; all 0
// when none came. The sums saturate at the limits of int16_t.
WheelNotches take_wheel() noexcept;

// The bytes read but not decoded yet (waiting for room in the queues or the rest of a
// sequence), and their bound: beyond it nothing more is read from the descriptor until the
// program takes keys, so the rest waits in the system's buffer.
size_t undecoded_bytes() noexcept;
size_t max_undecoded_bytes() noexcept;

// Takes one byte that has been read but not decoded yet (for the line read).
bool take_byte(uint8_t *byte) noexcept;

// Bytes of the input that something else read (the answer to a query and what came with
// it): they are decoded after those already held, before anything read later.
void hold(const std::string &read_elsewhere) noexcept;

// Milliseconds of the monotonic clock, as event time stamps give them.
uint32_t now_ms() noexcept;

}  // namespace ts::platform::terminal::input
