// The screen update method: the exported setting `method` read in one place. Every layer
// that must know how cells reach the display asks here instead of comparing the number.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::core {

enum class UpdateMethod : uint8_t {
    none = 0,   // any value but the two below: cells reach the off-screen buffers only
    video = 1,  // the cell-string video services
    ansi = 3,   // ANSI escape sequences and characters on standard output
};

// The method in force; an application may change `method` between any two calls.
inline UpdateMethod update_method() noexcept {
    switch (method) {
        case 1: return UpdateMethod::video;
        case 3: return UpdateMethod::ansi;
        default: return UpdateMethod::none;
    }
}

inline bool method_is_video() noexcept { return update_method() == UpdateMethod::video; }
inline bool method_is_ansi() noexcept { return update_method() == UpdateMethod::ansi; }

}  // namespace ts::core
