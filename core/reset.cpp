// The core's part of a reset: freeing every block the records hold and putting the core's
// state back to its state at load. ts_reset (arrange/reset.cpp) calls these between the
// other layers' parts.
#include "core/heap.h"
#include "core/state.h"
#include "tessella.h"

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

void reset_core_state() noexcept {
    reset_variables();
    started = false;
    machine_mode = 0;
    heap_fail_after(-1);
}

}  // namespace ts::core
