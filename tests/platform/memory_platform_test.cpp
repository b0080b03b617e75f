// The memory backend through the platform wrappers and the ts_mem_ controls: a fresh machine,
// cell writes and reads on and off the screen, mode and cursor, the keystroke and mouse
// timelines on the virtual clock, console byte reads, the kernel counters and the streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/memory_backend.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "tessella_platform.h"

namespace p = ts::platform;

namespace {

// A cell takes two bytes, character then attribute, so these 2000 cells make 4000 bytes, which
// fits the 16-bit lengths the screen calls take.
constexpr int kCols = 80, kRows = 25, kCells = kCols * kRows;
constexpr uint16_t kOff = 0xFFFF;  // -1 of the library, cast to a 0-based position

// The helpers are static and work on the one machine that is running. Several tests use an 80 x 25
// screen without calling ts_use_memory themselves, so they rely on the base fixture having started
// it; tests that loop over cases start a new machine per case wherever state left by the last one
// would show.
class MemoryPlatform : public ts::test::LibraryTest {
  protected:
    // The character of the cell at linear index `at` of the screen.
    static uint8_t char_at(int at) { return ts_mem_cells()[at * 2]; }
    // The attribute of the cell at linear index `at` of the screen.
    static uint8_t attr_at(int at) { return ts_mem_cells()[at * 2 + 1]; }

    // Blocking keystroke read: scan code x 256 + character.
    static uint16_t read_key() {
        p::KeyInfo key;
        p::kbd_char_in(&key, p::kWait);
        // Scan 0x1E and character 0x61 give 0x1E61, the same form ts_mem_key takes, so a queued
        // code can be compared directly. With nothing queued the result is 0x1C0D and the
        // underflow count goes up.
        return static_cast<uint16_t>(key.scan << 8 | key.ch);
    }

    // Whether a peek sees a keystroke waiting.
    static bool peek_waiting() {
        p::KeyInfo key;
        p::kbd_peek(&key);
        return key.status != 0;
    }

    // How many mouse events the queue holds now.
    static uint16_t mouse_count() {
        // Starts at a value no test expects, so a call that left the count unwritten would not
        // pass for an empty queue. Like the peek, a count of zero advances the clock 1 ms.
        uint16_t events = 99;
        p::mou_get_num_que_el(&events, 1);
        return events;
    }

    // Fills every cell with a pattern that tells cells apart: character and attribute from
    // the linear index.
    static void fill_pattern() {
        std::vector<uint8_t> cells(kCells * 2);
        // Characters repeat every 90 cells and attributes every 251; the two periods first meet
        // again after 22590 cells, so no two of the 2000 cells hold the same pair. Characters run
        // from '!' to 'z' and are never the blank 0x20. Cell 1998 gets '!' + 18, which is '3', and
        // attribute 241.
        for (int i = 0; i < kCells; ++i) {
            cells[i * 2] = static_cast<uint8_t>('!' + i % 90);
            cells[i * 2 + 1] = static_cast<uint8_t>(i % 251);
        }
        p::vio_wrt_cell_str(cells.data(), static_cast<uint16_t>(cells.size()), 0, 0);
    }

