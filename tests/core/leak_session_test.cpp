// A long random session (seeded and bounded) of window, tile, output, arrangement, copy and
// window suspension calls, checked after every call for consistent records and a balance1 equal to the
// blocks really held. Deleting every window at the end leaves only the screen arrays and the
// run buffer; ts_reset then brings balance1 to 0. Under the sanitizer build LeakSanitizer
// checks that nothing else stayed allocated.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/invariants.h"
#include "vscreen/run_buffer.h"

namespace {

class LeakSession : public ts::test::LibraryTest {};

const char *const kNames[] = {"one", "two", nullptr, "a rather long window name"};

// The arguments of one call, drawn before the call so that the sequence does not depend on
// the order in which a compiler evaluates arguments: window handles 0 to 6, tile handles 0
// to 3 and numbers 0 to 999 that each call scales to what it needs.
struct Args {
    int16_t w, t, w2, t2, a, b, c, d;
};

using Call = int16_t (*)(const Args &);

struct Step {
    const char *name;
    Call call;
    int weight;
};

int16_t s16(int v) { return static_cast<int16_t>(v); }

const Step kSteps[] = {
    {"wn_createw", [](const Args &x) {
         return wn_createw(s16(5 + x.a % 40), s16(5 + x.b % 90), s16(x.c % 70), s16(x.d % 20), 1, 1,
                           s16(3 + x.a % 20), s16(3 + x.b % 70), 0, s16(x.c % 6), kNames[x.d % 4],
                           kNames[x.a % 4]);
     }, 3},
    {"wn_createt", [](const Args &x) {
         return wn_createt(x.w, kNames[x.a % 4], s16(1 + x.b % 90), s16(1 + x.c % 40), 1, 1);
     }, 1},
    {"wn_openw", [](const Args &x) { return wn_openw(x.w); }, 2},
    {"wn_opent", [](const Args &x) { return wn_opent(x.w, x.t); }, 1},
    {"wn_closet", [](const Args &x) { return wn_closet(x.w, x.t); }, 1},
    {"wn_delt", [](const Args &x) { return wn_delt(x.w, x.t); }, 1},
    {"wn_closew", [](const Args &x) { return wn_closew(x.w); }, 1},
    {"wn_hidew", [](const Args &x) { return wn_hidew(x.w); }, 1},
    {"wn_actw", [](const Args &x) { return wn_actw(x.w); }, 1},
    {"vs_printf", [](const Args &x) { return vs_printf(x.w, x.t, 7, 1, "line %d of %d\n", x.a, x.w); }, 1},
    {"vs_puts", [](const Args &x) { return vs_puts(x.w, x.t, 1, 1, 20, 14, 0, "written by vs_puts"); }, 1},
    {"wn_copyw", [](const Args &x) { return wn_copyw(x.w); }, 1},
    {"wn_copyt", [](const Args &x) { return wn_copyt(x.w, x.t, x.w2); }, 1},
    {"wn_suspendw", [](const Args &x) { return wn_suspendw(x.w); }, 1},
    {"wn_zoomw", [](const Args &) { return wn_zoomw(); }, 1},
    {"wn_movew", [](const Args &x) { return wn_movew(x.w, s16(x.a % 21 - 10), s16(x.b % 11 - 5)); }, 1},
    {"wn_sizet", [](const Args &x) { return wn_sizet(x.w, x.t, s16(x.a % 7 - 3), s16(x.b % 7 - 3)); }, 1},
    {"wn_suspendt", [](const Args &x) { return wn_suspendt(x.w, x.t); }, 1},
    {"wn_swapw", [](const Args &x) { return wn_swapw(x.w, x.w2); }, 1},
    {"wn_swapt", [](const Args &x) { return wn_swapt(x.w, x.t, x.w2, x.t2); }, 1},
    {"wn_togborder", [](const Args &x) { return wn_togborder(x.w, s16(x.a % 6)); }, 1},
    {"wn_scrollvs", [](const Args &x) { return wn_scrollvs(x.w, x.t, s16(x.a % 9 - 4), s16(x.b % 9 - 4)); }, 1},
    {"wn_sizerng", [](const Args &x) { return wn_sizerng(x.w, x.w2, s16(x.a % 9 - 4), s16(x.b % 7 - 3)); }, 1},
    {"wn_moverng", [](const Args &x) { return wn_moverng(x.w, x.w2, s16(x.a % 21 - 10), s16(x.b % 11 - 5)); }, 1},
    {"wn_togbordrng", [](const Args &x) { return wn_togbordrng(x.w, x.w2, s16(x.a % 6)); }, 1},
    {"wn_closerng", [](const Args &x) { return wn_closerng(x.w, x.w2); }, 1},
    {"wn_delw", [](const Args &x) { return wn_delw(x.w); }, 1},
};

// Draws one step and its arguments from `r`, runs it and returns it as text.
std::string step(std::mt19937 &r) {
    int total = 0;
    for (const Step &s : kSteps) total += s.weight;
    int pick = static_cast<int>(r() % static_cast<unsigned>(total));
    const Step *chosen = &kSteps[0];
    for (const Step &s : kSteps) {
        if (pick < s.weight) {
            chosen = &s;
            break;
        }
        pick -= s.weight;
    }
    Args x;
    int16_t *fields[] = {&x.w, &x.t, &x.w2, &x.t2, &x.a, &x.b, &x.c, &x.d};
    for (int16_t *f : fields) *f = s16(static_cast<int>(r() % 1000));
    x.w = s16(x.w % 7);
    x.w2 = s16(x.w2 % 7);
    x.t = s16(x.t % 4);
    x.t2 = s16(x.t2 % 4);
    int16_t result = chosen->call(x);
    return std::string(chosen->name) + "(w " + std::to_string(x.w) + ", t " + std::to_string(x.t) +
           ", a " + std::to_string(x.a) + ", b " + std::to_string(x.b) + ") -> " +
           std::to_string(result);
}

TEST_F(LeakSession, LongRandomSessionsKeepRecordsAndBalance) {
    const bool trace = std::getenv("LEAK_SESSION_TRACE") != nullptr;  // every call on stderr
    std::vector<unsigned> seeds{1u, 2u, 3u, 17u, 4711u, 65535u};
    // LEAK_SESSION_SEEDS=N runs seeds 1 to N instead, for longer checks by hand.
    if (const char *n = std::getenv("LEAK_SESSION_SEEDS")) {
        seeds.clear();
        for (unsigned i = 1; i <= static_cast<unsigned>(std::atoi(n)); ++i) seeds.push_back(i);
    }
    for (unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        error_flag = 0;
        ASSERT_EQ(0, wn_init());
        std::mt19937 r(seed);
        std::string last;
        for (int n = 0; n < 3000; ++n) {
            std::string call = step(r);
            if (trace) std::fprintf(stderr, "%d: %s\n", n, call.c_str());
            last = (last.size() > 600 ? last.substr(last.size() - 600) : last) + "\n" + call;
            std::string broken = ts::check::all(0);
            ASSERT_EQ("", broken) << "after step " << n << ", the last calls:" << last;
        }
        for (int16_t h = 0; h < TS_MAX_WINDOWS; ++h) {
            if (!wdw[h]) continue;
            ASSERT_EQ(0, wn_delw(h)) << "window " << h;
        }
        EXPECT_EQ(nullptr, overlay);
        EXPECT_EQ(TS_NO_WINDOW, first_wdw);
        EXPECT_EQ(TS_NO_WINDOW, active_wdw);
        // alt_scr, screen_buffer and the run buffer of vs_puts are all that is left.
        EXPECT_TRUE(ts::vscreen::run_buffer_held());
        EXPECT_EQ(3, balance1);
        ts_reset();
        EXPECT_EQ(0, balance1);
    }
}

}  // namespace
