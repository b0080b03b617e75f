// What the terminal backend's cells must look like on a terminal emulator, shared by the
// terminal screen tests and the output fuzzers: the terminal flavours they run on, the
// character each screen character shows as, and the colours each attribute shows as.
#pragma once

#include <cstdint>

#include "line_drawing.h"
#include "platform/cp437.h"
#include "platform/terminal_backend.h"

namespace ts::test {

// PC colour order to the terminal's: red and blue swap places, so do cyan and brown.
inline constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Flavour {
    const char *name;
    const char *term;
    bool utf8;
    int colours;  // 16: bright colours as colours; 8: bright foreground as bold
};

inline constexpr Flavour kFlavours[] = {
    {"xterm-256color, UTF-8", "xterm-256color", true, 16},
    {"xterm-256color, no UTF-8", "xterm-256color", false, 16},
    {"screen, UTF-8", "screen", true, 8},
    {"screen, no UTF-8", "screen", false, 8},
    {"unknown type, no UTF-8", "no-such-terminal-type", false, 16},
};
inline constexpr int kFlavourCount = sizeof kFlavours / sizeof kFlavours[0];

// What the character of a cell must look like; 0 when any plain ASCII stand-in will do. The
// dark shade (the thumbwheel's thumb) is the block of the terminal's set where it has one
// (the test terminal has none and shows the letter), else the diamond, so that it stands
// out of the checkerboard of the light shade (its track).
inline char32_t expected_char(uint8_t ch, bool utf8) {
    if (utf8) return ch == 0 ? U' ' : ts::platform::cp437_to_unicode(ch);
    if (ch == 0 || ch == 0x20 || ch == 0xFF) return U' ';
    if (ch > 0x20 && ch < 0x7F) return ch;
    if (ch == 0xB2) return ts::platform::terminal::caps().acs['0'] ? U'0' : U'◆';
    for (const LineDrawing &l : kLineDrawing)
        if (l.ch == ch) return l.shown;
    return 0;
}

// The terminal's colour numbers an attribute shows as, and whether in bold and reverse video.
struct Look {
    int fg, bg;
    bool bold, reverse;
};

inline Look expected_look(uint8_t attr, int colours) {
    int fg = attr & 15, bg = attr >> 4;
    if (colours >= 16) return {kAnsi[fg & 7] + (fg & 8 ? 8 : 0), kAnsi[bg & 7] + (bg & 8 ? 8 : 0), false, false};
    // With 8 colours, colour n on n + 8 is sent swapped, reversed and bold.
    if (ts::platform::terminal::collides_in_eight(attr)) return {kAnsi[bg & 7], kAnsi[fg & 7], true, true};
    return {kAnsi[fg & 7], kAnsi[bg & 7], (fg & 8) != 0, false};
}

}  // namespace ts::test
