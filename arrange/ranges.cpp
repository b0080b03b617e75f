// Range operations: one change applied to a stretch of the display list (from `first` up to
// `last`) and one repaint of the smallest rectangle holding the range before and after. Also
// the scroll-bar settings of one tile and of all tiles of a window.
#include <algorithm>
#include <array>

#include "arrange/viewports.h"
#include "arrange/zoom.h"
#include "core/api.h"
#include "core/checks.h"
#include "core/display_walk.h"
#include "core/handles.h"
#include "core/rect.h"
#include "core/report.h"
#include "render/compositor.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::arrange {

namespace {

// The members of a range, in range order.
struct Range {
    std::array<int16_t, TS_MAX_WINDOWS> handle{};
    int count = 0;
};

// Walks from `first` along next_wdw, stopping before `last`'s next window or at the end.
Range members(int16_t first, int16_t last) noexcept {
    Range r;
    const wdw_rec *end = core::window_at(last);
    int16_t stop = end ? end->next_wdw : TS_NO_WINDOW;
    core::for_each_up_from(first, [&r, stop](int16_t h, const wdw_rec &) {
        if (h == stop) return false;
        r.handle[static_cast<size_t>(r.count++)] = h;
        return true;
    });
    return r;
}

// The smallest rectangle holding the members' frames, compared unsigned; empty (left beyond
// right) when there is no member.
core::Rect range_rect(const Range &r) noexcept {
    auto u = [](int16_t v) { return static_cast<uint16_t>(v); };
    core::Rect box{physical_columns, physical_rows, 0, 0};
    for (int i = 0; i < r.count; ++i) {
        core::Rect f = core::frame_rect(*wdw[r.handle[static_cast<size_t>(i)]]);
        if (u(f.left) < u(box.left)) box.left = f.left;
        if (u(f.top) < u(box.top)) box.top = f.top;
        if (u(f.right) > u(box.right)) box.right = f.right;
        if (u(f.bottom) > u(box.bottom)) box.bottom = f.bottom;
    }
    return box;
}

core::Rect merged(const core::Rect &a, const core::Rect &b) noexcept {
    auto u = [](int16_t v) { return static_cast<uint16_t>(v); };
    return {u(a.left) < u(b.left) ? a.left : b.left, u(a.top) < u(b.top) ? a.top : b.top,
            u(a.right) > u(b.right) ? a.right : b.right, u(a.bottom) > u(b.bottom) ? a.bottom : b.bottom};
}

// Both range ends must name windows.
int16_t check_ends(int16_t first, int16_t last, Op op) noexcept {
    if (!checked_window(first, op) || !checked_window(last, op)) return TS_BAD_WINDOW;
    return 0;
}

void repaint(const core::Rect &r) noexcept { render::repaint(r, render::Change::layout); }

// Applies `change` to every member and repaints once; `moves` takes the rectangle before the
// change too. The result is -101 when any change had to be corrected.
template <typename Change>
int16_t apply(int16_t first, int16_t last, bool moves, Change change) noexcept {
    undo_zoom();  // also when no window is active any more, where wn_zoomw would refuse
    Range r = members(first, last);
    core::Rect before = range_rect(r);
    bool corrected = false;
    for (int i = 0; i < r.count; ++i) corrected |= change(r.handle[static_cast<size_t>(i)]);
    core::Rect after = range_rect(r);
    repaint(moves ? merged(before, after) : after);
    return corrected ? TS_ADJUSTED : 0;
}

// Sets the scroll bars of every open tile of window `w`.
void set_scroll_bars(wdw_rec &w, uint8_t value) noexcept {
    core::for_each_open_tile(w, [value](uint8_t, tile_rec &tile) { tile.scroll_bars = value; });
}

// One window of wn_sizerng: the width and the active tile's height change together.
bool resize_member(int16_t h, int16_t dw, int16_t dh) noexcept {
    wdw_rec &w = *wdw[h];
    tile_rec *tile = core::tile_at(&w, w.active_tile);
    if (!tile) return false;
    bool corrected = false;
    if (w.width + dw <= 0) {
        dw = static_cast<int16_t>(1 - w.width);
        corrected = true;
    }
    if (tile->height + dh <= 0) {
        dh = static_cast<int16_t>(1 - tile->height);
        corrected = true;
    }
    // Worked out in wide integers, so a large change is held at the screen edge instead of
    // wrapping around 16 bits.
    int width = w.width + dw, height = w.height + dh, tile_height = tile->height + dh;
    // A screen too narrow or too low for a frame keeps the window at its least size.
    if (w.x + width + 1 > physical_columns) {
        width = std::max(physical_columns - w.x - 1, 1);
        corrected = true;
    }
    if (w.y + height + 1 > physical_rows) {
        int excess = std::min(w.y + height + 1 - physical_rows, tile_height - 1);
        height -= excess;
        tile_height -= excess;
        corrected = true;
    }
    // The tiles below keep their heights and move with the active tile's last row, so that
    // the chain still fills the window row for row.
    int moved = tile_height - tile->height;
    for (tile_rec *below = core::tile_at(&w, tile->next_tile); below;
         below = core::tile_at(&w, below->next_tile))
        below->row_off = static_cast<int16_t>(below->row_off + moved);
    w.width = static_cast<int16_t>(width);
    w.height = static_cast<int16_t>(height);
    tile->height = static_cast<int16_t>(tile_height);
    corrected |= k_checkvcoord(h, w.first_tile) != 0;
    clamp_all_viewports(h);
    return corrected;
}

// Lists the range, then closes or deletes each member, repainting once.
template <typename Action>
int16_t close_members(int16_t first, int16_t last, Action action) noexcept {
    if (int16_t bad = check_ends(first, last, Op::moverng)) return bad;
    undo_zoom();
    bool froze = render::begin_batch();
    Range r = members(first, last);
    core::Rect box = range_rect(r);
    int16_t was_active = active_wdw;
    for (int i = 0; i < r.count; ++i) action(r.handle[static_cast<size_t>(i)]);
    // A window outside the range that became active is repainted too, in its new frame colour.
    if (const wdw_rec *now = core::active_window(); now && active_wdw != was_active)
        box = merged(box, core::frame_rect(*now));
    render::end_batch(box, froze);
    return 0;
}

}  // namespace

}  // namespace ts::arrange

