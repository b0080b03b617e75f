// Character output's common road: storing cells into a tile's virtual screen and showing the
// visible part at once. A wholly visible tile band gets the run in one transfer; a partly
// covered one is tested and written cell by cell.
#include "vscreen/cell_output.h"

#include <algorithm>

#include "core/checks.h"
#include "core/handles.h"
#include "core/report.h"
#include "core/screen.h"
#include "render/compositor.h"
#include "render/frame_cache.h"
#include "render/ownership.h"
#include "render/tile_mapping.h"
#include "render/visibility.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::vscreen {

namespace {

using render::kRecompose;
using render::kToOverlay;
using render::kToScreen;

// Writes a cell into the saved block at screen position (sx, sy), when it lies inside it.
void put_in_overlay(int16_t sx, int16_t sy, const uint8_t *cell) noexcept {
    if (!overlay || !overlay->cells) return;
    int col = sx - overlay->left, row = sy - overlay->top;
    if (col < 0 || row < 0 || col >= overlay->cols || row >= overlay->rows) return;
    size_t at = (static_cast<size_t>(row) * overlay->cols + static_cast<size_t>(col)) * 2;
    overlay->cells[at] = cell[0];
    overlay->cells[at + 1] = cell[1];
}

// Copies the run into the virtual screen, keeping only the cells that lie inside it.
void store_run(tile_rec &tile, int16_t c, int16_t r, int16_t count, const uint8_t *cells) noexcept {
    long total = static_cast<long>(tile.vs_rows) * tile.vs_cols;
    long start = (static_cast<long>(r) - 1) * tile.vs_cols + (c - 1);
    for (long i = 0; i < count; ++i) {
        long at = start + i;
        if (at < 0 || at >= total) continue;
        tile.vs[at * 2] = cells[i * 2];
        tile.vs[at * 2 + 1] = cells[i * 2 + 1];
    }
}

// Sends the visible part of a run on row r of a wholly visible tile in one transfer.
void send_visible_run(const wdw_rec &w, const tile_rec &tile, uint8_t t, int16_t c, int16_t r,
                      int16_t count, const uint8_t *cells) noexcept {
    int last = render::last_column_on_screen(w, tile);
    int end = c + count - 1;
    if (c > last || end < tile.view_col) return;
    int first = c;
    if (first < tile.view_col) {
        cells += (tile.view_col - first) * 2;
        first = tile.view_col;
    }
    int n = std::min(end, last) - first + 1;
    k_scrmemcpy(cells, curr_scr, render::screen_col(w, tile, static_cast<int16_t>(first)),
                render::screen_row(w, tile, t, r), static_cast<uint16_t>(n * 2));
}

// Shows the cells of a run on row r of a tile the ownership map answers for, cell by cell:
// consecutive cells bound for the screen go in one transfer, cells only the active window
// covers into the saved block.
void send_owned_cells(int16_t h, const wdw_rec &w, const tile_rec &tile, uint8_t t, int16_t c,
                      int16_t r, int16_t count, const uint8_t *cells) noexcept {
    int16_t sy = render::screen_row(w, tile, t, r);
    int run_start = -1;
    int16_t recompose_from = 0, recompose_to = -1;  // screen columns left to the compositor
    auto send_run = [&](int end) {
        if (run_start < 0) return;
        k_scrmemcpy(cells + run_start * 2, curr_scr,
                    render::screen_col(w, tile, static_cast<int16_t>(c + run_start)), sy,
                    static_cast<uint16_t>((end - run_start) * 2));
        run_start = -1;
    };
    for (int i = 0; i < count; ++i) {
        auto col = static_cast<int16_t>(c + i);
        int16_t sx = render::screen_col(w, tile, col);
        int16_t where = 0;
        if (render::in_viewport(w, tile, t, col, r)) {
            where = core::on_screen(sx, sy) ? render::owned_cell_destination(h, sx, sy) : 0;
        }
        if (where & kToOverlay) put_in_overlay(sx, sy, cells + i * 2);
        if (where & kToScreen) {
            if (run_start < 0) run_start = i;
            continue;
        }
        send_run(i);
        if (where & kRecompose) {
            if (recompose_to < recompose_from) recompose_from = sx;
            recompose_to = sx;
        }
    }
    send_run(count);
    if (recompose_to >= recompose_from)
        render::repaint({recompose_from, sy, recompose_to, sy}, render::Change::contents);
}

// Shows a run on row r of a tile of a window the ownership map answers for: nothing when
// its band lies under the active window alone, in one transfer when the window owns its
// whole frame and the active window is apart from it, else cell by cell.
void show_owned_run(int16_t h, const wdw_rec &w, const tile_rec &tile, uint8_t t, int16_t c,
                    int16_t r, int16_t count, const uint8_t *cells) noexcept {
    const wdw_rec *active = core::active_window();
    core::Rect frame = core::frame_rect(w);
    if (active && !active->hidden && core::tile_band(w, tile).inside(core::frame_rect(*active)) &&
        render::frame_cache::covers(active_wdw))
        return;
    if (render::ownership::owns_whole_frame(h) &&
        (!active || frame.apart(core::frame_rect(*active)))) {
        send_visible_run(w, tile, t, c, r, count, cells);
        return;
    }
    send_owned_cells(h, w, tile, t, c, r, count, cells);
}

}  // namespace

