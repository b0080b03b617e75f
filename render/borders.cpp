// The exported frame functions: k_drawbox, k_drawbordw, k_drawbordt, k_drawscrollbars. Each
// draws through the painters (painter.h) one screen row at a time and sends each row's drawn
// cells to curr_scr in one transfer per run, instead of one transfer per cell.
#include "core/colour.h"
#include "core/handles.h"
#include "render/painter.h"
#include "tessella.h"

namespace ts::render {

namespace {

constexpr int kFullBox = 5;

// The rows a window's drawing can reach: its frame rows, or the whole screen when something
// of it lies outside them.
void frame_rows(const wdw_rec &w, long *top, long *bottom) noexcept {
    if (draws_inside_frame(w)) {
        *top = w.y;
        *bottom = static_cast<long>(w.y) + w.height + 1;
    } else {
        *top = 1;
        *bottom = physical_rows;
    }
}

// The rows a tile's border can reach: from its first row to the row below it.
void tile_rows(const wdw_rec &w, const tile_rec &tile, long *top, long *bottom) noexcept {
    frame_rows(w, top, bottom);
    if (*top == 1 && *bottom == physical_rows) return;
    *top = static_cast<long>(w.y) + tile.row_off + 1;
    *bottom = static_cast<long>(w.y) + tile.row_off + tile.height + 1;
}

}  // namespace

}  // namespace ts::render

namespace render = ts::render;

extern "C" {

void k_drawbox(int16_t x, int16_t y, int16_t rows, int16_t cols, uint8_t part, const char *box,
               uint8_t fg, uint8_t bg) {
    if (!box || part < 1 || part > render::kFullBox) return;
    uint8_t attr = ts::core::attribute(fg, bg);
    // Interior sizes count unsigned; positions are worked out in wide integers.
    long h = static_cast<uint16_t>(rows), w = static_cast<uint16_t>(cols);
    render::paint_rows_to_screen(y, y + h + 1, [&](render::Canvas &c) {
        render::paint_box(c, x, y, h, w, part, box, attr);
    });
}

int16_t k_drawbordw(int16_t h) {
    const wdw_rec *w = ts::core::window_at(h);
    if (!w || w->border == 0) return TS_NOTHING_TO_DO;
    if (!w->box) return 0;
    long top, bottom;
    render::frame_rows(*w, &top, &bottom);
    render::paint_rows_to_screen(top, bottom, [&](render::Canvas &c) { render::paint_frame(c, *w); });
    return 0;
}

int16_t k_drawbordt(int16_t h, int16_t t) {
    const wdw_rec *w = ts::core::window_at(h);
    const tile_rec *tile = ts::core::tile_at(w, t);
    if (!tile || !w->box) return 0;
    uint8_t slot = ts::core::tile_byte(t);
    long top, bottom;
    render::tile_rows(*w, *tile, &top, &bottom);
    render::paint_rows_to_screen(top, bottom, [&](render::Canvas &c) {
        render::paint_tile_border(c, *w, *tile, slot);
    });
    return 0;
}

int16_t k_drawscrollbars(int16_t h, int16_t t) {
    const wdw_rec *w = ts::core::window_at(h);
    const tile_rec *tile = ts::core::tile_at(w, t);
    if (!tile || w->border != render::kFullBox || tile->scroll_bars == 0) return 0;
    long top, bottom;
    render::tile_rows(*w, *tile, &top, &bottom);
    render::paint_rows_to_screen(top, bottom, [&](render::Canvas &c) {
        render::paint_scroll_bars(c, *w, *tile);
    });
    return 0;
}

}  // extern "C"
