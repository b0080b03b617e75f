// Code page 437, the character set of the text screen, as Unicode and back: the table lives
// in cp437.cpp; the picture export of the memory platform, the terminal's output and input
// and ts_utf8_to_cp437 use it.
#pragma once

#include <cstdint>

namespace ts::platform {

// The Unicode code point shown for screen character `ch` (0x00 as a space, 0xFF as a
// no-break space).
char16_t cp437_to_unicode(uint8_t ch) noexcept;

// The screen character that shows code point `c`, or -1 when code page 437 has none. The
// control characters U+0000-U+001F and U+007F keep their own byte; the space is 0x20 and
// the no-break space 0xFF; a few characters it lacks get the byte of the same glyph (beta
// as the sharp s 0xE1, Greek mu as the micro sign 0xE6, the ohm sign as Omega 0xEA, n-ary
// summation as Sigma 0xE4, element-of as epsilon 0xEE, the phi symbol and the empty set as
// phi 0xED).
int16_t unicode_to_cp437(char32_t c) noexcept;

}  // namespace ts::platform
