// Internal visibility helpers shared with the output, cursor and hit-testing code.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::render {

// Whether virtual-screen cell (c, r) lies in the viewport of open tile `t` of window `w`.
bool in_viewport(const wdw_rec &w, const tile_rec &tile, uint8_t t, int16_t c,
                 int16_t r) noexcept;

// Where a write of a cell goes: onto the screen, into the block saved under the active
// window, or nowhere (0), as k_showslp says; and, where the window that covers the cell
// leaves it to what lies below (a corner-piece frame, a frame without lines), the cell is
// recomposed on the screen as well.
enum CellDestination : int16_t { kToScreen = 1, kToOverlay = 2, kRecompose = 4 };

// Where a write of virtual-screen cell (c, r) of tile `t` of window `h` goes (the
// CellDestination bits), answered from the ownership map when it answers for the window.
int16_t cell_destination(int16_t h, const wdw_rec &w, const tile_rec &tile, int16_t t, int16_t c,
                         int16_t r) noexcept;

// The same for on-screen cell (sx, sy) of a window the ownership map answers for, which is
// not the active one, once the cell is known to lie in the viewport.
int16_t owned_cell_destination(int16_t h, int16_t sx, int16_t sy) noexcept;

}  // namespace ts::render
