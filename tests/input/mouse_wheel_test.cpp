// ts_mouse_wheel on the memory platform: the notches due by the clock, summed each way with
// the cell of the latest, nothing before kb_ismouse, and the click detector, the press and
// release counts and the buttons left exactly as without the wheel.
#include <gtest/gtest.h>

#include <cstdint>

#include "input/mouse_internal.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "tessella_platform.h"

namespace {

class MouseWheel : public ts::test::LibraryTest {};

struct Taken {
    int16_t notches, dx, dy, col, row;
};

Taken take() {
    Taken t{-9, -9, -9, -9, -9};
    t.notches = ts_mouse_wheel(&t.dx, &t.dy, &t.col, &t.row);
    return t;
}

void expect_taken(const Taken &want, const Taken &got) {
    EXPECT_EQ(want.notches, got.notches);
    EXPECT_EQ(want.dx, got.dx);
    EXPECT_EQ(want.dy, got.dy);
    EXPECT_EQ(want.col, got.col);
    EXPECT_EQ(want.row, got.row);
}

TEST_F(MouseWheel, TakesTheNotchesDueByNowWithTheLatestCell) {
    ASSERT_EQ(1, kb_ismouse());
    ts_mem_wheel(0, -1, 3, 10, 0);
    ts_mem_wheel(0, -2, 4, 11, 0);
    ts_mem_wheel(1, 0, 5, 12, 0);
    ts_mem_wheel(0, 1, 9, 9, 5000);  // still to come
    expect_taken({4, 1, -3, 12, 5}, take());
    expect_taken({0, 0, 0, 0, 0}, take());
    ts::platform::dos_sleep(5000);
    expect_taken({1, 0, 1, 9, 9}, take());
    // Turned down and back up: the net count, nothing.
    ts_mem_wheel(0, 1, 2, 2, 0);
    ts_mem_wheel(0, -1, 2, 2, 0);
    expect_taken({0, 0, 0, 0, 0}, take());
}

TEST_F(MouseWheel, AnyPointerMayBeNull) {
    ASSERT_EQ(1, kb_ismouse());
    ts_mem_wheel(-2, 3, 1, 1, 0);
    EXPECT_EQ(5, ts_mouse_wheel(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, ts_mouse_wheel(nullptr, nullptr, nullptr, nullptr)) << "taken";
}

TEST_F(MouseWheel, SumsSaturate) {
    ASSERT_EQ(1, kb_ismouse());
    ts_mem_wheel(0, INT16_MAX, 0, 0, 0);
    ts_mem_wheel(INT16_MIN, INT16_MAX, 0, 0, 0);
    ts_mem_wheel(-1, 0, 0, 0, 0);
    expect_taken({INT16_MAX, INT16_MIN, INT16_MAX, 0, 0}, take());
}

TEST_F(MouseWheel, NothingBeforeTheMouseIsOpened) {
    ts_mem_wheel(0, 1, 3, 4, 0);
    expect_taken({0, 0, 0, 0, 0}, take());
    ASSERT_EQ(1, kb_ismouse());
    expect_taken({1, 0, 1, 4, 3}, take());  // the notch waited
}

// A poll that finds nothing moves the virtual clock by 1 ms, so a loop that waits for the
// wheel reaches the notches queued for later.
TEST_F(MouseWheel, PollingMovesTheClock) {
    ASSERT_EQ(1, kb_ismouse());
    ts_mem_wheel(0, -1, 0, 0, 20);
    uint32_t before = ts_mem_clock();
    int polls = 0;
    while (ts_mouse_wheel(nullptr, nullptr, nullptr, nullptr) == 0 && polls < 100) ++polls;
    EXPECT_EQ(20, polls);
    EXPECT_EQ(before + 20, ts_mem_clock());
}

// The same clicks with and without notches between them: the same results, positions,
// counts and sleeps.
TEST_F(MouseWheel, ClicksAndCountsAreAsWithoutTheWheel) {
    struct Outcome {
        int16_t first, second, col, row;
        uint16_t released, sleeps;
    };
    auto run = [](bool with_wheel) {
        ts_reset();
        ts_use_memory(80, 25, 5);
        kb_ismouse();
        ts_mem_mouse(0x04, 0, 4, 7);
        if (with_wheel) ts_mem_wheel(0, 1, 4, 7, 10);
        ts_mem_mouse(0x00, 20, 4, 7);
        if (with_wheel) ts_mem_wheel(1, 0, 6, 8, 400);
        ts_mem_mouse(0x04, 500, 6, 8);
        Outcome o{};
        o.first = kb_mouseclicks(1, 30, &o.col, &o.row);
        o.second = kb_mouseclicks(1, 30, &o.col, &o.row);
        uint8_t mask = 1;
        kb_mousereleased(&mask);
        o.released = ts::input::mouse_state.releases[0];
        o.sleeps = ts_mem_sleeps();
        return o;
    };
    Outcome plain = run(false);
    Outcome wheel = run(true);
    EXPECT_EQ(plain.first, wheel.first);
    EXPECT_EQ(plain.second, wheel.second);
    EXPECT_EQ(plain.col, wheel.col);
    EXPECT_EQ(plain.row, wheel.row);
    EXPECT_EQ(plain.released, wheel.released);
    EXPECT_EQ(plain.sleeps, wheel.sleeps);
    EXPECT_EQ(2, ts_mouse_wheel(nullptr, nullptr, nullptr, nullptr)) << "the notches are kept";
}

// Opted in, a notch ends kb_mouseclicks' wait as a key does, even one without a time limit;
// the notch stays for ts_mouse_wheel. Opted out, the wait runs its course.
TEST_F(MouseWheel, ANotchEndsTheClickWaitWhenAskedTo) {
    ASSERT_EQ(1, kb_ismouse());
    EXPECT_EQ(0, ts_mouse_wheel_wakes(1)) << "off at start";
    ts_mem_wheel(0, -1, 6, 2, 300);
    int16_t col = -7, row = -7;
    EXPECT_EQ(0, kb_mouseclicks(1, -5, &col, &row));
    EXPECT_GE(ts_mem_clock(), 300u);
    EXPECT_LT(ts_mem_clock(), 300u + 2 * 56u) << "woken in the step the notch came";
    EXPECT_EQ(-7, col) << "no position for a wait that found no click";
    expect_taken({1, 0, -1, 2, 6}, take());

    EXPECT_EQ(1, ts_mouse_wheel_wakes(0));
    uint32_t start = ts_mem_clock();
    ts_mem_wheel(0, 1, 0, 0, start + 10);
    EXPECT_EQ(0, kb_mouseclicks(1, 30, &col, &row));
    EXPECT_GE(ts_mem_clock(), start + 6 * 56u) << "timeout 30: six steps, the notch does not end it";
    expect_taken({1, 0, 1, 0, 0}, take());
}

// Notches taken by a woken wait and later ones are given together.
TEST_F(MouseWheel, NotchesHeldByAWaitJoinLaterOnes) {
    ASSERT_EQ(1, kb_ismouse());
    ts_mouse_wheel_wakes(1);
    ts_mem_wheel(2, 0, 1, 1, 0);
    EXPECT_EQ(0, kb_mouseclicks(1, -5, nullptr, nullptr));
    ts_mem_wheel(0, 3, 4, 5, 0);
    expect_taken({5, 2, 3, 5, 4}, take());
    ts_reset();
    ts_use_memory(80, 25, 5);
    EXPECT_EQ(0, ts_mouse_wheel_wakes(0)) << "ts_reset turns it off";
}

}  // namespace
