// Settings of the platform layer that applications make before wn_init (job control: at any
// time).
#pragma once

namespace ts::platform {

struct Settings {
    bool fit_screen = false;  // size the library's screen to the terminal instead of 80 x 25
    bool utf8_ansi = false;   // under method 3, write each character as its UTF-8 form
    bool job_control = true;  // the terminal's suspend key stops the program
    bool sync_updates = true;  // wrap presents in synchronized update where the terminal has it
};

inline Settings settings;

}  // namespace ts::platform