// Shows `count` cells stored at (c, r) and on along row r of the virtual screen.
void show_row_piece(int16_t h, int16_t t, const wdw_rec &w, const tile_rec &tile, int16_t c,
                    int16_t r, int16_t count, const uint8_t *cells) noexcept {
    uint8_t slot = core::tile_byte(t);
    if (r < tile.view_row || r >= tile.view_row + render::view_rows(w, tile, slot)) return;
    bool active = &w == core::active_window();
    if (!active && render::ownership::answers_for(h)) {
        show_owned_run(h, w, tile, slot, c, r, count, cells);
        return;
    }
    if (k_coveredt(h, t)) return;
    if (k_showst(h, t) == 1) {
        send_visible_run(w, tile, slot, c, r, count, cells);
        return;
    }
    for (int16_t i = 0; i < count; ++i)
        show_cell(h, t, static_cast<int16_t>(c + i), r, cells + i * 2);
}

void show_cell(int16_t h, int16_t t, int16_t c, int16_t r, const uint8_t *cell) noexcept {
    const wdw_rec *w = core::window_at(h);
    const tile_rec *tile = core::tile_at(w, t);
    if (!tile) return;
    int16_t where = render::cell_destination(h, *w, *tile, t, c, r);
    if (where == 0) return;
    int16_t sx = render::screen_col(*w, *tile, c);
    int16_t sy = render::screen_row(*w, *tile, core::tile_byte(t), r);
    if (where & kToScreen) k_scrmemcpy(cell, curr_scr, sx, sy, 2);
    if (where & kToOverlay) put_in_overlay(sx, sy, cell);
    if (where & kRecompose) render::repaint({sx, sy, sx, sy}, render::Change::contents);
}

int16_t put_cells(int16_t h, int16_t t, int16_t c, int16_t r, int16_t count,
                  const uint8_t *cells) noexcept {
    wdw_rec *w = checked_window(h, Op::puts); if (!w) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(w, t, Op::puts); if (!tile) return TS_BAD_TILE;
    if (!cells) return core::fail(TS_NULL_POINTER, Op::puts);
    if (count <= 0 || !tile->vs) return 0;
    store_run(*tile, c, r, count, cells);
    if (w->hidden || tile->closed || tile->vs_cols <= 0) return 0;
    // A run that goes on past the end of a virtual-screen row is shown row by row, each
    // piece where it was stored.
    long cols = tile->vs_cols, total = cols * tile->vs_rows;
    long start = (static_cast<long>(r) - 1) * cols + (c - 1);
    long from = std::max(start, 0L), end = std::min(start + count, total);
    while (from < end) {
        long row_end = std::min(end, (from / cols + 1) * cols);
        show_row_piece(h, t, *w, *tile, static_cast<int16_t>(from % cols + 1),
                       static_cast<int16_t>(from / cols + 1),
                       static_cast<int16_t>(row_end - from), cells + (from - start) * 2);
        from = row_end;
    }
    return 0;
}

}  // namespace ts::vscreen
