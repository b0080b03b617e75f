// Code page 437, the character set of the text screen, as Unicode: the table lives in
// cp437.cpp; the picture export of the memory platform uses it.
#pragma once

#include <cstdint>

namespace ts::platform {

// The Unicode code point shown for screen character `ch` (0x00 as a space, 0xFF as a
// no-break space).
char16_t cp437_to_unicode(uint8_t ch) noexcept;

}  // namespace ts::platform
