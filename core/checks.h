// Checking the handle arguments of an exported function: each check finds the record a handle
// names, or reports the bad handle under the function's operation and finds nothing. A caller
// states one check a line and returns the code when the record is missing.
#pragma once

#include <cstdint>

#include "core/handles.h"
#include "core/operations.h"
#include "tessella.h"

namespace ts::core {

// The record of window `h`, or null after reporting TS_BAD_WINDOW under `op`.
inline wdw_rec *checked_window(int16_t h, Op op) noexcept {
    wdw_rec *w = window_at(h);
    if (!w) wn_errorhandler(TS_BAD_WINDOW, index_of(op));
    return w;
}

// The record of tile `t` of window `w`, or null after reporting TS_BAD_TILE under `op`.
inline tile_rec *checked_tile(const wdw_rec *w, int16_t t, Op op) noexcept {
    tile_rec *tile = tile_at(w, t);
    if (!tile) wn_errorhandler(TS_BAD_TILE, index_of(op));
    return tile;
}

}  // namespace ts::core
