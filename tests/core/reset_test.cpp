// ts_reset and the platform choice: every block the library holds goes back through k_free,
// the started flag and the platform choice are cleared, and ts_use_memory refuses to run
// after start-up or with a size it cannot hold.
#include <string>

#include "core/heap.h"
#include "core/state.h"
#include "platform/platform.h"
#include "support/fixture.h"

namespace {

using ts::test::StdoutCapture;

// Plants blocks, flags and settings straight into the library's globals, runs free_everything,
// ts_reset or ts_use_memory, then reads back the pointers, balance1, the memory screen and the
// text captured from stdout. The two block builders take their memory from k_malloc, so balance1
// counts a planted block just like one of the library's own. Flags such as started are set by
// hand, which lets the refusals be tested without a full start-up.
template <typename T>
T *new_block() {
    auto *block = static_cast<T *>(k_malloc(sizeof(T)));
    *block = T{};
    return block;
}

tile_rec *new_tile(uint16_t vs_bytes) {
    auto *t = new_block<tile_rec>();
    // With vs_bytes 0 the tile has a null vs and adds one to balance1 instead of two.
    t->vs = vs_bytes ? static_cast<uint8_t *>(k_malloc(vs_bytes)) : nullptr;
    return t;
}

class Reset : public ts::test::LibraryTest {};

TEST_F(Reset, FreesEveryBlockItHoldsThroughTheLibraryHeap) {
    wdw[0] = new_block<wdw_rec>();
    // The filled slots have gaps between them (tiles 0 and 9, windows 0 and 255), so a walk that
    // stopped at the first null would leave blocks behind.
    wdw[0]->tiles[0] = new_tile(32);
    wdw[0]->tiles[9] = new_tile(8);
    wdw[255] = new_block<wdw_rec>();
    wdw[255]->tiles[4] = new_tile(0);  // a tile without a virtual screen
    overlay = new_block<blk_rec>();
    overlay->cells = static_cast<uint8_t *>(k_malloc(8));
    alt_scr = static_cast<uint8_t *>(k_malloc(80 * 25 * 2));
    screen_buffer = static_cast<uint8_t *>(k_malloc(80 * 25 * 2));
    primary_scr = curr_scr = buf;  // not the library's to free
    // Two windows, three tile records, two virtual screens, the overlay record with its cells, and
    // the two screen arrays: 2 + 3 + 2 + 2 + 2 = 11.
    ASSERT_EQ(11, balance1);

    StdoutCapture out;
    ts::core::free_everything();
    std::string text = out.finish();

    EXPECT_EQ(0, balance1) << "every block freed once through k_free";
    EXPECT_EQ("", text) << "no null pointer handed to k_free";
    EXPECT_EQ(nullptr, wdw[0]);
    EXPECT_EQ(nullptr, wdw[255]);
    EXPECT_EQ(nullptr, overlay);
    EXPECT_EQ(nullptr, alt_scr);
    EXPECT_EQ(nullptr, screen_buffer);
}

TEST_F(Reset, OnAFreshLibraryFreesNothingAndPrintsNothing) {
    StdoutCapture out;
    ts::core::free_everything();
    ts_reset();
    std::string text = out.finish();
    EXPECT_EQ("", text);
    EXPECT_EQ(0, balance1);
    EXPECT_EQ(0, ts_mem_underflows());
}

TEST_F(Reset, ClearsTheStartedFlagSoThePlatformCanBeChosenAgain) {
    ts::core::started = true;  // as wn_init leaves it
    ts::core::machine_mode = 1;
    EXPECT_EQ(-3, ts_use_memory(80, 25, 5));
    EXPECT_EQ(-3, ts_use_terminal());

    ts_reset();
    EXPECT_FALSE(ts::core::started);
    EXPECT_EQ(0, ts::core::machine_mode);
    EXPECT_EQ(0, ts_use_memory(80, 25, 5));
}

TEST_F(Reset, LeavesThePlatformChoiceUnmade) {
    ASSERT_TRUE(ts::platform::chosen());
    ts_reset();
    EXPECT_FALSE(ts::platform::chosen());
}

TEST_F(Reset, CancelsAPendingAllocationFailure) {
    // A count of 0 makes the very next allocation fail, so the k_malloc below succeeds only if
    // ts_reset dropped the request.
    ts::core::heap_fail_after(0);
    ts_reset();
    StdoutCapture out;
    void *block = k_malloc(8);
    std::string text = out.finish();
    EXPECT_NE(nullptr, block);
    EXPECT_EQ("", text);
    k_free(block);
}

TEST_F(Reset, UseMemoryAcceptsSidesFromOneTo1024) {
    struct Row {
        int16_t columns, rows;
        int16_t result;
    };
    const Row rows[] = {
        {1, 1, 0},        {1024, 1024, 0}, {40, 25, 0},     {0, 25, -3},     {80, 0, -3},
        {1025, 25, -3},   {80, 1025, -3},  {-1, 25, -3},    {80, -1, -3},    {-32768, -32768, -3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.columns) + " x " + std::to_string(row.rows));
        EXPECT_EQ(row.result, ts_use_memory(row.columns, row.rows, 5));
    }
}

TEST_F(Reset, RefusedUseMemoryKeepsThePlatformInUse) {
    v_putchar(3, 2, 'Q', 0x1E);
    EXPECT_EQ(-3, ts_use_memory(0, 25, 5));
    ts::core::started = true;
    // 40 x 25 is a size accepted elsewhere, so this refusal comes from the started flag alone; the
    // call before it was refused for its size.
    EXPECT_EQ(-3, ts_use_memory(40, 25, 5));
    ts::core::started = false;
    EXPECT_EQ('Q', ts::test::screen_char(3, 2));
    EXPECT_EQ(0x1E, ts::test::screen_attr(3, 2));
    EXPECT_EQ(80, v_getwidth());
}

TEST_F(Reset, UseMemoryStartsAFreshScreenEveryTime) {
    v_putchar(3, 2, 'Q', 0x1E);
    ASSERT_EQ(0, ts_use_memory(40, 25, 5));
    EXPECT_EQ(40, v_getwidth());
    EXPECT_EQ(' ', ts::test::screen_char(3, 2));
    EXPECT_EQ(0x07, ts::test::screen_attr(3, 2));
    // Starting from -1 shows that both values were really written.
    int16_t col = -1, row = -1;
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);
}

}  // namespace
