// The call makers of operations 102 to 143 of the call-sequence generator
// (tests/support/call_sequence.h), input and hit testing: keys, the mouse and the parts of
// windows and tiles under a point. Each draws its arguments from the session's bytes in a fixed
// order and makes its call, so that the same bytes always give the same calls.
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

// Asks whether a point is on a part of a window's frame.
template <typename Input>
void window_part_test(Session<Input> &s, Result &r, int op) {
    using Test = int16_t (*)(int16_t, int16_t, int16_t);
    static constexpr Test kTests[] = {wn_isonulc, wn_isonurc, wn_isonlrc, wn_isonllc,
                                      wn_isonubar, wn_isonlbar, wn_isonnamew};
    int16_t w = s.window(), x = s.num(), y = s.num();
    CALL(kTests[op - 124](w, x, y));
}

// Asks whether a point is on a part of a tile's frame or scroll bars.
template <typename Input>
void tile_part_test(Session<Input> &s, Result &r, int op) {
    using Test = int16_t (*)(int16_t, int16_t, int16_t, int16_t);
    static constexpr Test kTests[] = {wn_isonsbu,  wn_isonsbd,  wn_isonsbl,  wn_isonsbr,
                                      wn_isonvtw,  wn_isonhtw,  wn_isonnamet, wn_isonvlbar,
                                      wn_isonvrbar, wn_isonhbar, wn_isonlelb, wn_isonrelb};
    int16_t w = s.window(), t = s.tile(), x = s.num(), y = s.num();
    CALL(kTests[op - 131](w, t, x, y));
}

template <typename Input>
constexpr std::array<CallMaker<Input>, 42> input_calls() {
    using S = Session<Input>;
    return {{
        // A key, not a code: any 16-bit value comes back (0xFFFF as -1), and a resize seen on
        // the way is followed before the key is given.
        {102, "kb_getxc", [](S &s, Result &r, int) {
            s.queue_keys();
            r.name = "kb_getxc()";
            r.result = kb_getxc();
        }},
        {103, "kb_getshift", [](S &, Result &r, int) { CALL(kb_getshift()); }},
        {104, "kb_ismouse", [](S &, Result &r, int) { CALL(kb_ismouse()); }},
        {105, "kb_showmouse", [](S &, Result &r, int) { DO(kb_showmouse()); }},
        {106, "kb_hidemouse", [](S &, Result &r, int) { DO(kb_hidemouse()); }},
        {107, "kb_putmouse", [](S &s, Result &r, int) {
            int16_t c = s.num(), rw = s.num();
            DO(kb_putmouse(c, rw));
        }},
        {108, "kb_convertcoords", [](S &s, Result &r, int) {
            uint16_t c = s.in_.template ConsumeIntegral<uint16_t>(), rw = s.in_.template ConsumeIntegral<uint16_t>();
            bool nulls = s.byte() < 50;
            CALL(kb_convertcoords(nulls ? nullptr : &c, &rw));
        }},
        {109, "kb_mouseclicks", [](S &s, Result &r, int) {
            s.queue_mouse();
            uint8_t buttons = s.byte();
            int16_t timeout = s.byte() < 200 ? static_cast<int16_t>(s.byte()) : s.num();
            int16_t c = 0, rw = 0;
            bool nulls = s.byte() < 50;
            CALL(kb_mouseclicks(buttons, timeout, nulls ? nullptr : &c, nulls ? nullptr : &rw));
        }},
        {110, "kb_mousepressed", [](S &s, Result &r, int) {
            s.queue_mouse();
            uint8_t m = s.byte();
            CALL(kb_mousepressed(m & 1 ? nullptr : &m));
        }},
        {111, "kb_mousereleased", [](S &s, Result &r, int) {
            s.queue_mouse();
            uint8_t m = s.byte();
            CALL(kb_mousereleased(m & 1 ? nullptr : &m));
        }},
        {112, "kb_resetmouse", [](S &, Result &r, int) { DO(kb_resetmouse()); }},
        {113, "kb_mousestatus", [](S &, Result &r, int) { DO(kb_mousestatus()); }},
        {114, "kb_setmousexrange", [](S &, Result &r, int) { DO(kb_setmousexrange()); }},
        {115, "kb_setmouseyrange", [](S &, Result &r, int) { DO(kb_setmouseyrange()); }},
        {116, "kb_setgraphicsicon", [](S &, Result &r, int) { DO(kb_setgraphicsicon()); }},
        {117, "kb_settextcursor", [](S &, Result &r, int) { DO(kb_settextcursor()); }},
        {118, "kb_mousemotion", [](S &, Result &r, int) { DO(kb_mousemotion()); }},
        {119, "kb_mousemickeys", [](S &, Result &r, int) { DO(kb_mousemickeys()); }},
        {120, "kb_mousedst", [](S &, Result &r, int) { DO(kb_mousedst()); }},
        {121, "wn_whereon", [](S &s, Result &r, int) {
            int16_t w = s.window(), x = s.num(), y = s.num();
            uint8_t t = static_cast<uint8_t>(s.tile());
            uint8_t k = s.byte();
            CALL(wn_whereon(k & 1 ? nullptr : &w, k & 2 ? nullptr : &t, k & 4 ? nullptr : &x,
                            k & 8 ? nullptr : &y));
        }},
        {122, "wn_isonwdw", [](S &s, Result &r, int) {
            int16_t x = s.num(), y = s.num(), w = 0;
            CALL(wn_isonwdw(x, y, s.byte() < 40 ? nullptr : &w));
        }},
        {123, "wn_isontile", [](S &s, Result &r, int) {
            int16_t w = s.window(), x = s.num(), y = s.num();
            uint8_t t = static_cast<uint8_t>(s.tile());
            CALL(wn_isontile(w, s.byte() < 40 ? nullptr : &t, x, y));
        }},
        {124, "wn_isonulc", window_part_test<Input>},
        {125, "wn_isonurc", window_part_test<Input>},
        {126, "wn_isonlrc", window_part_test<Input>},
        {127, "wn_isonllc", window_part_test<Input>},
        {128, "wn_isonubar", window_part_test<Input>},
        {129, "wn_isonlbar", window_part_test<Input>},
        {130, "wn_isonnamew", window_part_test<Input>},
        {131, "wn_isonsbu", tile_part_test<Input>},
        {132, "wn_isonsbd", tile_part_test<Input>},
        {133, "wn_isonsbl", tile_part_test<Input>},
        {134, "wn_isonsbr", tile_part_test<Input>},
        {135, "wn_isonvtw", tile_part_test<Input>},
        {136, "wn_isonhtw", tile_part_test<Input>},
        {137, "wn_isonnamet", tile_part_test<Input>},
        {138, "wn_isonvlbar", tile_part_test<Input>},
        {139, "wn_isonvrbar", tile_part_test<Input>},
        {140, "wn_isonhbar", tile_part_test<Input>},
        {141, "wn_isonlelb", tile_part_test<Input>},
        {142, "wn_isonrelb", tile_part_test<Input>},
        {143, "wn_isonvs", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), x = s.num(), y = s.num();
            uint8_t k = s.byte();
            CALL(wn_isonvs(w, t, k & 1 ? nullptr : &x, k & 2 ? nullptr : &y));
        }},
    }};
}

}  // namespace ts::calls

#undef CALL
#undef DO
