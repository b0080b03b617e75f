// Checks for operations that move, resize or restack windows: whether the display is what a
// full recomposition from the records gives, and pokes that show which cells were repainted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ts::test {

// Whether the display already shows what the records describe: the whole screen is
// recomposed (freeze, redraw, defrost of every cell) and compared with what was shown before.
// The recomposed picture stays on the display; a failure shows both pictures.
::testing::AssertionResult display_matches_records();

// A character put straight on the display (1-based column and row) in an attribute that no
// window uses, to tell afterwards whether an operation repainted that cell.
inline constexpr uint8_t kPokeChar = '#';
inline constexpr uint8_t kPokeAttr = 0x70;
void poke(int col, int row);
// Whether the cell still shows the poke, that is, was not repainted.
bool poked(int col, int row);

}  // namespace ts::test
