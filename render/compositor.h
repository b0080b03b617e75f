// The compositor: what is shown where, and the one place that recomposes the screen.
//
// The other folders change records and then tell the compositor what changed, a rectangle
// of the screen, with `repaint`; they never start a recomposition themselves. Under the
// video method the rectangles of one outermost call are collected and composed once, when
// that call returns to the application (the entry guard flushes them before the display is
// presented); under the other methods, and inside a freeze, each is recomposed at once as a
// full recomposition clipped to it would, so that what they send stays as it was.
//
// Composition is the painter's rule clipped to a rectangle: the background picture, every
// shown window bottom to top, the active window last. A window whose drawing stays inside
// its frame is skipped where its frame does not meet the rectangle.
#pragma once

#include <cstdint>

#include "core/rect.h"
#include "render/canvas.h"
#include "tessella.h"

namespace ts::render {

// What a repaint follows: only what windows show, or their places, sizes, stacking order,
// visibility, activity or the zoom (which also changes who owns which cell).
// `place`: one window's own place or size, whose shape the caller has already forgotten.
enum class Change : uint8_t { contents, place, layout };

// Makes the display over `r` what a full recomposition would show there.
void repaint(const core::Rect &r, Change change) noexcept;
void repaint_screen(Change change) noexcept;
// The same at once, also under the video method (the exploding box erases each frame).
void repaint_now(const core::Rect &r) noexcept;

// Several changes, one repaint: where repaints cannot wait, the changes between begin and
// end are held in a freeze (begin says whether it froze; end is given that) and the
// rectangle given to end is recomposed once.
bool begin_batch() noexcept;
void end_batch(const core::Rect &r, bool froze) noexcept;

// After a change of one tile's contents (not of its window's frame): the tile's cells that
// its window owns composed again and sent, those only the active window covers put into the
// block saved under it. False, with nothing done, where that does not make the picture
// whole (repaints that cannot wait, a window or an active window that leaves cells to what
// lies below, a tile the ownership map does not answer for): the caller repaints the window.
bool repaint_owned_tile(int16_t h, int16_t t) noexcept;

// The picture saved under the active window brought up to date over `r` (a window wholly
// under the active window changed: nothing of it shows, but the saved picture holds it).
void refresh_overlay_over(const core::Rect &r) noexcept;

// The painter's rule over the canvas's clip intersected with `r`; `with_active` adds the
// active window on top (without it: what lies under the active window). Changes nothing but
// the canvas.
void compose(const core::Rect &r, Canvas &canvas, bool with_active) noexcept;

// A full recomposition of the screen into `into` (physical_rows x physical_columns cells),
// with no other effect. Without a background picture the background cells are left as the
// caller filled them.
void compose_screen(uint8_t *into) noexcept;

// Sends what is waiting, when the screen is not frozen; the entry guard calls it as the
// outermost call returns (`outermost`: the saved picture under the active window is brought
// up to date too), and reads of the display call it first (the saved picture is left to the
// caller, which may be replacing it, and brought up to date when the outermost call returns).
void flush_repaints(bool outermost) noexcept;

}  // namespace ts::render
