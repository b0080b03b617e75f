// The call-sequence fuzzer: reads its input as a sequence of calls of every exported function
// (and of the ts_ extensions that make sense on the memory platform) with arbitrary arguments,
// bad handles, extreme sizes and coordinates, null pointers where the interface allows them
// and strings of every length. After every call it checks the library's records
// (tests/support/invariants.h), that a call that returned an error code changed nothing, and,
// outside a freeze under method 1, that the display is the full recomposition of the records
// (tests/support/composition_oracle.h). The calls come from tests/support/call_sequence.h.
// Out-of-memory paths are reached through the allocator's test countdown.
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

#include "core/heap.h"
#include "platform/memory_backend.h"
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

struct Snapshot {
    int16_t active, first, last, frozen_depth, zoomed_flag;
    blk_rec *saved;
    std::array<int16_t, TS_NO_WINDOW> index;  // into `windows`, -1 for a free handle
    std::vector<WindowSnap> windows;
    std::vector<uint8_t> screen;
};

Snapshot take_snapshot() {
    Snapshot s{active_wdw, first_wdw, last_wdw, frozen, zoomed, overlay, {}, {}, {}};
    for (int h = 0; h < TS_NO_WINDOW; ++h) {
        s.index[static_cast<size_t>(h)] = -1;
        if (!wdw[h]) continue;
        s.index[static_cast<size_t>(h)] = static_cast<int16_t>(s.windows.size());
        WindowSnap &w = s.windows.emplace_back();
        w.present = true;
        w.rec = *wdw[h];
        for (int t = 0; t < TS_MAX_TILES; ++t) {
            const tile_rec *c = wdw[h]->tiles[t];
            if (!c) continue;
            w.tiles[t] = true;
            w.tile[t].rec = *c;
            w.tile[t].cells.assign(c->vs, c->vs + static_cast<long>(c->vs_rows) * c->vs_cols * 2);
        }
    }
    if (const uint8_t *cells = ts_mem_cells())
        s.screen.assign(cells, cells + static_cast<long>(mem::columns()) * mem::rows() * 2);
    return s;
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

// What differs between the snapshot and the library now; empty when nothing does.
std::string changes_since(const Snapshot &s) {
    using ts::check::fmt;
    if (s.active != active_wdw || s.first != first_wdw || s.last != last_wdw)
        return "display list ends or active window changed";
    if (s.frozen_depth != frozen || s.zoomed_flag != zoomed) return "frozen or zoomed changed";
    if (s.saved != overlay) return "overlay changed";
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
        if (std::memcmp(cells, s.screen.data(), s.screen.size())) return "screen changed";
    }
    return {};
}

using Session = ts::calls::Session<FuzzedDataProvider>;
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool trace = std::getenv("API_FUZZ_TRACE") != nullptr;  // one line per call
    FuzzedDataProvider in(data, size);
    Session s(in);
    s.start();
    ts::calls::DisplayWatch display;
    for (int step = 0; step < 400 && s.more(); ++step) {
        int op = s.byte() % ts::calls::kOperations;
        display.before_call();
        if (op == 195 && s.byte() < 200) op = 74;  // the editor fault needs an editor: rarer
        Snapshot before = take_snapshot();
        int32_t countdown = ts::core::heap_countdown();
        ts::calls::Result r = ts::calls::run(s, op);
        // A failed allocation is counted in balance1 and given nothing to free.
        if (countdown >= 0 && ts::core::heap_countdown() < 0 && op != 194 && op != 176)
            ++s.failed_allocations_;
        if (trace) {
            std::fprintf(stderr, "op %d %s -> %d (balance1 %d, held %ld)\n", op, r.name, r.result,
                         balance1, ts::check::blocks_held() + s.extra_blocks());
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
        if (r.code && r.result <= -1 && r.result >= -12 && !ts::calls::change_allowed(r.name, r.result)) {
            std::string c = changes_since(before);
            if (!c.empty()) fault(r.name, op, "returned " + std::to_string(r.result) + " but " + c);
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
