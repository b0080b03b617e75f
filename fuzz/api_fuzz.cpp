// The call-sequence fuzzer: reads its input as a sequence of calls of every exported function
// (and of the ts_ extensions that make sense on the memory platform) with arbitrary arguments,
// bad handles, extreme sizes and coordinates, null pointers where the interface allows them
// and strings of every length, on a memory screen whose size and type (1 x 1 up to the
// largest side) and the settings made before wn_init come from the input. After every call it
// checks the library's records (tests/support/invariants.h), that a call that returned an
// error code (or "nothing to do") changed nothing - records, virtual screens, the screen
// arrays, the overlay, the zoom records, the hardware cursor - and, outside a freeze under
// method 1, that the display is the full recomposition of the records
// (tests/support/composition_oracle.h). The calls come from tests/support/call_sequence.h.
// Out-of-memory paths are reached through the allocator's test countdown, once or lasting.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/heap.h"
#include "platform/memory_backend.h"
#include "render/blocks.h"
#include "tests/support/call_sequence.h"
#include "tests/support/composition_oracle.h"
#include "tests/support/invariants.h"
#include "tessella.h"
#include "tessella_platform.h"
#include "vscreen/editor_heap.h"

namespace {

namespace mem = ts::platform::memory;

// ---- Snapshots: what an error return must leave as it was -------------------------------

struct TileSnap {
    tile_rec rec;
    std::vector<uint8_t> cells;
};

struct WindowSnap {
    bool present = false;
    wdw_rec rec{};
    bool tiles[TS_MAX_TILES] = {};
    TileSnap tile[TS_MAX_TILES];
};

struct HardwareCursor {
    int16_t col = 0, row = 0, first = 0, last = 0, attr = 0;
    bool operator==(const HardwareCursor &) const = default;
};

HardwareCursor hardware_cursor() {
    HardwareCursor c;
    ts_mem_cursor(&c.col, &c.row, &c.first, &c.last, &c.attr);
    return c;
}

struct Snapshot {
    int16_t active = 0, first = 0, last = 0, frozen_depth = 0, zoomed_flag = 0;
    int64_t failed_allocations = 0;
    blk_rec *saved = nullptr;
    std::array<int16_t, TS_NO_WINDOW> index{};  // into `windows`, -1 for a free handle
    std::vector<WindowSnap> windows;
    std::vector<uint8_t> screen;
    // The rest of what the display and its records are made of.
    uint8_t cursor_shown = 0;
    HardwareCursor cursor;
    blk_rec saved_rec{};
    std::vector<uint8_t> saved_cells;
    wdw_rec zoomed_window{};
    tile_rec zoomed_window_tile{};
    uint8_t *alt = nullptr, *background = nullptr;
    std::vector<uint8_t> alt_cells, background_cells;
};

// Copies `n` bytes from `from` (none for null) into `into`, reusing its room.
void copy_into(std::vector<uint8_t> &into, const uint8_t *from, size_t n) {
    if (from) into.assign(from, from + n);
    else into.clear();
}

size_t screen_array_bytes() { return static_cast<size_t>(physical_columns) * static_cast<size_t>(physical_rows) * 2; }

// Takes the snapshot into `s`, reusing the room of the one before (one is taken before every
// call).
void take_snapshot(Snapshot &s) {
    s.active = active_wdw;
    s.first = first_wdw;
    s.last = last_wdw;
    s.frozen_depth = frozen;
    s.zoomed_flag = zoomed;
    s.saved = overlay;
    s.failed_allocations = ts::core::heap_injected_failures();
    s.cursor_shown = cursor_on;
    s.cursor = hardware_cursor();
    s.saved_rec = overlay ? *overlay : blk_rec{};
    copy_into(s.saved_cells, overlay ? overlay->cells : nullptr,
              overlay ? static_cast<size_t>(overlay->rows) * overlay->cols * 2 : 0);
    s.zoomed_window = zoomed_wdw;
    s.zoomed_window_tile = zoomed_tile;
    s.alt = alt_scr;
    s.background = screen_buffer;
    copy_into(s.alt_cells, alt_scr, screen_array_bytes());
    copy_into(s.background_cells, screen_buffer, screen_array_bytes());
    size_t used = 0;
    for (int h = 0; h < TS_NO_WINDOW; ++h) {
        s.index[static_cast<size_t>(h)] = -1;
        if (!wdw[h]) continue;
        s.index[static_cast<size_t>(h)] = static_cast<int16_t>(used);
        if (used == s.windows.size()) s.windows.emplace_back();
        WindowSnap &w = s.windows[used++];
        w.present = true;
        w.rec = *wdw[h];
        for (int t = 0; t < TS_MAX_TILES; ++t) {
            const tile_rec *c = wdw[h]->tiles[t];
            w.tiles[t] = c != nullptr;
            if (!c) continue;
            w.tile[t].rec = *c;
            copy_into(w.tile[t].cells, c->vs, static_cast<size_t>(c->vs_rows) * static_cast<size_t>(c->vs_cols) * 2);
        }
    }
    copy_into(s.screen, ts_mem_cells(), static_cast<size_t>(mem::columns()) * static_cast<size_t>(mem::rows()) * 2);
}

bool same_tile(const tile_rec &a, const tile_rec &b) {
    return a.vs == b.vs && a.name == b.name && a.next_tile == b.next_tile &&
           a.prev_tile == b.prev_tile && a.scroll_bars == b.scroll_bars &&
           a.thumbwheels == b.thumbwheels && a.suspended == b.suspended && a.attr == b.attr &&
           a.closed == b.closed && a.height == b.height && a.vs_rows == b.vs_rows &&
           a.vs_cols == b.vs_cols && a.cur_col == b.cur_col && a.cur_row == b.cur_row &&
           a.view_col == b.view_col && a.view_row == b.view_row && a.row_off == b.row_off &&
           std::memcmp(&a.vthumb, &b.vthumb, sizeof a.vthumb) == 0 &&
           std::memcmp(&a.hthumb, &b.hthumb, sizeof a.hthumb) == 0 && a.name_pos == b.name_pos;
}

bool same_window(const wdw_rec &a, const wdw_rec &b) {
    return a.x == b.x && a.y == b.y && a.susp_wdw == b.susp_wdw && a.hidden == b.hidden &&
           a.border == b.border && a.prev_wdw == b.prev_wdw && a.next_wdw == b.next_wdw &&
           a.first_tile == b.first_tile && a.last_tile == b.last_tile &&
           a.active_tile == b.active_tile && a.width == b.width && a.height == b.height &&
           a.attr == b.attr && a.box == b.box && a.name == b.name && a.name_pos == b.name_pos &&
           std::memcmp(a.tiles, b.tiles, sizeof a.tiles) == 0;
}

// What a comparison with the snapshot leaves out.
struct Leave {
    bool reported = false;        // the error reporter ran: it moves the cursor home
    bool alt_as_scratch = false;  // alt_scr's contents and the saved block: unfrozen, the
                                  // compositor composes into both where it repaints and
                                  // makes the block anew for the active window's frame
    bool cursor = false;          // the hardware cursor: a repaint puts it where the active
                                  // tile's cursor is
};

// Whether `block` is the one the compositor keeps under the active window: its frame's
// rectangle as k_saveblk would keep it.
bool is_block_under_active_window(const blk_rec &block) {
    const wdw_rec *a = ts::core::active_window();
    if (!a || !block.cells) return false;
    blk_rec want = ts::render::block_span(a->x, a->y, static_cast<int16_t>(a->height + 2),
                                          static_cast<int16_t>(a->width + 2));
    return block.left == want.left && block.top == want.top && block.rows == want.rows &&
           block.cols == want.cols;
}

// What differs between the snapshot and the library now; empty when nothing does.
std::string changes_since(const Snapshot &s, Leave leave) {
    const bool reported = leave.reported, alt_as_scratch = leave.alt_as_scratch;
    using ts::check::fmt;
    if (s.active != active_wdw || s.first != first_wdw || s.last != last_wdw)
        return "display list ends or active window changed";
    if (s.frozen_depth != frozen || s.zoomed_flag != zoomed) return "frozen or zoomed changed";
    bool same_block = s.saved == overlay &&
                      (!overlay || (s.saved_rec.left == overlay->left && s.saved_rec.top == overlay->top &&
                                    s.saved_rec.rows == overlay->rows && s.saved_rec.cols == overlay->cols &&
                                    s.saved_rec.cells == overlay->cells));
    if (!same_block) {
        // As scratch, the block may be made anew for the active window's frame (where there
        // was none after memory ran out, or one of another span), or lost when memory runs out.
        bool remade = alt_as_scratch && (overlay ? is_block_under_active_window(*overlay)
                                                 : ts::core::heap_injected_failures() > s.failed_allocations);
        if (!remade) return s.saved != overlay ? "overlay changed" : "overlay's geometry changed";
    } else if (overlay && !alt_as_scratch && overlay->cells &&
               std::memcmp(overlay->cells, s.saved_cells.data(), s.saved_cells.size())) {
        return "overlay's contents changed";
    }
    if (s.cursor_shown != cursor_on) return "cursor_on changed";
    HardwareCursor now = hardware_cursor();
    // The error reporter puts the cursor at the top-left cell before it prints (error_flag).
    if (reported && now.col == 0 && now.row == 0) {
        now.col = s.cursor.col;
        now.row = s.cursor.row;
    }
    if (!leave.cursor && !(s.cursor == now))
        return fmt("the hardware cursor changed from %ld, %ld", s.cursor.col, s.cursor.row) +
               fmt(" (lines %ld-%ld)", s.cursor.first, s.cursor.last) +
               fmt(" to %ld, %ld", now.col, now.row) + fmt(" (lines %ld-%ld)", now.first, now.last);
    if (!same_window(s.zoomed_window, zoomed_wdw)) return "zoomed_wdw changed";
    if (!same_tile(s.zoomed_window_tile, zoomed_tile)) return "zoomed_tile changed";
    if (s.alt != alt_scr || s.background != screen_buffer) return "a screen array was replaced";
    if ((alt_scr && s.alt_cells.size() != screen_array_bytes()) ||
        (screen_buffer && s.background_cells.size() != screen_array_bytes()))
        return "the screen's size changed";
    if (alt_scr && !alt_as_scratch && std::memcmp(alt_scr, s.alt_cells.data(), s.alt_cells.size()))
        return "alt_scr changed";
    if (screen_buffer && std::memcmp(screen_buffer, s.background_cells.data(), s.background_cells.size()))
        return "screen_buffer changed";
    for (int h = 0; h < TS_NO_WINDOW; ++h) {
        int16_t i = s.index[static_cast<size_t>(h)];
        if ((i >= 0) != (wdw[h] != nullptr)) return fmt("window %ld created or deleted", h);
        if (i < 0) continue;
        const WindowSnap &w = s.windows[static_cast<size_t>(i)];
        if (!same_window(w.rec, *wdw[h])) return fmt("window %ld record changed", h);
        for (int t = 0; t < TS_MAX_TILES; ++t) {
            if (!w.tiles[t]) continue;
            const tile_rec &c = *wdw[h]->tiles[t];
            if (!same_tile(w.tile[t].rec, c)) return fmt("window %ld tile %ld record changed", h, t);
            if (std::memcmp(w.tile[t].cells.data(), c.vs, w.tile[t].cells.size()) != 0)
                return fmt("window %ld tile %ld virtual screen changed", h, t);
        }
    }
    if (const uint8_t *cells = ts_mem_cells(); cells && !s.screen.empty()) {
        if (static_cast<size_t>(mem::columns()) * mem::rows() * 2 != s.screen.size())
            return "screen size changed";
        if (std::memcmp(cells, s.screen.data(), s.screen.size())) {
            size_t at = 0;
            while (cells[at] == s.screen[at]) ++at;
            long cell = static_cast<long>(at / 2);
            return fmt("screen changed, first at column %ld", cell % mem::columns()) +
                   fmt(" row %ld", cell / mem::columns()) +
                   fmt(" from %ld", s.screen[at & ~size_t{1}]) + fmt("/%ld", s.screen[at | 1]) +
                   fmt(" to %ld", cells[at & ~size_t{1}]) + fmt("/%ld", cells[at | 1]);
        }
    }
    return {};
}

using Session = ts::calls::Session<FuzzedDataProvider>;

// Calls per input at most: enough for long sessions (many windows made, filled and moved).
constexpr int kMaxSteps = 5000;
using ts::calls::fault;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The error reporter and the allocator print to standard output and read standard input:
    // neither may reach the fuzzer's terminal.
    int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        close(null_fd);
    }
    return 0;
}

