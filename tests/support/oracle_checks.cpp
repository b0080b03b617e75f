/*
 * Compares the displayed screen with an oracle's recomposition, giving either a GoogleTest result
 * or a count of differing cells. Both checks take the two pictures anew at the call and rule out
 * empty ones first, since an empty picture means there is nothing to compare.
 */
#include "oracle_checks.h"

#include "composition_oracle.h"

namespace ts::test {

::testing::AssertionResult screen_matches_oracle() {
    std::vector<uint8_t> composed = oracle::composed_screen();
    std::vector<uint8_t> shown = oracle::displayed_screen();
    if (composed.empty()) return ::testing::AssertionFailure() << "no background picture: not started";
    if (shown.empty()) return ::testing::AssertionFailure() << "the memory screen is not the library's size";
    std::string diff = oracle::picture_diff(shown, composed);
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

void expect_screen_matches_oracle(const std::string &context) {
    EXPECT_TRUE(screen_matches_oracle()) << context;
}

long cells_differing_from_oracle() {
    std::vector<uint8_t> composed = oracle::composed_screen();
    std::vector<uint8_t> shown = oracle::displayed_screen();
    // A result of -1 keeps a missing picture apart from a count of 0.
    if (composed.empty() || shown.empty()) return -1;
    return oracle::differing_cells(shown, composed);
}

}  // namespace ts::test
