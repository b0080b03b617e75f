/*
 * Builds windows and tiles by writing the records straight into the library's tables, and starts
 * the library for tests. A window has to be put in its slot before tiles are added to it, and
 * stack_windows then links windows that already exist into the display list. Records and virtual
 * screens are taken with k_malloc, so drop_window gives them back with k_free.
 */
#include "records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tessella_platform.h"

namespace ts::test {

wdw_rec *put_window(int16_t h, int16_t x, int16_t y, int16_t width, int16_t height,
                    int16_t border, const char *name) {
    auto *w = static_cast<wdw_rec *>(k_malloc(sizeof(wdw_rec)));
    std::memset(w, 0, sizeof *w);
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    w->border = border;
    // The zeros from memset would not do here, since 0 is a valid handle and a valid tile slot.
    w->prev_wdw = w->next_wdw = TS_NO_WINDOW;
    w->first_tile = w->last_tile = w->active_tile = TS_NO_TILE;
    w->attr = inactive_attr;
    w->box = default_box ? default_box : box0;
    w->name = name;
    wdw[h] = w;
    return w;
}

uint8_t vs_char(int16_t c, int16_t r) {
    // Columns 1, 3, 5 hold the row's letter and the even ones a digit: cell (3, 2) is 'B' and cell
    // (4, 2) is '3'. Letters repeat after 26 rows, digits after 10 columns.
    return static_cast<uint8_t>(((c - 1) % 2 == 0) ? 'A' + (r - 1) % 26 : '0' + (c - 1) % 10);
}

tile_rec *put_tile(int16_t h, uint8_t t, const TileSpec &want) {
    wdw_rec *w = wdw[h];
    auto *tile = static_cast<tile_rec *>(k_malloc(sizeof(tile_rec)));
    std::memset(tile, 0, sizeof *tile);
    bool first = !want.closed && w->first_tile == TS_NO_TILE;
    // Without a border the viewport also takes the cells of the frame: width 20 gives 22 columns,
    // and height 5 gives 7 rows for the first open tile, which gains the top and bottom rows, but
    // 6 for other tiles.
    int16_t frameless = w->border == 0 ? 1 : 0;
    tile->height = want.height;
    tile->vs_cols = want.vs_cols ? want.vs_cols : static_cast<int16_t>(w->width + 2 * frameless);
    tile->vs_rows = want.vs_rows ? want.vs_rows
                                 : static_cast<int16_t>(want.height + frameless + (first ? frameless : 0));
    tile->view_col = want.view_col;
    tile->view_row = want.view_row;
    tile->cur_col = want.cur_col;
    tile->cur_row = want.cur_row;
    tile->name = want.name;
    tile->scroll_bars = want.scroll_bars;
    tile->thumbwheels = want.thumbwheels;
    tile->attr = want.attr;
    tile->closed = want.closed ? 1 : 0;
    tile->next_tile = tile->prev_tile = TS_NO_TILE;
    tile->name_pos = 1;
    size_t cells = static_cast<size_t>(tile->vs_rows) * static_cast<size_t>(tile->vs_cols);
    // The size is passed as 16 bits, so a virtual screen may have at most 32767 cells; 80 x 25
    // needs 4000 bytes.
    tile->vs = static_cast<uint8_t *>(k_malloc(static_cast<uint16_t>(cells * 2)));
    for (int16_t r = 1; r <= tile->vs_rows; ++r)
        for (int16_t c = 1; c <= tile->vs_cols; ++c) {
            size_t at = (static_cast<size_t>(r - 1) * tile->vs_cols + (c - 1)) * 2;
            tile->vs[at] = vs_char(c, r);
            tile->vs[at + 1] = want.fill_attr;
        }
    w->tiles[t] = tile;
    // A closed tile fills its slot but stays out of the chain, and its row_off remains 0.
    if (want.closed) return tile;
    if (first) {
        w->first_tile = w->last_tile = w->active_tile = t;
        tile->row_off = 0;
    } else {
        tile_rec *above = w->tiles[w->last_tile];
        // The extra 1 is the separator row: below a tile at offset 0 with height 5, the next one
        // starts at offset 6.
        tile->row_off = static_cast<int16_t>(above->row_off + above->height + 1);
        above->next_tile = t;
        tile->prev_tile = w->last_tile;
        w->last_tile = t;
    }
    return tile;
}

void drop_window(int16_t h) {
    wdw_rec *w = wdw[h];
    if (!w) return;
    // Taking the slot by reference lets the loop empty it. The virtual screen goes first, because
    // its pointer is read from the tile record.
    for (tile_rec *&tile : w->tiles) {
        if (!tile) continue;
        k_free(tile->vs);
        k_free(tile);
        tile = nullptr;
    }
    k_free(w);
    wdw[h] = nullptr;
}

void stack_windows(std::initializer_list<int16_t> bottom_to_top) {
    int16_t below = TS_NO_WINDOW;
    for (int16_t h : bottom_to_top) {
        wdw[h]->prev_wdw = below;
        // Stays this way only for the top window; for the others the next pass sets the link
        // upwards. The order {2, 0, 1} makes 2 first, 0 the middle one, and 1 last and active.
        wdw[h]->next_wdw = TS_NO_WINDOW;
        wdw[h]->hidden = 0;
        wdw[h]->attr = inactive_attr;
        if (below == TS_NO_WINDOW) first_wdw = h;
        else wdw[below]->next_wdw = h;
        below = h;
    }
    last_wdw = below;
    active_wdw = below;
    if (below != TS_NO_WINDOW) wdw[below]->attr = active_attr;
}

// A failed ASSERT_EQ leaves only this function, not the test that called it.
void start_library() { ASSERT_EQ(0, wn_init()); }

void start_on_screen(int16_t cols, int16_t rows) {
    ts_reset();
    // The memory screen must be chosen before wn_init, which starts the library on it.
    ASSERT_EQ(0, ts_use_memory(cols, rows, 5));
    ASSERT_EQ(0, ts_terminal_fit_screen(1));
    error_flag = 0;
    ASSERT_EQ(0, wn_init());
    ASSERT_EQ(cols, physical_columns);
    ASSERT_EQ(rows, physical_rows);
}

}  // namespace ts::test
