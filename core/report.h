// The one way an operation fails: report the code under the operation's name index, then
// return the code.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::core {

inline int16_t fail(int16_t code, int16_t index) noexcept {
    wn_errorhandler(code, index);
    return code;
}

}  // namespace ts::core