    // Every observable part of a machine just started: blank screen, cursor, mode, devices,
    // clock, counters, empty input.
    static void expect_fresh_machine(int cols, int rows, uint8_t type) {
        const uint8_t *cells = ts_mem_cells();
        ASSERT_NE(nullptr, cells);
        for (int i = 0; i < cols * rows; ++i) {
            ASSERT_EQ(0x20, cells[i * 2]) << "cell " << i;
            ASSERT_EQ(0x07, cells[i * 2 + 1]) << "cell " << i;
        }
        int16_t col, row, first, last, attr;
        ts_mem_cursor(&col, &row, &first, &last, &attr);
        EXPECT_EQ(0, col);
        EXPECT_EQ(0, row);
        EXPECT_EQ(6, first);
        EXPECT_EQ(7, last);
        EXPECT_EQ(0, attr);
        p::ModeInfo mode;
        p::vio_get_mode(&mode);
        EXPECT_EQ(type, mode.type);
        EXPECT_EQ(cols, mode.cols);
        EXPECT_EQ(cols, ts::platform::memory::columns());
        EXPECT_EQ(rows, ts::platform::memory::rows());
        uint8_t machine_mode = 0;
        p::dos_get_machine_mode(&machine_mode);
        EXPECT_EQ(1, machine_mode);
        uint16_t handle = 0;
        EXPECT_EQ(0, p::mou_open("POINTDD.SYS", &handle));
        // The clock has to be checked before mouse_count below, which moves it from 0 to 1.
        EXPECT_EQ(0u, ts_mem_clock());
        EXPECT_EQ(0u, ts_mem_slept());
        EXPECT_EQ(0, ts_mem_sleeps());
        EXPECT_EQ(0, ts_mem_underflows());
        EXPECT_EQ(0, ts_mem_sem_created());
        EXPECT_EQ(0, ts_mem_sem_cleared());
        EXPECT_EQ(0, ts_mem_pointer(nullptr, nullptr));
        p::KbdInfo status;
        p::kbd_get_status(&status);
        EXPECT_EQ(0, status.shift);
        EXPECT_EQ(0, mouse_count());
        EXPECT_EQ(1u, ts_mem_clock()) << "an empty mouse count advances the clock 1 ms";
    }
};

TEST_F(MemoryPlatform, StartsAsAFreshMachine) {
    expect_fresh_machine(kCols, kRows, 5);
    uint8_t *address = nullptr;
    uint16_t length = 0;
    p::vio_get_buf(&address, &length);
    // The buffer call hands out the same memory the controls show, not a copy, and its length is
    // in bytes: 4000.
    EXPECT_EQ(ts_mem_cells(), address);
    EXPECT_EQ(kCells * 2, length);
}

// Puts every kind of state out of its starting value first, then restarts with another size and
// type, so that anything carried over shows up in expect_fresh_machine or in the two checks after
// it.
TEST_F(MemoryPlatform, StartingAgainForgetsEverything) {
    const uint8_t cell[] = {'X', 0x4F};
    p::vio_wrt_cell_str(cell, 2, 3, 3);
    p::vio_set_cur_pos(9, 9);
    p::CursorInfo hidden{0, 13, 1, -1};
    p::vio_set_cur_type(&hidden);
    ts_mem_key(0x4800, 0);  // a key without a character: its scan code waits after a 0 byte
    // Takes just the 0 byte, leaving 0x48 pending for the next console read. The restart has to
    // drop that byte too.
    ASSERT_EQ(0, p::read_console_byte());
    ts_mem_key('q', 5000);
    ts_mem_mouse(1, 0, 2, 2);
    ts_mem_set_mouse(0);
    ts_mem_set_shift(3);
    ts_mem_set_protected(0);
    p::dos_sleep(250);
    uint32_t sem = 0;
    p::dos_create_sem(1, &sem, "\\SEM\\TSSEMSYS");
    p::dos_sem_clear(sem);
    p::mou_draw_ptr(1);
    p::KeyInfo key;
    // This read takes 'q' and jumps the clock from 250 to 5000, which leaves the queue empty for
    // the next one.
    p::kbd_char_in(&key, p::kWait);
    p::kbd_char_in(&key, p::kWait);  // underflow

    ASSERT_EQ(0, ts_use_memory(40, 10, 1));
    expect_fresh_machine(40, 10, 1);
    // Due at once, as the clock already stands at 1. If the old scan code were still pending, the
    // read below would give 0x48 instead of 'a'.
    ts_mem_key('a', 0);
    EXPECT_EQ('a', p::read_console_byte()) << "the pending scan code was forgotten";
    EXPECT_EQ(0, ts_mem_underflows()) << "the old queue was cleared";
}

TEST_F(MemoryPlatform, ScreenSizesOutsideOneTo1024AreRefused) {
    struct Case {
        int16_t cols, rows;
        int16_t result;
    };
    const Case cases[] = {
        {0, 25, -3}, {80, 0, -3},    {-1, 25, -3}, {80, -1, -3},    {1025, 25, -3},
        {80, 1025, -3}, {1, 1, 0},   {1024, 1, 0}, {1, 1024, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        // Each case begins from a known 80 x 25 machine with a marked first cell. After a refusal
        // the mark and the width must still be there; after an accepted size the cell must be
        // blank again.
        ASSERT_EQ(0, ts_use_memory(kCols, kRows, 5));
        const uint8_t mark[] = {'M', 0x1F};
        p::vio_wrt_cell_str(mark, 2, 0, 0);
        EXPECT_EQ(c.result, ts_use_memory(c.cols, c.rows, 5));
        if (c.result == 0) {
            EXPECT_EQ(c.cols, ts::platform::memory::columns());
            EXPECT_EQ(c.rows, ts::platform::memory::rows());
            EXPECT_EQ(0x20, ts_mem_cells()[0]);
        } else {
            EXPECT_EQ(kCols, ts::platform::memory::columns()) << "a refusal keeps the machine";
            EXPECT_EQ('M', ts_mem_cells()[0]);
        }
    }
}

TEST_F(MemoryPlatform, ModeReportsTypeBitsAndColumnsAsStarted) {
    struct Case {
        int16_t cols;
        uint8_t type;
    };
    // The same width comes with different types and the same type with different widths, so a type
    // worked out from the column count, or the reverse, would fail.
    const Case cases[] = {{80, 5}, {80, 1}, {40, 1}, {80, 0}, {132, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " columns, type " + std::to_string(c.type));
        ASSERT_EQ(0, ts_use_memory(c.cols, 25, c.type));
        p::ModeInfo mode;
        mode.length = 12;
        p::vio_get_mode(&mode);
        EXPECT_EQ(c.type, mode.type);
        EXPECT_EQ(c.cols, mode.cols);
        EXPECT_EQ(25, mode.rows);
    }
}

TEST_F(MemoryPlatform, SettingAModeChangesTheReportNotTheScreen) {
    const p::ModeInfo forty{8, 1, 4, 40, 25, 0, 0};
    EXPECT_EQ(0, p::vio_set_mode(&forty));
    p::ModeInfo mode;
    p::vio_get_mode(&mode);
    EXPECT_EQ(1, mode.type);
    EXPECT_EQ(40, mode.cols);
    EXPECT_EQ(kCols, ts::platform::memory::columns());
    const uint8_t cell[] = {'Z', 0x07};
    // Column 50 lies beyond the 40 columns now reported but inside the real 80. Had the screen
    // itself shrunk, this cell would be dropped as off the screen.
    p::vio_wrt_cell_str(cell, 2, 0, 50);
    EXPECT_EQ('Z', char_at(50));
}

// One run of cells written at a 0-based position, and where its cells land.
struct RunCase {
    const char *name;
    uint16_t row, col;
    int count;       // cells handed over
    int first;       // linear index of the first cell on the screen, -1 when none lands
    int kept;        // how many land
};

// Shared by the two write tests and the read test, so all three keep to the same clipping rules. A
// run goes on from the end of a row: four cells from row 0, column 78 land at 78 to 81, the last
// two in row 1. Three cells from 24, 79 keep one, at 1999. Column 80 of row 0 would come to the
// valid index 80, yet the run must be dropped whole, so row and column are each checked before the
// index is formed.
const RunCase kRuns[] = {
    {"top left", 0, 0, 3, 0, 3},
    {"wraps to the next row", 0, 78, 4, 78, 4},
    {"ends at the last cell", 24, 78, 2, 1998, 2},
    {"stops at the screen end", 24, 79, 3, 1999, 1},
    {"row below the screen", 25, 0, 3, -1, 0},
    {"column right of the screen", 0, 80, 3, -1, 0},
    {"huge row", kOff, 5, 3, -1, 0},
    {"huge column", 5, kOff, 3, -1, 0},
    {"huge row and column", kOff, kOff, 3, -1, 0},
};

TEST_F(MemoryPlatform, CellStringWritesWrapAndDropWhatIsOffTheScreen) {
    for (const RunCase &c : kRuns) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, ts_use_memory(kCols, kRows, 5));
        std::vector<uint8_t> cells;
        // Gives each cell its own character and attribute, 'a' with 0x10, then 'b' with 0x11, so a
        // shifted or swapped cell is noticed.
        for (int i = 0; i < c.count; ++i) {
            cells.push_back(static_cast<uint8_t>('a' + i));
            cells.push_back(static_cast<uint8_t>(0x10 + i));
        }
        p::vio_wrt_cell_str(cells.data(), static_cast<uint16_t>(cells.size()), c.row, c.col);
        // Looks at the whole screen, not just the run, to catch a dropped cell that landed
        // somewhere else. The offset i has meaning only where landed is true.
        for (int at = 0; at < kCells; ++at) {
            bool landed = c.first >= 0 && at >= c.first && at < c.first + c.kept;
            int i = at - c.first;
            ASSERT_EQ(landed ? 'a' + i : 0x20, char_at(at)) << "cell " << at;
            ASSERT_EQ(landed ? 0x10 + i : 0x07, attr_at(at)) << "cell " << at;
        }
    }
}

