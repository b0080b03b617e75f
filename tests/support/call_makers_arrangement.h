// The call makers of operations 144 to 171 of the call-sequence generator
// (tests/support/call_sequence.h), the arrangement of windows and tiles, and direct video. Each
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
// For calls whose value is of no interest: `result` and `code` keep their defaults 0 and false. As
// in CALL, the name is stored before the expression runs, so it is already known if the call
// aborts. Both macros write to a variable named `r`, which every maker must therefore call its
// Result.
#define DO(expr) (r.name = #expr, static_cast<void>(expr))

namespace ts::calls {

// The 28 is 171 - 144 + 1. An entry too many does not compile, but a missing one would leave a
// default maker with number -1 and a null function at the end. Keep the entries in numerical
// order, as their place in the joined table follows from it.
template <typename Input>
constexpr std::array<CallMaker<Input>, 28> arrangement_and_video_calls() {
    using S = Session<Input>;
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // CallMaker; all they work with arrives through the parameters. A maker that leaves its
    // session unnamed draws no bytes.
    return {{
        {144, "wn_zoomw", [](S &, Result &r, int) { CALL(wn_zoomw()); }},
        {145, "wn_swapw", [](S &s, Result &r, int) {
            // Arguments are drawn into locals first because declarators are evaluated from left to
            // right, whereas the order of function arguments is unspecified. Changing the order of
            // these declarations changes the calls that given bytes produce.
            int16_t a = s.window(), b = s.window();
            CALL(wn_swapw(a, b));
        }},
        {146, "wn_swapt", [](S &s, Result &r, int) {
            // Drawn as two window and tile pairs, in the order the call takes them.
            int16_t a = s.window(), t = s.tile(), b = s.window(), u = s.tile();
            CALL(wn_swapt(a, t, b, u));
        }},
        {147, "wn_swapt2", [](S &s, Result &r, int) {
            int16_t w = s.window(), a = s.tile(), b = s.tile();
            CALL(wn_swapt2(w, a, b));
        }},
        {148, "wn_sizet", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num();
            CALL(wn_sizet(w, t, a, b));
        }},
        {149, "k_getcoordsrng", [](S &s, Result &r, int) {
            int16_t a = s.window(), b = s.window(), v[4];
            // Byte values 0 to 49 select null for the second and fourth outputs; the first and
            // third always get an address. The byte is drawn in either case, so the choice does
            // not shift what later operations read.
            bool nulls = s.byte() < 50;
            CALL(k_getcoordsrng(a, b, &v[0], nulls ? nullptr : &v[1], &v[2], nulls ? nullptr : &v[3]));
        }},
        {150, "wn_moverng", [](S &s, Result &r, int) {
            // The two ends of the range are drawn independently and not sorted here, so nothing
            // keeps `b` from being the lower handle. The same holds for the other range
            // operations.
            int16_t a = s.window(), b = s.window(), c = s.num(), d = s.num();
            CALL(wn_moverng(a, b, c, d));
        }},
        {151, "wn_sizerng", [](S &s, Result &r, int) {
            int16_t a = s.window(), b = s.window(), c = s.num(), d = s.num();
            CALL(wn_sizerng(a, b, c, d));
        }},
        {152, "wn_closerng", [](S &s, Result &r, int) {
            int16_t a = s.window(), b = s.window();
            CALL(wn_closerng(a, b));
        }},
        {153, "wn_delrng", [](S &s, Result &r, int) {
            int16_t a = s.window(), b = s.window();
            CALL(wn_delrng(a, b));
        }},
        {154, "wn_chgbordrng", [](S &s, Result &r, int) {
            int16_t a = s.window(), b = s.window();
            const char *x = s.box_set(true);
            CALL(wn_chgbordrng(a, b, x));
        }},
        {155, "wn_chgcolorrng", [](S &s, Result &r, int) {
            int16_t a = s.window(), b = s.window(), f = s.colour(), g = s.colour();
            CALL(wn_chgcolorrng(a, b, f, g));
        }},
        {156, "wn_togbordrng", [](S &s, Result &r, int) {
            // One byte makes the choice and the value is drawn after it. Below 200 a second byte
            // is reduced to 0..6, so bytes 10 and 20 give 20 % 7 = 6; from 200 on a general number
            // is used, to reach values outside that range as well.
            int16_t a = s.window(), b = s.window(), c = s.byte() < 200 ? static_cast<int16_t>(s.byte() % 7) : s.num();
            CALL(wn_togbordrng(a, b, c));
        }},
        {157, "wn_togscrollrng", [](S &s, Result &r, int) {
            int16_t a = s.window(), b = s.window();
            // The whole byte is passed on, not reduced to 0 or 1.
            uint8_t v = s.byte();
            CALL(wn_togscrollrng(a, b, v));
        }},
        {158, "wn_togscroll", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            uint8_t v = s.byte();
            CALL(wn_togscroll(w, t, v));
        }},
        {159, "wn_togscrollallt", [](S &s, Result &r, int) {
            int16_t w = s.window();
            uint8_t v = s.byte();
            CALL(wn_togscrollallt(w, v));
        }},
        // Direct video.
        {160, "v_getmode", [](S &, Result &r, int) { CALL(v_getmode()); }},
        {161, "v_setmode", [](S &s, Result &r, int) {
            // Weighted like operation 156, here with small values 0..8: bytes 199 and 13 give mode
            // 4. Drawing inside the call is fine with a single argument, since the condition is
            // evaluated before either branch.
            CALL(v_setmode(s.byte() < 200 ? static_cast<int16_t>(s.byte() % 9) : s.num()));
        }},
        {162, "v_getpage", [](S &, Result &r, int) { CALL(v_getpage()); }},
        {163, "v_getwidth", [](S &, Result &r, int) { CALL(v_getwidth()); }},
        {164, "v_gotoxy", [](S &s, Result &r, int) {
            // The row is named `rw` because `r` is the Result the macros write to.
            int16_t c = s.num(), rw = s.num();
            DO(v_gotoxy(c, rw));
        }},
        {165, "v_putchar", [](S &s, Result &r, int) {
            int16_t c = s.num(), rw = s.num();
            DO(v_putchar(c, rw, s.byte(), s.byte()));
        }},
        {166, "v_getchar", [](S &s, Result &r, int) {
            int16_t c = s.num(), rw = s.num();
            // CALL sets `code` to true, so it has to run before the line that clears it; the other
            // way round, a character read as -1 would pass for an error code.
            CALL(v_getchar(c, rw));
            // The character read, signed (0xFF gives -1), not a code; the cursor moves there.
            r.code = false;
        }},
        {167, "v_cursor_report", [](S &s, Result &r, int) {
            int16_t c, rw;
            // Each of the low four bits of `k` replaces one output by null: 5, binary 0101, drops
            // the column and the third output. One byte thus reaches all 16 combinations, and the
            // upper four bits have no effect.
            uint8_t a, b, k = s.byte();
            DO(v_cursor_report(k & 1 ? nullptr : &c, k & 2 ? nullptr : &rw, k & 4 ? nullptr : &a,
                               k & 8 ? nullptr : &b));
        }},
        {168, "v_setega43", [](S &, Result &r, int) { DO(v_setega43()); }},
        {169, "v_setega25", [](S &, Result &r, int) { DO(v_setega25()); }},
        {170, "v_fixupega43cursor", [](S &, Result &r, int) { DO(v_fixupega43cursor()); }},
        {171, "v_fixupega25cursor", [](S &, Result &r, int) { DO(v_fixupega25cursor()); }},
    }};
}

}  // namespace ts::calls

#undef CALL
#undef DO
