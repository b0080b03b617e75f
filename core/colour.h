// Colour numbers to attributes: the background through ibm_bcolor_table into the high
// nibble, the foreground through ibm_fcolor_table into the low one. Only the low four bits
// of each number index the tables, so no number reads past them.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::core {

inline uint8_t attribute(int fg, int bg) noexcept {
    return static_cast<uint8_t>(ibm_bcolor_table[bg & 0x0F] * 16 + ibm_fcolor_table[fg & 0x0F]);
}

// An attribute byte passed through the colour tables again, nibble by nibble.
inline uint8_t remapped(uint8_t attr) noexcept { return attribute(attr & 0x0F, attr >> 4); }

}  // namespace ts::core
