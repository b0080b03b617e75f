// The per-window cache of painter shapes (frame_cache.h).
#include "render/frame_cache.h"

#include <array>

#include "core/handles.h"
#include "core/state.h"
#include "render/painter.h"

namespace ts::render::frame_cache {

namespace {

// kKnown separates a computed entry whose two answers are both no from the zero of an entry not
// asked yet, so setting an entry to 0 is enough to forget it.
constexpr uint8_t kKnown = 1, kCovers = 2, kInside = 4;

std::array<uint8_t, TS_MAX_WINDOWS> shape{};
uint32_t starts = 0;  // core::starts the entries belong to

uint8_t shape_of(int16_t h) noexcept {
    if (starts != core::starts) {
        shape.fill(0);
        starts = core::starts;
    }
    const wdw_rec *w = core::window_at(h);
    // Leaves before the array is indexed, with neither answer bit set: both questions give false
    // and nothing is stored for a handle without a window.
    if (!w) return kKnown;
    uint8_t &s = shape[static_cast<size_t>(h)];
    if (!(s & kKnown)) {
        s = kKnown;
        if (covers_its_frame(*w)) s |= kCovers;
        if (draws_inside_frame(*w)) s |= kInside;
    }
    return s;
}

}  // namespace

void forget(int16_t h) noexcept {
    if (h >= 0 && h < TS_MAX_WINDOWS) shape[static_cast<size_t>(h)] = 0;
}

void forget_all() noexcept { shape.fill(0); }

bool covers(int16_t h) noexcept { return (shape_of(h) & kCovers) != 0; }

bool draws_inside(int16_t h) noexcept { return (shape_of(h) & kInside) != 0; }

}  // namespace ts::render::frame_cache
