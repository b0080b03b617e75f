// The ownership map: for each screen cell, the topmost shown window other than the active
// one whose frame rectangle holds it, which is what the visibility walk finds for that cell.
// It is a cache derived from the records: the library's own changes of place, size,
// stacking, visibility, activity and zoom mark it out of date, and it is rebuilt from the
// records on its next use. Output into a partly covered tile asks it cell by cell instead of
// walking the windows above, so that its cost does not grow with the number of windows.
// Records changed directly by an application are followed by wn_redraw, which marks it too.
#pragma once

#include <cstdint>

#include "core/rect.h"
#include "tessella.h"

namespace ts::render::ownership {

inline constexpr int16_t kNone = -1;  // the background owns the cell

// The records that decide ownership may have changed anywhere.
void invalidate() noexcept;

// They changed over `r` only (a window moved, resized, restacked, hidden or shown there).
void changed(const core::Rect &r) noexcept;

// Whether the map answers at all (rebuilding what is out of date first).
bool answers() noexcept;

// Whether the map answers for window `h` (rebuilding it first when out of date): the map
// could be built, `h` is in the display list and shown, and the list has no loop.
bool answers_for(int16_t h) noexcept;

// The owner of on-screen cell (col, row), 1-based; only after answers_for gave true.
int16_t owner(int16_t col, int16_t row) noexcept;

// The owners of every screen cell, row-major; only after answers gave true.
const int16_t *owners() noexcept;

// Whether window `h` owns every cell of its frame rectangle, which lies on the screen;
// only after answers_for(h) gave true.
bool owns_whole_frame(int16_t h) noexcept;

}  // namespace ts::render::ownership
