// The ownership map (ownership.h). A change of layout marks the rectangle it touched; the
// next use rebuilds only that rectangle, filling each shown window's part of it with the
// window's handle from the bottom of the stack up, so that the cost follows the area that
// changed (a fill of a row part per window) rather than the whole screen.
#include "render/ownership.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/display_walk.h"
#include "core/handles.h"
#include "core/rect.h"
#include "core/state.h"
#include "platform/platform.h"

namespace ts::render::ownership {

namespace {

struct Map {
    bool built = false;             // the cells hold a map of the screen of this size
    bool usable = false;            // the display list could be walked (no loop)
    bool all_dirty = true;
    static constexpr int kDirty = 4;
    std::array<core::Rect, kDirty> dirty{};  // what must be rebuilt, when not all
    int dirty_count = 0;
    int16_t cols = 0, rows = 0;
    int16_t active = TS_NO_WINDOW;
    uint32_t starts = 0;            // core::starts when the map was built
    core::Rect active_frame{1, 1, 0, 0};
    int16_t *owner = nullptr;       // cols x rows, row-major
    size_t capacity = 0;            // cells `owner` holds
    std::array<bool, TS_MAX_WINDOWS> stacked{};   // met walking the display list
    std::array<int32_t, TS_MAX_WINDOWS> kept{};   // cells each window owns
    std::array<int16_t, TS_MAX_WINDOWS> order{};  // the windows that may own cells, bottom first
    int count = 0;
};

Map map;

int16_t &cell(int col, int row) noexcept {
    return map.owner[static_cast<size_t>(row - 1) * static_cast<size_t>(map.cols) +
                     static_cast<size_t>(col - 1)];
}

using core::empty;

core::Rect on_screen(const core::Rect &r) noexcept {
    return core::intersect(r, {1, 1, map.cols, map.rows});
}

void mark(const core::Rect &r) noexcept {
    if (map.all_dirty || empty(r)) return;
    for (int i = 0; i < map.dirty_count; ++i)
        if (r.inside(map.dirty[static_cast<size_t>(i)])) return;
    if (map.dirty_count < Map::kDirty) {
        map.dirty[static_cast<size_t>(map.dirty_count++)] = r;
        return;
    }
    // More rectangles than kept apart: the last one grows to hold this one too.
    core::Rect &d = map.dirty[Map::kDirty - 1];
    d = core::bounding(d, r);
}

// Walks the display list: which windows are in it, and the shown ones but the active one,
// bottom first. False for a list that loops.
bool walk_the_list() noexcept {
    map.stacked.fill(false);
    map.count = 0;
    return core::for_each_in_list([](int16_t h, const wdw_rec &w) {
               if (map.stacked[static_cast<size_t>(h)]) return false;
               map.stacked[static_cast<size_t>(h)] = true;
               if (h != active_wdw && !w.hidden) map.order[static_cast<size_t>(map.count++)] = h;
               return true;
           }) == core::Walked::to_the_end;
}

// A window's part of the area being rebuilt: its rows there and its columns there.
struct Part {
    int16_t top, bottom, from, to, h;
};

// A window's part of one row; false when it has none.
bool row_part(const Part &p, int row, int16_t *from, int16_t *to) noexcept {
    if (p.top > row || p.bottom < row) return false;
    *from = p.from;
    *to = p.to;
    return true;
}

// One row given out going down the stack while what the windows above hold stays one span:
// each window gets the part of its own outside the span, a window inside it nothing, and
// the walk ends once the span is the whole row. False (the row half done) when a window's
// part stands apart from the span.
bool claim_row_from_the_top(int row, const core::Rect &area, const Part *parts, int count) noexcept {
    int16_t lo = 0, hi = -1;
    for (int i = count - 1; i >= 0; --i) {
        int16_t a, b;
        if (!row_part(parts[i], row, &a, &b)) continue;
        int16_t h = parts[i].h;
        if (hi < lo) {
            std::fill(&cell(a, row), &cell(b, row) + 1, h);
            lo = a;
            hi = b;
        } else if (b + 1 < lo || a > hi + 1) {
            return false;
        } else {
            if (a < lo) std::fill(&cell(a, row), &cell(lo - 1, row) + 1, h);
            if (b > hi) std::fill(&cell(hi + 1, row), &cell(b, row) + 1, h);
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
        if (lo <= area.left && hi >= area.right) break;
    }
    return true;
}

// One row the plain way: each window's part filled with its handle, bottom to top, so that
// the topmost one stays.
void claim_row_from_the_bottom(int row, const Part *parts, int count) noexcept {
    for (int i = 0; i < count; ++i) {
        int16_t a, b;
        if (row_part(parts[i], row, &a, &b)) std::fill(&cell(a, row), &cell(b, row) + 1, parts[i].h);
    }
}

// Gives the cells of `area` (on the screen) to their owners.
void claim(const core::Rect &area) noexcept {
    // The windows' parts of the area, bottom first, those with none left out.
    static std::array<Part, TS_MAX_WINDOWS> parts;
    int count = 0;
    for (int i = 0; i < map.count; ++i) {
        int16_t h = map.order[static_cast<size_t>(i)];
        core::Rect f = core::frame_rect(*wdw[h]);
        if (f.right < f.left || f.bottom < f.top || f.right < area.left || f.left > area.right ||
            f.bottom < area.top || f.top > area.bottom)
            continue;
        parts[static_cast<size_t>(count++)] = {std::max(f.top, area.top), std::min(f.bottom, area.bottom),
                                               std::max(f.left, area.left), std::min(f.right, area.right), h};
    }
    // Rows where no part begins or ends have the same owners as the row above.
    static std::array<bool, platform::kMaxScreenSide + 2> boundary;
    std::fill(boundary.begin() + area.top, boundary.begin() + area.bottom + 1, false);
    for (int i = 0; i < count; ++i) {
        boundary[static_cast<size_t>(parts[static_cast<size_t>(i)].top)] = true;
        boundary[static_cast<size_t>(parts[static_cast<size_t>(i)].bottom + 1)] = true;
    }
    static std::array<int16_t, platform::kMaxScreenSide> before;
    auto width = static_cast<size_t>(area.right - area.left + 1);
    for (int row = area.top; row <= area.bottom; ++row) {
        int16_t *line = &cell(area.left, row);
        std::copy(line, line + width, before.begin());
        if (row > area.top && !boundary[static_cast<size_t>(row)]) {
            const int16_t *above = &cell(area.left, row - 1);
            std::copy(above, above + width, line);
        } else {
            std::fill(line, line + width, kNone);
            if (!claim_row_from_the_top(row, area, parts.data(), count))
                claim_row_from_the_bottom(row, parts.data(), count);
        }
        // Each cell that changed hands moves one from its old owner's count to the new one's.
        for (size_t i = 0; i < width; ++i) {
            if (line[i] == before[i]) continue;
            if (before[i] >= 0) --map.kept[static_cast<size_t>(before[i])];
            if (line[i] >= 0) ++map.kept[static_cast<size_t>(line[i])];
        }
    }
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
    // The list's own changes mark the windows they move (display_list.cpp); a new screen
    // size starts the map afresh.
    if (map.cols != physical_columns || map.rows != physical_rows || map.starts != core::starts)
        map.all_dirty = true;
    if (map.active != active_wdw) {
        // The window that was active joins the map, the new one leaves it.
        mark(map.active_frame);
        if (const wdw_rec *a = core::active_window()) mark(core::frame_rect(*a));
    }
    bool whole = map.all_dirty || !map.built;
    if (!whole && map.dirty_count == 0 && map.usable) return;
    map.active = active_wdw;
    map.starts = core::starts;
    const wdw_rec *a = core::active_window();
    map.active_frame = a ? core::frame_rect(*a) : core::Rect{1, 1, 0, 0};
    map.usable = walk_the_list();
    if (whole) {
        map.built = size_for_screen();
        if (!map.built) map.usable = false;
    }
    if (map.built && map.usable) {
        if (whole) {
            claim({1, 1, map.cols, map.rows});
        } else {
            for (int i = 0; i < map.dirty_count; ++i) {
                core::Rect area = on_screen(map.dirty[static_cast<size_t>(i)]);
                if (!empty(area)) claim(area);
            }
        }
    }
    map.all_dirty = !map.usable;
    map.dirty_count = 0;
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

const int16_t *owners() noexcept { return map.owner; }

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
