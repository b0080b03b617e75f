// Fitting windows to a screen whose size changed. A window that still fits is left alone; one
// that does not is moved first, and only what moving cannot fix is taken off its size.
#include "windows/screen_fit.h"

#include <algorithm>

#include "arrange/viewports.h"
#include "core/handles.h"
#include "core/rect.h"
#include "tessella.h"

namespace ts::windows {

namespace {

// The number of open tiles of a window, along its chain.
int open_tiles(const wdw_rec &w) noexcept {
    int n = 0;
    core::for_each_open_tile(w, [&n](uint8_t, const tile_rec &) { ++n; });
    return n;
}

// Narrows the window so that its right frame is on the screen (at least one column stays).
void narrow(wdw_rec &w) noexcept {
    int right = w.x + w.width + 1;
    if (right > physical_columns)
        w.width = static_cast<int16_t>(std::max(w.width - (right - physical_columns), 1));
}

// Shortens the window so that its bottom frame is on the screen, taking rows off the bottom
// tile first and then off the tiles above it, each keeping one row; then lays the tiles'
// row offsets down again from the top.
void shorten(wdw_rec &w) noexcept {
    int excess = w.y + w.height + 1 - physical_rows;
    int guard = TS_MAX_TILES;
    for (uint8_t slot = w.last_tile; excess > 0 && guard-- > 0;) {
        tile_rec *t = core::tile_at(&w, slot);
        if (!t) break;
        int d = std::min(excess, t->height - 1);
        t->height = static_cast<int16_t>(t->height - d);
        w.height = static_cast<int16_t>(w.height - d);
        excess -= d;
        slot = t->prev_tile;
    }
    int16_t row_off = 0;
    core::for_each_open_tile(w, [&row_off](uint8_t, tile_rec &t) {
        t.row_off = row_off;
        row_off = core::add16(row_off, t.height + 1);
    });
}

}  // namespace

bool all_fit(int16_t cols, int16_t rows) noexcept {
    if (cols < 3 || rows < 3) return false;
    for (const wdw_rec *w : wdw) {
        if (!w) continue;
        int least_height = 2 * std::max(open_tiles(*w), 1) - 1;
        if (least_height + 2 > rows) return false;
    }
    return true;
}

void fit_to_screen(int16_t h) noexcept {
    wdw_rec *w = core::window_at(h);
    if (!w) return;
    k_checklocw(h);
    narrow(*w);
    shorten(*w);
    if (core::tile_at(w, w->first_tile)) k_checkvcoord(h, w->first_tile);
    arrange::clamp_all_viewports(h);
}

}  // namespace ts::windows
