// Showing cells written into a virtual screen: on the screen where visible, into the saved
// block under the active window where only it covers them, nowhere otherwise.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::vscreen {

// Shows the two-byte cell of virtual-screen cell (c, r) of tile `t` of window `h`.
void show_cell(int16_t h, int16_t t, int16_t c, int16_t r, const uint8_t *cell) noexcept;

// Shows `count` cells stored at (c, r) and on along row r of the virtual screen, where
// they are visible.
void show_row_piece(int16_t h, int16_t t, const wdw_rec &w, const tile_rec &tile, int16_t c,
                    int16_t r, int16_t count, const uint8_t *cells) noexcept;

// Stores `count` ready-made cells at (c, r) of the virtual screen (continuing on the next
// rows) and shows what is visible of them, on every row they reach. Cells that would fall outside the
// virtual screen are not stored. 0, or -1, -2, -4 reported under "vs_puts".
int16_t put_cells(int16_t h, int16_t t, int16_t c, int16_t r, int16_t count,
                  const uint8_t *cells) noexcept;

}  // namespace ts::vscreen
