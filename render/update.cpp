// The screen update driver: freeze and defrost, the painter's recomposition (background, the
// shown windows bottom to top, the active window last over its saved block), drawing one
// window or one tile, and k_updatescr, which picks the least work that keeps the screen right.
#include <algorithm>

#include "core/api.h"
#include "core/checks.h"
#include "core/display_walk.h"
#include "core/handles.h"
#include "core/rect.h"
#include "core/screen.h"
#include "core/method.h"
#include "render/blocks.h"
#include "render/compositor.h"
#include "render/frame_cache.h"
#include "render/ownership.h"
#include "render/painter.h"
#include "render/tile_mapping.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::render {

namespace {

// A whole screen goes in one transfer; one too large for a 16-bit length goes row by row.
void whole_screen_out(const uint8_t *from, uint8_t *to) noexcept {
    long bytes = core::screen_bytes();
    if (bytes <= 0xFFFF) {
        k_scrmemcpyout(from, 1, 1, to, static_cast<uint16_t>(bytes));
        return;
    }
    auto row_bytes = static_cast<uint16_t>(physical_columns * 2);
    for (int16_t row = 1; row <= physical_rows; ++row)
        k_scrmemcpyout(from, 1, row, to + static_cast<size_t>(row - 1) * row_bytes, row_bytes);
}

void whole_screen_in(const uint8_t *from, uint8_t *to) noexcept {
    long bytes = core::screen_bytes();
    if (bytes <= 0xFFFF) {
        k_scrmemcpy(from, to, 1, 1, static_cast<uint16_t>(bytes));
        return;
    }
    auto row_bytes = static_cast<uint16_t>(physical_columns * 2);
    for (int16_t row = 1; row <= physical_rows; ++row)
        k_scrmemcpy(from + static_cast<size_t>(row - 1) * row_bytes, to, 1, row, row_bytes);
}

// Copies the part of row `vs_row` of the tile's viewport that lies in its virtual screen.
void copy_viewport_row(const wdw_rec &w, const tile_rec &tile, uint8_t t, int16_t vs_row) noexcept {
    if (vs_row < 1 || vs_row > tile.vs_rows || !tile.vs) return;
    int first = std::max<int>(tile.view_col, 1);
    int last = std::min<int>(last_column_on_screen(w, tile), tile.vs_cols);
    if (last < first) return;
    size_t from = (static_cast<size_t>(vs_row - 1) * static_cast<size_t>(tile.vs_cols) +
                   static_cast<size_t>(first - 1)) * 2;
    k_scrmemcpy(tile.vs + from, curr_scr, screen_col(w, tile, static_cast<int16_t>(first)),
                screen_row(w, tile, t, vs_row), static_cast<uint16_t>((last - first + 1) * 2));
}

// A frame rectangle widened to also cover where the window was before it moved or shrank.
core::Rect widened(core::Rect r, int16_t dx, int16_t dy, int16_t dw, int16_t dh) noexcept {
    if (dx > 0) r.left = core::add16(r.left, -dx);
    else r.right = core::add16(r.right, -dx);
    if (dy > 0) r.top = core::add16(r.top, -dy);
    else r.bottom = core::add16(r.bottom, -dy);
    if (dw > 0) r.right = core::add16(r.right, dw);
    if (dh > 0) r.bottom = core::add16(r.bottom, dh);
    return r;
}

// Whether a window whose frame rectangle contains that of `w` draws every cell of it: one
// shown above it in the list, the active window unless hidden, the zoomed window.
bool hidden_under_a_whole_drawing(const wdw_rec &w) noexcept {
    const wdw_rec *active = core::active_window();
    bool active_draws = active && !active->hidden && covers_its_frame(*active);
    core::Rect f = core::frame_rect(w);
    bool drawn_over = core::for_each_shown_above(w, [&f](int16_t, const wdw_rec &n) {
                          return !(f.inside(core::frame_rect(n)) && covers_its_frame(n));
                      }) == core::Walked::stopped;
    if (drawn_over) return true;
    return active_draws && f.inside(core::frame_rect(*active));
}

// After a move or a size change: the old place is repainted too.
void update_changed_place(const core::Rect &r) noexcept { repaint(r, Change::place); }

// The window kept its place and size: redraw directly what is wholly visible and covers
// every cell of its frame; recompose the rest.
void update_same_place(int16_t h, int16_t t, const wdw_rec &w, const core::Rect &r,
                       bool tile_only) noexcept {
    if (int16_t covered = k_coveredw(h)) {
        // A window covering it whole may still leave cells to it (a corner-piece frame, a
        // hidden active window); where nothing does, the picture saved under the active
        // window holds it, though.
        if (!hidden_under_a_whole_drawing(w)) repaint(r, Change::contents);
        else if (covered == 2) refresh_overlay_over(r);
        return;
    }
    if (tile_only && k_showst(h, t) == 1 && !w.hidden) {
        // A viewport wider or taller than its virtual screen leaves cells to what is below.
        if (covers_its_frame(w)) wn_updatet(h, t);
        else repaint(r, Change::contents);
        return;
    }
    if (!tile_only && !w.hidden && k_showsw(h) == 1) {
        if (!covers_its_frame(w)) {
            // A corner piece or a frame without lines leaves cells to what lies below.
            repaint(r, Change::contents);
        } else if (core::method_is_video()) {
            wn_draww(h);
        } else {
            wn_freeze();
            wn_draww(h);
            wn_defrost(r.left, r.top, r.right, r.bottom);
        }
        return;
    }
    if (tile_only && repaint_owned_tile(h, t)) return;
    if (k_showsw(h) == 0 || w.hidden) repaint(r, Change::contents);
}

// Puts the background back and draws every shown window but the active one, bottom to top.
void redraw_below_active() noexcept {
    k_restorew();
    wn_restorescr();
    core::for_each_in_list([](int16_t h, const wdw_rec &) {
        if (h != active_wdw) wn_draww(h);
    });
}

}  // namespace

