// The one way an operation fails: report the code under the operation's name, then return
// the code.
#pragma once

#include <cstdint>

#include "core/operations.h"
#include "tessella.h"

namespace ts::core {

inline int16_t fail(int16_t code, Op op) noexcept {
    wn_errorhandler(code, index_of(op));
    return code;
}

}  // namespace ts::core