TEST_F(MemoryPlatform, CharacterWritesWithOneAttributeWrapAndDropAlike) {
    for (const RunCase &c : kRuns) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, ts_use_memory(kCols, kRows, 5));
        std::string chars;
        for (int i = 0; i < c.count; ++i) chars += static_cast<char>('a' + i);
        const uint8_t attr = 0x3E;
        // The length here counts characters, one byte each, while the cell string call counts two
        // bytes per cell. The single attribute is passed by address and applies to the whole run.
        p::vio_wrt_char_str_att(reinterpret_cast<const uint8_t *>(chars.data()),
                                static_cast<uint16_t>(chars.size()), c.row, c.col, &attr);
        for (int at = 0; at < kCells; ++at) {
            bool landed = c.first >= 0 && at >= c.first && at < c.first + c.kept;
            ASSERT_EQ(landed ? 'a' + (at - c.first) : 0x20, char_at(at)) << "cell " << at;
            ASSERT_EQ(landed ? attr : 0x07, attr_at(at)) << "cell " << at;
        }
    }
}

TEST_F(MemoryPlatform, ReadsGiveTheScreenAndBlanksBeyondIt) {
    fill_pattern();
    for (const RunCase &c : kRuns) {
        SCOPED_TRACE(c.name);
        // Filled with 0xAA, which is neither the blank character nor the blank attribute, so a
        // byte the read left alone fails the comparison. Off-screen cells must be written as
        // blanks, not skipped.
        std::vector<uint8_t> cells(static_cast<size_t>(c.count) * 2, 0xAA);
        auto length = static_cast<uint16_t>(cells.size());
        p::vio_read_cell_str(cells.data(), &length, c.row, c.col);
        std::vector<uint8_t> chars(static_cast<size_t>(c.count), 0xAA);
        auto char_length = static_cast<uint16_t>(c.count);
        p::vio_read_char_str(chars.data(), &char_length, c.row, c.col);
        for (int i = 0; i < c.count; ++i) {
            bool on_screen = i < c.kept;
            // For a run that is wholly off the screen this starts at -1, so it may be used as an
            // index only when on_screen is true.
            int at = c.first + i;
            EXPECT_EQ(on_screen ? char_at(at) : 0x20, cells[i * 2]) << "cell " << i;
            EXPECT_EQ(on_screen ? attr_at(at) : 0x07, cells[i * 2 + 1]) << "cell " << i;
            EXPECT_EQ(on_screen ? char_at(at) : 0x20, chars[i]) << "character " << i;
        }
    }
}

