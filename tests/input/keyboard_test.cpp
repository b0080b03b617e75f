// The keyboard functions on the memory platform: key codes, the peek that leaves the key
// queued, the blocking read, and the shift state.
#include <gtest/gtest.h>

#include <cstdint>

#include "input/keyboard.h"
#include "support/fixture.h"
#include "tessella_platform.h"

namespace {

using ts::input::key_waiting;

class Keyboard : public ts::test::LibraryTest {};

TEST_F(Keyboard, ReturnsScanCodeTimes256PlusCharacter) {
    struct Row {
        const char *key;
        uint16_t code;
    };
    const Row rows[] = {
        {"Enter", 0x1C0D},     {"Escape", 0x011B}, {"Backspace", 0x0E08},
        {"left arrow", 0x4B00}, {"right arrow", 0x4D00}, {"a", 0x1E61},
        {"scan code 0x85, no character (reads negative)", 0x8500},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        ts_mem_key(row.code, 0);
        EXPECT_EQ(row.code, static_cast<uint16_t>(kb_getxc()));
    }
    EXPECT_EQ(0, ts_mem_underflows());
}

TEST_F(Keyboard, PeekWithNoKeyReturnsAtOnce) {
    EXPECT_FALSE(key_waiting());
    EXPECT_EQ(1u, ts_mem_clock());  // one empty poll on the virtual clock, no sleep
    EXPECT_EQ(0, ts_mem_sleeps());
}

TEST_F(Keyboard, GetxcWaitsForTheNextKey) {
    ts_mem_key(0x4D00, 700);
    EXPECT_FALSE(key_waiting());
    EXPECT_EQ(0x4D00, kb_getxc());
    EXPECT_EQ(700u, ts_mem_clock());
    EXPECT_EQ(0, ts_mem_underflows());
}

TEST_F(Keyboard, PeekLeavesTheKeyForGetxc) {
    ts_mem_key(0x4D00, 0);  // a key without a character is waiting all the same
    ts_mem_key(0x011B, 500);
    ASSERT_TRUE(key_waiting());
    ASSERT_TRUE(key_waiting());  // a peek takes nothing
    uint32_t before = ts_mem_clock();
    EXPECT_EQ(0x4D00, kb_getxc());
    EXPECT_EQ(before, ts_mem_clock()) << "kb_getxc waited for a key that was already there";
    EXPECT_FALSE(key_waiting()) << "the Escape key is not due yet";
    EXPECT_EQ(0x011B, kb_getxc());
}

TEST_F(Keyboard, ShiftStateIsPassedThroughWithoutTakingKeys) {
    ts_mem_key(0x1E61, 0);
    for (uint16_t state : {0x0000, 0x0843, 0x8000, 0xFFFF}) {
        SCOPED_TRACE(state);
        ts_mem_set_shift(state);
        EXPECT_EQ(state, static_cast<uint16_t>(kb_getshift()));
    }
    EXPECT_TRUE(key_waiting());
}

}  // namespace
