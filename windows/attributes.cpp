// How a window or tile looks: its name, a tile's name, the box set of the frame, the frame
// type and the frame colour. Each changes one field and brings the screen up to date.
#include "arrange/viewports.h"
#include "arrange/zoom.h"
#include "core/api.h"
#include "core/colour.h"
#include "core/handles.h"
#include "core/rect.h"
#include "core/report.h"
#include "render/compositor.h"
#include "tessella.h"

namespace ts::windows {

namespace {

constexpr int16_t kNamewIndex = 25;
constexpr int16_t kNametIndex = 46;  // printed as "vs_puts"
constexpr int16_t kChgbordIndex = 27;
constexpr int16_t kTogborderIndex = 31;
constexpr int16_t kChgcolorIndex = 38;

}  // namespace

}  // namespace ts::windows

namespace win = ts::windows;
using ts::core::fail;

extern "C" {

int16_t wn_namew(int16_t w, const char *name) {
    TS_ENTRY;
    wdw_rec *rec = ts::core::window_at(w);
    if (!rec) return fail(TS_BAD_WINDOW, win::kNamewIndex);
    rec->name = name;
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_namet(int16_t w, int16_t t, const char *name) {
    TS_ENTRY;
    wdw_rec *rec = ts::core::window_at(w);
    if (!rec) return fail(TS_BAD_WINDOW, win::kNametIndex);
    tile_rec *tile = ts::core::tile_at(rec, t);
    if (!tile) return fail(TS_BAD_TILE, win::kNametIndex);
    tile->name = name;
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_chgbord(int16_t w, const char *box) {
    TS_ENTRY;
    wdw_rec *rec = ts::core::window_at(w);
    if (!rec) return fail(TS_BAD_WINDOW, win::kChgbordIndex);
    if (!box) return fail(TS_NULL_POINTER, win::kChgbordIndex);
    rec->box = box;
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_togborder(int16_t w, int16_t border) {
    TS_ENTRY;
    wdw_rec *rec = ts::core::window_at(w);
    if (!rec) return fail(TS_BAD_WINDOW, win::kTogborderIndex);
    ts::arrange::undo_zoom();
    rec->border = static_cast<int16_t>(border & 0xFF);
    // The fit can only narrow or shorten the window, so the frame rectangle it has before
    // covers the one after, and the cells it gives up are repainted too.
    const ts::core::Rect r = ts::core::frame_rect(*rec);
    k_checkvcoord(w, rec->first_tile);
    ts::arrange::clamp_all_viewports(w);  // the lower tiles are not fitted by the check
    ts::render::repaint(r, ts::render::Change::layout);
    return 0;
}

int16_t wn_chgcolor(int16_t w, int16_t fg, int16_t bg) {
    TS_ENTRY;
    wdw_rec *rec = ts::core::window_at(w);
    if (!rec) return fail(TS_BAD_WINDOW, win::kChgcolorIndex);
    ts::arrange::undo_zoom();
    rec->attr = ts::core::attribute(fg, bg);
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

}  // extern "C"