TEST_F(MemoryPlatform, AnOddByteCountWritesOnlyWholeCells) {
    const uint8_t cells[] = {'a', 0x11, 'b', 0x22, 'c'};
    // Five bytes hold two whole cells and a lone character; the 'c' is dropped, and cell 2 keeps
    // its blank.
    p::vio_wrt_cell_str(cells, 5, 0, 0);
    EXPECT_EQ('b', char_at(1));
    EXPECT_EQ(0x22, attr_at(1));
    EXPECT_EQ(0x20, char_at(2));
}

TEST_F(MemoryPlatform, CursorPositionAndShapeAreKeptAsSet) {
    struct Case {
        uint16_t row, col;
        int16_t reported_row, reported_col;
    };
    // Positions are stored without clipping, so 25, 80 comes back although it is off the screen.
    // The control reports signed values, turning 0xFFFF into -1, while vio_get_cur_pos returns the
    // unsigned value that was set.
    const Case cases[] = {{3, 7, 3, 7}, {24, 79, 24, 79}, {25, 80, 25, 80}, {kOff, kOff, -1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + ", " + std::to_string(c.col));
        p::vio_set_cur_pos(c.row, c.col);
        int16_t col = 0, row = 0;
        ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
        EXPECT_EQ(c.reported_col, col);
        EXPECT_EQ(c.reported_row, row);
        uint16_t got_row = 0, got_col = 0;
        p::vio_get_cur_pos(&got_row, &got_col);
        EXPECT_EQ(c.row, got_row);
        EXPECT_EQ(c.col, got_col);
    }
    const p::CursorInfo block{0, 13, 1, -1};
    p::vio_set_cur_type(&block);
    // The 9s differ from the expected 0, 13 and -1, so an output the control failed to write is
    // seen.
    int16_t first = 9, last = 9, attr = 9;
    ts_mem_cursor(nullptr, nullptr, &first, &last, &attr);
    EXPECT_EQ(0, first);
    EXPECT_EQ(13, last);
    EXPECT_EQ(-1, attr);
    p::CursorInfo back;
    p::vio_get_cur_type(&back);
    EXPECT_EQ(13, back.end);
    EXPECT_EQ(-1, back.attr);
}

