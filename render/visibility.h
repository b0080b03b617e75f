// Internal visibility helpers shared with the output, cursor and hit-testing code.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::render {

// Whether virtual-screen cell (c, r) lies in the viewport of open tile `t` of window `w`.
bool in_viewport(const wdw_rec &w, const tile_rec &tile, uint8_t t, int16_t c,
                 int16_t r) noexcept;

// Where a write of virtual-screen cell (c, r) of tile `t` of window `h` goes, as k_showslp
// says (0 nowhere, 1 the screen, 2 the block saved under the active window), answered from
// the ownership map when it answers for the window.
int16_t cell_destination(int16_t h, const wdw_rec &w, const tile_rec &tile, int16_t t, int16_t c,
                         int16_t r) noexcept;

// The same for on-screen cell (sx, sy) of a window the ownership map answers for, which is
// neither active nor under a zoom, once the cell is known to lie in the viewport.
int16_t owned_cell_destination(int16_t h, int16_t sx, int16_t sy) noexcept;

}  // namespace ts::render
