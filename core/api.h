// The entry guard of every exported function: it counts nested library calls so that the
// platform can bring the display up to date once, when the outermost call returns to the
// application (a terminal is sent only the cells that changed). It also tells the platform
// whether the update method in force shows cells, when the outermost call begins (for the
// writes and waits inside it) and before that present (the call may have changed `method`).
#pragma once

#include "core/method.h"
#include "platform/platform.h"

namespace ts::core {

inline int api_depth = 0;

// Set by the compositor when repaints wait for the outermost call to return; the hook sends
// them (render/compositor.cpp installs it).
inline bool repaint_waiting = false;
inline void (*outermost_return_hook)() noexcept = nullptr;

inline void tell_platform_the_method() noexcept { platform::set_shows_cells(!method_is_ansi()); }

class ApiCall {
  public:
    ApiCall() noexcept {
        if (api_depth++ == 0) tell_platform_the_method();
    }
    ~ApiCall() {
        if (api_depth == 1 && repaint_waiting && outermost_return_hook) outermost_return_hook();
        if (--api_depth != 0) return;
        tell_platform_the_method();
        platform::present();
    }
    ApiCall(const ApiCall &) = delete;
    ApiCall &operator=(const ApiCall &) = delete;
};

}  // namespace ts::core

// First statement of every exported function.
#define TS_ENTRY const ::ts::core::ApiCall ts_api_call_
