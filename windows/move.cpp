// Moving a window by an offset (wn_movew) or to a place (wn_locatew). The window keeps its
// size; the coordinate check keeps it on the screen and the old and new places are repainted.
#include "core/api.h"
#include "core/checks.h"
#include "core/rect.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_window;

extern "C" {

int16_t wn_movew(int16_t w, int16_t dx, int16_t dy) {
    TS_ENTRY;
    if (dx == 0 && dy == 0) return 0;
    wdw_rec *rec = checked_window(w, Op::movew); if (!rec) return TS_BAD_WINDOW;
    if (w == active_wdw && zoomed) wn_zoomw();
    int16_t old_x = rec->x, old_y = rec->y;
    rec->x = ts::core::add16(rec->x, dx);
    rec->y = ts::core::add16(rec->y, dy);
    int16_t pushed = k_checklocw(w);
    k_updatescr(w, 0, ts::core::add16(rec->x, -old_x), ts::core::add16(rec->y, -old_y), 0, 0, 0);
    return pushed ? TS_ADJUSTED : 0;
}

int16_t wn_locatew(int16_t w, int16_t x, int16_t y) {
    TS_ENTRY;
    const wdw_rec *rec = checked_window(w, Op::locatew); if (!rec) return TS_BAD_WINDOW;
    return wn_movew(w, ts::core::add16(x, -rec->x), ts::core::add16(y, -rec->y));
}

}  // extern "C"
