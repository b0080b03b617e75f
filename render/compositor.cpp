// The compositor (compositor.h): rectangles waiting to be repainted, the painter's rule
// clipped to a rectangle, and the picture saved under the active window kept up to date.
#include "render/compositor.h"

#include <array>
#include <cstring>

#include "core/api.h"
#include "core/display_walk.h"
#include "core/handles.h"
#include "core/method.h"
#include "core/screen.h"
#include "render/blocks.h"
#include "render/frame_cache.h"
#include "render/ownership.h"
#include "render/painter.h"
#include "render/tile_mapping.h"
#include "tessella.h"

namespace ts::render {

namespace {

using core::Rect;

// The rectangles waiting for the outermost call to return; more than fit become one.
struct Waiting {
    static constexpr int kMax = 8;
    std::array<Rect, kMax> rect{};
    int count = 0;

    void add(const Rect &r) noexcept {
        for (int i = 0; i < count; ++i)
            if (r.inside(rect[static_cast<size_t>(i)])) return;
        if (count == kMax) {
            Rect all = r;
            for (const Rect &o : rect) all = core::bounding(all, o);
            rect[0] = all;
            count = 1;
            return;
        }
        rect[static_cast<size_t>(count++)] = r;
    }
};

Waiting waiting;

// Whether repaints can wait and be composed by the compositor itself: the video method
// (its display is read back only through the compositor's flush), an unfrozen screen, and
// the arrays that composition needs.
bool can_wait() noexcept {
    return core::method_is_video() && frozen == 0 && alt_scr && screen_buffer && primary_scr;
}

// The recomposition every method understands: the whole screen composed off screen, the
// rectangle sent.
void recompose_frozen(const Rect &r) noexcept {
    wn_freeze();
    wn_redraw();
    wn_defrost(r.left, r.top, r.right, r.bottom);
}

// The screen rectangle a saved block holds.
Rect block_rect(const blk_rec &block) noexcept {
    return {block.left, block.top, core::add16(block.left, block.cols - 1),
            core::add16(block.top, block.rows - 1)};
}

// A canvas over a saved block.
Canvas block_canvas(blk_rec &block) noexcept {
    Canvas c;
    c.cells = block.cells;
    c.left = block.left;
    c.top = block.top;
    c.cols = static_cast<int16_t>(block.cols);
    c.clip = intersect(block_rect(block), screen_rect());
    return c;
}

// The background picture over the canvas's clip (where the canvas takes cells).
void paint_background(Canvas &canvas) noexcept {
    const Rect &clip = canvas.clip;
    long width = clip.right - clip.left + 1;
    for (long row = clip.top; row <= clip.bottom; ++row) {
        size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(physical_columns) +
                     static_cast<size_t>(clip.left - 1)) * 2;
        canvas.put_run(clip.left, row, screen_buffer + at, width);
    }
}

// Set while one flush composes several rectangles: whether every window draws inside its
// frame, worked out once for all of them.
bool inside_frames_known = false, inside_frames = false;

// Whether every shown window but the active one draws only inside its frame, so that a
// cell no window's frame holds shows the background.
bool every_window_draws_inside_its_frame() noexcept {
    return core::for_each_shown([](int16_t h, const wdw_rec &) {
               return frame_cache::draws_inside(h);
           }) == core::Walked::to_the_end;
}

// What lies under the active window, composed whole into `overlay` (the block kept when it
// has the span the window needs), as the saving of a recomposition would leave it. False
// when there is no such block (no active window, or no memory for it).
bool compose_overlay() noexcept {
    const wdw_rec *a = core::active_window();
    if (!a) {
        if (overlay) k_freeblk(overlay);
        overlay = nullptr;
        return false;
    }
    bool reused = false;
    overlay = renew_block(overlay, a->x, a->y, core::add16(a->height, 2), core::add16(a->width, 2),
                          &reused);
    if (!overlay) return false;
    Canvas c = block_canvas(*overlay);
    compose(c.clip, c, false);
    return true;
}

// Whether a recomposition places the cursor: it draws the active tile of the active window.
bool draws_active_tile() noexcept {
    const wdw_rec *a = core::active_window();
    if (!a || a->hidden) return false;
    bool found = false;
    core::for_each_open_tile(*a, [&](uint8_t t, const tile_rec &) {
        if (t == a->active_tile) found = true;
    });
    return found;
}

// Sends a rectangle of alt_scr to the display, a row per transfer, as a defrost does.
void send_rows(const Rect &r) noexcept {
    Rect s = intersect(r, screen_rect());
    if (empty(s)) return;
    for (int row = s.top; row <= s.bottom; ++row) {
        size_t from = (static_cast<size_t>(row - 1) * static_cast<size_t>(physical_columns) +
                       static_cast<size_t>(s.left - 1)) * 2;
        k_scrmemcpy(alt_scr + from, primary_scr, s.left, static_cast<int16_t>(row),
                    static_cast<uint16_t>((s.right - s.left + 1) * 2));
    }
}

// Whether the saved picture still needs the repaints sent by a flush that left it alone.
bool overlay_owed = false;

// Copies the canvas's clip out of the block saved under the active window (just composed
// whole), when it lies inside it; false, with nothing copied, otherwise.
bool copy_from_overlay(Canvas &c) noexcept {
    if (!overlay->cells || empty(c.clip) || !c.clip.inside(block_rect(*overlay))) return false;
    auto width = static_cast<size_t>(c.clip.right - c.clip.left + 1) * 2;
    for (int16_t row = c.clip.top; row <= c.clip.bottom; ++row) {
        size_t from = (static_cast<size_t>(row - overlay->top) * overlay->cols +
                       static_cast<size_t>(c.clip.left - overlay->left)) * 2;
        size_t to = (static_cast<size_t>(row - 1) * static_cast<size_t>(physical_columns) +
                     static_cast<size_t>(c.clip.left - 1)) * 2;
        std::memcpy(alt_scr + to, overlay->cells + from, width);
    }
    return true;
}

// Composes the rectangles into alt_scr, with them the saved picture when `with_overlay`,
// and sends them.
void compose_and_send(const Rect *rects, int count, bool with_overlay) noexcept {
    inside_frames = every_window_draws_inside_its_frame();
    inside_frames_known = true;
    bool overlay_fresh = false;
    if (with_overlay) {
        overlay_owed = false;
        overlay_fresh = compose_overlay();
    } else {
        overlay_owed = true;
        core::repaint_waiting = true;
    }
    for (int i = 0; i < count; ++i) {
        Canvas c = screen_canvas(alt_scr, rects[i]);
        if (overlay_fresh && copy_from_overlay(c)) {
            // What lies under the active window was just composed into its saved block.
            if (const wdw_rec *a = core::active_window(); a && !a->hidden) paint_window(c, *a);
            continue;
        }
        compose(rects[i], c, true);
    }
    inside_frames_known = false;
    if (draws_active_tile()) k_dispcur();
    for (int i = 0; i < count; ++i) send_rows(rects[i]);
}

void flush_hook() noexcept { flush_repaints(true); }

// The background and every shown window but the active one, bottom to top, over the clip.
void compose_below_by_painting(Canvas &canvas) noexcept {
    const Rect &clip = canvas.clip;
    if (screen_buffer) paint_background(canvas);
    core::for_each_shown([&](int16_t, const wdw_rec &w) {
        if (!(core::frame_rect(w).apart(clip) && draws_inside_frame(w))) paint_window(canvas, w);
    });
}

// The owners met in a clip, each with the rectangle of its cells there.
struct OwnersMet {
    static constexpr size_t kBackground = TS_MAX_WINDOWS;  // the slot of ownership::kNone
    std::array<bool, TS_MAX_WINDOWS + 1> met{};
    std::array<Rect, TS_MAX_WINDOWS + 1> area{};
    std::array<int16_t, TS_MAX_WINDOWS + 1> list{};
    int count = 0;
};

void note_owners(const Rect &clip, OwnersMet &m) noexcept {
    const int16_t *owners = ownership::owners();
    for (int16_t row = clip.top; row <= clip.bottom; ++row) {
        const int16_t *line = owners + static_cast<size_t>(row - 1) * physical_columns;
        for (int16_t col = clip.left; col <= clip.right;) {
            int16_t o = line[col - 1], first = col;
            while (col <= clip.right && line[col - 1] == o) ++col;  // a run of one owner
            auto last = static_cast<int16_t>(col - 1);
            size_t slot = o < 0 ? OwnersMet::kBackground : static_cast<size_t>(o);
            if (!m.met[slot]) {
                m.met[slot] = true;
                m.area[slot] = {first, row, last, row};
                m.list[static_cast<size_t>(m.count++)] = static_cast<int16_t>(slot);
                continue;
            }
            Rect &a = m.area[slot];
            a = {std::min(a.left, first), a.top, std::max(a.right, last), row};
        }
    }
}

// What lies under the active window composed from the ownership map: each cell painted by
// the window that owns it alone, which draws every cell of its frame; false (nothing done)
// where that does not hold.
bool compose_below_by_owner(Canvas &canvas) noexcept {
    if (!screen_buffer || !ownership::answers() || canvas.owners) return false;
    if (!(inside_frames_known ? inside_frames : every_window_draws_inside_its_frame())) return false;
    static OwnersMet m;
    for (int i = 0; i < m.count; ++i) m.met[static_cast<size_t>(m.list[static_cast<size_t>(i)])] = false;
    m.count = 0;
    const Rect clip = canvas.clip;
    note_owners(clip, m);
    for (int i = 0; i < m.count; ++i) {
        size_t slot = static_cast<size_t>(m.list[static_cast<size_t>(i)]);
        if (slot != OwnersMet::kBackground && (!wdw[slot] || !covers_its_frame(*wdw[slot])))
            return false;
    }
    canvas.owners = ownership::owners();
    for (int i = 0; i < m.count; ++i) {
        size_t slot = static_cast<size_t>(m.list[static_cast<size_t>(i)]);
        canvas.clip = intersect(clip, m.area[slot]);
        if (slot == OwnersMet::kBackground) {
            canvas.mask = ownership::kNone;
            paint_background(canvas);
        } else {
            canvas.mask = static_cast<int16_t>(slot);
            paint_window(canvas, *wdw[slot]);
        }
    }
    canvas.owners = nullptr;
    canvas.clip = clip;
    return true;
}

// Installs the flush in the entry guard when the library is loaded.
[[maybe_unused]] const bool hook_installed = [] {
    core::outermost_return_hook = flush_hook;
    return true;
}();

}  // namespace