TEST_F(MemoryPlatform, AQueuedKeyIsInvisibleUntilTheClockReachesIt) {
    ts_mem_key(0x1E61, 100);
    // Stops 2 ms short of the key. The first empty peek moves the clock to 99 and the second to
    // 100, and only the third finds the key: a key is visible once the clock has reached its time.
    p::dos_sleep(98);
    EXPECT_FALSE(peek_waiting());
    EXPECT_EQ(99u, ts_mem_clock()) << "an empty peek advances the clock 1 ms";
    EXPECT_FALSE(peek_waiting());
    EXPECT_EQ(100u, ts_mem_clock());
    p::KeyInfo key;
    p::kbd_peek(&key);
    EXPECT_NE(0, key.status);
    EXPECT_EQ(0x61, key.ch);
    EXPECT_EQ(0x1E, key.scan);
    EXPECT_EQ(100u, ts_mem_clock()) << "a peek that finds a key leaves the clock";
    EXPECT_TRUE(peek_waiting()) << "a peek does not take the key";
    EXPECT_EQ(0x1E61, read_key());
    EXPECT_EQ(100u, ts_mem_clock());
    EXPECT_FALSE(peek_waiting());
    EXPECT_EQ(101u, ts_mem_clock());
}

TEST_F(MemoryPlatform, ANoWaitReadTakesOnlyAVisibleKey) {
    ts_mem_key(0x1E61, 50);
    p::KeyInfo key;
    // Unlike an empty peek, a no-wait read that finds nothing leaves the clock where it is. A zero
    // status is how the caller learns that no key was taken.
    p::kbd_char_in(&key, p::kNoWait);
    EXPECT_EQ(0, key.status);
    EXPECT_EQ(0u, ts_mem_clock());
    p::dos_sleep(50);
    p::kbd_char_in(&key, p::kNoWait);
    EXPECT_NE(0, key.status);
    EXPECT_EQ(0x61, key.ch);
    EXPECT_FALSE(peek_waiting());
}

TEST_F(MemoryPlatform, ABlockingReadJumpsTheClockToTheNextKey) {
    // Queued later-first on purpose: the read has to take the key due at 200 before the one due at
    // 500, moving the clock to each in turn.
    ts_mem_key(0x1C0D, 500);
    ts_mem_key(0x011B, 200);
    p::KeyInfo key;
    p::kbd_char_in(&key, p::kWait);
    EXPECT_EQ(0x1B, key.ch);
    EXPECT_EQ(200u, ts_mem_clock());
    EXPECT_EQ(200u, key.time);
    p::kbd_char_in(&key, p::kWait);
    EXPECT_EQ(0x0D, key.ch);
    EXPECT_EQ(500u, ts_mem_clock());
    EXPECT_EQ(500u, key.time);
    ts_mem_key(0x3920, 100);  // already due: the clock does not go back
    EXPECT_EQ(0x3920, read_key());
    EXPECT_EQ(500u, ts_mem_clock());
}

