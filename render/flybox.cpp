// wn_flybox, the exploding box: a box outline travels and grows from one rectangle toward
// another in steps, each drawn, shown for a moment and erased, so that the screen is as it
// was afterwards. Under methods that cannot read the screen back the erasing comes from a
// picture composed off screen.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/api.h"
#include "core/method.h"
#include "core/rect.h"
#include "render/compositor.h"
#include "input/sleep.h"
#include "tessella.h"

namespace ts::render {

namespace {

constexpr uint8_t kFullBox = 5;
constexpr uint16_t kDelayUnit = 50;

// One of the four quantities that travel, in single precision.
struct Travel {
    float now, step;
};

Travel travel(int16_t from, int16_t to, uint16_t steps) noexcept {
    return {static_cast<float>(from),
            (static_cast<float>(to) - static_cast<float>(from)) / static_cast<float>(steps)};
}

// The current value of a quantity as a 16-bit number, truncated toward zero; the sum of many
// single-precision steps may pass the end value, and beyond 16 bits it is held at the limit.
int16_t held16(float v) noexcept {
    return static_cast<int16_t>(std::clamp(v, static_cast<float>(INT16_MIN), static_cast<float>(INT16_MAX)));
}

// Whether a saved block of n + 2 rows or columns holds what k_drawbox draws for interior
// size n, which it counts unsigned: not for a negative n, nor where n + 2 wraps.
bool fits16(int16_t n) noexcept { return n >= 0 && n <= INT16_MAX - 2; }

// The screen rectangle a box drawn by k_drawbox covers, its far edges worked out in wide
// integers (interior sizes count unsigned there) and held to 16 bits.
core::Rect box_rect(int16_t c, int16_t r, int16_t h, int16_t w) noexcept {
    auto held = [](long v) { return static_cast<int16_t>(std::min<long>(v, INT16_MAX)); };
    return {c, r, held(c + static_cast<long>(static_cast<uint16_t>(w)) + 1),
            held(r + static_cast<long>(static_cast<uint16_t>(h)) + 1)};
}

}  // namespace

}  // namespace ts::render

extern "C" void wn_flybox(int16_t from_left, int16_t from_top, int16_t from_rows,
                          int16_t from_cols, int16_t to_left, int16_t to_top, int16_t to_rows,
                          int16_t to_cols, uint16_t steps, uint16_t delay, const char *box,
                          uint8_t fg, uint8_t bg) {
    TS_ENTRY;
    namespace render = ts::render;
    if (steps == 0) return;
    render::Travel col = render::travel(from_left, to_left, steps);
    render::Travel row = render::travel(from_top, to_top, steps);
    render::Travel rows = render::travel(from_rows, to_rows, steps);
    render::Travel cols = render::travel(from_cols, to_cols, steps);
    bool video = ts::core::method_is_video();
    if (!video) {
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, 1, 1);
    }
    for (uint16_t i = 0; i < steps; ++i) {
        int16_t c = render::held16(col.now), r = render::held16(row.now);
        int16_t h = render::held16(rows.now), w = render::held16(cols.now);
        ts::core::Rect drawn = render::box_rect(c, r, h, w);
        // A box a saved block cannot hold whole is erased by recomposing its rectangle.
        bool saveable = video && render::fits16(h) && render::fits16(w);
        blk_rec *saved = saveable ? k_saveblk(c, r, static_cast<int16_t>(h + 2),
                                              static_cast<int16_t>(w + 2))
                                  : nullptr;
        k_drawbox(c, r, h, w, render::kFullBox, box, fg, bg);
        ts::input::sleep_ms(delay / render::kDelayUnit);
        if (saved) k_restoreblk(saved);
        else if (video) render::repaint_now(drawn);
        else wn_defrost(drawn.left, drawn.top, drawn.right, drawn.bottom);
        col.now += col.step;
        row.now += row.step;
        rows.now += rows.step;
        cols.now += cols.step;
    }
}
