// Saved screen blocks: a rectangle of cells copied out of the current screen so that it can
// be put back later (the picture under the active window, the exploding box's frames). A
// rectangle reaching past the screen is clipped to it; an empty one (no rows or no columns)
// reaches past nothing and keeps its four numbers.
#include <algorithm>

#include "core/api.h"
#include "core/heap.h"
#include "core/rect.h"
#include "render/blocks.h"
#include "tessella.h"

namespace ts::render {

namespace {

// The part of a block's rectangle that lies on the screen, or an empty one.
struct Span {
    int16_t left = 1, top = 1;
    uint16_t rows = 0, cols = 0;
};

Span clip_to_screen(int left, int top, int rows, int cols) noexcept {
    int right = left + cols - 1, bottom = top + rows - 1;
    int l = std::max(left, 1), t = std::max(top, 1);
    int r = std::min<int>(right, physical_columns), b = std::min<int>(bottom, physical_rows);
    if (rows <= 0 || cols <= 0 || r < l || b < t) return Span{};
    return Span{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<uint16_t>(b - t + 1),
                static_cast<uint16_t>(r - l + 1)};
}

// The span a new block keeps: an empty rectangle as asked, any other clipped to the screen.
Span span_to_save(int16_t left, int16_t top, int16_t rows, int16_t cols) noexcept {
    if (rows == 0 || cols == 0)
        return Span{left, top, static_cast<uint16_t>(rows), static_cast<uint16_t>(cols)};
    return clip_to_screen(left, top, rows, cols);
}

// Frees a block's cells and record.
void release(blk_rec *block) noexcept {
    k_free(block->cells);
    k_free(block);
}

}  // namespace

blk_rec block_span(int16_t left, int16_t top, int16_t rows, int16_t cols) noexcept {
    Span span = span_to_save(left, top, rows, cols);
    return blk_rec{span.left, span.top, span.rows, span.cols, nullptr};
}

void fill_block(blk_rec &block, uint8_t *cells, int16_t left, int16_t top, int16_t rows,
                int16_t cols) noexcept {
    block = block_span(left, top, rows, cols);
    block.cells = cells;
    auto row_bytes = static_cast<uint16_t>(block.cols * 2);
    for (uint16_t i = 0; row_bytes && i < block.rows; ++i)
        k_scrmemcpyout(curr_scr, block.left, static_cast<int16_t>(block.top + i),
                       cells + static_cast<size_t>(i) * row_bytes, row_bytes);
}

blk_rec *renew_block(blk_rec *old, int16_t left, int16_t top, int16_t rows, int16_t cols,
                     bool *reused) noexcept {
    Span span = span_to_save(left, top, rows, cols);
    *reused = old && old->cells && old->left == span.left && old->top == span.top &&
              old->rows == span.rows && old->cols == span.cols;
    if (*reused) return old;
    if (old) release(old);
    auto *block = static_cast<blk_rec *>(k_malloc(sizeof(blk_rec)));
    if (!block) return nullptr;
    auto *cells = static_cast<uint8_t *>(
        core::heap_alloc(static_cast<size_t>(span.rows) * span.cols * 2));
    if (!cells) {
        k_free(block);
        return nullptr;
    }
    *block = blk_rec{span.left, span.top, span.rows, span.cols, cells};
    return block;
}

}  // namespace ts::render

extern "C" {

blk_rec *k_saveblk(int16_t left, int16_t top, int16_t rows, int16_t cols) {
    TS_ENTRY;
    ts::render::Span span = ts::render::span_to_save(left, top, rows, cols);
    auto *block = static_cast<blk_rec *>(k_malloc(sizeof(blk_rec)));
    if (!block) return nullptr;
    size_t bytes = static_cast<size_t>(span.rows) * span.cols * 2;
    auto *cells = static_cast<uint8_t *>(ts::core::heap_alloc(bytes));
    if (!cells) {
        k_free(block);
        return nullptr;
    }
    ts::render::fill_block(*block, cells, left, top, rows, cols);
    return block;
}

int16_t k_restoreblk(blk_rec *block) {
    TS_ENTRY;
    if (!block) return TS_NOTHING_TO_DO;
    // Only the part on the screen is written; each row starts at its own place in the cells.
    ts::render::Span span =
        ts::render::clip_to_screen(block->left, block->top, block->rows, block->cols);
    for (uint16_t i = 0; i < span.rows; ++i) {
        size_t from = (static_cast<size_t>(span.top - block->top + i) * block->cols +
                       static_cast<size_t>(span.left - block->left)) * 2;
        k_scrmemcpy(block->cells + from, curr_scr, span.left, static_cast<int16_t>(span.top + i),
                    static_cast<uint16_t>(span.cols * 2));
    }
    ts::render::release(block);
    return 0;
}

void k_freeblk(blk_rec *block) {
    TS_ENTRY;
    if (block) ts::render::release(block);
}

}  // extern "C"
