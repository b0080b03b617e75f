// The thumbwheels of a tile: markers on its scroll bars that stand for a position along the
// virtual screen, as fractions from 0.0 to 1.0 of their travel. They are independent of the
// viewport; the two sync operations couple them when asked. Positions are kept within 0.0 to
// 1.0 on every path, so a thumb is never drawn off its track.
#include <algorithm>
#include <cmath>

#include "arrange/zoom.h"
#include "core/api.h"
#include "core/checks.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::vscreen {

namespace {

constexpr int16_t kMinTravelCells = 4;  // a bar shorter than this has no travel

// The record of tile `t` of window `w`, or null after reporting a bad handle under
// "wn_togscroll", the name the thumbwheel operations print; *win is null for a bad window.
tile_rec *thumb_tile(int16_t w, int16_t t, wdw_rec **win) noexcept {
    *win = checked_window(w, Op::togscroll);
    return *win ? checked_tile(*win, t, Op::togscroll) : nullptr;
}

bool has_travel(int16_t cells) noexcept { return cells >= kMinTravelCells; }

// A fraction held within the track; anything that is no number counts as the start.
double on_track(double v) noexcept {
    if (!(v >= 0.0)) return 0.0;
    return std::min(v, 1.0);
}

// Ends every thumbwheel operation: the flags stay, a zoom is undone, the thumbs are redrawn.
int16_t redraw_thumbs(int16_t w, int16_t t, tile_rec &tile) noexcept {
    tile.hthumb = on_track(tile.hthumb);
    tile.vthumb = on_track(tile.vthumb);
    wn_togthumb(w, t, tile.thumbwheels);
    return 0;
}

// One axis of wn_movetwabs: whole cells added in single precision.
double moved_by_cells(double position, int16_t travel, int16_t cells) noexcept {
    float p = static_cast<float>((travel - 3) * position);
    p = p + static_cast<float>(cells);
    return static_cast<double>(p / static_cast<float>(travel - 3));
}

// One axis of wn_sync_tw_to_vs: the viewport's place over its travel, in single precision.
double fraction_of_view(int16_t view, int16_t size, int16_t shown) noexcept {
    float a = static_cast<float>(view - 1);
    float b = static_cast<float>(size - shown);
    if (b < 1.0f) return 0.0;
    return std::min(static_cast<double>(a / b), 1.0);
}

// One axis of wn_sync_vs_to_tw: the viewport origin a thumb points at, truncated.
int16_t view_of_fraction(int16_t size, int16_t shown, double position) noexcept {
    double v = std::trunc((size - shown) * position + 1.0);
    if (!(v > -32769.0 && v < 32768.0)) return 1;
    return static_cast<int16_t>(v);
}

// Whether going from thumbwheel flags `before` to `after` removes a track (0 none, 1
// horizontal only, 2 vertical only, any other value both).
bool turns_a_track_off(uint8_t before, uint8_t after) noexcept {
    auto vertical = [](uint8_t f) { return f != 0 && f != 1; };
    auto horizontal = [](uint8_t f) { return f != 0 && f != 2; };
    return (vertical(before) && !vertical(after)) || (horizontal(before) && !horizontal(after));
}

}  // namespace

}  // namespace ts::vscreen

namespace vs = ts::vscreen;