void compose(const Rect &r, Canvas &canvas, bool with_active) noexcept {
    canvas.clip = intersect(canvas.clip, intersect(r, screen_rect()));
    if (empty(canvas.clip)) return;
    if (!compose_below_by_owner(canvas)) compose_below_by_painting(canvas);
    if (!with_active) return;
    if (const wdw_rec *a = core::active_window(); a && !a->hidden) paint_window(canvas, *a);
}

void compose_screen(uint8_t *into) noexcept {
    if (!into) return;
    Canvas c = screen_canvas(into, screen_rect());
    compose(screen_rect(), c, true);
}

void repaint(const Rect &r, Change change) noexcept {
    if (change != Change::contents) ownership::changed(r);
    if (change == Change::layout) frame_cache::forget_all();
    if (!can_wait()) {
        recompose_frozen(r);
        return;
    }
    Rect s = intersect(r, screen_rect());
    if (empty(s)) return;
    waiting.add(s);
    core::repaint_waiting = true;
}

void repaint_screen(Change change) noexcept {
    repaint({1, 1, physical_columns, physical_rows}, change);
}

void repaint_now(const Rect &r) noexcept {
    if (!can_wait()) {
        recompose_frozen(r);
        return;
    }
    flush_repaints(false);
    Rect s = intersect(r, screen_rect());
    if (!empty(s)) compose_and_send(&s, 1, false);
}

