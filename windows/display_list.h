// The display list: the opened windows in stacking order, first_wdw at the bottom and
// last_wdw on top, linked through prev_wdw and next_wdw.
#pragma once

#include <cstdint>

#include "core/rect.h"
#include "tessella.h"

namespace ts::windows {

// Whether window `h` is in the display list (it has a neighbour or is first_wdw).
bool in_display_list(int16_t h, const wdw_rec &w) noexcept;

// Takes window `h` out of the display list; the only member empties the list and leaves no
// active window.
void unlink_window(int16_t h, wdw_rec &w) noexcept;

// Puts window `h` on top of the display list (last_wdw is left for the caller to set).
void append_window(int16_t h, wdw_rec &w) noexcept;

// The frame rectangle bounded by the screen, as the repaints after activity changes use it.
core::Rect bounded_frame(const wdw_rec &w) noexcept;

// Recomposes the screen off screen and sends only rectangle `r`.
void repaint(const core::Rect &r) noexcept;

}  // namespace ts::windows
