// ts_mouse_wheel: the wheel's notches since the last call. The wheel is apart from the mouse
// event queue, so kb_mouseclicks, the press and release counts and the buttons held never
// see it.
#include <cstdint>
#include <cstdlib>

#include "core/api.h"
#include "input/mouse_internal.h"
#include "platform/platform.h"
#include "tessella_platform.h"

namespace {

void put(int16_t *out, int16_t value) {
    if (out) *out = value;
}

// |dx| + |dy|, at most INT16_MAX.
int16_t notches(const ts::platform::WheelNotches &w) {
    int32_t total = std::abs(static_cast<int32_t>(w.dx)) + std::abs(static_cast<int32_t>(w.dy));
    return static_cast<int16_t>(total > INT16_MAX ? INT16_MAX : total);
}

}  // namespace

// Takes the notches gathered since the last call: how many in all, and through the pointers
// (each may be null) which way, net, and the 0-based cell of the latest. Until kb_ismouse has
// opened the mouse, and when no notch came, 0 with everything 0.
extern "C" int16_t ts_mouse_wheel(int16_t *dx, int16_t *dy, int16_t *col, int16_t *row) {
    TS_ENTRY;
    using ts::input::mouse_state;
    ts::platform::WheelNotches wheel;
    if (mouse_state.opened) ts::platform::mou_take_wheel(&wheel, mouse_state.handle);
    put(dx, wheel.dx);
    put(dy, wheel.dy);
    put(col, static_cast<int16_t>(wheel.col));
    put(row, static_cast<int16_t>(wheel.row));
    return notches(wheel);
}
