// wn_sizet: resizes a window through one of its tiles. The width is the window's; the tile's
// rows come from or go to the tile below it, and only the bottom tile changes the window's
// height. Sizes that would break the layout are pulled back and the result says so.
#include <algorithm>

#include "arrange/viewports.h"
#include "arrange/zoom.h"
#include "core/api.h"
#include "core/checks.h"
#include "core/handles.h"
#include "core/rect.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::arrange {

namespace {

// Width change, kept at one column at least and the right frame on the screen.
bool resize_width(wdw_rec &w, int16_t dw) noexcept {
    bool adjusted = false;
    // A wider change than the screen ends at its edge all the same; held to the screen's
    // width, it cannot wrap the window's width around 16 bits.
    dw = std::min(dw, physical_columns);
    if (w.width + dw < 1) {
        dw = static_cast<int16_t>(1 - w.width);
        adjusted = true;
    }
    w.width = core::add16(w.width, dw);
    // Against the screen size unsigned.
    auto right = static_cast<uint16_t>(core::add16(w.x, w.width + 1));
    if (right > static_cast<uint16_t>(physical_columns)) {
        int16_t fitted = core::add16(w.width, -(right - static_cast<uint16_t>(physical_columns)));
        // On a screen too small for the frame one column stays.
        fitted = std::max<int16_t>(fitted, 1);
        adjusted |= fitted < w.width;
        w.width = std::min(w.width, fitted);
    }
    return adjusted;
}

// Height change of tile `tile`, taken from the tile below or from the window.
bool resize_height(wdw_rec &w, tile_rec &tile, int16_t dh) noexcept {
    bool adjusted = false;
    // Likewise a taller change than the screen, held to its height.
    dh = std::min(dh, physical_rows);
    if (tile.height + dh < 1) {
        dh = static_cast<int16_t>(1 - tile.height);
        adjusted = true;
    }
    tile.height = core::add16(tile.height, dh);
    tile_rec *below = core::tile_at(&w, tile.next_tile);
    if (below) {
        below->height = core::add16(below->height, -dh);
        below->row_off = core::add16(below->row_off, dh);
    } else {
        w.height = core::add16(w.height, dh);
    }
    auto bottom = static_cast<uint16_t>(core::add16(w.y, w.height + 1));
    if (bottom > static_cast<uint16_t>(physical_rows)) {
        // On a screen too small for the frame the tile keeps one row.
        int excess = std::min(bottom - static_cast<uint16_t>(physical_rows), tile.height - 1);
        w.height = core::add16(w.height, -excess);
        tile.height = core::add16(tile.height, -excess);
        adjusted |= excess > 0;
    }
    if (below && below->height < 1) {
        int deficit = 1 - below->height;
        tile.height = core::add16(tile.height, -deficit);
        below->height = 1;
        below->row_off = core::add16(below->row_off, -deficit);
        adjusted = true;
    }
    return adjusted;
}

}  // namespace

}  // namespace ts::arrange

extern "C" int16_t wn_sizet(int16_t w, int16_t t, int16_t dw, int16_t dh) {
    TS_ENTRY;
    namespace arrange = ts::arrange;
    if (dw == 0 && dh == 0) return 0;
    wdw_rec *rec = checked_window(w, Op::sizet); if (!rec) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(rec, t, Op::sizet); if (!tile) return TS_BAD_TILE;
    if (tile->closed) return TS_NOTHING_TO_DO;
    ts::arrange::undo_zoom();
    int16_t old_width = rec->width, old_height = rec->height;
    bool adjusted = arrange::resize_width(*rec, dw);
    adjusted |= arrange::resize_height(*rec, *tile, dh);
    adjusted |= k_checkvcoord(w, t) != 0;
    // A wider window must not show more columns than the tiles above have either.
    if (ts::core::tile_byte(t) != rec->first_tile) adjusted |= k_checkvcoord(w, rec->first_tile) != 0;
    ts::arrange::clamp_all_viewports(w);
    k_updatescr(w, 0, 0, 0, ts::core::add16(old_width, -rec->width),
                ts::core::add16(old_height, -rec->height), 0);
    return adjusted ? TS_ADJUSTED : 0;
}
