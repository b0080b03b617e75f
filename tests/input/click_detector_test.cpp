// kb_mouseclicks on the memory platform's virtual clock: the six results, the 56 ms steps
// against the countdown of timeout / 5, the pending result, keystrokes that end the wait, and
// the button masks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "tessella_platform.h"

namespace {

constexpr int16_t kUntouched = -7;  // what the position holds before each call
constexpr uint32_t kStepMs = 56;

struct Event {
    uint16_t fs;
    uint32_t at;  // time stamp, and the time it enters the queue
    uint16_t col, row;
};

// One call: the clock is moved to `ready_at` first (events due by then are all queued), then
// the result, the position and the number of idle sleeps of that call are checked.
struct Call {
    uint32_t ready_at;
    int16_t result;
    int16_t col, row;
    uint16_t sleeps;
};

struct Case {
    const char *what;
    uint8_t buttons;
    int16_t timeout;
    std::vector<Event> events;
    std::vector<Call> calls;
};

constexpr int16_t U = kUntouched;

// Moves the virtual clock forward to `ms` (never back).
void advance_clock_to(uint32_t ms) {
    if (ts_mem_clock() < ms) ts::platform::dos_sleep(ms - ts_mem_clock());
}

void queue(const std::vector<Event> &events) {
    for (const Event &e : events) ts_mem_mouse(e.fs, e.at, e.row, e.col);
}

// A fresh library and memory platform with the mouse opened.
void start_with_mouse() {
    ts_reset();
    ASSERT_EQ(0, ts_use_memory(80, 25, 5));
    ASSERT_EQ(1, kb_ismouse());
}

void run_calls(const Case &c) {
    queue(c.events);
    for (size_t i = 0; i < c.calls.size(); ++i) {
        const Call &call = c.calls[i];
        SCOPED_TRACE("call " + std::to_string(i + 1));
        advance_clock_to(call.ready_at);
        uint16_t sleeps_before = ts_mem_sleeps();
        uint32_t slept_before = ts_mem_slept();
        int16_t col = kUntouched, row = kUntouched;
        EXPECT_EQ(call.result, kb_mouseclicks(c.buttons, c.timeout, &col, &row));
        EXPECT_EQ(call.col, col);
        EXPECT_EQ(call.row, row);
        EXPECT_EQ(call.sleeps, ts_mem_sleeps() - sleeps_before);
        EXPECT_EQ(call.sleeps * kStepMs, ts_mem_slept() - slept_before);
    }
}

class ClickDetector : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(1, kb_ismouse());
    }
};

