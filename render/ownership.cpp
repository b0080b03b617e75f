// The ownership map (ownership.h), rebuilt by painting each shown window's handle over its
// frame rectangle, bottom to top, then counting the cells each window kept.
#include "render/ownership.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/handles.h"
#include "core/rect.h"

namespace ts::render::ownership {

namespace {

struct Map {
    bool valid = false, usable = false;
    int16_t cols = 0, rows = 0;
    int16_t first = TS_NO_WINDOW, active = TS_NO_WINDOW;
    int16_t *owner = nullptr;                     // cols x rows, row-major
    size_t capacity = 0;                          // cells `owner` holds
    std::array<bool, TS_MAX_WINDOWS> stacked{};   // met walking the display list
    std::array<int32_t, TS_MAX_WINDOWS> kept{};   // cells each window owns
};

Map map;

// The state the map was built from, besides the windows' own fields.
bool same_screen() noexcept {
    return map.cols == physical_columns && map.rows == physical_rows && map.first == first_wdw &&
           map.active == active_wdw;
}

void paint(int16_t h, const wdw_rec &w) noexcept {
    core::Rect f = core::frame_rect(w);
    int left = std::max<int>(f.left, 1), right = std::min<int>(f.right, map.cols);
    int top = std::max<int>(f.top, 1), bottom = std::min<int>(f.bottom, map.rows);
    if (f.right < f.left || f.bottom < f.top || left > right || top > bottom) return;
    for (int row = top; row <= bottom; ++row) {
        int16_t *at = map.owner + (static_cast<long>(row - 1) * map.cols + (left - 1));
        std::fill(at, at + (right - left + 1), h);
    }
}

void rebuild() noexcept {
    map.valid = true;
    map.usable = false;
    map.cols = physical_columns;
    map.rows = physical_rows;
    map.first = first_wdw;
    map.active = active_wdw;
    if (map.cols <= 0 || map.rows <= 0) return;
    size_t cells = static_cast<size_t>(map.cols) * static_cast<size_t>(map.rows);
    if (cells > map.capacity) {
        // Grown with the screen, never shrunk: the map lives as long as the program.
        auto *grown = static_cast<int16_t *>(std::realloc(map.owner, cells * sizeof(int16_t)));
        if (!grown) return;
        map.owner = grown;
        map.capacity = cells;
    }
    std::fill(map.owner, map.owner + cells, kNone);
    map.stacked.fill(false);
    map.kept.fill(0);
    int guard = TS_MAX_WINDOWS;
    for (int16_t h = first_wdw; guard-- > 0;) {
        const wdw_rec *w = core::window_at(h);
        if (!w) break;
        if (map.stacked[static_cast<size_t>(h)]) return;  // a loop: the walk decides
        map.stacked[static_cast<size_t>(h)] = true;
        if (h != active_wdw && !w->hidden) paint(h, *w);
        h = w->next_wdw;
    }
    if (guard < 0) return;
    for (size_t i = 0; i < cells; ++i)
        if (map.owner[i] != kNone) ++map.kept[static_cast<size_t>(map.owner[i])];
    map.usable = true;
}

}  // namespace

void invalidate() noexcept { map.valid = false; }

bool answers_for(int16_t h) noexcept {
    if (!map.valid || !same_screen()) rebuild();
    if (!map.usable || h < 0 || h >= TS_MAX_WINDOWS || !map.stacked[static_cast<size_t>(h)])
        return false;
    const wdw_rec *w = core::window_at(h);
    return w && !w->hidden;
}

int16_t owner(int16_t col, int16_t row) noexcept {
    return map.owner[static_cast<size_t>(row - 1) * static_cast<size_t>(map.cols) +
                     static_cast<size_t>(col - 1)];
}

bool owns_whole_frame(int16_t h) noexcept {
    const wdw_rec *w = core::window_at(h);
    if (!w) return false;
    core::Rect f = core::frame_rect(*w);
    if (f.left < 1 || f.top < 1 || f.right > map.cols || f.bottom > map.rows ||
        f.right < f.left || f.bottom < f.top)
        return false;
    long area = (static_cast<long>(f.right) - f.left + 1) * (static_cast<long>(f.bottom) - f.top + 1);
    return map.kept[static_cast<size_t>(h)] == area;
}

}  // namespace ts::render::ownership
