// Exchanges: wn_swapw swaps two windows' places in the display list with their shown state,
// wn_swapt2 two tiles' places in a window's tile chain with their open state, and wn_swapt
// what two tiles show (virtual screen, cursor, viewport, name, scroll bars).
#include <algorithm>
#include <cstring>
#include <utility>

#include "arrange/swap.h"
#include "arrange/viewports.h"
#include "arrange/zoom.h"
#include "core/api.h"
#include "core/checks.h"
#include "core/handles.h"
#include "core/rect.h"
#include "render/tile_mapping.h"
#include "tessella.h"
#include "windows/display_list.h"

using ts::core::Op;
using ts::core::checked_window;

namespace ts::arrange {

namespace {

// Swaps the roles of a and b in one of the list ends or the active handle.
template <typename T>
void swap_role(T &role, T a, T b) noexcept {
    if (role == a) role = b;
    else if (role == b) role = a;
}

// Relinks the display list so that a and b exchange places; the order of the four link
// updates keeps the list right for neighbours and for a window outside the list.
void relink_windows(int16_t a, int16_t b) noexcept {
    wdw_rec &wa = *wdw[a], &wb = *wdw[b];
    int16_t a_prev = wa.prev_wdw, a_next = wa.next_wdw, b_prev = wb.prev_wdw, b_next = wb.next_wdw;
    if (wdw_rec *n = core::window_at(a_prev)) n->next_wdw = b;
    if (wdw_rec *n = core::window_at(b_prev)) n->next_wdw = a;
    if (wdw_rec *n = core::window_at(a_next)) n->prev_wdw = b;
    if (wdw_rec *n = core::window_at(b_next)) n->prev_wdw = a;
    std::swap(wa.prev_wdw, wb.prev_wdw);
    std::swap(wa.next_wdw, wb.next_wdw);
    std::swap(wa.hidden, wb.hidden);
}

// The same relinking for two tiles of one window's tile chain.
void relink_tiles(wdw_rec &w, uint8_t t1, uint8_t t2) noexcept {
    tile_rec &a = *w.tiles[t1], &b = *w.tiles[t2];
    uint8_t a_next = a.next_tile, a_prev = a.prev_tile, b_next = b.next_tile, b_prev = b.prev_tile;
    if (tile_rec *n = core::tile_at(&w, a_next)) n->prev_tile = t2;
    if (tile_rec *n = core::tile_at(&w, b_next)) n->prev_tile = t1;
    if (tile_rec *n = core::tile_at(&w, a_prev)) n->next_tile = t2;
    if (tile_rec *n = core::tile_at(&w, b_prev)) n->next_tile = t1;
    std::swap(a.next_tile, b.next_tile);
    std::swap(a.prev_tile, b.prev_tile);
    std::swap(a.closed, b.closed);
    // The rows go with the place in the chain, so the chain stays in row order and every
    // open tile has rows (for a tile and its copy they are the same anyway).
    std::swap(a.row_off, b.row_off);
    std::swap(a.height, b.height);
    swap_role(w.active_tile, t1, t2);
    swap_role(w.first_tile, t1, t2);
    swap_role(w.last_tile, t1, t2);
}

// Exchanges what two tiles show; each keeps its place, size and other fields.
void exchange_contents(tile_rec &a, tile_rec &b) noexcept {
    std::swap(a.vs, b.vs);
    std::swap(a.name, b.name);
    std::swap(a.vs_cols, b.vs_cols);
    std::swap(a.vs_rows, b.vs_rows);
    std::swap(a.cur_col, b.cur_col);
    std::swap(a.cur_row, b.cur_row);
    std::swap(a.view_col, b.view_col);
    std::swap(a.view_row, b.view_row);
    std::swap(a.scroll_bars, b.scroll_bars);
}

// Brings the viewport of a tile lower in its window into range, as the coordinate check does
// for the tile it is given, so that it is never drawn from beyond its virtual screen.
void clamp_viewport(const wdw_rec &w, tile_rec &tile, uint8_t t) noexcept {
    int16_t last_col = core::add16(tile.vs_cols - render::view_cols(w), 1);
    int16_t last_row = core::add16(tile.vs_rows - render::view_rows(w, tile, t), 1);
    tile.view_col = std::max<int16_t>(1, std::min(tile.view_col, last_col));
    tile.view_row = std::max<int16_t>(1, std::min(tile.view_row, last_row));
}

// Whether two tiles draw the same frame cells on one band: the name with its place and
// colour, the scroll-bar arrows and the thumbwheels with their thumbs. The separator and the
// band's place do not depend on the tile.
bool same_frame_cells(const tile_rec &a, const tile_rec &b) noexcept {
    bool same_name = a.name == b.name || (a.name && b.name && std::strcmp(a.name, b.name) == 0);
    return same_name && a.name_pos == b.name_pos && a.attr == b.attr &&
           a.scroll_bars == b.scroll_bars && a.thumbwheels == b.thumbwheels &&
           a.vthumb == b.vthumb && a.hthumb == b.hthumb;
}

// Whether exchanging the chain places of tiles a and b changes the frame shown beside their
// bands: each band now carries the other tile's name and scroll bars. A frameless window
// draws none of these, and a tile's exact copy (tile suspension) draws the same ones.
bool swap_changes_frame(const wdw_rec &w, const tile_rec &a, const tile_rec &b) noexcept {
    if (&a == &b || w.border == 0) return false;
    if (a.closed && b.closed) return false;
    return !same_frame_cells(a, b);
}

// Repaints window `h` after a fitting that may have made it smaller than `before`.
void update_after_fit(int16_t h, const wdw_rec &before) noexcept {
    const wdw_rec &now = *wdw[h];
    k_updatescr(h, 0, 0, 0, core::add16(before.width, -now.width),
                core::add16(before.height, -now.height), 0);
}

}  // namespace

// Clamps the viewport of every open tile of a window (the range and swap operations check
// only the first one).
void clamp_all_viewports(int16_t h) noexcept {
    wdw_rec *w = core::window_at(h);
    if (!w) return;
    core::for_each_open_tile(*w, [w](uint8_t t, tile_rec &tile) { clamp_viewport(*w, tile, t); });
}

void swap_windows(int16_t a, int16_t b) noexcept {
    wdw_rec *wa = core::window_at(a), *wb = core::window_at(b);
    if (!wa || !wb) return;
    core::Rect r = core::bounding(core::frame_rect(*wa), core::frame_rect(*wb));
    if (a != b) {
        relink_windows(a, b);
        swap_role(active_wdw, a, b);
        swap_role(first_wdw, a, b);
        swap_role(last_wdw, a, b);
    }
    windows::repaint(r);
}

}  // namespace ts::arrange

