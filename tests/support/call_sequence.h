// The call-sequence generator of the fuzzer, shared with the tests: reads its input as a
// sequence of calls of every exported function (and of the ts_ extensions that make sense on
// the memory platform) with arbitrary arguments, bad handles, extreme sizes and coordinates,
// null pointers where the interface allows them and strings of every length. `Input` gives
// the bytes: libFuzzer's data provider in the fuzz target, a seeded byte source in the tests
// (anything with the provider's ConsumeIntegral, ConsumeIntegralInRange,
// ConsumeRandomLengthString, ConsumeBytesAsString, ConsumeProbability and remaining_bytes).
// Header only, so that a fuzz target and a GoogleTest program can share it.
//
// Each operation is an entry of a table of call makers (one file per group of operations,
// call_makers_*.h beside this one); an input byte selects the entry of its number.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "call_maker.h"
#include "call_makers_arrangement.h"
#include "call_makers_input.h"
#include "call_makers_platform.h"
#include "call_makers_rendering.h"
#include "call_makers_vscreen.h"
#include "call_makers_windows.h"
#include "call_session.h"
#include "core/heap.h"
#include "tessella.h"
#include "tessella_platform.h"

namespace ts::calls {

// ---- The operations --------------------------------------------------------------------------

// How many operations there are; an input byte selects one by its number.
constexpr int kOperations = 202;

// All the operations, the entry of each at the index of its number.
template <typename Input>
inline constexpr auto kCallMakers =
    joined(window_calls<Input>(), rendering_calls<Input>(), virtual_screen_calls<Input>(),
           input_calls<Input>(), arrangement_and_video_calls<Input>(),
           platform_and_setting_calls<Input>());

// Runs operation `op`: draws its arguments and makes its call. An operation number outside
// the table does nothing.
template <typename Input>
Result run(Session<Input> &s, int op) {
    static_assert(kCallMakers<Input>.size() == static_cast<size_t>(kOperations),
                  "one call maker per operation");
    static_assert(numbered_by_position(kCallMakers<Input>),
                  "each call maker at the index of its operation number");
    Result r;
    if (op < 0 || op >= kOperations) return r;
    kCallMakers<Input>[static_cast<size_t>(op)].make(s, r, op);
    return r;
}

// Error codes after which the records may differ by design. `r` tells whether its call, in
// the state it was made in, first changes records and then checks what may fail.
inline bool change_allowed(const Result &r) {
    const char *name = r.name;
    int result = r.result;
    // Opening a tile that is open closes it first, and any opening undoes a zoom first; too
    // small an active tile (-12) or a bad row count (-3) then leaves the tile closed and the
    // window unzoomed, and the close of an only tile (-9) leaves the zoom undone. The checks
    // of the handles (-1, -2, -7) come before both.
    bool opening = std::strncmp(name, "wn_open", 7) == 0 && std::strstr(name, "t(");
    if (opening && r.may_change_before_failing &&
        (result == TS_NO_ROOM_TO_SPLIT || result == TS_BAD_PARAMS || result == TS_LAST_TILE))
        return true;
    // Activating a suspended tile resumes it first, then opens it as above; its handle checks
    // come before.
    if (std::strncmp(name, "wn_actt(", 8) == 0 && r.may_change_before_failing &&
        result != TS_BAD_WINDOW && result != TS_BAD_TILE)
        return true;
    // The line editor's -8 for a failed resize comes at an accepting exit, after the editing
    // has written into the tile; only the caller's string stays as it was (checked above).
    if (std::strncmp(name, "wn_edlin(", 9) == 0 && result == TS_OUT_OF_MEMORY) return true;
    return false;
}

// Operations whose effect on the display is the caller's business: the coordinate checks,
// which fit a window's records and leave the repaint to their callers, direct writes of cells,
// frames, tiles and blocks, a freeze or defrost of the caller's, settings that change what a
// recomposition draws, the video mode and the memory screen's own size. After one of these
// the display is not expected to be the full recomposition until it has been recomposed.
inline bool display_left_to_caller(int op) {
    switch (op) {
        case 27: case 28:                              // k_checklocw, k_checkvcoord: their
                                                       // callers repaint what they fitted
        case 46:                                       // k_scrmemcpy
        case 48: case 49: case 50:                     // wn_freeze, wn_defrost, k_updatescr
        case 52: case 53: case 54:                     // wn_draww, wn_updatew, wn_updatet
        case 55: case 56: case 58:                     // k_savew, k_restorew, wn_restorescr
        case 59: case 60: case 61: case 62:            // k_drawbox, the frame parts
        case 70:                                       // k_restoreblk of the caller's block
        case 161: case 165: case 168: case 169:        // v_setmode, v_putchar, EGA modes
        case 172: case 176:                            // a new platform, a new start
        case 184: case 191: case 192:                  // method, colour tables, scroll-bar characters
        case 199:                                      // the memory screen resized
            return true;
        default:
            return false;
    }
}

// Whether the display must show the full recomposition after a call: yes after every call,
// outside a freeze and under method 1, unless a call left the display to the caller. Such a
// display is then recomposed once it can be, as a caller that drew on its own would do
// (freeze, redraw, defrost of the whole screen), with the allocator's fault countdown held
// off so that the recomposition itself cannot fail.
class DisplayWatch {
  public:
    void before_call() {
        if (!stale_ || !comparable_now()) return;
        core::HeapFault armed = core::heap_fault();
        core::heap_fail_after(-1);
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, physical_columns, physical_rows);
        core::heap_set_fault(armed);
        stale_ = false;
    }

    // After call `op`: true when the display must now equal the full recomposition.
    bool after_call(int op) {
        if (display_left_to_caller(op)) stale_ = true;
        return !stale_ && comparable_now();
    }

    // Whether a call since the last recomposition left the display to the caller.
    bool stale() const { return stale_; }

  private:
    static bool comparable_now() { return frozen == 0 && method == 1 && screen_buffer; }
    bool stale_ = true;
};

}  // namespace ts::calls
