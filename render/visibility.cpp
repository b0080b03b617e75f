// Visibility on demand: whether a window, a tile band or one cell is hidden, wholly shown, or
// lies under the active window only. A rectangle is tested against the shown windows above
// it in the display list, then against the active window, which is always drawn on top.
#include "core/api.h"
#include "core/display_walk.h"
#include "core/handles.h"
#include "core/rect.h"
#include "core/screen.h"
#include "render/frame_cache.h"
#include "render/ownership.h"
#include "render/painter.h"
#include "render/tile_mapping.h"
#include "render/visibility.h"
#include "tessella.h"

namespace ts::render {

namespace {

using core::Rect;

// What a rectangle meets among the windows above `h`.
enum class Cover : int16_t { none = 0, above = 1, active = 2 };

// Whether a window lying wholly inside one shown window above `h`, or inside the active window.
Cover contained(const wdw_rec &h, const Rect &r) noexcept {
    const wdw_rec *active = core::active_window();
    if (core::for_each_shown_above(h, [&r](int16_t, const wdw_rec &n) {
            return !r.inside(core::frame_rect(n));
        }) == core::Walked::stopped)
        return Cover::above;
    if (active && r.inside(core::frame_rect(*active))) return Cover::active;
    return Cover::none;
}

// Whether a rectangle shares a cell with a shown window above `h`, or with the active window.
Cover overlapped(const wdw_rec &h, const Rect &r) noexcept {
    const wdw_rec *active = core::active_window();
    if (core::for_each_shown_above(h, [&r](int16_t, const wdw_rec &n) {
            return r.apart(core::frame_rect(n));
        }) == core::Walked::stopped)
        return Cover::above;
    if (active && !r.apart(core::frame_rect(*active))) return Cover::active;
    return Cover::none;
}

bool is_active(const wdw_rec *w) noexcept { return w == core::active_window(); }

}  // namespace

// Whether virtual-screen cell (c, r) lies in the tile's viewport; bounds compared unsigned.
bool in_viewport(const wdw_rec &w, const tile_rec &tile, uint8_t t, int16_t c,
                 int16_t r) noexcept {
    if (tile.closed) return false;
    auto u = [](int16_t v) { return static_cast<uint16_t>(v); };
    if (u(tile.view_col) > u(c)) return false;
    if (u(c) >= u(core::add16(tile.view_col, view_cols(w)))) return false;
    if (u(tile.view_row) > u(r)) return false;
    if (u(r) >= u(core::add16(tile.view_row, view_rows(w, tile, t)))) return false;
    return true;
}

// The destination of an owned cell before a zoom is taken into account.
int16_t destination_by_owner(int16_t h, int16_t sx, int16_t sy) noexcept {
    int16_t owner = ownership::owner(sx, sy);
    if (owner != h) return owner == ownership::kNone || frame_cache::covers(owner) ? 0 : kRecompose;
    const wdw_rec *active = core::active_window();
    if (!active || Rect{sx, sy, sx, sy}.apart(core::frame_rect(*active))) return kToScreen;
    // The saved block holds what lies under the active window; a hidden active window
    // shows nothing over it.
    if (active->hidden) return kToOverlay | kToScreen;
    return frame_cache::covers(active_wdw) ? kToOverlay : kToOverlay | kRecompose;
}

int16_t owned_cell_destination(int16_t h, int16_t sx, int16_t sy) noexcept {
    int16_t where = destination_by_owner(h, sx, sy);
    // While zoomed, the block saved under the zoomed window is left as it was.
    return zoomed ? static_cast<int16_t>(where & ~kToOverlay) : where;
}

int16_t cell_destination(int16_t h, const wdw_rec &w, const tile_rec &tile, int16_t t, int16_t c,
                         int16_t r) noexcept {
    uint8_t slot = core::tile_byte(t);
    if (!in_viewport(w, tile, slot, c, r)) return 0;
    int16_t sx = screen_col(w, tile, c), sy = screen_row(w, tile, slot, r);
    // A cell off the screen (of a window wider or taller than a tiny screen) is shown nowhere:
    // a transfer there would land in the next screen row of an array.
    if (!core::on_screen(sx, sy)) return 0;
    if (is_active(&w)) return 1;
    if (ownership::answers_for(h)) return owned_cell_destination(h, sx, sy);
    // Without the map: the walk, under which a zoom covers every other window.
    return k_showslp(h, t, c, r);
}

}  // namespace ts::render

