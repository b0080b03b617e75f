// The state of the headless machine behind the memory backend, shared by the backend's
// services (memory_backend.cpp) and its controls (memory_controls.cpp, memory_svg.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace ts::platform::memory {

struct TimedKey {
    uint16_t code;  // scan code x 256 + character
    uint32_t at;    // clock time from which it is visible
};

// Wheel notches queued as one event.
struct TimedWheel {
    int16_t dx, dy;     // notches right (left when negative) and down (up when negative)
    uint16_t row, col;  // 0-based cell
    uint32_t at;        // clock time from which it is visible
};

struct Machine {
    uint16_t cols = 0, rows = 0;
    std::vector<uint8_t> cells;  // rows x cols cells, character then attribute
    ModeInfo mode;
    uint16_t cursor_row = 0, cursor_col = 0;
    CursorInfo shape;

    std::deque<TimedKey> keys;     // keystroke timeline, in order of visibility
    std::deque<MouseEvent> mouse;  // mouse-event timeline, `time` is when it enters the queue
    std::deque<TimedWheel> wheel;  // wheel timeline, apart from the mouse events
    uint32_t last_event_at = 0;    // latest time of any queued keystroke or mouse event
    std::optional<uint8_t> pending_scan;  // second byte of a console read
    uint16_t shift = 0;

    uint32_t clock = 0;
    uint32_t slept = 0;
    uint16_t sleeps = 0;
    uint16_t underflows = 0;
    int16_t sem_created = 0;
    int16_t sem_cleared = 0;
    bool protected_mode = true;
    bool mouse_present = true;
    bool pointer_shown = false;
    uint16_t pointer_row = 0, pointer_col = 0;
    bool resized = false;  // the screen changed size (ts_mem_resize) since take_resize
};

// The machine itself; valid once start() has run.
Machine &state() noexcept;

}  // namespace ts::platform::memory
