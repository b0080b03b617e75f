// What the terminal screen tests expect to see: the line-drawing forms of the screen
// characters, the terminal flavours they run on, the colours each attribute shows as, and
// the check that the terminal shows exactly the model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"
#include "support/line_drawing.h"
#include "support/terminal_look.h"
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

using ts::test::expected_char;
using ts::test::expected_look;
using ts::test::Flavour;
using ts::test::kFlavours;
using ts::test::kLineDrawing;
using ts::test::LineDrawing;
using ts::test::Look;

// The look of an attribute as the emulator reports a cell.

inline Shown expected_colours(uint8_t attr, int colours) {
    Look look = expected_look(attr, colours);
    Shown s;
    s.fg = look.fg;
    s.bg = look.bg;
    s.bold = look.bold;
    s.reverse = look.reverse;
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
