// The hardware cursor: it stands for the cursor of the active tile of the active window, or
// is parked out of sight. Visibility and shape go through the cursor-type services, each
// reading the shape record, changing its own fields and writing it back.
#include "core/api.h"
#include "core/handles.h"
#include "platform/platform.h"
#include "render/tile_mapping.h"
#include "render/visibility.h"
#include "tessella.h"

namespace ts::render {

namespace {

constexpr int16_t kHidden = -1;
constexpr int16_t kShown = 0;

// Reads the cursor shape, sets its visibility and writes it back.
void set_cursor_attr(int16_t attr) noexcept {
    platform::CursorInfo shape;
    platform::vio_get_cur_type(&shape);
    shape.attr = attr;
    platform::vio_set_cur_type(&shape);
}

}  // namespace

}  // namespace ts::render

extern "C" {

int16_t k_dispcur(void) {
    TS_ENTRY;
    namespace render = ts::render;
    const wdw_rec *w = ts::core::active_window();
    if (!w) return 0;
    uint8_t t = w->active_tile;
    const tile_rec *tile = ts::core::tile_at(w, t);
    if (!tile) return 0;
    if (!render::in_viewport(*w, *tile, t, tile->cur_col, tile->cur_row)) {
        v_gotoxy(physical_columns, physical_rows);  // one beyond the last cell: out of sight
        return 0;
    }
    // The 0-based forms of the tile cell mapping's screen column and row.
    v_gotoxy(static_cast<int16_t>(render::screen_col(*w, *tile, tile->cur_col) - 1),
             static_cast<int16_t>(render::screen_row(*w, *tile, t, tile->cur_row) - 1));
    return 0;
}

void k_hidecur(void) { ts::render::set_cursor_attr(ts::render::kHidden); }

void k_showcur(void) {
    TS_ENTRY;
    if (cursor_on) ts::render::set_cursor_attr(ts::render::kShown);
}

void wn_hidecur(void) {
    TS_ENTRY;
    cursor_on = 0;
    k_hidecur();
}

void wn_showcur(void) {
    TS_ENTRY;
    ts::render::set_cursor_attr(ts::render::kShown);
    cursor_on = 1;
}

void v_curshape(int8_t first, int8_t last) {
    TS_ENTRY;
    ts::platform::CursorInfo shape;
    ts::platform::vio_get_cur_type(&shape);
    shape.start = static_cast<uint16_t>(static_cast<int16_t>(first));
    shape.end = static_cast<uint16_t>(static_cast<int16_t>(last));
    ts::platform::vio_set_cur_type(&shape);
}

}  // extern "C"