extern "C" {

int16_t wn_togthumb(int16_t w, int16_t t, int16_t flags) {
    TS_ENTRY;
    wdw_rec *win;
    tile_rec *tile = vs::thumb_tile(w, t, &win);
    if (!win) return TS_BAD_WINDOW;
    if (!tile) return TS_BAD_TILE;
    ts::arrange::undo_zoom();
    uint8_t before = tile->thumbwheels;
    tile->thumbwheels = static_cast<uint8_t>(flags & 0xFF);
    // Drawing the bars again draws the thumbwheels still on; a track turned off needs the
    // frame it covered drawn again, and a hidden window or a closed tile shows no bars.
    bool shown = !win->hidden && !tile->closed;
    if (w == active_wdw && shown && !vs::turns_a_track_off(before, tile->thumbwheels))
        k_drawscrollbars(w, t);
    else
        k_updatescr(w, 0, 0, 0, 0, 0, 0);
    return 0;
}

int16_t wn_movetwabs(int16_t w, int16_t t, int16_t horizontal, int16_t vertical) {
    TS_ENTRY;
    if (horizontal == 0 && vertical == 0) return 0;
    wdw_rec *win;
    tile_rec *tile = vs::thumb_tile(w, t, &win);
    if (!tile) return 0;
    if (horizontal != 0 && vs::has_travel(win->width))
        tile->hthumb = vs::moved_by_cells(tile->hthumb, win->width, horizontal);
    if (vertical != 0 && vs::has_travel(tile->height))
        tile->vthumb = vs::moved_by_cells(tile->vthumb, tile->height, vertical);
    return vs::redraw_thumbs(w, t, *tile);
}

int16_t wn_movetwrel(int16_t w, int16_t t, double horizontal, double vertical) {
    TS_ENTRY;
    bool h_ok = horizontal > 0.0 && horizontal <= 1.0;
    bool v_ok = vertical > 0.0 && vertical <= 1.0;
    if (!h_ok && !v_ok) return 0;
    wdw_rec *win;
    tile_rec *tile = vs::thumb_tile(w, t, &win);
    if (!tile) return 0;
    if (vs::has_travel(win->width)) tile->hthumb = horizontal;
    if (vs::has_travel(tile->height)) tile->vthumb = vertical;
    return vs::redraw_thumbs(w, t, *tile);
}

int16_t wn_locatetwabs(int16_t w, int16_t t, int16_t horizontal, int16_t vertical) {
    TS_ENTRY;
    if (horizontal < 0 && vertical < 0) return 0;
    wdw_rec *win;
    tile_rec *tile = vs::thumb_tile(w, t, &win);
    if (!tile) return 0;
    if (horizontal >= 0 && vs::has_travel(win->width))
        tile->hthumb = static_cast<double>(horizontal) / (win->width - 3);
    if (vertical >= 0 && vs::has_travel(tile->height))
        tile->vthumb = static_cast<double>(vertical) / (tile->height - 3);
    return vs::redraw_thumbs(w, t, *tile);  // which holds the fractions within the track
}

int16_t wn_locatetwrel(int16_t w, int16_t t, double horizontal, double vertical) {
    TS_ENTRY;
    if (horizontal < 0.0 && vertical < 0.0) return 0;
    wdw_rec *win;
    tile_rec *tile = vs::thumb_tile(w, t, &win);
    if (!tile) return 0;
    if (horizontal >= 0.0 && vs::has_travel(win->width)) tile->hthumb = horizontal;
    if (vertical >= 0.0 && vs::has_travel(tile->height)) tile->vthumb = vertical;
    return vs::redraw_thumbs(w, t, *tile);
}

int16_t wn_sync_tw_to_vs(int16_t w, int16_t t) {
    TS_ENTRY;
    wdw_rec *win;
    tile_rec *tile = vs::thumb_tile(w, t, &win);
    if (!tile) return 0;
    tile->hthumb = vs::fraction_of_view(tile->view_col, tile->vs_cols, win->width);
    tile->vthumb = vs::fraction_of_view(tile->view_row, tile->vs_rows, tile->height);
    return vs::redraw_thumbs(w, t, *tile);
}

int16_t wn_sync_vs_to_tw(int16_t w, int16_t t) {
    TS_ENTRY;
    wdw_rec *win = checked_window(w, Op::locatevs); if (!win) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(win, t, Op::locatevs); if (!tile) return TS_BAD_TILE;
    return wn_locatevs(w, t, vs::view_of_fraction(tile->vs_cols, win->width, tile->hthumb),
                       vs::view_of_fraction(tile->vs_rows, tile->height, tile->vthumb));
}

}  // extern "C"
