// ts_reset: frees everything the library holds and puts it back to its state at load, so
// that tests start from scratch and a program can end its use of the library.
#include "arrange/zoom.h"
#include "core/heap.h"
#include "core/state.h"
#include "input/mouse_state.h"
#include "input/resize_events.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "vscreen/run_buffer.h"
#include "tessella_platform.h"

namespace ts::core {

namespace {

void release(void *block) noexcept {
    if (block) k_free(block);
}

void free_window(wdw_rec *w) noexcept {
    for (tile_rec *&t : w->tiles) {
        if (!t) continue;
        release(t->vs);
        release(t);
        t = nullptr;
    }
    release(w);
}

}  // namespace

void free_everything() noexcept {
    for (wdw_rec *&w : wdw) {
        if (w) free_window(w);
        w = nullptr;
    }
    if (overlay) {
        release(overlay->cells);
        release(overlay);
        overlay = nullptr;
    }
    release(alt_scr);
    release(screen_buffer);
    alt_scr = screen_buffer = nullptr;
}

}  // namespace ts::core

extern "C" void ts_reset(void) {
    ts::platform::close_session();
    ts::core::free_everything();
    ts::vscreen::release_run_buffer();
    ts::core::reset_variables();
    ts::core::started = false;
    ts::core::machine_mode = 0;
    ts::core::heap_fail_after(-1);
    ts::input::reset_mouse_state();
    ts::input::reset_resize_events();
    ts::arrange::reset_zoom_state();
    ts::platform::settings = ts::platform::Settings{};
    ts::platform::unselect();
}