namespace arrange = ts::arrange;

extern "C" {

int16_t wn_swapw(int16_t a, int16_t b) {
    TS_ENTRY;
    if (!checked_window(a, Op::swapw)) return TS_BAD_WINDOW;
    if (!checked_window(b, Op::swapw)) return TS_BAD_WINDOW;
    // The swap may hide the zoomed window or give its activity away: undone first.
    if (a != b) {
        arrange::undo_zoom_of(a);
        arrange::undo_zoom_of(b);
    }
    arrange::swap_windows(a, b);
    return 0;
}

int16_t wn_swapt2(int16_t w, int16_t t1, int16_t t2) {
    TS_ENTRY;
    wdw_rec *rec = checked_window(w, Op::swapw); if (!rec) return TS_BAD_WINDOW;
    if (!checked_tile(rec, t1, Op::swapw)) return TS_BAD_TILE;
    if (!checked_tile(rec, t2, Op::swapw)) return TS_BAD_TILE;
    // The zoom saved the bottom tile and the window's height: undone first, as the chain
    // changes (tile suspension comes through here too).
    arrange::undo_zoom_of(w);
    uint8_t s1 = ts::core::tile_byte(t1), s2 = ts::core::tile_byte(t2);
    if (s1 != s2) arrange::relink_tiles(*rec, s1, s2);
    // A tile that comes into the chain may have a virtual screen the window does not fit
    // (its contents were exchanged while it was closed): fit the window, and repaint all of
    // it when that changed anything.
    int16_t old_width = rec->width, old_height = rec->height;
    bool fitted = k_checkvcoord(w, rec->first_tile) != 0;
    arrange::clamp_all_viewports(w);
    if (fitted) {
        k_updatescr(w, 0, 0, 0, ts::core::add16(old_width, -rec->width),
                    ts::core::add16(old_height, -rec->height), 0);
        return 0;
    }
    // The bands stay where they were but change tiles: the frame beside them is repainted
    // with the contents when the two tiles draw it differently, else only the contents.
    // Recomposed, so that every cell of the frame is painted again, also those that a corner
    // piece or a frame type without lines leaves to the picture below.
    if (arrange::swap_changes_frame(*rec, *rec->tiles[s1], *rec->tiles[s2])) {
        ts::windows::repaint(ts::core::frame_rect(*rec));
        return 0;
    }
    k_updatescr(w, s1, 0, 0, 0, 0, 1);
    k_updatescr(w, s2, 0, 0, 0, 0, 1);
    return 0;
}

int16_t wn_swapt(int16_t w1, int16_t t1, int16_t w2, int16_t t2) {
    TS_ENTRY;
    wdw_rec *r1 = checked_window(w1, Op::swapt); if (!r1) return TS_BAD_WINDOW;
    wdw_rec *r2 = checked_window(w2, Op::swapt); if (!r2) return TS_BAD_WINDOW;
    tile_rec *a = checked_tile(r1, t1, Op::swapt); if (!a) return TS_BAD_TILE;
    tile_rec *b = checked_tile(r2, t2, Op::swapt); if (!b) return TS_BAD_TILE;
    arrange::undo_zoom();
    // The fitting may shrink either window: the area it gives up is repainted too.
    const wdw_rec old1 = *r1, old2 = *r2;
    arrange::exchange_contents(*a, *b);
    bool adjusted = k_checkvcoord(w1, r1->first_tile) != 0;
    arrange::clamp_all_viewports(w1);
    if (w2 != w1) {
        adjusted |= k_checkvcoord(w2, r2->first_tile) != 0;
        arrange::clamp_all_viewports(w2);
    }
    arrange::update_after_fit(w1, old1);
    if (w2 != w1) arrange::update_after_fit(w2, old2);
    return adjusted ? TS_ADJUSTED : 0;
}

}  // extern "C"
