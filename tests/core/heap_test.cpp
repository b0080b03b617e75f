// The library heap: the balance1 count, the out-of-memory and null-free messages with their
// keystroke wait, the test countdown that makes an allocation fail, and the ascending copy.
#include <cstring>
#include <string>

#include "core/heap.h"
#include "platform/platform.h"
#include "support/fixture.h"

namespace {

using ts::test::StdoutCapture;

class Heap : public ts::test::LibraryTest {
  protected:
    // The armed failure is library state that outlives a test body, so it is cleared here even
    // when an assertion ended the test early, and before the base class does its own teardown.
    void TearDown() override {
        ts::core::heap_fail_after(-1);
        LibraryTest::TearDown();
    }
};

// Results are collected while output is captured and checked after finish(), which keeps the test
// framework's failure messages out of the captured text.
TEST_F(Heap, AllocationAndFreeCountInBalanceAndPrintNothing) {
    StdoutCapture out;
    void *a = k_malloc(100);
    void *b = k_malloc(0xFFFF);
    void *empty = k_malloc(0);  // still a block of its own: null would mean failure
    int16_t after_malloc = balance1;
    int16_t freed = static_cast<int16_t>(k_free(a) + k_free(b) + k_free(empty));
    int16_t after_free = balance1;
    std::string text = out.finish();

    EXPECT_NE(nullptr, a);
    EXPECT_NE(nullptr, b);
    EXPECT_NE(nullptr, empty);
    EXPECT_EQ(3, after_malloc);
    EXPECT_EQ(0, freed);
    EXPECT_EQ(0, after_free);
    EXPECT_EQ("", text);
    EXPECT_EQ(0, ts_mem_underflows());
}

// Two keys are queued so that the wait can be measured: reading 'b' afterwards shows that exactly
// one was taken, and zero underflows shows that no read found the queue empty.
TEST_F(Heap, FailedAllocationCountsPrintsAndWaitsForOneKey) {
    ts_mem_key(0x1E61, 0);  // 'a': taken by the wait
    ts_mem_key(0x3062, 0);  // 'b': left alone
    ts::core::heap_fail_after(0);
    StdoutCapture out;
    void *block = k_malloc(16);
    std::string text = out.finish();

    EXPECT_EQ(nullptr, block);
    // balance1 counts calls, not live blocks, so a failed allocation still adds one.
    EXPECT_EQ(1, balance1);
    EXPECT_EQ("Out of memory", text);
    EXPECT_EQ('b', ts::platform::read_console_byte());
    EXPECT_EQ(0, ts_mem_underflows());
}

TEST_F(Heap, FreeOfNullCountsPrintsWaitsForOneKeyAndReturnsZero) {
    ts_mem_key(0x1E61, 0);
    ts_mem_key(0x3062, 0);
    StdoutCapture out;
    int16_t result = k_free(nullptr);
    std::string text = out.finish();

    EXPECT_EQ(0, result);
    // The count drops although nothing was freed, the mirror image of a failed allocation.
    EXPECT_EQ(-1, balance1);
    EXPECT_EQ("Attempted to free a null pointer", text);
    EXPECT_EQ('b', ts::platform::read_console_byte());
    EXPECT_EQ(0, ts_mem_underflows());
}

// Each of the two waits finds no key, gets an Enter from the platform and adds one underflow,
// giving 2. The failed allocation adds 1 to balance1 and the null free takes it away, giving 0.
TEST_F(Heap, KeystrokeWaitWithNoKeyQueuedEndsOnTheMemoryPlatformsEnter) {
    StdoutCapture out;
    ts::core::heap_fail_after(0);
    EXPECT_EQ(nullptr, k_malloc(1));
    EXPECT_EQ(0, k_free(nullptr));
    std::string text = out.finish();
    EXPECT_EQ("Out of memoryAttempted to free a null pointer", text);
    EXPECT_EQ(2, ts_mem_underflows());
    EXPECT_EQ(0, balance1);
}

// With a countdown of 2, calls one and two succeed, the third fails and the fourth succeeds again,
// because the failure disarms itself.
TEST_F(Heap, CountdownFailsTheAllocationAfterNSuccessfulOnesOnce) {
    StdoutCapture out;
    ts::core::heap_fail_after(2);
    void *blocks[4];
    for (void *&b : blocks) b = k_malloc(8);
    std::string text = out.finish();

    EXPECT_NE(nullptr, blocks[0]);
    EXPECT_NE(nullptr, blocks[1]);
    EXPECT_EQ(nullptr, blocks[2]);
    EXPECT_NE(nullptr, blocks[3]);
    EXPECT_EQ("Out of memory", text);
    EXPECT_EQ(4, balance1);
    // Null is skipped because k_free(nullptr) would lower balance1 as well, giving 0 instead of 1,
    // and would print and wait for a key.
    for (void *b : blocks)
        if (b) k_free(b);
    EXPECT_EQ(1, balance1);  // the failed call stays counted
}

TEST_F(Heap, LastingFailureFailsEveryAllocationFromTheNthOnUntilDisarmed) {
    StdoutCapture out;
    // The failure counter is a running total, so the test compares the difference.
    int64_t failed_before = ts::core::heap_injected_failures();
    ts::core::heap_fail_from(2);
    void *blocks[5];
    for (void *&b : blocks) b = k_malloc(8);
    // The state is saved after the two permitted allocations are used up, so restoring it fails
    // the very next call instead of allowing two more.
    ts::core::HeapFault held = ts::core::heap_fault();
    ts::core::heap_set_fault({});  // held off: allocations succeed
    void *between = k_malloc(8);
    ts::core::heap_set_fault(held);  // armed again as it was: still failing
    void *again = k_malloc(8);
    ts::core::heap_fail_after(-1);
    void *after = k_malloc(8);
    out.finish();

    EXPECT_NE(nullptr, blocks[0]);
    EXPECT_NE(nullptr, blocks[1]);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(nullptr, blocks[i]) << "allocation " << i;
    EXPECT_NE(nullptr, between);
    EXPECT_EQ(nullptr, again);
    EXPECT_NE(nullptr, after);
    EXPECT_EQ(4, ts::core::heap_injected_failures() - failed_before);
    for (void *b : {blocks[0], blocks[1], between, after}) k_free(b);
    // Eight allocation calls, four of them failed, less four frees leaves 4.
    EXPECT_EQ(4, balance1);  // the four failed calls stay counted
}

TEST_F(Heap, NegativeCountdownNeverFails) {
    StdoutCapture out;
    ts::core::heap_fail_after(0);
    ts::core::heap_fail_after(-1);
    void *block = k_malloc(8);
    std::string text = out.finish();
    EXPECT_NE(nullptr, block);
    EXPECT_EQ("", text);
    k_free(block);
}

// The source comes first and the destination second, the reverse of memcpy. Copying 5 bytes from 0
// to 1 rereads the byte just written, so '0' spreads through positions 1 to 5; a memmove would
// give "001234" there.
TEST_F(Heap, BlockCopyRunsUpwardsByteByByte) {
    struct Row {
        const char *what;
        size_t from, to;
        uint16_t count;
        const char *result;
    };
    const Row rows[] = {
        {"apart", 0, 10, 4, "01234567890123EF0123"},
        {"overlapping, two bytes down", 2, 0, 8, "2345678989ABCDEF0123"},
        {"overlapping, one byte up: the first byte repeats", 0, 1, 5, "0000006789ABCDEF0123"},
        {"onto itself", 3, 3, 6, "0123456789ABCDEF0123"},
        {"zero bytes", 0, 10, 0, "0123456789ABCDEF0123"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        char block[] = "0123456789ABCDEF0123";
        k_fmemcpy(block + row.from, block + row.to, row.count);
        EXPECT_STREQ(row.result, block);
    }
}

TEST_F(Heap, BlockCopyMovesMoreThan255Bytes) {
    // The destination has one spare byte at each end, zero because it is static, to catch a write
    // outside the 1000 bytes. A count cut to 8 bits would copy just 232 and fail the comparison.
    static uint8_t from[1000], to[1002];
    for (size_t i = 0; i < sizeof from; ++i) from[i] = static_cast<uint8_t>(i * 7 + 1);
    k_fmemcpy(from, to + 1, sizeof from);
    EXPECT_EQ(0, to[0]);
    EXPECT_EQ(0, std::memcmp(from, to + 1, sizeof from));
    EXPECT_EQ(0, to[1001]);
}

}  // namespace
