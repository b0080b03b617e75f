// Virtual screens: the largest one a tile may have, allocating a fresh one, and freeing the
// records that hold them.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::windows {

// A virtual screen fills one block of at most 65535 bytes: at most 32767 cells.
inline constexpr long kMaxCells = 32767;

// Whether a virtual screen of that many rows and columns (taken unsigned) can exist.
bool vscreen_fits(uint16_t rows, uint16_t cols) noexcept;

// A new virtual screen of rows x cols cells, each character 0 with attribute 15; null when
// memory ran out.
uint8_t *new_vscreen(uint16_t rows, uint16_t cols) noexcept;

// Frees a tile record with its virtual screen and empties the slot that held it; an empty
// slot is left as it is.
void free_tile(tile_rec *&t) noexcept;

// Frees window `h` with every tile and empties its slot, touching nothing else: for a copy
// that was never linked anywhere (no display list, no zoom, no suspension names it).
void free_unlinked_window(int16_t h) noexcept;

}  // namespace ts::windows
