// What the terminal screen tests expect to see: the line-drawing forms of the screen
// characters, the terminal flavours they run on, the colours each attribute shows as, and
// the check that the terminal shows exactly the model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"
#include "support/line_drawing.h"
#include "platform/terminal_backend.h"
#include "tessella.h"
#include "terminal_harness.h"

namespace ts::test::terminal_screens {

// The shared names the three files use, brought in with this namespace.
namespace p = ts::platform;
using ts::test::kAnsi;
using ts::test::put_cell;
using ts::test::Shown;
using ts::test::TerminalRig;
using ts::test::visible_bytes;

using ts::test::kLineDrawing;
using ts::test::LineDrawing;

struct Flavour {
    const char *name;
    const char *term;
    bool utf8;
    int colours;  // 16: bright colours as colours; 8: bright foreground as bold
};

inline const Flavour kFlavours[] = {
    {"xterm-256color, UTF-8", "xterm-256color", true, 16},
    {"xterm-256color, no UTF-8", "xterm-256color", false, 16},
    {"screen, UTF-8", "screen", true, 8},
    {"screen, no UTF-8", "screen", false, 8},
    {"unknown type, no UTF-8", "no-such-terminal-type", false, 16},
};

// What the character of a cell must look like; 0 when any plain ASCII stand-in will do. The
// dark shade (the thumbwheel's thumb) is the block of the terminal's set where it has one
// (the test terminal has none and shows the letter), else the diamond, so that it stands
// out of the checkerboard of the light shade (its track).
inline char32_t expected_char(uint8_t ch, bool utf8) {
    if (utf8) return ch == 0 ? U' ' : p::cp437_to_unicode(ch);
    if (ch == 0 || ch == 0x20 || ch == 0xFF) return U' ';
    if (ch > 0x20 && ch < 0x7F) return ch;
    if (ch == 0xB2) return p::terminal::caps().acs['0'] ? U'0' : U'◆';
    for (const LineDrawing &l : kLineDrawing)
        if (l.ch == ch) return l.shown;
    return 0;
}

inline Shown expected_colours(uint8_t attr, int colours) {
    int fg = attr & 15, bg = attr >> 4;
    Shown s;
    if (colours >= 16) {
        s.fg = kAnsi[fg & 7] + (fg & 8 ? 8 : 0);
        s.bg = kAnsi[bg & 7] + (bg & 8 ? 8 : 0);
    } else if (p::terminal::collides_in_eight(attr)) {  // n on n + 8: swapped, reversed, bold
        s.fg = kAnsi[bg & 7];
        s.bg = kAnsi[fg & 7];
        s.bold = s.reverse = true;
    } else {
        s.fg = kAnsi[fg & 7];
        s.bg = kAnsi[bg & 7];
        s.bold = fg & 8;
    }
    return s;
}

// Compares what the terminal shows with the model, cell by cell, over the area both have.
inline ::testing::AssertionResult shows_model(TerminalRig &rig, const Flavour &f) {
    const p::terminal::Screen &model = p::terminal::screen();
    int rows = std::min<int>(model.rows(), rig.config().rows);
    int cols = std::min<int>(model.cols(), rig.config().cols);
    const uint8_t *cells = const_cast<p::terminal::Screen &>(model).cells();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint8_t ch = cells[(r * model.cols() + c) * 2];
            uint8_t attr = cells[(r * model.cols() + c) * 2 + 1];
            Shown got = rig.terminal().cell(r, c);
            Shown want = expected_colours(attr, f.colours);
            char32_t want_ch = expected_char(ch, f.utf8);
            bool char_ok = want_ch ? got.ch == want_ch : got.ch > 0x20 && got.ch < 0x7F;
            if (!char_ok || got.fg != want.fg || got.bg != want.bg || got.bold != want.bold ||
                got.reverse != want.reverse || rig.terminal().width(r, c) != 1)
                return ::testing::AssertionFailure()
                       << "row " << r << " col " << c << ": model char " << int(ch) << " attr "
                       << int(attr) << " shows code point " << got.ch << " fg " << got.fg
                       << " bg " << got.bg << " bold " << got.bold << " reverse " << got.reverse
                       << ", expected " << uint32_t(want_ch) << " fg " << want.fg << " bg "
                       << want.bg << " bold " << want.bold << " reverse " << want.reverse
                       << " (code points in decimal)";
        }
    }
    return ::testing::AssertionSuccess();
}

inline TerminalRig::Config config_of(const Flavour &f) {
    TerminalRig::Config c;
    c.term = f.term;
    c.utf8 = f.utf8;
    return c;
}

// Every character in every attribute: cell i holds character i and attribute i x 7 (all
// 256 of each appear, in different pairings on each of the screen's 2000 cells).
inline void fill_every_character_and_attribute() {
    for (int i = 0; i < 80 * 25; ++i)
        put_cell(static_cast<uint16_t>(i / 80), static_cast<uint16_t>(i % 80),
                 static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7));
}

}  // namespace ts::test::terminal_screens
