// Allocating the virtual screens behind tiles.
#include "windows/vscreen_alloc.h"

#include "tessella.h"

namespace ts::windows {

namespace {

constexpr uint8_t kBlankAttr = 15;

}  // namespace

bool vscreen_fits(uint16_t rows, uint16_t cols) noexcept {
    return static_cast<long>(rows) * static_cast<long>(cols) <= kMaxCells;
}

uint8_t *new_vscreen(uint16_t rows, uint16_t cols) noexcept {
    long bytes = static_cast<long>(rows) * cols * 2;
    // The size is passed as 16 bits, so rows x cols must already satisfy vscreen_fits: 32767 cells
    // make 65534 bytes, which the cast keeps whole.
    auto *cells = static_cast<uint8_t *>(k_malloc(static_cast<uint16_t>(bytes)));
    if (!cells) return nullptr;
    for (long i = 0; i < bytes; i += 2) {
        cells[i] = 0;
        cells[i + 1] = kBlankAttr;
    }
    return cells;
}

void free_tile(tile_rec *&t) noexcept {
    if (!t) return;
    // The cells go first, because their pointer is read from the record.
    k_free(t->vs);
    k_free(t);
    t = nullptr;
}

void free_unlinked_window(int16_t h) noexcept {
    wdw_rec *&w = wdw[h];
    if (!w) return;
    // Walks the slot table rather than the next_tile chain, so closed tiles, which wn_closet
    // unlinks, are freed too.
    for (tile_rec *&t : w->tiles) free_tile(t);
    k_free(w);
    w = nullptr;
}

}  // namespace ts::windows