TEST_F(MemoryPlatform, ABlockingReadWithNothingQueuedGivesEnterAndCountsIt) {
    ts_mem_set_shift(0x0008);
    // Two rounds show that each read of an empty queue counts separately. The made-up Enter costs
    // no virtual time and leaves the shift state as it was set.
    for (uint16_t n = 1; n <= 2; ++n) {
        p::KeyInfo key;
        p::kbd_char_in(&key, p::kWait);
        EXPECT_EQ(13, key.ch);
        EXPECT_EQ(0x1C, key.scan);
        EXPECT_NE(0, key.status);
        EXPECT_EQ(n, ts_mem_underflows());
    }
    EXPECT_EQ(0u, ts_mem_clock());
    p::KbdInfo status;
    p::kbd_get_status(&status);
    EXPECT_EQ(0x0008, status.shift);
}

TEST_F(MemoryPlatform, KeysComeOutInTimeOrderAndEqualTimesInQueueingOrder) {
    ts_mem_key('c', 300);
    ts_mem_key('a', 100);
    ts_mem_key('b', 200);
    ts_mem_key('x', 100);
    ts_mem_key('d', 300);
    std::string order;
    // The low byte is the character. 'a' and 'x' are both due at 100 and 'c' and 'd' both at 300,
    // so within each pair the one queued first must come out first.
    for (int i = 0; i < 5; ++i) order += static_cast<char>(read_key() & 0xFF);
    EXPECT_EQ("axbcd", order);
    EXPECT_EQ(0, ts_mem_underflows());
}

// Every empty peek adds 1 ms, so a loop that only peeks reaches this limit and ends. The key
// reported here is not an underflow, and mouse events put the limit off just as keystrokes do.
TEST_F(MemoryPlatform, AfterSixtySecondsPastTheLastEventAPeekReportsAKey) {
    struct Case {
        const char *name;
        bool key;  // the last event is a keystroke (read at once) or else a mouse event
        uint32_t at;
    };
    const Case cases[] = {
        {"nothing queued", true, 0},
        {"keystroke at 1000", true, 1000},
        {"mouse event at 5000", false, 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, ts_use_memory(kCols, kRows, 5));
        // A time of 0 means nothing is queued, whatever the key flag says; the limit then runs
        // from the start of the machine.
        if (c.at && c.key) {
            ts_mem_key('k', c.at);
            read_key();
        } else if (c.at) {
            ts_mem_mouse(1, c.at, 0, 0);
        }
        // Brings the clock to 1 ms before the limit. For the keystroke at 1000, reading it has
        // already set the clock to 1000, so 59999 ms more gives 60999; the empty peek makes it
        // 61000, and the next peek reports a key. The mouse event is not waited for, so there the
        // sleep is the full 64999.
        p::dos_sleep(c.at + 60000 - 1 - ts_mem_clock());
        EXPECT_FALSE(peek_waiting()) << "clock " << ts_mem_clock();
        EXPECT_EQ(c.at + 60000, ts_mem_clock());
        EXPECT_TRUE(peek_waiting()) << "clock " << ts_mem_clock();
        EXPECT_EQ(0, ts_mem_underflows());
    }
}

TEST_F(MemoryPlatform, AKeyQueuedForAPastTimeCountsAsAnEventNow) {
    // Goes well past the 60 s limit, so if the key counted from its requested time of 0, the peek
    // after it is read would report a key.
    p::dos_sleep(100000);
    ts_mem_key('a', 0);
    EXPECT_EQ('a', read_key());
    EXPECT_FALSE(peek_waiting()) << "the key was queued just now, not 100 s ago";
    ts_mem_mouse(1, 0, 0, 0);
    // The empty peek above left the clock at 100001, when the mouse event was queued. The sleep
    // ends at 159001, 59000 ms later and still under the limit.
    p::dos_sleep(59000);
    EXPECT_FALSE(peek_waiting()) << "the mouse event was queued 59 s ago";
}

