// wn_zoomw: toggles the active window between its own place and size and the whole screen.
// Zooming keeps copies of the window record and of its bottom tile's record in zoomed_wdw and
// zoomed_tile; undoing it writes them back. The copies go back into the window that was
// zoomed, and the fields that tie records together (display-list links, tile slots and
// chain, activity) keep their present values, so operations made while zoomed cannot leave
// stale links or freed tiles behind.
#include "core/api.h"
#include "arrange/zoom.h"

#include <algorithm>

#include "core/handles.h"
#include "core/rect.h"
#include "core/report.h"
#include "render/compositor.h"
#include "render/tile_mapping.h"
#include "tessella.h"

using ts::core::Op;

namespace ts::arrange {

namespace {

int16_t zoomed_handle = TS_NO_WINDOW;  // the window whose records were copied
uint8_t zoomed_slot = TS_NO_TILE;      // the slot of the bottom tile that was copied

// Narrows the window to what every open tile above the bottom one can show from its present
// viewport origin. Only the bottom tile is fitted (and saved), so the upper ones must not be
// left showing columns their virtual screens do not have.
void fit_upper_tiles(wdw_rec &w) noexcept {
    int16_t extra = static_cast<int16_t>(2 * render::frameless(w));
    int guard = TS_MAX_TILES;
    for (uint8_t slot = w.first_tile; slot != w.last_tile && guard-- > 0;) {
        const tile_rec *c = core::tile_at(&w, slot);
        if (!c) break;
        int16_t most = std::max<int16_t>(core::add16(c->vs_cols - c->view_col + 1, -extra), 1);
        if (w.width > most) w.width = most;
        slot = c->next_tile;
    }
}

// The interior of a window whose frame runs along both edges of a screen `cells` long; on a
// screen too small for a frame, the smallest window, one cell, as wn_createw makes there.
int16_t interior_across(int16_t cells) noexcept {
    return static_cast<int16_t>(std::max(cells - 2, 1));
}

void zoom_in(int16_t h, wdw_rec &w, tile_rec &bottom) noexcept {
    zoomed = 1;
    zoomed_handle = h;
    zoomed_slot = w.last_tile;
    zoomed_wdw = w;
    zoomed_tile = bottom;
    w.x = 1;
    w.y = 1;
    w.width = interior_across(physical_columns);
    w.height = interior_across(physical_rows);
    bottom.height = static_cast<int16_t>(w.height - bottom.row_off);
    fit_upper_tiles(w);
    k_checkvcoord(h, w.last_tile);
}

// Writes the saved window record back, keeping how the window is linked to the others.
void restore_window(wdw_rec &w) noexcept {
    wdw_rec now = w;
    w = zoomed_wdw;
    w.prev_wdw = now.prev_wdw;
    w.next_wdw = now.next_wdw;
    w.hidden = now.hidden;
    w.attr = now.attr;
    w.first_tile = now.first_tile;
    w.last_tile = now.last_tile;
    w.active_tile = now.active_tile;
    for (int i = 0; i < TS_MAX_TILES; ++i) w.tiles[i] = now.tiles[i];
}

// Writes the saved tile record back, keeping its virtual screen (with its size), chain and
// state.
void restore_tile(tile_rec &t) noexcept {
    tile_rec now = t;
    t = zoomed_tile;
    t.vs = now.vs;
    t.vs_rows = now.vs_rows;
    t.vs_cols = now.vs_cols;
    t.next_tile = now.next_tile;
    t.prev_tile = now.prev_tile;
    t.closed = now.closed;
    t.attr = now.attr;
    t.suspended = now.suspended;
}

void zoom_out() noexcept {
    if (wdw_rec *w = core::window_at(zoomed_handle)) {
        restore_window(*w);
        // Only into the tile that was saved, and only while it is still the bottom one.
        if (tile_rec *bottom = core::tile_at(w, w->last_tile); bottom && w->last_tile == zoomed_slot)
            restore_tile(*bottom);
    }
    zoomed = 0;
    zoomed_handle = TS_NO_WINDOW;
    zoomed_slot = TS_NO_TILE;
}

// Redraws the whole screen in one batch.
void redraw_screen() noexcept { render::repaint_screen(render::Change::layout); }

}  // namespace

// Undoes the zoom directly, not through wn_zoomw: the zoomed window need not be the active
// one by now, and there may be no active window at all.
void undo_zoom_of(int16_t h) noexcept {
    if (!zoomed || h != zoomed_handle) return;
    zoom_out();
    redraw_screen();
}

void undo_zoom() noexcept { undo_zoom_of(zoomed_handle); }

int16_t unzoom_for_resize() noexcept {
    if (!zoomed) return TS_NO_WINDOW;
    int16_t h = zoomed_handle;
    zoom_out();
    return h;
}

void zoom_again(int16_t h) noexcept {
    wdw_rec *w = core::window_at(h);
    tile_rec *bottom = w ? core::tile_at(w, w->last_tile) : nullptr;
    if (bottom) zoom_in(h, *w, *bottom);
}

void reset_zoom_state() noexcept {
    zoomed_handle = TS_NO_WINDOW;
    zoomed_slot = TS_NO_TILE;
}

}  // namespace ts::arrange

extern "C" int16_t wn_zoomw(void) {
    TS_ENTRY;
    namespace arrange = ts::arrange;
    wdw_rec *w = ts::core::active_window();
    if (!w) return ts::core::fail(TS_NO_ACTIVE_WINDOW, Op::zoomw);
    if (!ts::core::tile_at(w, w->active_tile))
        return ts::core::fail(TS_NO_ACTIVE_TILE, Op::zoomw);
    tile_rec *bottom = ts::core::tile_at(w, w->last_tile);
    if (zoomed == 0 && bottom)
        arrange::zoom_in(active_wdw, *w, *bottom);
    else
        arrange::zoom_out();
    arrange::redraw_screen();
    return 0;
}
