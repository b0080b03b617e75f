// Copies: wn_copyw copies a window with every tile and virtual screen into a new hidden
// window; k_copyt copies one tile into the same slot of another window; wn_copyt copies a
// tile into a new closed tile of a window.
#include <cstring>

#include "core/api.h"
#include "core/checks.h"
#include "core/handles.h"
#include "core/report.h"
#include "windows/vscreen_alloc.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::windows {

namespace {

// A new tile record holding a copy of `source` with its own copy of the virtual screen, or
// null when memory ran out (nothing is left allocated then).
tile_rec *duplicate_tile(const tile_rec &source) noexcept {
    auto *copy = static_cast<tile_rec *>(k_malloc(sizeof(tile_rec)));
    if (!copy) return nullptr;
    *copy = source;
    long bytes = static_cast<long>(source.vs_rows) * source.vs_cols * 2;
    copy->vs = static_cast<uint8_t *>(k_malloc(static_cast<uint16_t>(bytes)));
    if (!copy->vs) {
        k_free(copy);
        return nullptr;
    }
    if (source.vs) std::memcpy(copy->vs, source.vs, static_cast<size_t>(bytes));
    return copy;
}

}  // namespace

}  // namespace ts::windows

namespace win = ts::windows;
using ts::core::fail;

extern "C" {

int16_t k_copyt(int16_t src_w, int16_t t, int16_t dst_w) {
    TS_ENTRY;
    const tile_rec *source = ts::core::tile_at(ts::core::window_at(src_w), t);
    wdw_rec *dest = ts::core::window_at(dst_w);
    if (!source || !dest) return TS_OUT_OF_MEMORY;
    tile_rec *copy = win::duplicate_tile(*source);
    if (!copy) return TS_OUT_OF_MEMORY;
    uint8_t slot = ts::core::tile_byte(t);
    win::free_tile(dest->tiles[slot]);  // a slot taken before is given back, not leaked
    dest->tiles[slot] = copy;
    return 0;
}

int16_t wn_copyw(int16_t w) {
    TS_ENTRY;
    const wdw_rec *source = checked_window(w, Op::copyw); if (!source) return TS_BAD_WINDOW;
    int16_t h = k_gethdlw();
    if (h == TS_NO_WINDOW) return fail(TS_TOO_MANY_WINDOWS, Op::copyw);
    auto *copy = static_cast<wdw_rec *>(k_malloc(sizeof(wdw_rec)));
    if (!copy) return fail(TS_OUT_OF_MEMORY, Op::copyw);
    *copy = *source;
    copy->prev_wdw = copy->next_wdw = TS_NO_WINDOW;
    copy->hidden = 1;
    for (tile_rec *&t : copy->tiles) t = nullptr;
    wdw[h] = copy;
    for (int16_t t = 0; t < TS_MAX_TILES; ++t) {
        if (!source->tiles[t]) continue;
        if (k_copyt(w, t, h) == 0) continue;
        win::free_unlinked_window(h);
        return fail(TS_OUT_OF_MEMORY, Op::copyw);
    }
    return h;
}

int16_t wn_copyt(int16_t src_w, int16_t t, int16_t dst_w) {
    TS_ENTRY;
    const wdw_rec *source_w = checked_window(src_w, Op::copyt); if (!source_w) return TS_BAD_WINDOW;
    const tile_rec *source = checked_tile(source_w, t, Op::copyt); if (!source) return TS_BAD_TILE;
    wdw_rec *dest = checked_window(dst_w, Op::copyt); if (!dest) return TS_BAD_WINDOW;
    int16_t slot = k_gethdlt(dst_w);
    if (slot == TS_NO_TILE) return fail(TS_TOO_MANY_TILES, Op::copyt);
    tile_rec *copy = win::duplicate_tile(*source);
    if (!copy) return fail(TS_OUT_OF_MEMORY, Op::copyt);
    copy->closed = 1;
    copy->next_tile = copy->prev_tile = TS_NO_TILE;
    // A suspension mark names a slot of the source's window: in its new slot (and maybe
    // another window) it would name another tile, or the copy itself.
    copy->suspended = 0;
    dest->tiles[slot] = copy;
    return slot;
}

}  // extern "C"