// A character of 0 or 0xE0 marks a key without a plain character. It is delivered as a 0 byte, and
// the scan code is held back for the next call.
TEST_F(MemoryPlatform, ConsoleBytesAreTheCharacterOrZeroThenTheScanCode) {
    struct Case {
        uint16_t code;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0x1E61, {0x61}},        // 'a'
        {0x1C0D, {0x0D}},        // Enter
        {0x4800, {0x00, 0x48}},  // Up, character 0
        {0x48E0, {0x00, 0x48}},  // Up on the extended pad, character 0xE0
        {0x3B00, {0x00, 0x3B}},  // F1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(0, ts_use_memory(kCols, kRows, 5));
        ts_mem_key(c.code, 700);
        // The first read jumps the clock to 700 and takes the key; a second byte comes from the
        // held scan code, not from the queue, so no underflow is counted.
        for (uint8_t byte : c.bytes) EXPECT_EQ(byte, p::read_console_byte());
        EXPECT_EQ(700u, ts_mem_clock()) << "the read waited for the key";
        EXPECT_EQ(0, ts_mem_underflows());
        // Proves that nothing is left over: the next byte is the Enter of an empty queue, so the
        // scan code of an ordinary key such as 0x1E61 is not delivered.
        EXPECT_EQ(13, p::read_console_byte());
        EXPECT_EQ(1, ts_mem_underflows());
    }
}

TEST_F(MemoryPlatform, MouseEventsEnterTheQueueWhenTheClockReachesThem) {
    ts_mem_mouse(0x0002, 50, 3, 4);
    p::dos_sleep(48);
    EXPECT_EQ(0, mouse_count());
    EXPECT_EQ(49u, ts_mem_clock()) << "an empty count advances the clock 1 ms";
    p::MouseEvent event;
    // Taking nothing also leaves the clock at 49, so it is the empty count on the next line that
    // brings it to 50, when the event is due.
    p::mou_read_event_que(&event, p::kNoWait, 1);  // nothing due: nothing taken
    EXPECT_EQ(0, mouse_count());
    EXPECT_EQ(50u, ts_mem_clock());
    EXPECT_EQ(1, mouse_count());
    EXPECT_EQ(50u, ts_mem_clock()) << "a count that finds events leaves the clock";
    EXPECT_EQ(0, p::mou_read_event_que(&event, p::kNoWait, 1));
    EXPECT_EQ(0x0002, event.fs);
    EXPECT_EQ(50u, event.time);
    EXPECT_EQ(3, event.row);
    EXPECT_EQ(4, event.col);
    EXPECT_EQ(0, mouse_count());
}

TEST_F(MemoryPlatform, MouseEventsAreReadOldestFirst) {
    ts_mem_mouse(0x0002, 10, 1, 1);
    ts_mem_mouse(0x0004, 5, 2, 2);
    ts_mem_mouse(0x0000, 10, 3, 3);
    ts_mem_mouse(0x0008, 90, 4, 4);
    // At 20 the events due at 5 and 10 are in the queue and the one due at 90 is not. The order is
    // by time, then by queueing: row 2 first, then rows 1 and 3. Event flags of 0 still make an
    // event that is counted and read.
    p::dos_sleep(20);
    EXPECT_EQ(3, mouse_count());
    const uint16_t rows[] = {2, 1, 3};
    for (uint16_t row : rows) {
        p::MouseEvent event;
        p::mou_read_event_que(&event, p::kNoWait, 1);
        EXPECT_EQ(row, event.row);
    }
    EXPECT_EQ(0, mouse_count());
}

TEST_F(MemoryPlatform, MouseDeviceAndPointer) {
    uint16_t handle = 0;
    ts_mem_set_mouse(0);
    EXPECT_NE(0, p::mou_open("POINTDD.SYS", &handle));
    ts_mem_set_mouse(1);
    EXPECT_EQ(0, p::mou_open("POINTDD.SYS", &handle));

    p::mou_draw_ptr(handle);
    const p::PointerPos pos{7, 9};
    p::mou_set_ptr_pos(&pos, handle);
    int16_t row = 0, col = 0;
    EXPECT_EQ(1, ts_mem_pointer(&row, &col));
    EXPECT_EQ(7, row);
    EXPECT_EQ(9, col);
    // The corners are inclusive, 0, 0 to 24, 79, so the area covers the whole screen. Hiding the
    // pointer changes the shown flag but keeps its last position.
    const p::NoPointerRect screen{0, 0, kRows - 1, kCols - 1};
    p::mou_remove_ptr(&screen, handle);
    EXPECT_EQ(0, ts_mem_pointer(&row, &col));
    EXPECT_EQ(7, row);
}

