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
#include "support/session_steps.h"
#include "vscreen/run_buffer.h"

namespace {

class LeakSession : public ts::test::LibraryTest {};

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
            std::string call = ts::test::random_step(r, ts::test::session_steps());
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
