// The call makers of operations 36 to 72 of the call-sequence generator
// (tests/support/call_sequence.h), rendering: visibility, transfers of cells, freezes, saved
// blocks, frames and the cursor. Each draws its arguments from the session's bytes in a fixed
// order and makes its call, so that the same bytes always give the same calls.
#pragma once

#include <algorithm>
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
// Only the name is recorded here: r.result and r.code stay as they were, so this form suits void
// functions, whose outcome gives no code to look at. CALL stores the returned value and sets
// r.code as well.
#define DO(expr) (r.name = #expr, static_cast<void>(expr))

namespace ts::calls {

// The table has one entry for each operation, in order of number: 36 + 37 - 1 = 72. The array's
// size is part of the return type, so adding or removing an operation means changing the 37 too;
// an entry too many does not compile, while one too few would leave an empty entry at the end.
template <typename Input>
constexpr std::array<CallMaker<Input>, 37> rendering_calls() {
    using S = Session<Input>;
    return {{
        {36, "k_setcoordw", [](S &s, Result &r, int) {
            int16_t v[4];
            // With 60 of the 256 byte values the first and third pointers are null while the
            // second and fourth stay real, so the call meets a mixture and not only all or
            // nothing.
            bool nulls = s.byte() < 60;
            int16_t w = s.window();
            CALL(k_setcoordw(w, nulls ? nullptr : &v[0], &v[1], nulls ? nullptr : &v[2], &v[3]));
        }},
        {37, "k_in", [](S &s, Result &r, int) {
            int16_t a[8];
            // The numbers are drawn in a loop before the call because C++ does not fix the order
            // in which a call's arguments are evaluated. Drawn inside the argument list, the same
            // bytes could give different calls under another compiler.
            for (auto &x : a) x = s.num();
            CALL(k_in(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
        }},
        {38, "k_out", [](S &s, Result &r, int) {
            int16_t a[8];
            for (auto &x : a) x = s.num();
            CALL(k_out(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
        }},
        {39, "k_coveredw", [](S &s, Result &r, int) { CALL(k_coveredw(s.window())); }},
        {40, "k_showsw", [](S &s, Result &r, int) { CALL(k_showsw(s.window())); }},
        {41, "k_coveredt", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(k_coveredt(w, t));
        }},
        {42, "k_showst", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(k_showst(w, t));
        }},
        {43, "k_invport", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num();
            CALL(k_invport(w, t, c, rw));
        }},
        {44, "k_showslp", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num();
            CALL(k_showslp(w, t, c, rw));
        }},
        {45, "k_coveredlp", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num();
            CALL(k_coveredlp(w, t, c, rw));
        }},
        {46, "k_scrmemcpy", [](S &s, Result &r, int) {
            // A first byte below 230 gives an even length from 0 to 510, any other gives 4000 to
            // 4255. Bytes 100 and 80 give 160; bytes 240 and 80 give 4080.
            uint16_t n = static_cast<uint16_t>(s.byte() < 230 ? s.byte() * 2 : 4000 + s.byte());
            // The scratch block is asked for with the same n that is passed as the length, so the
            // two must change together. With a null source n is still passed as drawn, not set to
            // 0.
            uint8_t *src = s.byte() < 10 ? nullptr : s.scratch(n);
            uint8_t *dst = s.screen_array();
            int16_t c = s.num(), rw = s.num();
            CALL(k_scrmemcpy(src, dst, c, rw, n));
        }},
        {47, "k_scrmemcpyout", [](S &s, Result &r, int) {
            uint16_t n = static_cast<uint16_t>(s.byte() < 230 ? s.byte() * 2 : 4000 + s.byte());
            uint8_t *src = s.screen_array();
            // Here the scratch block is the destination, so its size must cover all n bytes the
            // call may write.
            uint8_t *dst = s.byte() < 10 ? nullptr : s.scratch(n);
            int16_t c = s.num(), rw = s.num();
            CALL(k_scrmemcpyout(src, c, rw, dst, n));
        }},
        {48, "wn_freeze", [](S &, Result &r, int) { DO(wn_freeze()); }},
        {49, "wn_defrost", [](S &s, Result &r, int) {
            int16_t a = s.num(), b = s.num(), c = s.num(), d = s.num();
            DO(wn_defrost(a, b, c, d));
        }},
        {50, "k_updatescr", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(), c = s.num(), d = s.num();
            DO(k_updatescr(w, t, a, b, c, d, s.byte() & 1));
        }},
        {51, "wn_redraw", [](S &, Result &r, int) { DO(wn_redraw()); }},
        {52, "wn_draww", [](S &s, Result &r, int) { CALL(wn_draww(s.window())); }},
        {53, "wn_updatew", [](S &s, Result &r, int) { CALL(wn_updatew(s.window())); }},
        {54, "wn_updatet", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(wn_updatet(w, t));
        }},
        {55, "k_savew", [](S &s, Result &r, int) {
            // A block still in overlay stays the caller's: the fuzzer takes it over.
            blk_rec *old = overlay;
            CALL(k_savew());
            // Once in the saved list, the block can be picked by operations 70 and 71, which
            // restore or free it.
            if (old) s.saved().push_back(old);
        }},
        {56, "k_restorew", [](S &, Result &r, int) { DO(k_restorew()); }},
        {57, "wn_savescr", [](S &, Result &r, int) { DO(wn_savescr()); }},
        {58, "wn_restorescr", [](S &, Result &r, int) { DO(wn_restorescr()); }},
        {59, "k_drawbox", [](S &s, Result &r, int) {
            int16_t x = s.num(), y = s.num(), rw = s.num(), c = s.num();
            uint8_t part = s.byte() % 8;
            const char *b = s.box_set(true);
            DO(k_drawbox(x, y, rw, c, part, b, static_cast<uint8_t>(s.colour()), static_cast<uint8_t>(s.colour())));
        }},
        {60, "k_drawbordw", [](S &s, Result &r, int) { CALL(k_drawbordw(s.window())); }},
        {61, "k_drawbordt", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(k_drawbordt(w, t));
        }},
        {62, "k_drawscrollbars", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(k_drawscrollbars(w, t));
        }},
        {63, "k_dispcur", [](S &, Result &r, int) { CALL(k_dispcur()); }},
        {64, "k_hidecur", [](S &, Result &r, int) { DO(k_hidecur()); }},
        {65, "k_showcur", [](S &, Result &r, int) { DO(k_showcur()); }},
        {66, "wn_hidecur", [](S &, Result &r, int) { DO(wn_hidecur()); }},
        {67, "wn_showcur", [](S &, Result &r, int) { DO(wn_showcur()); }},
        {68, "v_curshape", [](S &s, Result &r, int) {
            DO(v_curshape(static_cast<int8_t>(s.byte()), static_cast<int8_t>(s.byte())));
        }},
        {69, "k_saveblk", [](S &s, Result &r, int) {
            int16_t l = s.num(), t = s.num(), rw = s.num(), c = s.num();
            // This function returns a block and not a code, so CALL does not fit: the name is set
            // by hand and r.result is left alone.
            r.name = "k_saveblk";
            // A null result is not kept, so this operation adds only real blocks to the list.
            if (blk_rec *b = k_saveblk(l, t, rw, c)) s.saved().push_back(b);
        }},
        {70, "k_restoreblk", [](S &s, Result &r, int) {
            r.name = "k_restoreblk";
            // An empty list ends the test before the byte is drawn, so this case uses no input. It
            // also keeps the remainder below from dividing by zero.
            if (s.saved().empty() || s.byte() < 20) {
                r.result = k_restoreblk(nullptr);
            } else {
                // The byte is wrapped to the length of the list: with 7 blocks saved, byte 200
                // picks index 4.
                size_t i = s.byte() % s.saved().size();
                r.result = k_restoreblk(s.saved()[i]);
                // The entry goes whatever the call returned, so that no later operation can hand
                // over the same block a second time.
                s.saved().erase(s.saved().begin() + static_cast<long>(i));
            }
        }},
        {71, "k_freeblk", [](S &s, Result &r, int) {
            r.name = "k_freeblk";
            if (s.saved().empty() || s.byte() < 20) {
                k_freeblk(nullptr);
            } else {
                size_t i = s.byte() % s.saved().size();
                k_freeblk(s.saved()[i]);
                // The pointer is dangling after the free, so it must leave the list before another
                // operation can choose it.
                s.saved().erase(s.saved().begin() + static_cast<long>(i));
            }
        }},
        {72, "wn_flybox", [](S &s, Result &r, int) {
            int16_t a[8];
            for (auto &x : a) x = s.num();
            // The steps are the caller's choice of how long the animation runs: mostly a few,
            // sometimes any count that keeps the input within the fuzzer's time (each step may
            // repaint the whole screen: 8 million cells in all, so any count on small screens).
            uint8_t many = s.byte();
            // A first byte below 240 gives 0 to 39 steps, as 85 gives 5; the other 16 values draw
            // a full 16-bit count.
            uint16_t steps = many < 240 ? static_cast<uint16_t>(many % 40) : s.in_.template ConsumeIntegral<uint16_t>();
            // The product is computed as long so that a large screen does not overflow it, and the
            // test for a positive count guards the division below.
            const long cells = static_cast<long>(physical_columns) * physical_rows;
            // Counts up to 39 are left as drawn. On a screen of 80 by 25 there are 2000 cells, so
            // the limit is 4000 steps and a drawn 60000 becomes 4000. With a million cells the
            // quotient is only 8, and the floor of 39 applies. The result is never above the count
            // drawn, so it fits 16 bits again.
            if (cells > 0 && steps > 39 && steps > 8000000 / cells)
                steps = static_cast<uint16_t>(std::max(39L, 8000000 / cells));
            uint16_t delay = static_cast<uint16_t>(s.byte());
            const char *b = s.box_set(true);
            DO(wn_flybox(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], steps, delay, b,
                         static_cast<uint8_t>(s.colour()), static_cast<uint8_t>(s.colour())));
        }},
    }};
}

}  // namespace ts::calls

#undef CALL
#undef DO
