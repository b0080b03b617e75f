// Tile creation and freeing: k_gethdlt finds a free tile slot, wn_createt adds a closed tile
// with its own virtual screen to a window, k_freet gives a closed tile's memory back.
#include "core/api.h"
#include "core/checks.h"
#include "core/handles.h"
#include "core/report.h"
#include "windows/vscreen_alloc.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_window;

namespace ts::windows {

namespace {

// Whether (col, row) is a cell of a virtual screen of that size; all taken unsigned.
bool cell_inside(int16_t col, int16_t row, int16_t cols, int16_t rows) noexcept {
    auto u = [](int16_t v) { return static_cast<uint16_t>(v); };
    return u(col) != 0 && u(row) != 0 && u(col) <= u(cols) && u(row) <= u(rows);
}

void fill_new_tile(tile_rec &t, const char *name, int16_t cols, int16_t rows, int16_t col,
                   int16_t row, uint8_t *vs) noexcept {
    t = tile_rec{};
    t.vs = vs;
    t.vs_rows = rows;
    t.vs_cols = cols;
    t.view_col = t.cur_col = col;
    t.view_row = t.cur_row = row;
    t.name = name;
    t.closed = 1;
    t.next_tile = t.prev_tile = TS_NO_TILE;
    t.scroll_bars = scroll_bars_on;
    t.thumbwheels = thumbwheels_on;
    t.vthumb = t.hthumb = 0.0;
    t.attr = inactive_tile_attr;
    t.suspended = 0;
    t.name_pos = 1;
}

}  // namespace

}  // namespace ts::windows

extern "C" {

int16_t k_gethdlt(int16_t h) {
    TS_ENTRY;
    const wdw_rec *w = ts::core::window_at(h);
    if (!w) return TS_NO_TILE;
    for (int16_t t = 0; t < TS_MAX_TILES; ++t)
        if (!w->tiles[t]) return t;
    return TS_NO_TILE;
}

int16_t wn_createt(int16_t h, const char *name, int16_t vs_cols, int16_t vs_rows, int16_t col,
                   int16_t row) {
    TS_ENTRY;
    namespace win = ts::windows;
    using ts::core::fail;
    wdw_rec *w = checked_window(h, Op::createt); if (!w) return TS_BAD_WINDOW;
    if (!win::cell_inside(col, row, vs_cols, vs_rows) ||
        !win::vscreen_fits(static_cast<uint16_t>(vs_rows), static_cast<uint16_t>(vs_cols)))
        return fail(TS_BAD_PARAMS, Op::createt);
    int16_t t = k_gethdlt(h);
    if (t == TS_NO_TILE) return fail(TS_TOO_MANY_TILES, Op::createt);
    auto *tile = static_cast<tile_rec *>(k_malloc(sizeof(tile_rec)));
    if (!tile) return fail(TS_OUT_OF_MEMORY, Op::createt);
    uint8_t *vs = win::new_vscreen(static_cast<uint16_t>(vs_rows), static_cast<uint16_t>(vs_cols));
    if (!vs) {
        k_free(tile);
        return fail(TS_OUT_OF_MEMORY, Op::createt);
    }
    win::fill_new_tile(*tile, name, vs_cols, vs_rows, col, row, vs);
    w->tiles[t] = tile;
    return t;
}

int16_t k_freet(int16_t h, int16_t t) {
    TS_ENTRY;
    wdw_rec *w = ts::core::window_at(h);
    tile_rec *tile = ts::core::tile_at(w, t);
    if (!tile || !tile->closed) return TS_NOTHING_TO_DO;
    k_free(tile->vs);
    k_free(tile);
    uint8_t slot = ts::core::tile_byte(t);
    w->tiles[slot] = nullptr;
    // A tile suspended onto this copy stays marked, but not with a slot that may be reused
    // (0 marks no suspension, so slot 0 is never a copy).
    for (tile_rec *other : w->tiles)
        if (other && slot != 0 && other->suspended == slot) other->suspended = TS_NO_TILE;
    return 0;
}

}  // extern "C"