void redraw_into(blk_rec *spare) noexcept {
    ownership::invalidate();
    redraw_below_active();
    const wdw_rec *w = core::active_window();
    if (!w) {
        if (spare) {
            k_free(spare->cells);
            k_free(spare);
        }
        return;
    }
    fill_block(*spare, spare->cells, w->x, w->y, core::add16(w->height, 2),
               core::add16(w->width, 2));
    overlay = spare;
    wn_draww(active_wdw);
}

}  // namespace ts::render

namespace render = ts::render;

extern "C" {

void wn_freeze(void) {
    TS_ENTRY;
    if (frozen == 0) curr_scr = alt_scr;
    // The depth stops at 32767 rather than turn negative; defrosts count down from there.
    if (frozen < INT16_MAX) ++frozen;
}

void wn_defrost(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    TS_ENTRY;
    if (frozen) --frozen;
    if (frozen) return;
    curr_scr = primary_scr;
    if (!alt_scr) return;
    // Only the part of the rectangle on the screen is sent.
    int l = std::max<int>(left, 1), t = std::max<int>(top, 1);
    int r = std::min<int>(right, physical_columns), b = std::min<int>(bottom, physical_rows);
    if (r < l || b < t) return;
    for (int row = t; row <= b; ++row) {
        size_t from = (static_cast<size_t>(row - 1) * static_cast<size_t>(physical_columns) +
                       static_cast<size_t>(l - 1)) * 2;
        k_scrmemcpy(alt_scr + from, primary_scr, static_cast<int16_t>(l), static_cast<int16_t>(row),
                    static_cast<uint16_t>((r - l + 1) * 2));
    }
}

void wn_redraw(void) {
    TS_ENTRY;
    // The records may have been changed directly: who owns which cell is worked out anew.
    render::ownership::invalidate();
    render::frame_cache::forget_all();
    render::redraw_below_active();
    if (active_wdw != TS_NO_WINDOW) {
        k_savew();
        wn_draww(active_wdw);
    }
}

int16_t wn_draww(int16_t h) {
    TS_ENTRY;
    const wdw_rec *w = checked_window(h, Op::draww); if (!w) return TS_BAD_WINDOW;
    if (w->hidden) return TS_NOTHING_TO_DO;
    k_drawbordw(h);
    wn_updatew(h);
    return 0;
}

int16_t wn_updatew(int16_t h) {
    TS_ENTRY;
    const wdw_rec *w = checked_window(h, Op::updatew); if (!w) return TS_BAD_WINDOW;
    if (w->hidden) return TS_NOTHING_TO_DO;
    ts::core::for_each_open_tile(*w, [h](uint8_t t, const tile_rec &) { wn_updatet(h, t); });
    return 0;
}

int16_t wn_updatet(int16_t h, int16_t t) {
    TS_ENTRY;
    const wdw_rec *w = checked_window(h, Op::updatet); if (!w) return TS_BAD_WINDOW;
    const tile_rec *tile = checked_tile(w, t, Op::updatet); if (!tile) return TS_BAD_TILE;
    if (tile->closed) return TS_NOTHING_TO_DO;
    uint8_t slot = ts::core::tile_byte(t);
    int16_t rows = render::view_rows(*w, *tile, slot);
    for (int16_t i = 0; i < rows; ++i)
        render::copy_viewport_row(*w, *tile, slot, ts::core::add16(tile->view_row, i));
    if (h == active_wdw && slot == w->active_tile) k_dispcur();
    return 0;
}

int16_t k_savew(void) {
    TS_ENTRY;
    // A block still in `overlay` is the caller's: it may already have been restored (and so
    // freed), so it is neither freed nor read here. Callers restore or free it first.
    const wdw_rec *w = ts::core::active_window();
    overlay = w ? k_saveblk(w->x, w->y, ts::core::add16(w->height, 2), ts::core::add16(w->width, 2))
                : nullptr;
    return 0;
}

void k_restorew(void) {
    TS_ENTRY;
    k_restoreblk(overlay);
    overlay = nullptr;
}

void wn_savescr(void) {
    TS_ENTRY;
    if (screen_buffer) render::whole_screen_out(curr_scr, screen_buffer);
}

void wn_restorescr(void) {
    TS_ENTRY;
    if (screen_buffer) render::whole_screen_in(screen_buffer, curr_scr);
}

void k_updatescr(int16_t h, int16_t t, int16_t dx, int16_t dy, int16_t dw, int16_t dh,
                 uint8_t tile_only) {
    TS_ENTRY;
    const wdw_rec *w = ts::core::window_at(h);
    if (!w) return;
    render::frame_cache::forget(h);  // its tiles or frame may have changed
    k_hidecur();
    ts::core::Rect r = ts::core::frame_rect(*w);
    if (dx || dy || dw || dh)
        render::update_changed_place(render::widened(r, dx, dy, dw, dh));
    else
        render::update_same_place(h, t, *w, r, tile_only != 0);
    k_showcur();
}

}  // extern "C"
