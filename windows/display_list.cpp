// Display-list membership and the repaints that follow changes of it.
#include "windows/display_list.h"

#include <algorithm>

#include "core/handles.h"
#include "render/compositor.h"
#include "render/ownership.h"

namespace ts::windows {

bool in_display_list(int16_t h, const wdw_rec &w) noexcept {
    // The first_wdw test finds a window alone in the list, whose links are both TS_NO_WINDOW just
    // like those of a window never opened.
    return w.prev_wdw != TS_NO_WINDOW || w.next_wdw != TS_NO_WINDOW || first_wdw == h;
}

void unlink_window(int16_t h, wdw_rec &w) noexcept {
    render::ownership::changed(core::frame_rect(w));
    if (first_wdw == h && last_wdw == h) {
        first_wdw = last_wdw = active_wdw = TS_NO_WINDOW;
        // With no window left on the screen the picture saved under the last one is stale.
        if (overlay) {
            k_freeblk(overlay);
            overlay = nullptr;
        }
    } else {
        // The ends and neighbours are joined from w's own links, so these are cleared last. Taking
        // 7 out of 2, 5, 7 makes last_wdw 5 and 5's next_wdw TS_NO_WINDOW. active_wdw keeps its
        // value here, even if it is h.
        if (last_wdw == h) last_wdw = w.prev_wdw;
        if (first_wdw == h) first_wdw = w.next_wdw;
        if (wdw_rec *above = core::window_at(w.next_wdw)) above->prev_wdw = w.prev_wdw;
        if (wdw_rec *below = core::window_at(w.prev_wdw)) below->next_wdw = w.next_wdw;
    }
    w.prev_wdw = w.next_wdw = TS_NO_WINDOW;
}

void append_window(int16_t h, wdw_rec &w) noexcept {
    render::ownership::changed(core::frame_rect(w));
    wdw_rec *top = core::window_at(last_wdw);
    if (first_wdw == TS_NO_WINDOW || !top) {
        first_wdw = h;
        w.prev_wdw = TS_NO_WINDOW;
    } else {
        // Appending 7 to 2, 5 links 5 and 7 both ways, but last_wdw stays 5; another append before
        // the caller updates it would overwrite 5's link.
        top->next_wdw = h;
        w.prev_wdw = last_wdw;
    }
    w.next_wdw = TS_NO_WINDOW;
}

core::Rect bounded_frame(const wdw_rec &w) noexcept {
    core::Rect f = core::frame_rect(w);
    // On 80 columns, an x of 90 becomes 80; a negative right or bottom becomes 0.
    return {std::min(physical_columns, w.x), std::min(physical_rows, w.y),
            std::max<int16_t>(0, f.right), std::max<int16_t>(0, f.bottom)};
}


void repaint(const core::Rect &r) noexcept { render::repaint(r, render::Change::layout); }

}  // namespace ts::windows
