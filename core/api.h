// The entry guard of every exported function: it counts nested library calls so that the
// platform can bring the display up to date once, when the outermost call returns to the
// application (a terminal is sent only the cells that changed).
#pragma once

#include "platform/platform.h"

namespace ts::core {

inline int api_depth = 0;

// Set by the compositor when repaints wait for the outermost call to return; the hook sends
// them (render/compositor.cpp installs it).
inline bool repaint_waiting = false;
inline void (*outermost_return_hook)() noexcept = nullptr;

class ApiCall {
  public:
    ApiCall() noexcept { ++api_depth; }
    ~ApiCall() {
        if (api_depth == 1 && repaint_waiting && outermost_return_hook) outermost_return_hook();
        if (--api_depth == 0) platform::present();
    }
    ApiCall(const ApiCall &) = delete;
    ApiCall &operator=(const ApiCall &) = delete;
};

}  // namespace ts::core

// First statement of every exported function.
#define TS_ENTRY const ::ts::core::ApiCall ts_api_call_
