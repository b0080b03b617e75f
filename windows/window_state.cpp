// Moving windows between their states: wn_openw puts a window on top and makes it active,
// wn_actw makes it active where it stands, wn_hidew toggles it off and on the screen,
// wn_closew takes it out of the display list, wn_delw frees it.
#include "core/api.h"
#include "core/checks.h"
#include "arrange/zoom.h"
#include "core/handles.h"
#include "core/rect.h"
#include "render/compositor.h"
#include "render/ownership.h"
#include "windows/display_list.h"
#include "windows/vscreen_alloc.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_window;

namespace ts::windows {

namespace {

// The window that was active before `h` is opened on top loses its activity; its frame is
// repainted in the inactive attribute.
void deactivate_for_open() noexcept {
    int16_t old = active_wdw;
    wdw_rec *w = core::window_at(old);
    active_wdw = TS_NO_WINDOW;
    if (!w) return;
    w->attr = inactive_attr;
    if (old != last_wdw) {
        // It was drawn on top as the active window; where windows above it in the list now
        // cover it whole, it must be recomposed under them, not left drawn.
        if (k_coveredw(old)) ts::render::repaint(core::frame_rect(*w), ts::render::Change::layout);
        else k_updatescr(old, 0, 0, 0, 0, 0, 0);
        return;
    }
    // It was the top window: redraw it in place and drop the picture saved under it.
    if (w->border) wn_draww(old);
    if (overlay) {
        k_freeblk(overlay);
        overlay = nullptr;
    }
}

// Passes activity on from a window just hidden: to the top window, or to the one below it.
void pass_activity_on(int16_t h, const wdw_rec &w, core::Rect &r) noexcept {
    int16_t next = h != last_wdw ? last_wdw : w.prev_wdw;
    wdw_rec *n = core::window_at(next);
    if (!n) return;
    active_wdw = next;
    r = core::bounding(r, core::frame_rect(*n));
    n->attr = active_attr;
}

// A zoom expects its window to stay shown and active until it is undone: hiding the zoomed
// window, or the active one (whose activity passes on), undoes the zoom first.
void undo_zoom_before_hiding(int16_t h) noexcept {
    if (h == active_wdw) arrange::undo_zoom();
    else arrange::undo_zoom_of(h);
}

// What opening and activating a window begin with: a suspended window is brought back; the
// shown active window needs nothing more (false); otherwise any zoom is undone, as the zoomed
// window is about to lose its activity.
bool needs_activating(int16_t h, const wdw_rec &w) noexcept {
    if (w.susp_wdw) wn_suspendw(h);
    if (!w.hidden && h == active_wdw) return false;
    arrange::undo_zoom();
    return true;
}

// Frees every tile of a window, open or not.
void free_all_tiles(int16_t h, wdw_rec &w) noexcept {
    k_freeallt(h);
    for (tile_rec *&t : w.tiles) free_tile(t);
}

}  // namespace

}  // namespace ts::windows

namespace win = ts::windows;

extern "C" {

int16_t wn_openw(int16_t h) {
    TS_ENTRY;
    wdw_rec *w = checked_window(h, Op::openw); if (!w) return TS_BAD_WINDOW;
    if (!win::needs_activating(h, *w)) return 0;
    if (win::in_display_list(h, *w)) win::unlink_window(h, *w);
    win::append_window(h, *w);
    win::deactivate_for_open();
    last_wdw = active_wdw = h;
    w->attr = active_attr;
    if (!w->hidden) {
        win::repaint(ts::core::frame_rect(*w));
        return 0;
    }
    w->hidden = 0;
    ts::render::ownership::changed(ts::core::frame_rect(*w));
    // A picture saved under a window that is no longer active is out of date.
    if (overlay) {
        k_freeblk(overlay);
        overlay = nullptr;
    }
    k_savew();
    wn_draww(h);
    return 0;
}

int16_t wn_actw(int16_t h) {
    TS_ENTRY;
    wdw_rec *w = checked_window(h, Op::actw); if (!w) return TS_BAD_WINDOW;
    if (!win::needs_activating(h, *w)) return 0;
    if (w->prev_wdw == TS_NO_WINDOW && w->next_wdw == TS_NO_WINDOW) return wn_openw(h);
    ts::core::Rect r = win::bounded_frame(*w);
    if (wdw_rec *old = ts::core::active_window()) {
        r = ts::core::bounding(r, ts::core::frame_rect(*old));
        old->attr = inactive_attr;
    }
    active_wdw = h;
    w->hidden = 0;
    w->attr = active_attr;
    win::repaint(r);
    return 0;
}

int16_t wn_hidew(int16_t h) {
    TS_ENTRY;
    wdw_rec *w = checked_window(h, Op::hidew); if (!w) return TS_BAD_WINDOW;
    // Only a window in the display list can be shown: a created or closed one stays hidden.
    if (w->hidden && !win::in_display_list(h, *w)) return 0;
    win::undo_zoom_before_hiding(h);
    bool hiding = !w->hidden;
    if (hiding) {
        w->hidden = 1;
    } else {
        w->hidden = 0;
        w->attr = inactive_attr;
    }
    ts::core::Rect r = win::bounded_frame(*w);
    if (hiding && first_wdw != last_wdw && h == active_wdw) win::pass_activity_on(h, *w, r);
    win::repaint(r);
    return 0;
}

int16_t wn_closew(int16_t h) {
    TS_ENTRY;
    wdw_rec *w = checked_window(h, Op::closew); if (!w) return TS_BAD_WINDOW;
    if (w->hidden) return 0;
    wn_hidew(h);  // undoes a zoom of this window first
    win::unlink_window(h, *w);
    return 0;
}

int16_t wn_delw(int16_t h) {
    TS_ENTRY;
    wdw_rec *w = checked_window(h, Op::delw); if (!w) return TS_BAD_WINDOW;
    if (zoomed) ts::arrange::undo_zoom();  // also when no window is active any more
    if (!w->hidden) wn_hidew(h);
    if (win::in_display_list(h, *w)) win::unlink_window(h, *w);
    if (active_wdw == h) active_wdw = TS_NO_WINDOW;
    win::free_all_tiles(h, *w);
    k_free(w);
    wdw[h] = nullptr;
    // A window suspended onto this copy stays marked, but not with a handle that may be reused
    // (0 marks no suspension, so handle 0 is never a copy).
    for (wdw_rec *other : wdw)
        if (other && h != 0 && other->susp_wdw == h) other->susp_wdw = TS_NO_WINDOW;
    return 0;
}

int16_t k_freeallt(int16_t h) {
    TS_ENTRY;
    wdw_rec *w = ts::core::window_at(h);
    if (!w) return 0;
    int guard = TS_MAX_TILES;
    for (uint8_t t = w->first_tile; t != TS_NO_TILE && guard-- > 0;) {
        tile_rec *tile = ts::core::tile_at(w, t);
        if (!tile) break;
        uint8_t next = tile->next_tile;
        tile->closed = 1;
        if (k_freet(h, t) != 0) return TS_NOTHING_TO_DO;
        t = next;
    }
    return 0;
}

}  // extern "C"
