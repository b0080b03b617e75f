// The coordinate checks that keep every window on the screen (k_checklocw) and every tile
// inside its virtual screen with its viewport origin in range (k_checkvcoord). Both repair
// what they find and tell whether they changed anything; neither repaints.
#include <algorithm>

#include "core/api.h"
#include "core/handles.h"
#include "core/rect.h"
#include "render/tile_mapping.h"
#include "tessella.h"

namespace ts::windows {

namespace {

// Shortens tile `c` to the rows its virtual screen has, passing the surplus to the tile below
// (or taking it off the window). A tile keeps at least one row even over a virtual screen too
// small for a frameless window's extra rows.
bool fit_rows(wdw_rec &w, tile_rec &c, uint8_t slot) noexcept {
    int16_t excess = core::add16(render::view_rows(w, c, slot), -c.vs_rows);
    if (excess <= 0) return false;
    int16_t d = std::min<int16_t>(excess, core::add16(c.height, -1));
    if (d <= 0) return false;
    c.height = core::add16(c.height, -d);
    if (tile_rec *below = core::tile_at(&w, c.next_tile); below && c.next_tile != core::kNoTile) {
        below->height = core::add16(below->height, d);
        below->row_off = core::add16(below->row_off, -d);
    } else {
        w.height = core::add16(w.height, -d);
    }
    return true;
}

// Narrows the window to the columns the tile's virtual screen has (never below one column).
bool fit_columns(wdw_rec &w, const tile_rec &c) noexcept {
    if (render::view_cols(w) <= c.vs_cols) return false;
    int16_t width = std::max<int16_t>(core::add16(c.vs_cols, -2 * render::frameless(w)), 1);
    if (width == w.width) return false;
    w.width = width;
    return true;
}

// Sets `value` to `to` and tells whether that changed it.
bool set(int16_t &value, int16_t to) noexcept {
    if (value == to) return false;
    value = to;
    return true;
}

// Brings the tile's viewport origin into range: at least 1, and no further than the last
// full view of the virtual screen.
bool fit_origin(const wdw_rec &w, tile_rec &c, uint8_t slot) noexcept {
    bool changed = false;
    if (c.view_col < 1) changed |= set(c.view_col, 1);
    if (c.view_row < 1) changed |= set(c.view_row, 1);
    int16_t last_col = core::add16(c.vs_cols - render::view_cols(w), 1);
    int16_t last_row = core::add16(c.vs_rows - render::view_rows(w, c, slot), 1);
    if (c.view_col > last_col) changed |= set(c.view_col, std::max<int16_t>(last_col, 1));
    if (c.view_row > last_row) changed |= set(c.view_row, std::max<int16_t>(last_row, 1));
    return changed;
}

}  // namespace

}  // namespace ts::windows

extern "C" {

int16_t k_checklocw(int16_t h) {
    TS_ENTRY;
    wdw_rec *w = ts::core::window_at(h);
    if (!w) return 0;
    namespace core = ts::core;
    bool moved = false;
    // Against the screen size unsigned, against 1 signed.
    if (static_cast<uint16_t>(core::add16(w->x, w->width + 1)) > static_cast<uint16_t>(physical_columns))
        moved |= ts::windows::set(w->x, core::add16(physical_columns, -w->width - 1));
    if (static_cast<uint16_t>(core::add16(w->y, w->height + 1)) > static_cast<uint16_t>(physical_rows))
        moved |= ts::windows::set(w->y, core::add16(physical_rows, -w->height - 1));
    if (w->y < 1) moved |= ts::windows::set(w->y, 1);
    if (w->x < 1) moved |= ts::windows::set(w->x, 1);
    return moved ? 1 : 0;
}

int16_t k_checkvcoord(int16_t h, int16_t t) {
    TS_ENTRY;
    wdw_rec *w = ts::core::window_at(h);
    uint8_t start = ts::core::tile_byte(t);
    tile_rec *given = ts::core::tile_at(w, start);
    if (!given) return 0;
    bool changed = false;
    int guard = TS_MAX_TILES;
    for (uint8_t slot = start; slot != ts::core::kNoTile && guard-- > 0;) {
        tile_rec *c = ts::core::tile_at(w, slot);
        if (!c) break;
        // A closed tile is outside the chain: it takes no rows of the window (no open tile
        // would give them up), but the window is still no wider than its virtual screen.
        if (c->closed) {
            changed |= ts::windows::fit_columns(*w, *c);
            break;
        }
        changed |= ts::windows::fit_rows(*w, *c, slot);
        changed |= ts::windows::fit_columns(*w, *c);
        slot = c->next_tile;
    }
    changed |= ts::windows::fit_origin(*w, *given, start);
    return changed ? 1 : 0;
}

}  // extern "C"
