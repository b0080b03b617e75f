// Saving a block of screen cells into storage the caller already holds, so that a repaint
// which must not fail half-way (a change of screen size) can take its memory beforehand.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::render {

// Fills `block` as k_saveblk would: the rectangle clipped to the screen (an empty one kept
// as asked), its cells copied out of the current screen into `cells`, which must hold them.
void fill_block(blk_rec &block, uint8_t *cells, int16_t left, int16_t top, int16_t rows,
                int16_t cols) noexcept;

// The rectangle k_saveblk keeps for this one (clipped to the screen; an empty one as asked),
// as a block record without cells.
blk_rec block_span(int16_t left, int16_t top, int16_t rows, int16_t cols) noexcept;

// A block for the span k_saveblk would keep for this rectangle, its cells not filled:
// `old` itself when it already has that span (`*reused` set), else a new one, `old` freed.
// Null when memory runs out (`old` freed then too).
blk_rec *renew_block(blk_rec *old, int16_t left, int16_t top, int16_t rows, int16_t cols,
                     bool *reused) noexcept;

// The full recomposition of wn_redraw, with the block under the active window saved into
// `spare` (a block record whose cells hold a whole screen) instead of a new allocation.
// `spare` is taken in either case: given back when there is no active window.
void redraw_into(blk_rec *spare) noexcept;

}  // namespace ts::render
