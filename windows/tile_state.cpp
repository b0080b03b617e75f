// Opening, activating, closing and deleting tiles. Opening splits the window's active tile:
// it keeps the upper part and the opened tile takes the lower part, with a separator row
// between them. Closing gives a tile's rows and separator back to a neighbour.
#include <cmath>

#include "core/api.h"
#include "core/checks.h"
#include "arrange/viewports.h"
#include "arrange/zoom.h"
#include "core/handles.h"
#include "core/rect.h"
#include "core/report.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::windows {

namespace {

constexpr int16_t kMinSplitHeight = 3;

// Validates the window, the tile and the window's active tile, as every opening does.
int16_t check_opening(int16_t h, int16_t t, wdw_rec *&w, tile_rec *&tile) noexcept {
    w = checked_window(h, Op::openabst); if (!w) return TS_BAD_WINDOW;
    tile = checked_tile(w, t, Op::openabst); if (!tile) return TS_BAD_TILE;
    if (!core::tile_at(w, w->active_tile)) return core::fail(TS_NO_ACTIVE_TILE, Op::openabst);
    return 0;
}

// Links tile `t` into the chain directly below tile `a`.
void link_below(wdw_rec &w, uint8_t a_slot, tile_rec &a, uint8_t t, tile_rec &tile) noexcept {
    tile.next_tile = a.next_tile;
    if (tile_rec *below = core::tile_at(&w, a.next_tile)) below->prev_tile = t;
    tile.prev_tile = a_slot;
    a.next_tile = t;
    if (w.last_tile == a_slot) w.last_tile = t;
}

// Gives the rows of tile `t` and its separator to the tile above it, or, for the topmost
// tile, to the tile below, which then starts on the window's first row.
void give_rows_away(wdw_rec &w, uint8_t t, tile_rec &tile) noexcept {
    int16_t rows = core::add16(tile.height, 1);
    if (t != w.first_tile) {
        tile_rec *above = core::tile_at(&w, tile.prev_tile);
        if (!above) return;
        above->height = core::add16(above->height, rows);
        above->next_tile = tile.next_tile;
        if (t == w.last_tile) w.last_tile = tile.prev_tile;
        else if (tile_rec *below = core::tile_at(&w, tile.next_tile)) below->prev_tile = tile.prev_tile;
    } else {
        tile_rec *below = core::tile_at(&w, tile.next_tile);
        if (!below) return;
        below->height = core::add16(below->height, rows);
        below->row_off = 0;
        below->prev_tile = tile.prev_tile;
        w.first_tile = tile.next_tile;
    }
}

}  // namespace

}  // namespace ts::windows

namespace win = ts::windows;
using ts::core::fail;

extern "C" {

int16_t wn_openabst(int16_t h, int16_t t, int16_t rows) {
    TS_ENTRY;
    wdw_rec *w;
    tile_rec *tile;
    if (int16_t bad = win::check_opening(h, t, w, tile)) return bad;
    ts::arrange::undo_zoom_of(h);
    uint8_t slot = ts::core::tile_byte(t);
    if (!tile->closed) {
        if (int16_t closed = wn_closet(h, t)) return closed;
    }
    uint8_t a_slot = w->active_tile;
    tile_rec *a = ts::core::tile_at(w, a_slot);
    if (!a || a->height < win::kMinSplitHeight) return fail(TS_NO_ROOM_TO_SPLIT, Op::openabst);
    // Both tiles keep at least one row.
    if (rows < 1 || rows > a->height - 2) return fail(TS_BAD_PARAMS, Op::openabst);
    tile->height = rows;
    a->height = ts::core::add16(a->height, -(rows + 1));
    tile->row_off = ts::core::add16(a->row_off, a->height + 1);
    win::link_below(*w, a_slot, *a, slot, *tile);
    tile->closed = 0;
    int16_t old_width = w->width, old_height = w->height;
    k_checkvcoord(h, slot);
    // Tiles below that took surplus rows from the fit must not show beyond their last row.
    ts::arrange::clamp_all_viewports(h);
    k_updatescr(h, 0, 0, 0, ts::core::add16(old_width, -w->width),
                ts::core::add16(old_height, -w->height), 0);
    return 0;
}

int16_t wn_openrelt(int16_t h, int16_t t, double fraction) {
    TS_ENTRY;
    wdw_rec *w;
    tile_rec *tile;
    if (int16_t bad = win::check_opening(h, t, w, tile)) return bad;
    // The share is rounded to single precision, then truncated toward zero.
    float share = static_cast<float>(w->tiles[w->active_tile]->height * fraction);
    if (!(share > -32769.0f && share < 32768.0f)) return fail(TS_BAD_PARAMS, Op::openabst);
    return wn_openabst(h, t, static_cast<int16_t>(std::trunc(share)));
}

int16_t wn_opent(int16_t h, int16_t t) { return wn_openrelt(h, t, 0.5); }

int16_t wn_actt(int16_t h, int16_t t) {
    TS_ENTRY;
    wdw_rec *w = checked_window(h, Op::actt); if (!w) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(w, t, Op::actt); if (!tile) return TS_BAD_TILE;
    if (const wdw_rec *active = ts::core::active_window();
        active && tile == ts::core::tile_at(active, active->active_tile))
        return 0;
    if (tile->suspended) wn_suspendt(h, t);
    if (tile->closed) {
        // A tile that could not be opened cannot become the active one.
        if (int16_t opened = wn_opent(h, t)) return opened;
    }
    if (tile_rec *old = ts::core::tile_at(w, w->active_tile)) old->attr = inactive_tile_attr;
    w->active_tile = ts::core::tile_byte(t);
    tile->attr = active_tile_attr;
    k_updatescr(h, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_closet(int16_t h, int16_t t) {
    TS_ENTRY;
    wdw_rec *w = checked_window(h, Op::closet); if (!w) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(w, t, Op::closet); if (!tile) return TS_BAD_TILE;
    if (w->first_tile == w->last_tile) return fail(TS_LAST_TILE, Op::closet);
    if (tile->closed) return 0;
    ts::arrange::undo_zoom_of(h);
    uint8_t slot = ts::core::tile_byte(t);
    win::give_rows_away(*w, slot, *tile);
    tile->closed = 1;
    tile->next_tile = tile->prev_tile = TS_NO_TILE;
    if (slot == w->active_tile) {
        // Only the active tile carries the active attribute, also once it is opened again.
        tile->attr = inactive_tile_attr;
        w->active_tile = w->last_tile;
        if (tile_rec *last = ts::core::tile_at(w, w->last_tile)) last->attr = active_tile_attr;
    }
    // The tile that took the rows may not have as many in its virtual screen: the fit
    // check then shrinks the window, and the rows it lost are repainted too.
    int16_t old_width = w->width, old_height = w->height;
    k_checkvcoord(h, w->first_tile);
    ts::arrange::clamp_all_viewports(h);
    k_updatescr(h, 0, 0, 0, ts::core::add16(old_width, -w->width),
                ts::core::add16(old_height, -w->height), 0);
    return 0;
}

int16_t wn_delt(int16_t h, int16_t t) {
    TS_ENTRY;
    int16_t result = wn_closet(h, t);
    if (result == 0) k_freet(h, t);
    return result;
}

}  // extern "C"
