// The tile cell mapping: the one rule that places a virtual-screen cell of a tile on the
// screen and defines the tile's viewport. A tile of a frameless window also shows the two
// frame columns and the row below it, and the topmost tile the top frame row as well.
#pragma once

#include <cstdint>

#include "core/rect.h"
#include "tessella.h"

namespace ts::render {

// F: 1 when the window has no frame, so its tiles take over the frame cells.
constexpr int16_t frameless(const wdw_rec &w) noexcept { return w.border == 0 ? 1 : 0; }

// T: 1 when `t` is the window's topmost open tile.
constexpr int16_t topmost(const wdw_rec &w, uint8_t t) noexcept {
    return t == w.first_tile ? 1 : 0;
}

// Columns the tile shows: the window's width, plus the two frame columns when frameless.
constexpr int16_t view_cols(const wdw_rec &w) noexcept {
    return core::add16(w.width, 2 * frameless(w));
}

// Rows the tile shows: its height, plus the row below and, topmost, the top frame row.
constexpr int16_t view_rows(const wdw_rec &w, const tile_rec &tile, uint8_t t) noexcept {
    return core::add16(tile.height, frameless(w) + frameless(w) * topmost(w, t));
}

// 1-based screen column of virtual-screen column c.
constexpr int16_t screen_col(const wdw_rec &w, const tile_rec &tile, int16_t c) noexcept {
    return core::add16(w.x + 1 - frameless(w), c - tile.view_col);
}

// 1-based screen row of virtual-screen row r.
constexpr int16_t screen_row(const wdw_rec &w, const tile_rec &tile, uint8_t t,
                             int16_t r) noexcept {
    return core::add16(w.y + tile.row_off + 1, r - tile.view_row - frameless(w) * topmost(w, t));
}

// The last virtual-screen column of the tile's viewport that lies on the screen, so that a
// viewport row is cut at the screen's right edge (on a screen too narrow for the window)
// instead of running on into the next screen row; less than view_col when none does.
inline int last_column_on_screen(const wdw_rec &w, const tile_rec &tile) noexcept {
    long last = static_cast<long>(tile.view_col) + view_cols(w) - 1;
    long edge = static_cast<long>(tile.view_col) + physical_columns - (w.x + 1 - frameless(w));
    return static_cast<int>(last < edge ? last : edge);
}

}  // namespace ts::render
