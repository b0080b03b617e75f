// ts_mouse_wheel and ts_mouse_wheel_wakes: the wheel's notches since the last call, and the
// opt-in that lets a notch end kb_mouseclicks' wait. The wheel is apart from the mouse event
// queue, so kb_mouseclicks, the press and release counts and the buttons held never see it;
// notches taken from the device to decide a wait are held in mouse_state until asked for.
#include <cstdint>
#include <cstdlib>

#include "core/api.h"
#include "input/mouse_internal.h"
#include "platform/platform.h"
#include "tessella_platform.h"

namespace ts::input {

namespace {

bool any(const platform::WheelNotches &w) { return w.dx != 0 || w.dy != 0; }

// Adds what the device gathered since the last take to the held notches.
void take_from_device() noexcept {
    if (!mouse_state.opened) return;
    platform::WheelNotches taken;
    platform::mou_take_wheel(&taken, mouse_state.handle);
    if (any(taken))
        platform::add_notches(mouse_state.wheel_held, taken.dx, taken.dy, taken.row, taken.col);
}

void put(int16_t *out, int16_t value) {
    if (out) *out = value;
}

// |dx| + |dy|, at most INT16_MAX.
int16_t notches(const platform::WheelNotches &w) {
    int32_t total = std::abs(static_cast<int32_t>(w.dx)) + std::abs(static_cast<int32_t>(w.dy));
    return static_cast<int16_t>(total > INT16_MAX ? INT16_MAX : total);
}

}  // namespace

bool wheel_waiting() noexcept {
    take_from_device();
    return any(mouse_state.wheel_held);
}

}  // namespace ts::input

extern "C" {

// Takes the notches gathered since the last call: how many in all, and through the pointers
// (each may be null) which way, net, and the 0-based cell of the latest. Until kb_ismouse has
// opened the mouse, and when no notch came, 0 with everything 0.
int16_t ts_mouse_wheel(int16_t *dx, int16_t *dy, int16_t *col, int16_t *row) {
    TS_ENTRY;
    using ts::input::mouse_state;
    ts::input::take_from_device();
    ts::platform::WheelNotches wheel = mouse_state.wheel_held;
    mouse_state.wheel_held = ts::platform::WheelNotches{};
    ts::input::put(dx, wheel.dx);
    ts::input::put(dy, wheel.dy);
    ts::input::put(col, static_cast<int16_t>(wheel.col));
    ts::input::put(row, static_cast<int16_t>(wheel.row));
    return ts::input::notches(wheel);
}

// With `on` nonzero a waiting notch ends kb_mouseclicks' wait as a waiting key does; returns
// the setting before.
int16_t ts_mouse_wheel_wakes(int16_t on) {
    TS_ENTRY;
    using ts::input::mouse_state;
    int16_t before = mouse_state.wheel_wakes ? 1 : 0;
    mouse_state.wheel_wakes = on != 0;
    return before;
}

}  // extern "C"
