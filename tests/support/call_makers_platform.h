// The call makers of operations 172 to 201 of the call-sequence generator
// (tests/support/call_sequence.h), the extensions on the memory platform, settings an
// application may change between calls, faults on purpose and the screen changing size. Each
// draws its arguments from the session's bytes in a fixed order and makes its call, so that the
// same bytes always give the same calls.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/heap.h"
#include "call_maker.h"
#include "call_session.h"
#include "tessella.h"
#include "tessella_platform.h"
#include "vscreen/editor_heap.h"

// The call's text becomes the name the traces and failure messages show.
#define CALL(expr) (r.name = #expr, r.result = (expr), r.code = true)
#define DO(expr) (r.name = #expr, static_cast<void>(expr))

namespace ts::calls {

template <typename Input>
constexpr std::array<CallMaker<Input>, 30> platform_and_setting_calls() {
    using S = Session<Input>;
    return {{
        {172, "ts_use_memory", [](S &s, Result &r, int) {
            CALL(ts_use_memory(s.num(), s.num(), s.byte()));
        }},
        {173, "ts_terminal_fit_screen", [](S &s, Result &r, int) {
            CALL(ts_terminal_fit_screen(s.byte() & 1));
        }},
        {174, "ts_terminal_utf8_ansi", [](S &s, Result &r, int) {
            CALL(ts_terminal_utf8_ansi(s.byte() & 1));
        }},
        {175, "ts_key_waiting", [](S &, Result &r, int) { CALL(ts_key_waiting()); }},
        {176, "ts_reset and a new start", [](S &s, Result &r, int) {
            DO(s.release_own());
            DO(s.start());
            r.name = "ts_reset and a new start";
        }},
        {177, "ts_mem_cursor and ts_mem_cells", [](S &s, Result &r, int) {
            int16_t a, b, c, d, e;
            uint8_t k = s.byte();
            DO(ts_mem_cursor(k & 1 ? nullptr : &a, k & 2 ? nullptr : &b, k & 4 ? nullptr : &c,
                             k & 8 ? nullptr : &d, k & 16 ? nullptr : &e));
            DO(ts_mem_cells());
        }},
        {178, "ts_mem_key", [](S &s, Result &r, int) { s.queue_keys(); r.name = "ts_mem_key"; }},
        {179, "ts_mem_mouse", [](S &s, Result &r, int) {
            s.queue_mouse();
            r.name = "ts_mem_mouse";
        }},
        {180, "ts_mem_set_mouse", [](S &s, Result &r, int) { DO(ts_mem_set_mouse(s.byte() & 1)); }},
        {181, "ts_mem_set_shift", [](S &s, Result &r, int) {
            DO(ts_mem_set_shift(s.in_.template ConsumeIntegral<uint16_t>()));
        }},
        {182, "ts_mem_set_protected", [](S &s, Result &r, int) {
            DO(ts_mem_set_protected(s.byte() & 1));
        }},
        {183, "the memory platform's counters", [](S &, Result &r, int) {
            int16_t a, b;
            DO(ts_mem_clock() + ts_mem_slept() + ts_mem_sleeps() + ts_mem_sem_created() +
               ts_mem_sem_cleared() + ts_mem_underflows() + ts_mem_pointer(&a, &b) +
               ts_mem_pointer(nullptr, nullptr));
        }},
        // Settings an application may change between calls.
        {184, "method", [](S &s, Result &r, int) {
            static constexpr uint8_t kMethods[] = {1, 3, 1, 0, 2, 255};
            DO(method = kMethods[s.byte() % 6]);
        }},
        {185, "tab_expansion", [](S &s, Result &r, int) { DO(tab_expansion = s.num()); }},
        {186, "cursor_on", [](S &s, Result &r, int) { DO(cursor_on = s.byte() & 1); }},
        {187, "scroll_bars_on and thumbwheels_on", [](S &s, Result &r, int) {
            DO(scroll_bars_on = s.byte());
            DO(thumbwheels_on = s.byte());
        }},
        {188, "the window and tile attributes", [](S &s, Result &r, int) {
            DO(active_attr = s.byte());
            DO(inactive_attr = s.byte());
            DO(active_tile_attr = s.byte());
            DO(inactive_tile_attr = s.byte());
        }},
        {189, "the mouse resolutions", [](S &s, Result &r, int) {
            DO(horizontal_mouse_resolution = s.num());
            DO(vertical_mouse_resolution = s.num());
        }},
        {190, "default_box", [](S &s, Result &r, int) { DO(default_box = s.box_set(true)); }},
        {191, "the colour tables", [](S &s, Result &r, int) {
            DO(ibm_fcolor_table[s.byte() % 16] = s.byte());
            DO(ibm_bcolor_table[s.byte() % 16] = s.byte());
        }},
        {192, "the scroll-bar characters", [](S &s, Result &r, int) {
            DO(sbu = s.byte());
            DO(thumbwheels_char = s.byte());
            DO(thumbwheels_area = s.byte());
        }},
        {193, "error_flag", [](S &s, Result &r, int) { DO(error_flag = s.byte() < 30); }},
        // Faults on purpose: the allocator or the editor's heap fails after a few more calls,
        // once, or from then on until the fault is disarmed (out of memory that lasts).
        {194, "heap_fail_after", [](S &s, Result &r, int) {
            uint8_t b = s.byte();
            int32_t n = b < 240 ? s.byte() % 24 : s.byte() * 4;
            if (b < 150) DO(ts::core::heap_fail_after(n));
            else if (b < 200) DO(ts::core::heap_fail_from(n));
            else DO(ts::core::heap_fail_after(-1));
        }},
        {195, "editor_heap_countdown", [](S &s, Result &r, int) {
            DO(ts::vscreen::editor_heap_countdown = s.byte() % 3);
        }},
        {196, "k_freeallt then wn_delw", [](S &s, Result &r, int) {
            // k_freeallt is the first half of a deletion: it frees the open tiles and leaves a
            // window without any, so it is always followed by the second half. This stays:
            // every later call on that window would follow its tile links to freed records.
            int16_t w = s.window();
            DO(k_freeallt(w));
            CALL(wn_delw(w));
            r.name = "k_freeallt then wn_delw";
        }},
        {197, "ts_mem_save_svg", [](S &s, Result &r, int) {
            DO(ts_mem_save_svg(s.byte() < 128 ? "/dev/null" : "/nonexistent/dir/screen.svg"));
        }},
        // The screen changing size: asked by the program, or the memory screen's own (posted
        // as a terminal posts it, seen at the next key read when the library listens).
        {198, "ts_resize_screen", [](S &s, Result &r, int) {
            CALL(ts_resize_screen(static_cast<int16_t>(s.byte() % 140), static_cast<int16_t>(s.byte() % 60)));
        }},
        {199, "ts_mem_resize", [](S &s, Result &r, int) {
            DO(ts_mem_resize(static_cast<int16_t>(1 + s.byte() % 140), static_cast<int16_t>(1 + s.byte() % 60)));
        }},
        {200, "ts_resize_events", [](S &s, Result &r, int) {
            CALL(ts_resize_events(s.byte() & 1));
        }},
        // Windows created until the table is full (or memory runs out), so that the limit on
        // windows is met and handles up to 255 are used.
        {201, "wn_createw until the table is full", [](S &s, Result &r, int) {
            // Mostly a few (every later call checks every window), sometimes more than fit.
            uint8_t many = s.byte();
            int n = many < 220 ? 1 + many % 16 : TS_MAX_WINDOWS + 1;
            int16_t vs = static_cast<int16_t>(1 + s.byte() % 4), border = static_cast<int16_t>(s.byte() & 1);
            for (int i = 0; i < n; ++i) {
                CALL(wn_createw(vs, vs, 1, 1, 1, 1, vs, vs, 0, border, nullptr, nullptr));
                if (r.result < 0) break;
            }
            r.name = "wn_createw until the table is full";
            // Windows were made before the last call: no state to compare an error with; but
            // "too many windows" only once every handle is taken.
            r.code = false;
            int windows = 0;
            for (const wdw_rec *w : wdw) windows += w ? 1 : 0;
            if (r.result == TS_TOO_MANY_WINDOWS && windows != TS_MAX_WINDOWS)
                fault(r.name, 201, "too many windows with " + std::to_string(windows));
        }},
    }};
}

}  // namespace ts::calls

#undef CALL
#undef DO
