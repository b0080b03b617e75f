// Zoom state shared with the operations that must undo a zoom before they change a window's
// tiles: which window was zoomed and which tile of it was saved.
#pragma once

#include <cstdint>

namespace ts::arrange {

// Undoes the zoom when window `h` is the zoomed one, so that its tiles can change safely.
void undo_zoom_of(int16_t h) noexcept;

// Undoes a zoom, whichever window it was and whether or not any window is active now (where
// wn_zoomw, which acts on the active window, would refuse).
void undo_zoom() noexcept;

// For a change of screen size: undoes the zoom without repainting and returns the window that
// was zoomed (TS_NO_WINDOW when none was), for zoom_again once the screen has its new size.
int16_t unzoom_for_resize() noexcept;

// Zooms window `h` to the whole screen as it is now, without repainting; nothing when `h`
// names no window or it has no bottom tile.
void zoom_again(int16_t h) noexcept;

// Forgets which window was zoomed (ts_reset).
void reset_zoom_state() noexcept;

}  // namespace ts::arrange
