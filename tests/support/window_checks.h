// Checks for the tests of window and tile states: the rules that tie the display list and the
// tile chains together, the display shown as text pictures, and filling a tile's virtual
// screen so that the screen tells which window each cell came from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tessella.h"

namespace ts::test {

// Whether the window table, the display list and every window's tile chain agree:
// - first_wdw and last_wdw are both 256 or both windows; the list runs from first_wdw along
//   next_wdw to last_wdw with each prev_wdw naming the window before (256 at the ends);
// - active_wdw is 256 or a member of the list; windows outside it have both links 256;
// - in every window the chain runs from first_tile to last_tile through open tiles with
//   matching prev_tile links, the topmost has row_off 0, each further one the previous
//   row_off + height + 1, the heights and separators add up to the window's height, and the
//   active tile is in the chain; tiles outside the chain are closed with both links 10.
// The failure message names the first rule broken.
::testing::AssertionResult records_consistent();

// The display list from bottom to top.
std::vector<int16_t> display_order();

// The characters of display rows top..bottom (1-based), one line each with trailing blanks
// removed; character 0 shows as '.', other unprintable ones as '?'.
std::string display_text(int top, int bottom);

// The attributes of display rows top..bottom as the letters that `legend` gives them, one line
// each with trailing blanks removed; an attribute missing from the legend shows as '?'.
using AttrLegend = std::initializer_list<std::pair<uint8_t, char>>;
std::string display_attrs(int top, int bottom, AttrLegend legend);

// Lines joined with a newline after each, to write expected pictures row by row.
std::string lines(std::initializer_list<const char *> rows);

// Fills every cell of the virtual screen of tile `t` of window `h` with `ch` in `attr`.
void fill_tile(int16_t h, int16_t t, uint8_t ch, uint8_t attr);

// Whether window `h` keeps the least size a screen without room for a frame allows: at least
// 1 x 1, its first tile as high as the window, and 1 wide (high) on a screen under 3 columns
// (rows).
::testing::AssertionResult keeps_least_size(int16_t h);

}  // namespace ts::test
