// Moving a tile's viewport over its virtual screen (wn_locatevs, wn_scrollvs) and placing the
// tile's cursor (vs_locatecur). The viewport is kept in range by the coordinate check and the
// tile is redrawn (the whole window, should the check have changed its layout); the viewport
// never follows the cursor.
#include <array>
#include <cstddef>

#include "core/api.h"
#include "core/checks.h"
#include "core/handles.h"
#include "core/rect.h"
#include "core/report.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::vscreen {

namespace {

// What the coordinate check may change besides the origin: the window's size and the
// heights of its tiles.
struct Layout {
    int16_t width = 0, height = 0;
    std::array<int16_t, TS_MAX_TILES> tile_heights{};
    bool operator==(const Layout &) const = default;
};

Layout layout_of(const wdw_rec &w) noexcept {
    Layout l;
    l.width = w.width;
    l.height = w.height;
    for (size_t i = 0; i < l.tile_heights.size(); ++i)
        l.tile_heights[i] = w.tiles[i] ? w.tiles[i]->height : 0;
    return l;
}

// Sets the viewport origin, brings it into range and redraws the tile; -101 when it had to be
// pulled back. A tile that showed more than its virtual screen has makes the check narrow or
// shorten the window or move rows to the tile below: then the whole window is redrawn, and
// what it gave up too.
int16_t place_viewport(int16_t w, int16_t t, wdw_rec &win, tile_rec &tile, int16_t col,
                       int16_t row) noexcept {
    tile.view_col = col;
    tile.view_row = row;
    const Layout before = layout_of(win);
    int16_t adjusted = k_checkvcoord(w, t);
    if (layout_of(win) == before) {
        k_updatescr(w, t, 0, 0, 0, 0, 1);
    } else {
        k_updatescr(w, 0, 0, 0, core::add16(before.width, -win.width),
                    core::add16(before.height, -win.height), 0);
    }
    return adjusted ? TS_ADJUSTED : 0;
}

}  // namespace

}  // namespace ts::vscreen

namespace vs = ts::vscreen;
using ts::core::fail;

extern "C" {

int16_t wn_locatevs(int16_t w, int16_t t, int16_t col, int16_t row) {
    TS_ENTRY;
    wdw_rec *win = checked_window(w, Op::locatevs); if (!win) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(win, t, Op::locatevs); if (!tile) return TS_BAD_TILE;
    return vs::place_viewport(w, t, *win, *tile, col, row);
}

int16_t wn_scrollvs(int16_t w, int16_t t, int16_t cols, int16_t rows) {
    TS_ENTRY;
    wdw_rec *win = checked_window(w, Op::scrollvs); if (!win) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(win, t, Op::scrollvs); if (!tile) return TS_BAD_TILE;
    return vs::place_viewport(w, t, *win, *tile, ts::core::add16(tile->view_col, cols),
                              ts::core::add16(tile->view_row, rows));
}

int16_t vs_locatecur(int16_t w, int16_t t, int16_t col, int16_t row) {
    TS_ENTRY;
    wdw_rec *win = checked_window(w, Op::locatecur); if (!win) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(win, t, Op::locatecur); if (!tile) return TS_BAD_TILE;
    auto u = [](int16_t v) { return static_cast<uint16_t>(v); };
    if (u(col) < 1 || u(col) > u(tile->vs_cols) || u(row) < 1 || u(row) > u(tile->vs_rows))
        return fail(TS_BAD_PARAMS, Op::locatecur);
    tile->cur_col = col;
    tile->cur_row = row;
    if (w == active_wdw && ts::core::tile_byte(t) == win->active_tile) k_dispcur();
    return 0;
}

}  // extern "C"
