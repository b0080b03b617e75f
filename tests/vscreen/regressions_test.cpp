// Faults found by the call-sequence fuzzer (fuzz/api_fuzz.cpp) in virtual-screen operations.
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

class VsRegressions : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        error_flag = 0;
        ASSERT_EQ(0, wn_init());
    }
};

using Move = int16_t (*)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                         int16_t);

// A fresh window whose virtual screen holds a different character in every cell, moved by
// `move` over the block (3, 2)-(8, 5) `count` times; its cells afterwards.
std::vector<uint8_t> moved(Move move, int16_t count) {
    ts_reset();
    ts_use_memory(80, 25, 5);
    error_flag = 0;
    wn_init();
    int16_t w = wn_createw(8, 12, 5, 5, 1, 1, 8, 12, 0, 5, "W", nullptr);
    for (int16_t r = 1; r <= 8; ++r)
        for (int16_t c = 1; c <= 12; ++c) vs_putc(w, 0, c, r, 7, 0, static_cast<int16_t>('A' + (r * 12 + c) % 50));
    EXPECT_EQ(0, move(w, 0, 3, 2, 8, 5, count, 2, 1));
    const tile_rec &t = *wdw[w]->tiles[0];
    return std::vector<uint8_t>(t.vs, t.vs + t.vs_rows * t.vs_cols * 2);
}

// The row and column moves repeated their step `count` times, also long after the block was
// blank: a count of 32767 on a large virtual screen took many seconds. The moves now stop
// once the block is blank, with the same result.
TEST_F(VsRegressions, HugeMoveCountsEndWithTheBlockBlank) {
    struct Case {
        const char *label;
        Move move;
        int16_t span;  // moves after which the block is blank: its rows or its columns
    };
    const Case cases[] = {
        {"vs_insrow", vs_insrow, 4},
        {"vs_delrow", vs_delrow, 4},
        {"vs_inscolumn", vs_inscolumn, 6},
        {"vs_delcolumn", vs_delcolumn, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> all = moved(c.move, c.span);
        EXPECT_EQ(all, moved(c.move, 32767));
        EXPECT_EQ(all, moved(c.move, 1000));
        EXPECT_NE(all, moved(c.move, static_cast<int16_t>(c.span - 1))) << "one move short";
    }
}

}  // namespace