// Events already queued when the call starts: the time between them comes from their time
// stamps, and the idle sleeps are those of the countdown after the last one.
TEST_F(ClickDetector, ResultsFromQueuedEvents) {
    const Case cases[] = {
        {"press and release: single click once the countdown has run out", 1, 30,
         {{0x04, 100, 1, 2}, {0x00, 150, 3, 4}},
         {{1000, 2, 3, 4, 6}}},
        {"two quick clicks: double click at the second release, nothing kept", 1, 30,
         {{0x04, 100, 1, 1}, {0x00, 150, 2, 2}, {0x04, 200, 3, 3}, {0x00, 250, 4, 4}},
         {{1000, 1, 4, 4, 0}, {1000, 0, U, U, 6}}},
        {"last release 391 ms (6 steps) after the first press: double click", 1, 30,
         {{0x04, 100, 1, 1}, {0x00, 150, 2, 2}, {0x04, 200, 3, 3}, {0x00, 491, 4, 4}},
         {{1000, 1, 4, 4, 0}}},
        {"last release 392 ms (7 steps) after: two single clicks, the second kept", 1, 30,
         {{0x04, 100, 1, 1}, {0x00, 150, 2, 2}, {0x04, 200, 3, 3}, {0x00, 492, 4, 4}},
         {{1000, 2, 4, 4, 0}, {1000, 2, 4, 4, 0}, {1000, 0, U, U, 6}}},
        {"timeout 35 allows 7 steps: the same pair is a double click", 1, 35,
         {{0x04, 100, 1, 1}, {0x00, 150, 2, 2}, {0x04, 200, 3, 3}, {0x00, 492, 4, 4}},
         {{1000, 1, 4, 4, 0}}},
        {"second press 7 steps after the first: click, then the kept press, then release", 1,
         30,
         {{0x04, 100, 1, 1}, {0x00, 150, 2, 2}, {0x04, 500, 3, 3}, {0x00, 550, 4, 4}},
         {{1000, 2, 3, 3, 0}, {1000, 3, 3, 3, 0}, {1000, 4, 4, 4, 6}}},
        {"press held past the wait, released later", 1, 30,
         {{0x04, 100, 1, 1}, {0x00, 5000, 2, 2}},
         {{1000, 3, 1, 1, 6}, {5000, 4, 2, 2, 6}}},
        {"release 7 steps after its press: nothing", 1, 30,
         {{0x04, 100, 1, 1}, {0x00, 492, 2, 2}},
         {{1000, 0, 2, 2, 0}}},
        {"one move with no button down counts as a release", 1, 30,
         {{0x01, 100, 5, 6}},
         {{1000, 4, 5, 6, 6}}},
        {"several moves with no button down: nothing", 1, 30,
         {{0x01, 100, 5, 6}, {0x01, 150, 7, 8}},
         {{1000, 0, 7, 8, 6}}},
        {"the high byte and bit 0x01 are ignored", 1, 30,
         {{0x8105, 100, 1, 1}, {0xFF01, 150, 2, 2}},
         {{1000, 2, 2, 2, 6}}},
        {"a move with button 1 down is a drag and ends the call at once", 1, 30,
         {{0x04, 100, 1, 1}, {0x02, 150, 2, 2}, {0x00, 200, 3, 3}},
         {{1000, 5, 2, 2, 0}, {1000, 4, 3, 3, 6}}},
        {"button 2 is down at 0x10", 2, 30,
         {{0x10, 100, 1, 1}, {0x00, 150, 2, 2}},
         {{1000, 2, 2, 2, 6}}},
        {"button 3 is down at 0x40", 4, 30,
         {{0x40, 100, 1, 1}, {0x00, 150, 2, 2}},
         {{1000, 2, 2, 2, 6}}},
        {"button 2 drags at 0x08", 2, 30, {{0x08, 100, 1, 1}}, {{1000, 5, 1, 1, 0}}},
        {"button 3 drags at 0x20", 4, 30, {{0x20, 100, 1, 1}}, {{1000, 5, 1, 1, 0}}},
        {"other buttons' bits are neither presses nor drags of button 1", 1, 30,
         {{0x10, 100, 1, 1}, {0x40, 150, 2, 2}, {0x08, 200, 3, 3}, {0x20, 250, 4, 4}},
         {{1000, 0, U, U, 6}}},
        {"button 1's bits are neither presses nor drags of button 2", 2, 30,
         {{0x04, 100, 1, 1}, {0x02, 150, 2, 2}},
         {{1000, 0, U, U, 6}}},
        {"with buttons 1 and 2 selected, both must be down", 3, 30,
         {{0x04, 100, 1, 1}, {0x02, 150, 2, 2}, {0x14, 200, 3, 3}, {0x00, 250, 4, 4}},
         {{1000, 2, 4, 4, 6}}},
        {"no button selected: the first event read is a drag", 0, 30,
         {{0x00, 100, 4, 5}, {0x04, 150, 6, 7}},
         {{1000, 5, 4, 5, 0}}},
        {"mask bits above button 3 select no button", 0xF8, 30,
         {{0x04, 100, 4, 5}},
         {{1000, 5, 4, 5, 0}}},
        {"an event of no interest leaves the reported position", 1, 30,
         {{0x04, 100, 1, 1}, {0x00, 150, 2, 2}, {0x10, 200, 9, 9}},
         {{1000, 2, 2, 2, 6}}},
        {"an event stamped 0 does not start the call's clock", 1, 30,
         {{0x04, 0, 1, 1}, {0x00, 300, 2, 2}, {0x04, 450, 3, 3}, {0x00, 700, 4, 4}},
         {{1000, 2, 4, 4, 0}, {1000, 2, 4, 4, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start_with_mouse();
        run_calls(c);
    }
}

// A mask is not a filter: a button outside it still ends in a release (4), and a mask of
// several buttons wants them all down together, so one button's click or double click of it
// gives a release or nothing. docs/guide.md shows this table to users.
TEST_F(ClickDetector, MasksSelectTheButtonsThatMustBeDownTogether) {
    struct Row {
        const char *what;
        std::vector<Event> events;
        int16_t with_mask[3];  // results for masks 1, 2 and 3
    };
    const Row rows[] = {
        {"click of button 1", {{0x04, 100, 1, 1}, {0x00, 150, 1, 1}}, {2, 4, 4}},
        {"click of button 2", {{0x10, 100, 1, 1}, {0x00, 150, 1, 1}}, {4, 2, 4}},
        {"double click of button 1",
         {{0x04, 100, 1, 1}, {0x00, 150, 1, 1}, {0x04, 200, 1, 1}, {0x00, 250, 1, 1}},
         {1, 0, 0}},
        {"click of buttons 1 and 2 together", {{0x14, 100, 1, 1}, {0x00, 150, 1, 1}}, {2, 2, 2}},
        {"drag with button 1", {{0x04, 100, 1, 1}, {0x02, 150, 2, 1}}, {5, 0, 0}},
    };
    const uint8_t masks[] = {1, 2, 3};
    for (const Row &row : rows)
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(std::string(row.what) + ", mask " + std::to_string(masks[m]));
            start_with_mouse();
            queue(row.events);
            advance_clock_to(1000);
            int16_t col = 0, line = 0;
            EXPECT_EQ(row.with_mask[m], kb_mouseclicks(masks[m], 30, &col, &line));
        }
}

// The last position the detector reported stays readable after the call, until ts_reset.
TEST_F(ClickDetector, TheLastReportedPositionStaysReadable) {
    start_with_mouse();
    int16_t col = 9, row = 9;
    EXPECT_EQ(0, ts_mouse_last_position(&col, &row));
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);
    queue({{0x04, 100, 7, 3}, {0x00, 150, 8, 4}, {0x10, 200, 30, 20}});  // the last is of no interest
    advance_clock_to(1000);
    int16_t c = 0, r = 0;
    ASSERT_EQ(2, kb_mouseclicks(1, 30, &c, &r));
    EXPECT_EQ(1, ts_mouse_last_position(&col, &row));
    EXPECT_EQ(8, col);
    EXPECT_EQ(4, row);
    EXPECT_EQ(1, ts_mouse_last_position(nullptr, nullptr));
    ts_reset();
    EXPECT_EQ(0, ts_mouse_last_position(&col, &row));
}

// The countdown is timeout / 5 steps, truncated toward zero; a negative one waits without a
// limit and decides after the first event.
TEST_F(ClickDetector, TimeoutGivesTheNumberOfSteps) {
    const std::vector<Event> none;
    const std::vector<Event> press = {{0x04, 100, 1, 1}};
    const std::vector<Event> click = {{0x04, 100, 1, 1}, {0x00, 150, 2, 2}};
    const Case cases[] = {
        {"timeout 0, empty queue", 1, 0, none, {{0, 0, U, U, 0}}},
        {"timeout 4, empty queue", 1, 4, none, {{0, 0, U, U, 0}}},
        {"timeout -4, empty queue", 1, -4, none, {{0, 0, U, U, 0}}},
        {"timeout 5, empty queue", 1, 5, none, {{0, 0, U, U, 1}}},
        {"timeout 9, empty queue", 1, 9, none, {{0, 0, U, U, 1}}},
        {"timeout 10, empty queue", 1, 10, none, {{0, 0, U, U, 2}}},
        {"timeout 30, empty queue", 1, 30, none, {{0, 0, U, U, 6}}},
        {"timeout 0, one press", 1, 0, press, {{1000, 3, 1, 1, 0}}},
        {"timeout 4, one press", 1, 4, press, {{1000, 3, 1, 1, 0}}},
        {"timeout -4, one press", 1, -4, press, {{1000, 3, 1, 1, 0}}},
        {"timeout -5, a click: one event per call", 1, -5, click,
         {{1000, 3, 1, 1, 0}, {1000, 4, 2, 2, 0}}},
        {"timeout -32768, a click: one event per call", 1, -32768, click,
         {{1000, 3, 1, 1, 0}, {1000, 4, 2, 2, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start_with_mouse();
        run_calls(c);
    }
}

// Events arriving while the call waits: the press is seen after two idle steps, the release
// after one more, then the countdown runs its six steps from the release.
TEST_F(ClickDetector, ClickDuringTheWaitIsReportedAfterTheCountdown) {
    ts_mem_mouse(0x04, 100, 1, 1);
    ts_mem_mouse(0x00, 150, 2, 2);
    int16_t col = kUntouched, row = kUntouched;
    EXPECT_EQ(2, kb_mouseclicks(1, 30, &col, &row));
    EXPECT_EQ(2, col);
    EXPECT_EQ(2, row);
    EXPECT_EQ(9, ts_mem_sleeps());
    EXPECT_EQ(9 * kStepMs, ts_mem_slept());
    EXPECT_GE(ts_mem_clock(), 150 + 6 * kStepMs);
}

TEST_F(ClickDetector, NegativeTimeoutWaitsWithoutLimit) {
    ts_mem_mouse(0x04, 5000, /*row*/ 4, /*col*/ 3);
    int16_t col = kUntouched, row = kUntouched;
    EXPECT_EQ(0, kb_mouseclicks(1, 30, &col, &row)) << "timeout 30 gives up after 6 steps";
    EXPECT_EQ(6, ts_mem_sleeps());
    EXPECT_EQ(3, kb_mouseclicks(1, -5, &col, &row));
    EXPECT_GE(ts_mem_clock(), 5000u);
    EXPECT_EQ(3, col);
    EXPECT_EQ(4, row);
}

TEST_F(ClickDetector, KeyWaitingEndsTheCallBeforeTheQueueIsRead) {
    ts_mem_key(0x011B, 0);
    ts_mem_mouse(0x04, 0, 1, 1);
    int16_t col = kUntouched, row = kUntouched;
    EXPECT_EQ(0, kb_mouseclicks(1, 30, &col, &row));
    EXPECT_EQ(kUntouched, col);
    EXPECT_EQ(0, ts_mem_sleeps());
    EXPECT_EQ(0x011B, kb_getxc());
    EXPECT_EQ(3, kb_mouseclicks(1, 0, &col, &row)) << "the press is still queued";
}

TEST_F(ClickDetector, KeyArrivingDuringTheWaitEndsIt) {
    ts_mem_mouse(0x04, 1, 1, 1);
    ts_mem_key(0x1C0D, 200);
    int16_t col = kUntouched, row = kUntouched;
    EXPECT_EQ(0, kb_mouseclicks(1, 30, &col, &row)) << "a press was seen, but a key came";
    EXPECT_EQ(4, ts_mem_sleeps()) << "the key is seen right after the sleep that passes 200 ms";
    EXPECT_TRUE(ts::input::key_waiting());
}

TEST_F(ClickDetector, PendingResultIsDeliveredEvenWithAKeyWaiting) {
    ts_mem_mouse(0x04, 100, 1, 1);
    ts_mem_mouse(0x00, 150, 2, 2);
    ts_mem_mouse(0x04, 200, 3, 3);
    ts_mem_mouse(0x00, 492, 4, 4);
    advance_clock_to(1000);
    int16_t col = kUntouched, row = kUntouched;
    ASSERT_EQ(2, kb_mouseclicks(1, 30, &col, &row));
    ts_mem_key(0x1C0D, 0);
    col = row = kUntouched;
    uint32_t clock = ts_mem_clock();
    EXPECT_EQ(2, kb_mouseclicks(1, 30, &col, &row));
    EXPECT_EQ(4, col);
    EXPECT_EQ(4, row);
    EXPECT_EQ(clock, ts_mem_clock()) << "a pending result looks at neither keyboard nor queue";
    col = row = kUntouched;
    EXPECT_EQ(0, kb_mouseclicks(1, 30, &col, &row));
    EXPECT_EQ(kUntouched, col);
    EXPECT_TRUE(ts::input::key_waiting());
}

TEST_F(ClickDetector, NullPositionPointersAreSkipped) {
    ts_mem_mouse(0x04, 100, 1, 1);
    ts_mem_mouse(0x00, 150, 2, 2);
    ts_mem_mouse(0x04, 200, 3, 3);
    ts_mem_mouse(0x00, 492, 4, 4);
    ts_mem_mouse(0x04, 600, 5, 5);
    advance_clock_to(1000);
    EXPECT_EQ(2, kb_mouseclicks(1, 30, nullptr, nullptr));
    EXPECT_EQ(2, kb_mouseclicks(1, 30, nullptr, nullptr));
    int16_t col = kUntouched;
    EXPECT_EQ(3, kb_mouseclicks(1, 0, &col, nullptr));
    EXPECT_EQ(5, col);
}

TEST_F(ClickDetector, ResetForgetsThePendingResult) {
    ts_mem_mouse(0x04, 100, 1, 1);
    ts_mem_mouse(0x00, 150, 2, 2);
    ts_mem_mouse(0x04, 200, 3, 3);
    ts_mem_mouse(0x00, 492, 4, 4);
    advance_clock_to(1000);
    ASSERT_EQ(2, kb_mouseclicks(1, 30, nullptr, nullptr));
    start_with_mouse();
    EXPECT_EQ(0, kb_mouseclicks(1, 0, nullptr, nullptr));
}

}  // namespace
