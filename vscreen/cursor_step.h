// Moving a tile's cursor on by one column or row without leaving 16 bits. A virtual screen
// may be 32767 cells wide or high, so "one past the last column (row)" is not always a value
// the cursor can hold; the step then leaves the cursor where it is and says it ran past, and
// the caller wraps or scrolls exactly as it does one past any other last column or row.
#pragma once

#include <cstdint>

namespace ts::vscreen {

// Adds 1 to a cursor coordinate; false, and the coordinate unchanged, at 32767.
inline bool step_on(int16_t &coordinate) noexcept {
    if (coordinate == INT16_MAX) return false;
    ++coordinate;
    return true;
}

}  // namespace ts::vscreen