namespace arrange = ts::arrange;

extern "C" {

int16_t k_getcoordsrng(int16_t first, int16_t last, int16_t *left, int16_t *top, int16_t *right,
                       int16_t *bottom) {
    TS_ENTRY;
    ts::core::Rect r = arrange::range_rect(arrange::members(first, last));
    if (left) *left = r.left;
    if (top) *top = r.top;
    if (right) *right = r.right;
    if (bottom) *bottom = r.bottom;
    return 0;
}

int16_t wn_moverng(int16_t first, int16_t last, int16_t dx, int16_t dy) {
    TS_ENTRY;
    if (int16_t bad = arrange::check_ends(first, last, Op::moverng)) return bad;
    return arrange::apply(first, last, true, [&](int16_t h) {
        wdw[h]->x = ts::core::add16(wdw[h]->x, dx);
        wdw[h]->y = ts::core::add16(wdw[h]->y, dy);
        return k_checklocw(h) != 0;
    });
}

int16_t wn_sizerng(int16_t first, int16_t last, int16_t dw, int16_t dh) {
    TS_ENTRY;
    if (int16_t bad = arrange::check_ends(first, last, Op::sizerng)) return bad;
    return arrange::apply(first, last, true,
                          [&](int16_t h) { return arrange::resize_member(h, dw, dh); });
}

int16_t wn_closerng(int16_t first, int16_t last) {
    TS_ENTRY;
    return arrange::close_members(first, last, [](int16_t h) { wn_closew(h); });
}

int16_t wn_delrng(int16_t first, int16_t last) {
    TS_ENTRY;
    return arrange::close_members(first, last, [](int16_t h) { wn_delw(h); });
}

int16_t wn_chgbordrng(int16_t first, int16_t last, const char *box) {
    TS_ENTRY;
    if (int16_t bad = arrange::check_ends(first, last, Op::chgbordrng)) return bad;
    if (!box) return ts::core::fail(TS_NULL_POINTER, Op::chgbordrng);
    return arrange::apply(first, last, false, [&](int16_t h) {
        wdw[h]->box = box;
        return false;
    });
}

int16_t wn_chgcolorrng(int16_t first, int16_t last, int16_t fg, int16_t bg) {
    TS_ENTRY;
    if (int16_t bad = arrange::check_ends(first, last, Op::chgcolorrng)) return bad;
    auto attr = static_cast<uint8_t>(((bg & 0xFF) * 16 + (fg & 0xFF)) & 0xFF);
    return arrange::apply(first, last, false, [&](int16_t h) {
        wdw[h]->attr = attr;
        return false;
    });
}

int16_t wn_togbordrng(int16_t first, int16_t last, int16_t border) {
    TS_ENTRY;
    if (int16_t bad = arrange::check_ends(first, last, Op::togbordrng)) return bad;
    // The fitting may narrow or shorten a window, so the frame it had is repainted too.
    return arrange::apply(first, last, true, [&](int16_t h) {
        wdw[h]->border = static_cast<int16_t>(border & 0xFF);
        k_checkvcoord(h, wdw[h]->first_tile);
        arrange::clamp_all_viewports(h);
        return false;
    });
}

int16_t wn_togscrollrng(int16_t first, int16_t last, uint8_t value) {
    TS_ENTRY;
    if (int16_t bad = arrange::check_ends(first, last, Op::togscrollrng)) return bad;
    return arrange::apply(first, last, false, [&](int16_t h) {
        arrange::set_scroll_bars(*wdw[h], value);
        return false;
    });
}

int16_t wn_togscroll(int16_t w, int16_t t, uint8_t value) {
    TS_ENTRY;
    wdw_rec *rec = checked_window(w, Op::togscroll); if (!rec) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(rec, t, Op::togscroll); if (!tile) return TS_BAD_TILE;
    arrange::undo_zoom();
    tile->scroll_bars = value;
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_togscrollallt(int16_t w, uint8_t value) {
    TS_ENTRY;
    wdw_rec *rec = checked_window(w, Op::togscroll); if (!rec) return TS_BAD_WINDOW;
    arrange::undo_zoom();
    arrange::set_scroll_bars(*rec, value);
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

}  // extern "C"