TEST_F(MemoryPlatform, SleepMachineModeAndSemaphoreAreCounted) {
    p::dos_sleep(10);
    // A sleep of 0 adds no time but still counts as a call, hence 35 ms over three sleeps.
    p::dos_sleep(0);
    p::dos_sleep(25);
    EXPECT_EQ(35u, ts_mem_clock());
    EXPECT_EQ(35u, ts_mem_slept());
    EXPECT_EQ(3, ts_mem_sleeps());

    const int16_t settings[] = {0, 1, 5};
    // Any nonzero setting is reported as exactly 1, so 5 must not come back as 5.
    for (int16_t on : settings) {
        ts_mem_set_protected(on);
        uint8_t mode = 9;
        p::dos_get_machine_mode(&mode);
        EXPECT_EQ(on ? 1 : 0, mode) << "setting " << on;
    }

    uint32_t sem = 0;
    p::dos_create_sem(1, &sem, "\\SEM\\TSSEMSYS");
    // Creating the same name a second time is counted again: the counter tells calls, not distinct
    // semaphores.
    p::dos_create_sem(1, &sem, "\\SEM\\TSSEMSYS");
    for (int i = 0; i < 3; ++i) p::dos_sem_clear(sem);
    EXPECT_EQ(2, ts_mem_sem_created());
    EXPECT_EQ(3, ts_mem_sem_cleared());
}

TEST_F(MemoryPlatform, StreamsAreTheProcessStandardOutputAndInput) {
    ts::test::StdoutCapture capture;
    // The length is given because the text has a zero byte inside; the comparison builds its
    // string with the same length, or it would stop after "ab".
    p::write_out("ab\0c", 4);
    EXPECT_EQ(std::string("ab\0c", 4), capture.finish());

    ts::test::StdinFeed feed("hello\nlonger line\nlast");
    // Room for four characters and the closing zero. "hello" is cut to "hell" and the rest of that
    // line is thrown away, since the next read gives "long" and not "o". "last" has no newline and
    // is still returned; only the read after it reports the end, with an empty string.
    char line[5];
    const char *expected[] = {"hell", "long", "last"};
    for (const char *text : expected) {
        ASSERT_TRUE(p::read_line(line, sizeof line));
        EXPECT_STREQ(text, line);
    }
    EXPECT_FALSE(p::read_line(line, sizeof line));
    EXPECT_STREQ("", line);
}

// After ts_reset there is no machine to act on: the setters do nothing, and the queries give null
// or zero. The check of p::chosen comes last so that it covers all the control calls before it.
TEST_F(MemoryPlatform, AfterResetTheControlsAreHarmlessAndChooseNothing) {
    ts_mem_key('a', 0);
    ts_reset();
    ts_mem_key('b', 0);
    ts_mem_mouse(1, 0, 0, 0);
    ts_mem_set_mouse(0);
    ts_mem_set_shift(1);
    ts_mem_set_protected(0);
    EXPECT_EQ(nullptr, ts_mem_cells());
    // Starting from 9 shows that the outputs are really written as zero when no machine is
    // running, not merely left alone.
    int16_t col = 9, row = 9, first = 9, last = 9, attr = 9;
    ts_mem_cursor(&col, &row, &first, &last, &attr);
    ts_mem_cursor(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, col + row + first + last + attr);
    EXPECT_EQ(0u, ts_mem_clock());
    EXPECT_EQ(0u, ts_mem_slept());
    EXPECT_EQ(0, ts_mem_sleeps());
    EXPECT_EQ(0, ts_mem_pointer(&row, &col));
    EXPECT_EQ(0, ts_mem_sem_created());
    EXPECT_EQ(0, ts_mem_sem_cleared());
    EXPECT_EQ(0, ts_mem_underflows());
    EXPECT_FALSE(p::chosen()) << "a control must not make the platform choice";
}

}  // namespace
