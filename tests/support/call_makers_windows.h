// The call makers of operations 0 to 35 of the call-sequence generator
// (tests/support/call_sequence.h), the library core, window creation and tiles. Each draws its
// arguments from the session's bytes in a fixed order and makes its call, so that the same
// bytes always give the same calls.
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

// Whether opening tile `t` of window `h` first closes it (it is open) or undoes a zoom of the
// window: a later refusal (no room to split, a bad row count) then leaves those changes.
inline bool opening_closes_first(int16_t h, int16_t t) {
    const wdw_rec *w = core::window_at(h);
    const tile_rec *tile = core::tile_at(w, t);
    return tile && core::tile_at(w, w->active_tile) && (!tile->closed || zoomed);
}

// Whether activating tile `t` of window `h` first resumes it (it is suspended) or opens it,
// which may close and undo a zoom before it fails.
inline bool activating_resumes_first(int16_t h, int16_t t) {
    const tile_rec *tile = core::tile_at(core::window_at(h), t);
    return tile && (tile->suspended || zoomed);
}

template <typename Input>
constexpr std::array<CallMaker<Input>, 36> window_calls() {
    using S = Session<Input>;
    return {{
        {0, "wn_errorhandler", [](S &s, Result &r, int) {
            DO(wn_errorhandler(static_cast<int16_t>(-s.num() % 13), s.num()));
        }},
        {1, "k_malloc", [](S &s, Result &r, int) {
            uint16_t size = s.byte() < 200 ? static_cast<uint16_t>(s.byte()) : s.in_.template ConsumeIntegral<uint16_t>();
            void *b = k_malloc(size);
            r.name = "k_malloc";
            if (b) s.own().push_back(b);
        }},
        {2, "k_free", [](S &s, Result &r, int) {
            r.name = "k_free";
            if (s.own().empty() || s.byte() < 20) {
                k_free(nullptr);
                ++s.null_frees_;
            } else {
                size_t i = s.byte() % s.own().size();
                k_free(s.own()[i]);
                s.own().erase(s.own().begin() + static_cast<long>(i));
            }
        }},
        {3, "k_fmemcpy", [](S &s, Result &r, int) {
            uint16_t n = static_cast<uint16_t>(s.byte() * 3);
            uint8_t *a = s.scratch(n), *b = s.scratch(n);
            DO(k_fmemcpy(a, b, n));
            DO(k_fmemcpy(b, b, n));
        }},
        {4, "wn_init", [](S &, Result &r, int) { CALL(wn_init()); }},
        {5, "RetClrSem", [](S &s, Result &r, int) { CALL(RetClrSem(s.num())); }},
        // Window creation and tiles.
        {6, "k_gethdlw", [](S &, Result &r, int) { CALL(k_gethdlw()); }},
        {7, "wn_createw", [](S &s, Result &r, int) {
            int16_t vr = s.num(), vc = s.num(), x = s.num(), y = s.num(), c = s.num(), rw = s.num();
            int16_t h = s.num(), w = s.num(), b = static_cast<int16_t>(s.byte() < 200 ? s.byte() % 6 : s.num());
            const char *n1 = s.text(true), *n2 = s.text(true);
            // A window made as a suspended one names its copy: mostly none, sometimes a handle.
            int16_t susp = s.byte() < 200 ? 0 : s.window();
            CALL(wn_createw(vr, vc, x, y, c, rw, h, w, susp, b, n1, n2));
        }},
        {8, "k_gethdlt", [](S &s, Result &r, int) { CALL(k_gethdlt(s.window())); }},
        {9, "wn_createt", [](S &s, Result &r, int) {
            int16_t w = s.window();
            const char *n = s.text(true);
            int16_t c = s.num(), rw = s.num(), col = s.num(), row = s.num();
            CALL(wn_createt(w, n, c, rw, col, row));
        }},
        {10, "k_freet", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(k_freet(w, t));
        }},
        {11, "wn_openw", [](S &s, Result &r, int) { CALL(wn_openw(s.window())); }},
        {12, "wn_actw", [](S &s, Result &r, int) { CALL(wn_actw(s.window())); }},
        {13, "wn_hidew", [](S &s, Result &r, int) { CALL(wn_hidew(s.window())); }},
        {14, "wn_closew", [](S &s, Result &r, int) { CALL(wn_closew(s.window())); }},
        {15, "wn_delw", [](S &s, Result &r, int) { CALL(wn_delw(s.window())); }},
        {16, "wn_opent", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            r.may_change_before_failing = opening_closes_first(w, t);
            CALL(wn_opent(w, t));
        }},
        {17, "wn_openrelt", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            double f = s.fraction();
            r.may_change_before_failing = opening_closes_first(w, t);
            CALL(wn_openrelt(w, t, f));
        }},
        {18, "wn_openabst", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), n = s.num();
            r.may_change_before_failing = opening_closes_first(w, t);
            CALL(wn_openabst(w, t, n));
        }},
        {19, "wn_actt", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            r.may_change_before_failing = activating_resumes_first(w, t);
            CALL(wn_actt(w, t));
        }},
        {20, "wn_closet", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(wn_closet(w, t));
        }},
        {21, "wn_delt", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(wn_delt(w, t));
        }},
        {22, "wn_namew", [](S &s, Result &r, int) {
            int16_t w = s.window();
            const char *n = s.text(true);
            CALL(wn_namew(w, n));
        }},
        {23, "wn_namet", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            const char *n = s.text(true);
            CALL(wn_namet(w, t, n));
        }},
        {24, "wn_chgbord", [](S &s, Result &r, int) {
            int16_t w = s.window();
            const char *b = s.box_set(true);
            CALL(wn_chgbord(w, b));
        }},
        {25, "wn_togborder", [](S &s, Result &r, int) {
            int16_t w = s.window(), b = s.byte() < 200 ? static_cast<int16_t>(s.byte() % 7) : s.num();
            CALL(wn_togborder(w, b));
        }},
        {26, "wn_chgcolor", [](S &s, Result &r, int) {
            int16_t w = s.window(), f = s.colour(), b = s.colour();
            CALL(wn_chgcolor(w, f, b));
        }},
        {27, "k_checklocw", [](S &s, Result &r, int) { CALL(k_checklocw(s.window())); }},
        {28, "k_checkvcoord", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(k_checkvcoord(w, t));
        }},
        {29, "wn_copyw", [](S &s, Result &r, int) { CALL(wn_copyw(s.window())); }},
        {30, "k_copyt", [](S &s, Result &r, int) {
            // k_copyt is the tile step of wn_copyw: it keeps the source's chain links and takes
            // the slot of the same number, right only in a window copy being built. Alone it
            // leaves the destination's chain inconsistent by design, so it is called here only
            // where it must do nothing: without a source tile or a destination window. This
            // stays: the chain it leaves sends every later call through links that name no
            // tile, which no caller may do.
            int16_t a = s.window(), t = s.tile(), b = s.window();
            if (!ts::core::tile_at(ts::core::window_at(a), t) || !ts::core::window_at(b))
                CALL(k_copyt(a, t, b));
        }},
        {31, "wn_copyt", [](S &s, Result &r, int) {
            int16_t a = s.window(), t = s.tile(), b = s.window();
            CALL(wn_copyt(a, t, b));
        }},
        {32, "wn_suspendw", [](S &s, Result &r, int) { CALL(wn_suspendw(s.window())); }},
        {33, "wn_suspendt", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(wn_suspendt(w, t));
        }},
        {34, "wn_movew", [](S &s, Result &r, int) {
            int16_t w = s.window(), dx = s.num(), dy = s.num();
            CALL(wn_movew(w, dx, dy));
        }},
        {35, "wn_locatew", [](S &s, Result &r, int) {
            int16_t w = s.window(), x = s.num(), y = s.num();
            CALL(wn_locatew(w, x, y));
        }},
    }};
}

}  // namespace ts::calls

#undef CALL
#undef DO
