// GoogleTest checks against the composition oracle: the memory platform's display (read under
// method 1) against the full recomposition of the same records.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ts::test {

// Success when the displayed screen equals the full recomposition; otherwise a failure that
// shows the differing cells, their number and a small picture of them.
::testing::AssertionResult screen_matches_oracle();

// EXPECT_TRUE(screen_matches_oracle()), with `context` (the calls made, say) in the message.
void expect_screen_matches_oracle(const std::string &context = {});

// How many cells of the display differ from the full recomposition (-1: nothing to compare).
long cells_differing_from_oracle();

}  // namespace ts::test
