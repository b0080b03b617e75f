// Walking the display list, the opened windows linked bottom to top through next_wdw and top
// to bottom through prev_wdw. Every walk ends at a handle with no record and takes at most
// TS_MAX_WINDOWS steps, so that a broken or looping list cannot hold it for ever. A visitor
// may return bool, false to stop the walk there, or nothing to see every window.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/handles.h"
#include "tessella.h"

namespace ts::core {

// How a walk of the display list ended.
enum class Walked : uint8_t {
    to_the_end,       // a handle with no record was reached
    stopped,          // the visitor returned false
    guard_ran_out,    // TS_MAX_WINDOWS windows were visited without reaching the end
};

namespace walk_detail {

// Calls the visitor; one that returns nothing always asks to go on.
template <typename Visit, typename Record>
bool visit_one(Visit &visit, int16_t h, Record &w) noexcept {
    if constexpr (std::is_void_v<std::invoke_result_t<Visit &, int16_t, Record &>>) {
        visit(h, w);
        return true;
    } else {
        return static_cast<bool>(visit(h, w));
    }
}

// From handle `h`, following the link `Step` picks after each visit.
template <typename Step, typename Visit>
Walked walk_from(int16_t h, Step step, Visit &visit) noexcept {
    int guard = TS_MAX_WINDOWS;
    while (guard-- > 0) {
        wdw_rec *w = window_at(h);
        if (!w) return Walked::to_the_end;
        if (!visit_one(visit, h, *w)) return Walked::stopped;
        h = step(*w);
    }
    return Walked::guard_ran_out;
}

inline int16_t next_up(const wdw_rec &w) noexcept { return w.next_wdw; }
inline int16_t next_down(const wdw_rec &w) noexcept { return w.prev_wdw; }

}  // namespace walk_detail

// Calls visit(handle, record) for each window from handle `h` up along next_wdw.
template <typename Visit>
Walked for_each_up_from(int16_t h, Visit visit) noexcept {
    return walk_detail::walk_from(h, walk_detail::next_up, visit);
}

// Calls visit(handle, record) for each window of the display list, bottom first.
template <typename Visit>
Walked for_each_in_list(Visit visit) noexcept {
    return for_each_up_from(first_wdw, visit);
}

// The same over the shown windows but the active one (handles compared), bottom first.
template <typename Visit>
Walked for_each_shown(Visit visit) noexcept {
    return for_each_in_list([&visit](int16_t h, wdw_rec &w) {
        if (h == active_wdw || w.hidden) return true;
        return walk_detail::visit_one(visit, h, w);
    });
}

// The same over the shown windows but the active one, top first.
template <typename Visit>
Walked for_each_shown_top_down(Visit visit) noexcept {
    auto shown = [&visit](int16_t h, wdw_rec &w) {
        if (h == active_wdw || w.hidden) return true;
        return walk_detail::visit_one(visit, h, w);
    };
    return walk_detail::walk_from(last_wdw, walk_detail::next_down, shown);
}

// Calls visit(handle, record) for each shown window above `w` in the list but the active
// one (records compared), nearest first.
template <typename Visit>
Walked for_each_shown_above(const wdw_rec &w, Visit visit) noexcept {
    const wdw_rec *active = active_window();
    return for_each_up_from(w.next_wdw, [&visit, active](int16_t h, wdw_rec &n) {
        if (n.hidden || &n == active) return true;
        return walk_detail::visit_one(visit, h, n);
    });
}

}  // namespace ts::core
