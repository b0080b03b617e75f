// The ownership map (ownership.h). A change of layout marks the rectangle it touched; the
// next use rebuilds only that rectangle: its cells are given, row by row, to the windows
// from the top of the stack down, each row stopping once every cell has an owner, so that
// the cost follows the area that changed rather than the number of windows.
#include "render/ownership.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/handles.h"
#include "core/rect.h"
#include "platform/platform.h"

namespace ts::render::ownership {

namespace {

constexpr int16_t kUnclaimed = -2;

struct Map {
    bool built = false;             // the cells hold a map of the screen of this size
    bool usable = false;            // the display list could be walked (no loop)
    bool all_dirty = true;
    core::Rect dirty{1, 1, 0, 0};   // what must be rebuilt, when not all
    int16_t cols = 0, rows = 0;
    int16_t first = TS_NO_WINDOW, active = TS_NO_WINDOW;
    core::Rect active_frame{1, 1, 0, 0};
    int16_t *owner = nullptr;       // cols x rows, row-major
    size_t capacity = 0;            // cells `owner` holds
    std::array<bool, TS_MAX_WINDOWS> stacked{};   // met walking the display list
    std::array<int32_t, TS_MAX_WINDOWS> kept{};   // cells each window owns
    std::array<int16_t, TS_MAX_WINDOWS> order{};  // the windows that own cells, top first
    int count = 0;
};

Map map;

int16_t &cell(int col, int row) noexcept {
    return map.owner[static_cast<size_t>(row - 1) * static_cast<size_t>(map.cols) +
                     static_cast<size_t>(col - 1)];
}

core::Rect on_screen(const core::Rect &r) noexcept {
    return {std::max<int16_t>(r.left, 1), std::max<int16_t>(r.top, 1),
            std::min<int16_t>(r.right, map.cols), std::min<int16_t>(r.bottom, map.rows)};
}

bool empty(const core::Rect &r) noexcept { return r.right < r.left || r.bottom < r.top; }

void mark(const core::Rect &r) noexcept {
    if (map.all_dirty || empty(r)) return;
    if (empty(map.dirty)) {
        map.dirty = r;
        return;
    }
    map.dirty = {std::min(map.dirty.left, r.left), std::min(map.dirty.top, r.top),
                 std::max(map.dirty.right, r.right), std::max(map.dirty.bottom, r.bottom)};
}

// Walks the display list: which windows are in it, and the shown ones but the active one,
// top first. False for a list that loops.
bool walk_the_list() noexcept {
    map.stacked.fill(false);
    map.count = 0;
    int guard = TS_MAX_WINDOWS;
    for (int16_t h = first_wdw; guard-- > 0;) {
        const wdw_rec *w = core::window_at(h);
        if (!w) return true;
        if (map.stacked[static_cast<size_t>(h)]) return false;
        map.stacked[static_cast<size_t>(h)] = true;
        if (h != active_wdw && !w->hidden) map.order[static_cast<size_t>(map.count++)] = h;
        h = w->next_wdw;
    }
    return false;
}

// Gives the cells of `area` (on the screen) to their owners.
void claim(const core::Rect &area) noexcept {
    static std::array<int16_t, platform::kMaxScreenSide> left_in_row;
    long width = area.right - area.left + 1, unclaimed = 0;
    for (int row = area.top; row <= area.bottom; ++row) {
        for (int col = area.left; col <= area.right; ++col) {
            int16_t &o = cell(col, row);
            if (o >= 0) --map.kept[static_cast<size_t>(o)];
            o = kUnclaimed;
        }
        left_in_row[static_cast<size_t>(row - 1)] = static_cast<int16_t>(width);
        unclaimed += width;
    }
    for (int i = map.count - 1; i >= 0 && unclaimed > 0; --i) {
        int16_t h = map.order[static_cast<size_t>(i)];
        core::Rect f = core::frame_rect(*wdw[h]);
        if (f.right < f.left || f.bottom < f.top) continue;
        core::Rect part = {std::max(f.left, area.left), std::max(f.top, area.top),
                           std::min(f.right, area.right), std::min(f.bottom, area.bottom)};
        if (empty(part)) continue;
        for (int row = part.top; row <= part.bottom; ++row) {
            int16_t &left = left_in_row[static_cast<size_t>(row - 1)];
            if (left == 0) continue;
            for (int col = part.left; col <= part.right; ++col) {
                int16_t &o = cell(col, row);
                if (o != kUnclaimed) continue;
                o = h;
                ++map.kept[static_cast<size_t>(h)];
                --left;
                --unclaimed;
            }
        }
    }
    for (int row = area.top; unclaimed > 0 && row <= area.bottom; ++row)
        for (int col = area.left; col <= area.right; ++col)
            if (cell(col, row) == kUnclaimed) cell(col, row) = kNone;
}

// Takes the cells for a screen of the present size; false when memory runs out.
bool size_for_screen() noexcept {
    if (physical_columns <= 0 || physical_rows <= 0 || physical_rows > platform::kMaxScreenSide)
        return false;
    size_t cells = static_cast<size_t>(physical_columns) * static_cast<size_t>(physical_rows);
    if (cells > map.capacity) {
        // Grown with the screen, never shrunk: the map lives as long as the program.
        auto *grown = static_cast<int16_t *>(std::realloc(map.owner, cells * sizeof(int16_t)));
        if (!grown) return false;
        map.owner = grown;
        map.capacity = cells;
    }
    map.cols = physical_columns;
    map.rows = physical_rows;
    std::fill(map.owner, map.owner + cells, kNone);
    map.kept.fill(0);
    return true;
}

// Brings the map up to date with the records.
void update() noexcept {
    if (map.cols != physical_columns || map.rows != physical_rows || map.first != first_wdw)
        map.all_dirty = true;
    if (map.active != active_wdw) {
        // The window that was active joins the map, the new one leaves it.
        mark(map.active_frame);
        if (const wdw_rec *a = core::active_window()) mark(core::frame_rect(*a));
    }
    bool whole = map.all_dirty || !map.built;
    if (!whole && empty(map.dirty) && map.usable) return;
    map.first = first_wdw;
    map.active = active_wdw;
    const wdw_rec *a = core::active_window();
    map.active_frame = a ? core::frame_rect(*a) : core::Rect{1, 1, 0, 0};
    map.usable = walk_the_list();
    if (whole) {
        map.built = size_for_screen();
        if (!map.built) map.usable = false;
    }
    core::Rect area = whole ? core::Rect{1, 1, map.cols, map.rows} : on_screen(map.dirty);
    if (map.built && map.usable && !empty(area)) claim(area);
    map.all_dirty = !map.usable;
    map.dirty = {1, 1, 0, 0};
}

}  // namespace

void invalidate() noexcept { map.all_dirty = true; }

void changed(const core::Rect &r) noexcept { mark(r); }

bool answers_for(int16_t h) noexcept {
    update();
    if (!map.built || !map.usable || h < 0 || h >= TS_MAX_WINDOWS ||
        !map.stacked[static_cast<size_t>(h)])
        return false;
    const wdw_rec *w = core::window_at(h);
    return w && !w->hidden;
}

bool answers() noexcept {
    update();
    return map.built && map.usable;
}

int16_t owner(int16_t col, int16_t row) noexcept { return cell(col, row); }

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