namespace render = ts::render;
using ts::core::Rect;

extern "C" {

int16_t k_setcoordw(int16_t w, int16_t *left, int16_t *top, int16_t *right, int16_t *bottom) {
    TS_ENTRY;
    const wdw_rec *rec = ts::core::window_at(w);
    if (!rec) return 0;
    Rect r = ts::core::frame_rect(*rec);
    if (left) *left = r.left;
    if (top) *top = r.top;
    if (right) *right = r.right;
    if (bottom) *bottom = r.bottom;
    return 0;
}

int16_t k_in(int16_t al, int16_t at, int16_t ar, int16_t ab, int16_t bl, int16_t bt, int16_t br,
             int16_t bb) {
    TS_ENTRY;
    return Rect{al, at, ar, ab}.inside(Rect{bl, bt, br, bb}) ? 1 : 0;
}

int16_t k_out(int16_t al, int16_t at, int16_t ar, int16_t ab, int16_t bl, int16_t bt, int16_t br,
              int16_t bb) {
    TS_ENTRY;
    return Rect{al, at, ar, ab}.apart(Rect{bl, bt, br, bb}) ? 1 : 0;
}

int16_t k_coveredw(int16_t w) {
    TS_ENTRY;
    const wdw_rec *rec = ts::core::window_at(w);
    if (!rec || render::is_active(rec)) return 0;
    if (zoomed) return 1;
    return static_cast<int16_t>(render::contained(*rec, ts::core::frame_rect(*rec)));
}

int16_t k_showsw(int16_t w) {
    TS_ENTRY;
    const wdw_rec *rec = ts::core::window_at(w);
    if (!rec) return 0;
    if (render::is_active(rec)) return 1;
    if (zoomed) return 0;
    return render::overlapped(*rec, ts::core::frame_rect(*rec)) == render::Cover::none ? 1 : 0;
}

int16_t k_coveredt(int16_t w, int16_t t) {
    TS_ENTRY;
    const wdw_rec *rec = ts::core::window_at(w);
    const tile_rec *tile = ts::core::tile_at(rec, t);
    if (!tile) return 0;
    if (render::is_active(rec)) {
        if (!tile->closed) return 0;
    } else if (zoomed) {
        return 1;
    }
    return static_cast<int16_t>(render::contained(*rec, ts::core::tile_band(*rec, *tile)));
}

int16_t k_showst(int16_t w, int16_t t) {
    TS_ENTRY;
    const wdw_rec *rec = ts::core::window_at(w);
    const tile_rec *tile = ts::core::tile_at(rec, t);
    if (!tile) return 0;
    if (render::is_active(rec)) {
        if (!tile->closed) return 1;
    } else if (zoomed) {
        return 0;
    }
    Rect band = ts::core::tile_band(*rec, *tile);
    return render::overlapped(*rec, band) == render::Cover::none ? 1 : 0;
}

int16_t k_invport(int16_t w, int16_t t, int16_t col, int16_t row) {
    TS_ENTRY;
    const wdw_rec *rec = ts::core::window_at(w);
    const tile_rec *tile = ts::core::tile_at(rec, t);
    if (!tile) return 0;
    return render::in_viewport(*rec, *tile, ts::core::tile_byte(t), col, row) ? 1 : 0;
}

int16_t k_showslp(int16_t w, int16_t t, int16_t col, int16_t row) {
    TS_ENTRY;
    const wdw_rec *rec = ts::core::window_at(w);
    const tile_rec *tile = ts::core::tile_at(rec, t);
    uint8_t slot = ts::core::tile_byte(t);
    if (!tile || !render::in_viewport(*rec, *tile, slot, col, row)) return 0;
    if (render::is_active(rec)) return 1;
    if (zoomed) return 0;
    int16_t c = render::screen_col(*rec, *tile, col);
    int16_t r = render::screen_row(*rec, *tile, slot, row);
    switch (render::overlapped(*rec, Rect{c, r, c, r})) {
        case render::Cover::above: return 0;
        case render::Cover::active: return 2;
        case render::Cover::none: break;
    }
    return 1;
}

int16_t k_coveredlp(int16_t w, int16_t t, int16_t col, int16_t row) {
    TS_ENTRY;
    return k_showslp(w, t, col, row) == 0 ? 1 : 0;
}

}  // extern "C"
