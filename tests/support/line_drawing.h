// The VT100 line-drawing set as a terminal emulator shows it, shared by the terminal screen
// tests and the output fuzzers.
#pragma once

#include <cstdint>

namespace ts::test {

// The VT100 line-drawing set as the test terminal shows it (its less-or-equal and
// greater-or-equal signs are the slanted ones), for the screen characters that have a form
// in it: single and double lines alike, shades, and a few signs.
struct LineDrawing {
    uint8_t ch;
    char32_t shown;
};
inline constexpr LineDrawing kLineDrawing[] = {
    {0xB3, U'│'}, {0xBA, U'│'}, {0xC4, U'─'}, {0xCD, U'─'}, {0xDA, U'┌'}, {0xC9, U'┌'},
    {0xD5, U'┌'}, {0xD6, U'┌'}, {0xBF, U'┐'}, {0xBB, U'┐'}, {0xB8, U'┐'}, {0xB7, U'┐'},
    {0xC0, U'└'}, {0xC8, U'└'}, {0xD4, U'└'}, {0xD3, U'└'}, {0xD9, U'┘'}, {0xBC, U'┘'},
    {0xBE, U'┘'}, {0xBD, U'┘'}, {0xC3, U'├'}, {0xCC, U'├'}, {0xC6, U'├'}, {0xC7, U'├'},
    {0xB4, U'┤'}, {0xB9, U'┤'}, {0xB5, U'┤'}, {0xB6, U'┤'}, {0xC2, U'┬'}, {0xCB, U'┬'},
    {0xD1, U'┬'}, {0xD2, U'┬'}, {0xC1, U'┴'}, {0xCA, U'┴'}, {0xCF, U'┴'}, {0xD0, U'┴'},
    {0xC5, U'┼'}, {0xCE, U'┼'}, {0xD8, U'┼'}, {0xD7, U'┼'}, {0xB0, U'▒'}, {0xB1, U'▒'},
    {0xF8, U'°'}, {0xF1, U'±'}, {0xF3, U'⩽'}, {0xF2, U'⩾'}, {0xE3, U'π'},
    {0x9C, U'£'}, {0x04, U'◆'}, {0xFA, U'·'}, {0xF9, U'·'}, {0x07, U'·'},
};

}  // namespace ts::test
