// Window creation: k_gethdlw finds the lowest free handle, wn_createw makes a window with its
// first tile and that tile's virtual screen, hidden and outside the display list.
#include <algorithm>

#include "core/api.h"
#include "core/handles.h"
#include "core/report.h"
#include "windows/vscreen_alloc.h"
#include "tessella.h"

using ts::core::Op;

namespace ts::windows {

namespace {

// `value` taken unsigned, pulled into [low, high] (high first wins when they cross).
int16_t clamp_unsigned(int16_t value, int low, int high) noexcept {
    long v = static_cast<uint16_t>(value);
    if (v < low) v = low;
    if (v > high) v = high;
    return static_cast<int16_t>(v);
}

// At least `low`, taken unsigned.
int16_t at_least(int16_t value, uint16_t low) noexcept {
    return static_cast<uint16_t>(value) < low ? static_cast<int16_t>(low) : value;
}

// The requested geometry after clamping, in the order that makes each bound use the last.
struct Geometry {
    int16_t vs_rows, vs_cols, x, y, view_col, view_row, height, width;
};

Geometry clamp_geometry(Geometry g) noexcept {
    g.height = clamp_unsigned(g.height, 1, std::max(physical_rows - 2, 1));
    g.width = clamp_unsigned(g.width, 1, std::max(physical_columns - 2, 1));
    g.x = clamp_unsigned(g.x, 1, std::max(physical_columns - g.width - 1, 1));
    g.y = clamp_unsigned(g.y, 1, std::max(physical_rows - g.height - 1, 1));
    g.view_col = at_least(g.view_col, 1);
    g.view_row = at_least(g.view_row, 1);
    g.vs_rows = at_least(g.vs_rows, 1);
    g.vs_cols = at_least(g.vs_cols, 1);
    return g;
}

void fill_window(wdw_rec &w, const Geometry &g, int16_t susp, int16_t border,
                 const char *name) noexcept {
    w = wdw_rec{};
    w.prev_wdw = w.next_wdw = TS_NO_WINDOW;
    w.susp_wdw = susp;
    w.hidden = 1;
    w.name = name;
    w.border = border;
    w.x = g.x;
    w.y = g.y;
    w.width = g.width;
    w.height = g.height;
    w.first_tile = w.last_tile = w.active_tile = 0;
    w.box = default_box;
    w.attr = inactive_attr;
    w.name_pos = 0;
}

void fill_first_tile(tile_rec &t, const Geometry &g, const char *name, uint8_t *vs) noexcept {
    t = tile_rec{};
    t.vs = vs;
    t.vs_rows = g.vs_rows;
    t.vs_cols = g.vs_cols;
    t.view_col = g.view_col;
    t.view_row = g.view_row;
    t.cur_col = t.cur_row = 1;
    t.height = g.height;
    t.name = name;
    t.next_tile = t.prev_tile = TS_NO_TILE;
    t.closed = 0;
    t.row_off = 0;
    t.attr = active_tile_attr;
    t.scroll_bars = scroll_bars_on;
    t.thumbwheels = thumbwheels_on;
    t.vthumb = t.hthumb = 0.0;
    t.name_pos = 1;
}

}  // namespace

}  // namespace ts::windows

extern "C" {

int16_t k_gethdlw(void) {
    TS_ENTRY;
    for (int16_t h = 0; h < TS_MAX_WINDOWS; ++h)
        if (!wdw[h]) return h;
    return TS_NO_WINDOW;
}

int16_t wn_createw(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y, int16_t view_col,
                   int16_t view_row, int16_t height, int16_t width, int16_t susp, int16_t border,
                   const char *window_name, const char *tile_name) {
    TS_ENTRY;
    namespace win = ts::windows;
    using ts::core::fail;
    int16_t h = k_gethdlw();
    if (h == TS_NO_WINDOW) return fail(TS_TOO_MANY_WINDOWS, Op::createw);
    win::Geometry g = win::clamp_geometry({vs_rows, vs_cols, x, y, view_col, view_row, height, width});
    // A virtual screen too large for one block cannot be made: refused before anything is taken.
    if (!win::vscreen_fits(static_cast<uint16_t>(g.vs_rows), static_cast<uint16_t>(g.vs_cols)))
        return fail(TS_BAD_PARAMS, Op::createw);
    auto *w = static_cast<wdw_rec *>(k_malloc(sizeof(wdw_rec)));
    if (!w) return fail(TS_OUT_OF_MEMORY, Op::createw);
    auto *tile = static_cast<tile_rec *>(k_malloc(sizeof(tile_rec)));
    if (!tile) {
        k_free(w);
        return fail(TS_OUT_OF_MEMORY, Op::createw);
    }
    uint8_t *vs = win::new_vscreen(static_cast<uint16_t>(g.vs_rows), static_cast<uint16_t>(g.vs_cols));
    if (!vs) {
        k_free(tile);
        k_free(w);
        return fail(TS_OUT_OF_MEMORY, Op::createw);
    }
    win::fill_window(*w, g, susp, border, window_name);
    win::fill_first_tile(*tile, g, tile_name, vs);
    w->tiles[0] = tile;
    wdw[h] = w;
    k_checkvcoord(h, 0);
    return h;
}

}  // extern "C"
