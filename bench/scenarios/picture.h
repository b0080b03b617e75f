// Screens as a terminal shows them: the stream of each library replayed into libvterm one
// update at a time, and the picture each scenario should end with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scenarios.h"

namespace bench {

struct Cell {
    uint32_t ch = ' ';
    int fg = -1, bg = -1;  // terminal colour numbers, -1 the terminal's default
    bool operator==(const Cell &) const = default;
};
using Picture = std::array<Cell, kCols * kRows>;

// Marks the cells beside a window's title, where Tessella draws the blanks of its name's
// brackets and ncurses the frame line: either is right.
constexpr uint32_t kEitherBlankOrLine = 0;

// What a replay found: the final screen, and the cells that changed from one screen to the
// next, added up over the updates (the least any library has to send).
struct Replay {
    Picture final_screen{};
    long changed_cells = 0;
};
Replay replay(const std::string &stream, long start, const long *ends, size_t updates,
              bool utf8, bool count_cells);

// The picture scenario `s` ends with.
Picture expected(Scenario s);

// Empty when the screens agree (cells marked kEitherBlankOrLine in `want` accept both);
// else the first difference.
std::string difference(const Picture &want, const Picture &got);

}  // namespace bench
