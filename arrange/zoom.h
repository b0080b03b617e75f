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

// Forgets which window was zoomed (ts_reset).
void reset_zoom_state() noexcept;

}  // namespace ts::arrange
