// The consistency checks run after every call of the call-sequence fuzzer and of the long
// leak session test: the display list, every tile chain, window and tile geometry, viewports,
// thumbwheel positions, and balance1 against the blocks really held. Header only, so that a
// fuzz target and a GoogleTest program can share it. Each check returns an empty string when
// it holds, or a description naming the window and tile.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/handles.h"
#include "render/tile_mapping.h"
#include "tessella.h"
#include "vscreen/run_buffer.h"

namespace ts::check {

inline std::string fmt(const char *format, long a = 0, long b = 0, long c = 0, long d = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// The display list, walked both ways, against first_wdw, last_wdw and active_wdw; windows
// outside it have both links 256.
inline std::string display_list() {
    if (wdw[TS_NO_WINDOW]) return "wdw[256] is not null";
    std::vector<bool> listed(TS_MAX_WINDOWS, false);
    if ((first_wdw == TS_NO_WINDOW) != (last_wdw == TS_NO_WINDOW))
        return fmt("first_wdw %ld, last_wdw %ld: one end empty", first_wdw, last_wdw);
    int16_t prev = TS_NO_WINDOW;
    int count = 0;
    for (int16_t h = first_wdw; h != TS_NO_WINDOW; h = wdw[h]->next_wdw) {
        if (h < 0 || h >= TS_NO_WINDOW || !wdw[h])
            return fmt("display list reaches handle %ld, which names no window (after %ld)", h, prev);
        if (listed[static_cast<size_t>(h)]) return fmt("display list loops at window %ld", h);
        listed[static_cast<size_t>(h)] = true;
        if (wdw[h]->prev_wdw != prev)
            return fmt("window %ld: prev_wdw %ld, but the window below is %ld", h, wdw[h]->prev_wdw, prev);
        prev = h;
        ++count;
    }
    if (prev != last_wdw) return fmt("display list ends at %ld, last_wdw is %ld", prev, last_wdw);
    for (int16_t h = 0; h < TS_NO_WINDOW; ++h) {
        if (!wdw[h] || listed[static_cast<size_t>(h)]) continue;
        if (wdw[h]->prev_wdw != TS_NO_WINDOW || wdw[h]->next_wdw != TS_NO_WINDOW)
            return fmt("window %ld is not in the display list but has links %ld, %ld", h,
                       wdw[h]->prev_wdw, wdw[h]->next_wdw);
        // Windows outside the list (created, closed) are never shown.
        if (!wdw[h]->hidden) return fmt("window %ld is outside the display list but not hidden", h);
    }
    // The active window is a member of the list; a hidden window may stay active (hiding the
    // only member of the list, or passing activity on to a hidden window, keeps it so).
    if (active_wdw != TS_NO_WINDOW &&
        (active_wdw < 0 || active_wdw >= TS_NO_WINDOW || !listed[static_cast<size_t>(active_wdw)]))
        return fmt("active_wdw %ld is not in the display list", active_wdw);
    return {};
}

// Along one axis of `screen` cells: the frame, cells `at` to `at` + `size` + 1, on the screen, or,
// on a screen too small for any frame, the smallest window (one cell at 1).
inline bool placed_along(int16_t at, int16_t size, int16_t screen) {
    if (screen < 3) return at == 1 && size == 1;
    return at >= 1 && at + size + 1 <= screen;
}

// A window on the screen with its frame positions, and at least 1 x 1.
inline std::string window_geometry(int16_t h, const wdw_rec &w) {
    if (w.width < 1 || w.height < 1) return fmt("window %ld is %ld x %ld", h, w.width, w.height);
    if (!placed_along(w.x, w.width, physical_columns) ||
        !placed_along(w.y, w.height, physical_rows))
        return fmt("window %ld off the screen: x %ld y %ld", h, w.x, w.y) +
               fmt(" width %ld height %ld", w.width, w.height);
    return {};
}

// The tile chain of window h and what it implies: row offsets, heights adding up to the
// window's, every open tile in the chain, every tile's viewport inside its virtual screen.
inline std::string tile_chain(int16_t h, const wdw_rec &w) {
    bool in_chain[TS_MAX_TILES] = {};
    uint8_t prev = TS_NO_TILE;
    int rows = 0, count = 0;
    int16_t row_off = 0;
    for (uint8_t t = w.first_tile; t != TS_NO_TILE; t = w.tiles[t]->next_tile) {
        if (t >= TS_MAX_TILES || !w.tiles[t])
            return fmt("window %ld: tile chain reaches slot %ld, which holds no tile", h, t);
        const tile_rec &c = *w.tiles[t];
        if (in_chain[t]) return fmt("window %ld: tile chain loops at %ld", h, t);
        in_chain[t] = true;
        if (c.closed) return fmt("window %ld: closed tile %ld is in the chain", h, t);
        if (c.prev_tile != prev)
            return fmt("window %ld tile %ld: prev_tile %ld, tile above is %ld", h, t, c.prev_tile, prev);
        if (c.row_off != row_off)
            return fmt("window %ld tile %ld: row_off %ld, expected %ld", h, t, c.row_off, row_off);
        if (c.height < 1) return fmt("window %ld tile %ld: height %ld", h, t, c.height);
        row_off = static_cast<int16_t>(row_off + c.height + 1);
        rows += c.height + (count ? 1 : 0);
        prev = t;
        ++count;
    }
    if (count == 0) return fmt("window %ld has no open tile", h);
    if (prev != w.last_tile) return fmt("window %ld: chain ends at %ld, last_tile %ld", h, prev, w.last_tile);
    if (w.active_tile >= TS_MAX_TILES || !in_chain[w.active_tile])
        return fmt("window %ld: active tile %ld is not in the chain", h, w.active_tile);
    if (rows != w.height)
        return fmt("window %ld: tiles take %ld rows, window height %ld", h, rows, w.height);
    for (uint8_t t = 0; t < TS_MAX_TILES; ++t) {
        const tile_rec *c = w.tiles[t];
        if (!c) continue;
        if (!in_chain[t] && !c->closed) return fmt("window %ld: open tile %ld outside the chain", h, t);
        if (!in_chain[t] && (c->next_tile != TS_NO_TILE || c->prev_tile != TS_NO_TILE))
            return fmt("window %ld: closed tile %ld has links %ld, %ld", h, t, c->next_tile, c->prev_tile);
        if (!(c->vthumb >= 0.0 && c->vthumb <= 1.0) || !(c->hthumb >= 0.0 && c->hthumb <= 1.0))
            return fmt("window %ld tile %ld: thumbwheel positions %ld/1000, %ld/1000", h, t,
                       std::isnan(c->hthumb) ? -9999 : static_cast<long>(c->hthumb * 1000),
                       std::isnan(c->vthumb) ? -9999 : static_cast<long>(c->vthumb * 1000));
        if (!c->vs || c->vs_rows < 1 || c->vs_cols < 1)
            return fmt("window %ld tile %ld: virtual screen %ld x %ld", h, t, c->vs_cols, c->vs_rows);
        if (c->cur_col < 1 || c->cur_col > c->vs_cols || c->cur_row < 1 || c->cur_row > c->vs_rows)
            return fmt("window %ld tile %ld: cursor %ld, %ld", h, t, c->cur_col, c->cur_row) +
                   fmt(" outside %ld x %ld", c->vs_cols, c->vs_rows);
        if (!in_chain[t]) continue;  // a closed tile's viewport is fitted when it is opened
        // The viewport is inside the virtual screen. A virtual screen smaller than what a
        // tile of a frameless window shows (fewer than 3 columns, or fewer rows than the tile
        // plus its frame rows) keeps the origin at 1 and the tile at its least size instead.
        int cols = render::view_cols(w), vrows = render::view_rows(w, *c, t);
        bool col_ok = c->view_col >= 1 && (c->view_col + cols - 1 <= c->vs_cols ||
                                           (c->view_col == 1 && w.width == 1));
        bool row_ok = c->view_row >= 1 && (c->view_row + vrows - 1 <= c->vs_rows ||
                                           (c->view_row == 1 && c->height == 1));
        if (!col_ok || !row_ok)
            return fmt("window %ld tile %ld: viewport at %ld, %ld", h, t, c->view_col, c->view_row) +
                   fmt(" showing %ld x %ld", cols, vrows) +
                   fmt(" of a virtual screen of %ld x %ld", c->vs_cols, c->vs_rows);
    }
    return {};
}

// Blocks the library holds from its heap: records, virtual screens, the saved block and its
// cells, the two screen arrays and the run buffer of vs_puts.
inline long blocks_held() {
    long n = 0;
    for (int h = 0; h < TS_NO_WINDOW; ++h) {
        if (!wdw[h]) continue;
        ++n;
        for (const tile_rec *t : wdw[h]->tiles) n += t ? 2 : 0;
    }
    if (overlay) n += 2;
    if (alt_scr) ++n;
    if (screen_buffer) ++n;
    if (vscreen::run_buffer_held()) ++n;
    return n;
}

// Everything above for every window. `extra_blocks` is what balance1 counts besides the
// library's own blocks (blocks the caller holds, failed allocations, frees of null).
inline std::string all(long extra_blocks) {
    std::string e = display_list();
    if (!e.empty()) return e;
    for (int16_t h = 0; h < TS_NO_WINDOW; ++h) {
        if (!wdw[h]) continue;
        if (!(e = window_geometry(h, *wdw[h])).empty()) return e;
        if (!(e = tile_chain(h, *wdw[h])).empty()) return e;
    }
    // balance1 is a 16-bit count: a long run of failed allocations (each counted) wraps it.
    long held = blocks_held() + extra_blocks;
    if (balance1 != static_cast<int16_t>(held & 0xFFFF))
        return fmt("balance1 %ld, blocks held %ld", balance1, held);
    return {};
}

}  // namespace ts::check
