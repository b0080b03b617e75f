// How a window or tile looks: its name, a tile's name, the box set of the frame, the frame
// type and the frame colour. Each changes one field and brings the screen up to date.
#include "arrange/viewports.h"
#include "arrange/zoom.h"
#include "core/api.h"
#include "core/checks.h"
#include "core/colour.h"
#include "core/rect.h"
#include "core/report.h"
#include "render/compositor.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;
using ts::core::fail;

extern "C" {

int16_t wn_namew(int16_t w, const char *name) {
    TS_ENTRY;
    wdw_rec *rec = checked_window(w, Op::namew); if (!rec) return TS_BAD_WINDOW;
    rec->name = name;
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_namet(int16_t w, int16_t t, const char *name) {
    TS_ENTRY;
    // A tile's name is reported under "vs_puts", the name this operation has always printed.
    wdw_rec *rec = checked_window(w, Op::puts); if (!rec) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(rec, t, Op::puts); if (!tile) return TS_BAD_TILE;
    tile->name = name;
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_chgbord(int16_t w, const char *box) {
    TS_ENTRY;
    wdw_rec *rec = checked_window(w, Op::chgbord); if (!rec) return TS_BAD_WINDOW;
    if (!box) return fail(TS_NULL_POINTER, Op::chgbord);
    rec->box = box;
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_togborder(int16_t w, int16_t border) {
    TS_ENTRY;
    wdw_rec *rec = checked_window(w, Op::togborder); if (!rec) return TS_BAD_WINDOW;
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
    wdw_rec *rec = checked_window(w, Op::chgcolor); if (!rec) return TS_BAD_WINDOW;
    ts::arrange::undo_zoom();
    rec->attr = ts::core::attribute(fg, bg);
    k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

}  // extern "C"
