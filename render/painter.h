// The painters: everything a window shows, drawn on a canvas in the order a full drawing of
// the window takes (the frame with its names, separators and scroll bars, then the tiles'
// viewports), so that drawing a window clipped to any rectangle gives exactly the cells a
// whole drawing would put there. The exported drawing functions and the compositor both
// draw through them.
#pragma once

#include <cstdint>

#include "render/canvas.h"
#include "tessella.h"

namespace ts::render {

// k_drawbox: a box or one corner piece with the lines that leave it.
void paint_box(Canvas &c, long x, long y, long rows, long cols, int part, const char *set,
               uint8_t attr) noexcept;
// k_drawbordw: the frame, the window name, then every open tile's separator, name and bars.
void paint_frame(Canvas &c, const wdw_rec &w) noexcept;
// k_drawbordt: one tile's separator, name and scroll bars.
void paint_tile_border(Canvas &c, const wdw_rec &w, const tile_rec &tile, uint8_t slot) noexcept;
// k_drawscrollbars: one tile's arrows and thumbwheels.
void paint_scroll_bars(Canvas &c, const wdw_rec &w, const tile_rec &tile) noexcept;
// wn_updatet's rows: the part of each viewport row that lies in the virtual screen.
void paint_viewport(Canvas &c, const wdw_rec &w, const tile_rec &tile, uint8_t slot) noexcept;
// wn_draww of a shown window: the frame, then the open tiles' viewports.
void paint_window(Canvas &c, const wdw_rec &w) noexcept;

// Whether everything the window draws lies inside its frame rectangle and on the screen, so
// that a rectangle apart from the frame can skip it.
bool draws_inside_frame(const wdw_rec &w) noexcept;
// Whether a drawing of the window writes every cell of its frame rectangle, so that nothing
// of what lies below shows through (a full box or no frame, tiles filling the interior, each
// viewport inside its virtual screen).
bool covers_its_frame(const wdw_rec &w) noexcept;

// Rows from `top` to `bottom` (clipped to the screen) drawn by `paint` one row at a time and
// sent to curr_scr one transfer per run of drawn cells: a frame row goes as corner, line,
// corner in one transfer, an interior row as its two frame cells.
template <typename Paint>
void paint_rows_to_screen(long top, long bottom, Paint paint) noexcept;

}  // namespace ts::render

#include "render/painter_rows.h"
