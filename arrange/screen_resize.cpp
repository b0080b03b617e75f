// ts_resize_screen: the screen changes size at run time. Everything that can fail is taken
// first (the two screen arrays, the block under the active window, the platform's buffer),
// so that a refusal or a failure changes nothing; then the sizes change, every window is
// fitted, a zoomed window is zoomed again to the new size, and the screen is recomposed once.
#include <algorithm>
#include <cstring>

#include "arrange/zoom.h"
#include "core/api.h"
#include "core/handles.h"
#include "core/heap.h"
#include "core/screen.h"
#include "core/state.h"
#include "platform/platform.h"
#include "render/blocks.h"
#include "tessella.h"
#include "tessella_platform.h"
#include "windows/screen_fit.h"

namespace ts::arrange {

namespace {

constexpr int16_t kRefused = TS_BAD_PARAMS;
constexpr int16_t kNoMemory = TS_OUT_OF_MEMORY;

// What a change of size needs before anything changes: released whole when it cannot go on.
struct Fresh {
    uint8_t *alt = nullptr;
    uint8_t *background = nullptr;
    blk_rec *spare = nullptr;  // with cells for a whole screen, when a window is active

    bool take(size_t bytes, bool with_spare) noexcept {
        alt = static_cast<uint8_t *>(core::heap_alloc(bytes));
        if (!alt) return false;
        background = static_cast<uint8_t *>(core::heap_alloc(bytes));
        if (!background) return false;
        if (!with_spare) return true;
        spare = static_cast<blk_rec *>(k_malloc(sizeof(blk_rec)));
        if (!spare) return false;
        *spare = blk_rec{};
        spare->cells = static_cast<uint8_t *>(core::heap_alloc(bytes));
        return spare->cells != nullptr;
    }

    void release() noexcept {
        if (spare && spare->cells) k_free(spare->cells);
        for (void *block : {static_cast<void *>(spare), static_cast<void *>(background),
                            static_cast<void *>(alt)})
            if (block) k_free(block);
        *this = Fresh{};
    }
};

// Copies the part of a cols x rows array that a new_cols x new_rows one has room for, and
// blanks the rest with the background's blank cell.
void copy_kept(const uint8_t *from, int16_t cols, int16_t rows, uint8_t *to, int16_t new_cols,
               int16_t new_rows) noexcept {
    core::BlankCell blank = core::background_blank();
    for (long i = 0; i < static_cast<long>(new_cols) * new_rows; ++i) {
        to[i * 2] = blank.ch;
        to[i * 2 + 1] = blank.attr;
    }
    if (!from) return;
    auto kept = static_cast<size_t>(std::min(cols, new_cols)) * 2;
    for (int16_t r = 0; r < std::min(rows, new_rows); ++r)
        std::memcpy(to + static_cast<size_t>(r) * new_cols * 2,
                    from + static_cast<size_t>(r) * cols * 2, kept);
}

// The new arrays take the old ones' places; the screen the platform hands out is taken again.
void install(Fresh &fresh, int16_t cols, int16_t rows) noexcept {
    copy_kept(screen_buffer, physical_columns, physical_rows, fresh.background, cols, rows);
    copy_kept(alt_scr, physical_columns, physical_rows, fresh.alt, cols, rows);
    if (horizontal_mouse_resolution == physical_columns) horizontal_mouse_resolution = cols;
    if (vertical_mouse_resolution == physical_rows) vertical_mouse_resolution = rows;
    k_free(alt_scr);
    k_free(screen_buffer);
    alt_scr = fresh.alt;
    screen_buffer = fresh.background;
    physical_columns = cols;
    physical_rows = rows;
    uint8_t *address = nullptr;
    uint16_t length = 0;
    platform::vio_get_buf(&address, &length);
    primary_scr = address;
    core::primary_bytes = length;
    curr_scr = frozen ? alt_scr : primary_scr;
}

// Every window fitted to the new size; the zoomed one first back at its own size, then zoomed
// to the whole new screen.
void fit_windows() noexcept {
    int16_t zoomed_window = arrange::unzoom_for_resize();
    for (int16_t h = 0; h < TS_NO_WINDOW; ++h) windows::fit_to_screen(h);
    if (zoomed_window != TS_NO_WINDOW) arrange::zoom_again(zoomed_window);
}

void recompose(blk_rec *spare) noexcept {
    k_hidecur();
    wn_freeze();
    render::redraw_into(spare);
    wn_defrost(1, 1, physical_columns, physical_rows);
    k_showcur();
}

}  // namespace

}  // namespace ts::arrange

extern "C" int16_t ts_resize_screen(int16_t cols, int16_t rows) {
    TS_ENTRY;
    namespace arrange = ts::arrange;
    if (!ts::core::started) return arrange::kRefused;
    int16_t most = static_cast<int16_t>(std::min<uint16_t>(ts::platform::max_side(), 0x7FFF));
    if (cols > most || rows > most || !ts::windows::all_fit(cols, rows)) return arrange::kRefused;
    arrange::Fresh fresh;
    size_t bytes = static_cast<size_t>(cols) * static_cast<size_t>(rows) * 2;
    if (!fresh.take(bytes, ts::core::active_window() != nullptr)) {
        fresh.release();
        return arrange::kNoMemory;
    }
    int16_t set =
        ts::platform::vio_set_size(static_cast<uint16_t>(cols), static_cast<uint16_t>(rows));
    if (set != ts::platform::kSizeSet) {
        fresh.release();
        return set == ts::platform::kSizeRefused ? arrange::kRefused : arrange::kNoMemory;
    }
    arrange::install(fresh, cols, rows);
    arrange::fit_windows();
    arrange::recompose(fresh.spare);
    return 0;
}
