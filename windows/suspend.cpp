// Suspension: a suspended window (or tile) is swapped with a copy of itself, so the screen
// keeps showing it as it was while the application writes into the real one off screen.
// Each call toggles: the second one swaps back and deletes the copy.
#include "arrange/swap.h"
#include "core/api.h"
#include "core/checks.h"
#include "core/handles.h"
#include "windows/vscreen_alloc.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::windows {

namespace {

// Deletes a tile copy. A closed copy is freed directly: closing it again would only be refused
// (and reported) when it shares its window with a single open tile.
void discard_copy(int16_t w, int16_t copy) noexcept {
    const tile_rec *tile = core::tile_at(core::window_at(w), copy);
    if (!tile) return;
    if (tile->closed) k_freet(w, copy);
    else wn_delt(w, copy);
}

// A copy of window `w` whose handle is not 0 (0 marks "no copy"), or an error code. The
// copy in slot 0 is freed as it came, without wn_delw, which would undo a zoom and repaint.
int16_t nonzero_window_copy(int16_t w) noexcept {
    int16_t copy = wn_copyw(w);
    if (copy != 0) return copy;
    int16_t again = wn_copyw(w);
    free_unlinked_window(0);
    return again;
}

// A copy of tile `t` in window `w` whose handle is not 0, or an error code.
int16_t nonzero_tile_copy(int16_t w, int16_t t) noexcept {
    int16_t copy = wn_copyt(w, t, w);
    if (copy != 0) return copy;
    int16_t again = wn_copyt(w, t, w);
    discard_copy(w, 0);
    return again;
}

}  // namespace

}  // namespace ts::windows

namespace win = ts::windows;

extern "C" {

int16_t wn_suspendw(int16_t w) {
    TS_ENTRY;
    wdw_rec *rec = checked_window(w, Op::suspw); if (!rec) return TS_BAD_WINDOW;
    if (rec->susp_wdw) {
        int16_t copy = rec->susp_wdw;
        rec->susp_wdw = 0;
        // A mark naming the window itself (wn_createw stores any `susp`) only clears: the
        // window is not deleted as its own copy.
        if (copy != w && ts::core::window_at(copy)) {
            ts::arrange::swap_windows(w, copy);
            wn_delw(copy);
        }
        return 0;
    }
    int16_t copy = win::nonzero_window_copy(w);
    if (copy < 0) return copy;
    wdw[copy]->susp_wdw = 0;  // the copy itself is not suspended
    rec->susp_wdw = copy;
    ts::arrange::swap_windows(w, copy);
    return 0;
}

int16_t wn_suspendt(int16_t w, int16_t t) {
    TS_ENTRY;
    wdw_rec *rec = checked_window(w, Op::suspt); if (!rec) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(rec, t, Op::suspt); if (!tile) return TS_BAD_TILE;
    if (tile->suspended) {
        uint8_t copy = tile->suspended;
        tile->suspended = 0;
        // A mark naming the tile itself (left by k_copyt) only clears: the tile is not freed.
        if (copy != ts::core::tile_byte(t) && ts::core::tile_at(rec, copy)) {
            wn_swapt2(w, t, copy);
            // In a window with one open tile the copy, closed now, is freed all the same.
            win::discard_copy(w, copy);
        }
        return 0;
    }
    int16_t copy = win::nonzero_tile_copy(w, t);
    if (copy < 0) return copy;
    rec->tiles[copy]->suspended = 0;
    tile->suspended = static_cast<uint8_t>(copy);
    wn_swapt2(w, t, copy);
    return 0;
}

}  // extern "C"
