// The entry guard of every exported function: it counts nested library calls so that the
// platform can bring the display up to date once, when the outermost call returns to the
// application (a terminal is sent only the cells that changed).
#pragma once

#include "platform/platform.h"

namespace ts::core {

inline int api_depth = 0;

class ApiCall {
  public:
    ApiCall() noexcept { ++api_depth; }
    ~ApiCall() {
        if (--api_depth == 0) platform::present();
    }
    ApiCall(const ApiCall &) = delete;
    ApiCall &operator=(const ApiCall &) = delete;
};

}  // namespace ts::core

// First statement of every exported function.
#define TS_ENTRY const ::ts::core::ApiCall ts_api_call_
