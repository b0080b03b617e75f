// Looking up window and tile records by handle, safely: a handle outside the table, or a tile
// handle whose low byte names no slot, finds no record instead of indexing past an array.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::core {

inline constexpr int16_t kNoWindow = TS_NO_WINDOW;
inline constexpr uint8_t kNoTile = TS_NO_TILE;

// Only the low byte of a tile argument counts.
constexpr uint8_t tile_byte(int16_t t) noexcept { return static_cast<uint8_t>(t & 0xFF); }

// The record of window `h`, or null for a free or out-of-range handle (256 included).
inline wdw_rec *window_at(int16_t h) noexcept {
    return h >= 0 && h < TS_NO_WINDOW ? wdw[h] : nullptr;
}

// The record of tile `t` of window `w`, or null when the slot is free or out of range.
inline tile_rec *tile_at(const wdw_rec *w, int16_t t) noexcept {
    uint8_t slot = tile_byte(t);
    return w && slot < TS_MAX_TILES ? w->tiles[slot] : nullptr;
}

// The active window's record, or null when there is none.
inline wdw_rec *active_window() noexcept { return window_at(active_wdw); }

// Calls visit(slot, tile) for each tile of the chain from `first` along next_tile, until the
// no-tile handle, an empty slot, or ten tiles (so a broken chain cannot loop for ever).
template <typename Window, typename Visit>
void for_each_tile_from(Window &w, uint8_t first, Visit visit) noexcept {
    int left = TS_MAX_TILES;
    for (uint8_t slot = first; left-- > 0;) {
        auto *tile = tile_at(&w, slot);
        if (!tile) return;
        uint8_t next = tile->next_tile;
        visit(slot, *tile);
        slot = next;
    }
}

// The same over a window's open tiles, from the topmost one.
template <typename Window, typename Visit>
void for_each_open_tile(Window &w, Visit visit) noexcept {
    for_each_tile_from(w, w.first_tile, visit);
}

}  // namespace ts::core
