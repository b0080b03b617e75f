// What the terminal can do, from the terminfo database, with xterm's sequences as the
// defaults when the terminal type is unknown. Owns copies of the strings, so the database
// entry is released once they are taken.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/key_decoder.h"

namespace ts::platform::terminal {

struct Caps {
    std::string term;  // the terminal type asked for ("" when unset)
    bool from_database = false;

    // Screen and modes.
    std::string smcup, rmcup, smkx, rmkx, clear;
    // Cursor: position (cup takes row, column), relative motion with a count, one left.
    std::string cup, home, cuf, cub, cud, cuu, cub1;
    std::string civis, cnorm;
    // Cursor shape: Ss takes the DECSCUSR number, Se resets it. Empty without support.
    std::string ss, se;
    // Colours and attributes: setaf and setab take a colour number.
    std::string sgr0, bold, rev, setaf, setab;
    int colors = 0;
    // Alternate character set: acs[letter] is the byte the terminal shows the VT100 line
    // drawing character `letter` for in that set, 0 when it has none.
    std::string smacs, rmacs, enacs;  // enacs makes the alternate set available
    std::array<uint8_t, 128> acs{};
    // Erasing and repeating: el to the end of the line, ech a count of cells (neither moves
    // the cursor); rep writes a character a count of times. bce: erased cells take the
    // background colour of the pen.
    std::string el, ech, rep;
    bool bce = false;
    // Scrolling: csr sets the scrolling region (top and bottom row); ind and indn scroll it
    // up, ri and rin down, at its bottom and top rows.
    std::string csr, ind, indn, ri, rin;
    // Margins: am, the terminal wraps at the right edge; xenl, it waits before wrapping.
    bool am = true, xenl = true;
    // Size from the database, 0 when not given.
    int cols = 0, rows = 0;
    // The terminal reports the mouse in xterm's way.
    bool mouse = false;
    // Synchronized update (the entry's extended Sync, as a flag or a string taking 1 to
    // begin and 2 to end): the terminal shows what comes between the two at once. Empty when
    // the entry does not say.
    std::string sync_begin, sync_end;
    // The key strings of the entry, for the input decoder; empty under the xterm defaults,
    // which the decoder's built-in forms cover.
    KeyTable keys;

    // A capability with one or two numeric parameters applied.
    std::string apply(const std::string &cap, int a) const noexcept;
    std::string apply(const std::string &cap, int a, int b) const noexcept;
};

// The capabilities of terminal type `term` (null: $TERM) for output on `fd`. An unknown
// type, or one that cannot place the cursor, gets the built-in xterm defaults.
Caps load_caps(const char *term, int fd) noexcept;

// Whether terminal type `term` (null: $TERM) is known to the database without cursor
// addressing, so that it cannot show a screen (such as "dumb").
bool cannot_address(const char *term) noexcept;

}  // namespace ts::platform::terminal