bool begin_batch() noexcept {
    if (can_wait()) return false;
    wn_freeze();
    return true;
}

void end_batch(const Rect &r, bool froze) noexcept {
    if (froze) {
        // The freeze begun by begin_batch: the whole screen composed once, the rectangle sent.
        wn_redraw();
        wn_defrost(r.left, r.top, r.right, r.bottom);
        return;
    }
    repaint(r, Change::layout);
}

namespace {

// The screen rectangle a tile's viewport shows.
Rect viewport_rect(const wdw_rec &w, const tile_rec &tile, uint8_t slot) noexcept {
    int16_t left = screen_col(w, tile, tile.view_col), top = screen_row(w, tile, slot, tile.view_row);
    return {left, top, core::add16(left, view_cols(w) - 1),
            core::add16(top, view_rows(w, tile, slot) - 1)};
}

// Copies cells from..to of a row of alt_scr into the saved block, where it holds them.
void copy_into_overlay(int16_t row, int16_t from, int16_t to) noexcept {
    if (!overlay || !overlay->cells) return;
    Rect part = intersect(block_rect(*overlay), {from, row, to, row});
    if (empty(part)) return;
    size_t at = (static_cast<size_t>(row - overlay->top) * overlay->cols +
                 static_cast<size_t>(part.left - overlay->left)) * 2;
    size_t src = (static_cast<size_t>(row - 1) * static_cast<size_t>(physical_columns) +
                  static_cast<size_t>(part.left - 1)) * 2;
    std::memcpy(overlay->cells + at, alt_scr + src, static_cast<size_t>(part.right - part.left + 1) * 2);
}

// Grows `open` by a run of cells whose owner `o` holds them in its frame rectangle without
// drawing them (a corner piece, a frame without lines): a window under them may show
// through there, which is left to the compositor.
void note_if_left_open(Rect &open, int16_t o, const Rect &run) noexcept {
    if (o == ownership::kNone || frame_cache::covers(o)) return;
    open = empty(open) ? run : core::bounding(open, run);
}

// Sends the cells of one row of alt_scr that `h` owns: to the display where the active
// window does not stand over them, into its saved block where it does. The cells of other
// windows left open above `h` are noted in `left_open`.
void send_owned_row(int16_t h, int16_t row, int16_t from, int16_t to, const Rect *active,
                    Rect &left_open) noexcept {
    for (int16_t col = from; col <= to;) {
        // Runs of other owners up to the next cell of h.
        while (col <= to) {
            int16_t o = ownership::owner(col, row), start = col;
            if (o == h) break;
            while (++col <= to && ownership::owner(col, row) == o) {}
            note_if_left_open(left_open, o, {start, row, static_cast<int16_t>(col - 1), row});
        }
        int16_t first = col;
        while (col <= to && ownership::owner(col, row) == h) ++col;
        if (first == col) continue;
        auto last = static_cast<int16_t>(col - 1);
        Rect run{first, row, last, row};
        Rect under = active ? intersect(run, *active) : Rect{1, 1, 0, 0};
        if (empty(under)) {
            send_rows(run);
            continue;
        }
        if (first < under.left) send_rows({first, row, static_cast<int16_t>(under.left - 1), row});
        if (!zoomed) copy_into_overlay(row, under.left, under.right);
        if (under.right < last) send_rows({static_cast<int16_t>(under.right + 1), row, last, row});
    }
}

}  // namespace

