// What the painters find of a window's shape (painter.h: whether its drawing stays inside its
// frame and covers all of it), remembered per window for the output paths, which ask it per
// cell and per flush. A cache of the records: the library forgets a window's entry whenever
// it updates that window (k_updatescr) and every entry on a change of layout or a redraw.
#pragma once

#include <cstdint>

namespace ts::render::frame_cache {

void forget(int16_t h) noexcept;
void forget_all() noexcept;

// covers_its_frame and draws_inside_frame of window `h` (false for no window).
bool covers(int16_t h) noexcept;
bool draws_inside(int16_t h) noexcept;

}  // namespace ts::render::frame_cache
