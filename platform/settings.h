// Settings of the platform layer that applications make: before wn_init, except
// job_control and resize_events, which may change at any time.
#pragma once

namespace ts::platform {

struct Settings {
    bool fit_screen = false;  // size the library's screen to the terminal instead of 80 x 25
    bool utf8_ansi = false;   // under method 3, write each character as its UTF-8 form
    bool job_control = true;  // the terminal's suspend key stops the program
    bool sync_updates = true;  // wrap presents in synchronized update where the terminal has it
    bool resize_events = false;  // the program hears of a resize as a key (ts_resize_events)
};

inline Settings settings;

// Whether a backend queues kResizeKey on a resize: when the library follows the display's
// size, or the program asked to hear of it. Programs that do neither never see that key.
inline bool resize_wakes() noexcept { return settings.fit_screen || settings.resize_events; }

}  // namespace ts::platform