bool repaint_owned_tile(int16_t h, int16_t t) noexcept {
    const wdw_rec *w = core::window_at(h);
    const tile_rec *tile = core::tile_at(w, t);
    if (!tile || !can_wait() || w->hidden || tile->closed || !tile->vs) return false;
    const wdw_rec *a = core::active_window();
    if (w == a || !ownership::answers_for(h) || !covers_its_frame(*w)) return false;
    bool active_shown = a && !a->hidden;
    if (active_shown && !covers_its_frame(*a)) return false;
    uint8_t slot = core::tile_byte(t);
    Canvas c = screen_canvas(alt_scr, viewport_rect(*w, *tile, slot));
    if (empty(c.clip)) return true;
    c.owners = ownership::owners();
    c.mask = h;
    paint_viewport(c, *w, *tile, slot);
    Rect active_frame = active_shown ? core::frame_rect(*a) : Rect{1, 1, 0, 0};
    Rect left_open{1, 1, 0, 0};
    for (int16_t row = c.clip.top; row <= c.clip.bottom; ++row)
        send_owned_row(h, row, c.clip.left, c.clip.right, active_shown ? &active_frame : nullptr,
                       left_open);
    if (!empty(left_open)) repaint(left_open, Change::contents);
    return true;
}

void refresh_overlay_over(const Rect &r) noexcept {
    if (!overlay || !overlay->cells) return;
    Canvas c = block_canvas(*overlay);
    compose(r, c, false);
}

void flush_repaints(bool outermost) noexcept {
    core::repaint_waiting = false;
    if (frozen && (waiting.count || overlay_owed)) {
        core::repaint_waiting = true;  // sent once the application's freeze ends
        return;
    }
    int count = waiting.count;
    std::array<Rect, Waiting::kMax> rects = waiting.rect;
    waiting.count = 0;
    if (!can_wait()) {
        overlay_owed = false;
        for (int i = 0; i < count; ++i) recompose_frozen(rects[static_cast<size_t>(i)]);
        return;
    }
    if (count == 0 && !(outermost && overlay_owed)) return;
    compose_and_send(rects.data(), count, outermost);
}

}  // namespace ts::render