constexpr int kFlybox = 72;  // the operation number of wn_flybox

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool trace = std::getenv("API_FUZZ_TRACE") != nullptr;  // one line per call
    FuzzedDataProvider in(data, size);
    Session s(in);
    s.screen_from_input = true;
    s.start();
    ts::calls::DisplayWatch display;
    static Snapshot before;
    for (int step = 0; step < kMaxSteps && s.more(); ++step) {
        int op = s.byte() % ts::calls::kOperations;
        display.before_call();
        if (op == 195 && s.byte() < 200) op = 74;  // the editor fault needs an editor: rarer
        take_snapshot(before);
        // (A memory screen of another size than the library's shows a picture that depends on
        // how it was written, as its rows run on into each other.)
        bool display_as_composed = !display.stale() && mem::columns() == physical_columns &&
                                   mem::rows() == physical_rows;
        ts::calls::Result r = ts::calls::run(s, op);
        // A failed allocation is counted in balance1 and given nothing to free (a new start
        // counts its own).
        if (op != 176) s.failed_allocations_ += ts::core::heap_injected_failures() - before.failed_allocations;
        if (trace) {
            HardwareCursor c = hardware_cursor();
            std::fprintf(stderr, "op %d %s -> %d (balance1 %d, held %ld; screen %dx%d, cursor %d,%d; "
                         "method %d, frozen %d, zoomed %d)\n", op, r.name, r.result, balance1,
                         ts::check::blocks_held() + s.extra_blocks(), physical_columns, physical_rows,
                         c.col, c.row, method, frozen, zoomed);
            for (int h = 0; h < TS_NO_WINDOW; ++h) {
                if (!wdw[h]) continue;
                const wdw_rec &w = *wdw[h];
                std::fprintf(stderr, "   w%d x%d y%d %dx%d border %d hidden %d susp %d tiles %d..%d act %d:", h,
                             w.x, w.y, w.width, w.height, w.border, w.hidden, w.susp_wdw, w.first_tile,
                             w.last_tile, w.active_tile);
                for (int t = 0; t < TS_MAX_TILES; ++t)
                    if (const tile_rec *c = w.tiles[t])
                        std::fprintf(stderr, " [t%d %s h%d off%d next%d susp%d vs%dx%d]", t,
                                     c->closed ? "closed" : "open", c->height, c->row_off, c->next_tile,
                                     c->suspended, c->vs_cols, c->vs_rows);
                std::fprintf(stderr, "\n");
            }
        }
        if (op == 176) {
            display.after_call(op);
            continue;
        }
        std::string e = ts::check::all(s.extra_blocks());
        if (!e.empty()) fault(r.name, op, e);
        bool error = (r.result <= TS_BAD_WINDOW && r.result >= TS_NO_ROOM_TO_SPLIT) ||
                     r.result == TS_NOTHING_TO_DO;
        if (r.code && error && !ts::calls::change_allowed(r)) {
            bool reported = error_flag != 0 && r.result != TS_NOTHING_TO_DO;
            std::string c = changes_since(before, Leave{reported});
            if (!c.empty()) fault(r.name, op, "returned " + std::to_string(r.result) + " but " + c);
        }
        // A flying box is drawn and taken away again: it leaves everything as it found it,
        // frozen or not, under every method, as long as the display showed the records.
        if (op == kFlybox && display_as_composed) {
            std::string c = changes_since(before, Leave{false, frozen == 0, true});
            if (!c.empty()) fault(r.name, op, "the flying box left a change: " + c);
        }
        if (display.after_call(op)) {
            std::string d = ts::oracle::display_vs_composition();
            if (!d.empty()) fault(r.name, op, "the display is not the full recomposition: " + d);
        }
    }
    s.release_own();
    ts_reset();
    if (balance1 != 0) fault("ts_reset", -1, "balance1 " + std::to_string(balance1));
    ts::core::heap_fail_after(-1);
    ts::vscreen::editor_heap_countdown = -1;
    return 0;
}
