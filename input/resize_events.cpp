// ts_resize_events and what happens when the backend's resize key reaches the library. The key
// itself never reaches the program: it only wakes the wait, and the program sees TS_KEY_RESIZE
// (once for each resize the backend reported) when it asked to.
#include "input/resize_events.h"

#include <algorithm>

#include "core/api.h"
#include "core/state.h"
#include "platform/settings.h"
#include "tessella_platform.h"

namespace ts::input {

namespace {

bool key_owed = false;

int16_t clamp_side(uint16_t side) noexcept {
    return static_cast<int16_t>(std::min<uint16_t>(side, 0x7FFF));
}

}  // namespace

bool is_resize_key(const platform::KeyInfo &key) noexcept {
    return key.status != 0 && ((key.scan << 8) | key.ch) == platform::kResizeKey;
}

void on_resize_key() noexcept {
    uint16_t cols = 0, rows = 0;
    if (!platform::take_resize(&cols, &rows)) return;
    bool differs = cols != static_cast<uint16_t>(physical_columns) ||
                   rows != static_cast<uint16_t>(physical_rows);
    if (platform::settings.fit_screen && core::started && differs)
        ts_resize_screen(clamp_side(cols), clamp_side(rows));
    if (platform::settings.resize_events) key_owed = true;
}

bool resize_key_due() noexcept { return key_owed && core::api_depth == 1; }

bool take_resize_key() noexcept {
    if (!resize_key_due()) return false;
    key_owed = false;
    return true;
}

bool set_resize_events(bool on) noexcept {
    bool before = platform::settings.resize_events;
    platform::settings.resize_events = on;
    if (!on) key_owed = false;
    return before;
}

void reset_resize_events() noexcept { key_owed = false; }

}  // namespace ts::input

extern "C" int16_t ts_resize_events(int16_t on) {
    TS_ENTRY;
    return ts::input::set_resize_events(on != 0) ? 1 : 0;
}
