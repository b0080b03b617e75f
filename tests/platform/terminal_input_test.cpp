// The terminal backend's keyboard and mouse services over a pipe: keys in the order typed,
// peeking without taking, the wait that tells a lone Esc from a sequence, the shift state,
// the end of input, mouse reporting and its events, the line read and console bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_input.h"
#include "tessella.h"
#include "terminal_harness.h"

namespace p = ts::platform;
using ts::test::TerminalRig;

namespace {

uint16_t read_key() {
    p::KeyInfo key;
    p::kbd_char_in(&key, p::kWait);
    EXPECT_NE(0, key.status);
    return static_cast<uint16_t>(key.scan << 8 | key.ch);
}

bool key_waiting() {
    p::KeyInfo key;
    p::kbd_peek(&key);
    return key.status != 0;
}

TEST(TerminalInput, KeysArriveInOrderWithTheirCodes) {
    TerminalRig rig({});
    rig.open();
    rig.type("a\x1b[A\x1b[1;5C\r\x03\x1bOk\x1b[21~");
    const uint16_t expected[] = {0x1E61, 0x4800, 0x7400, 0x1C0D, 0x2E03, 0x4E2B, 0x4400};
    for (uint16_t code : expected) EXPECT_EQ(code, read_key()) << std::hex << code;
}

// Typed UTF-8 arrives as code page 437; a character it lacks is no key at all.
TEST(TerminalInput, TypedUtf8ArrivesAsCodePage437) {
    TerminalRig rig({});
    rig.open();
    rig.type("\xc3\xa9\xe2\x82\xac\xe2\x94\x80\xce\xa3" "a");  // é € ─ Σ a
    const uint16_t expected[] = {0x0082, 0x00C4, 0x00E4, 0x1E61};
    for (uint16_t code : expected) EXPECT_EQ(code, read_key()) << std::hex << code;
}

// Input that is no terminal (a pipe) has no suspend key: Ctrl-Z is a key even with job
// control on.
TEST(TerminalInput, WithoutATerminalCtrlZIsAKey) {
    TerminalRig rig({});
    rig.open();
    ASSERT_EQ(0, ts_terminal_job_control(1));
    rig.type("\x1a");
    EXPECT_EQ(0x2C1A, read_key());
}

TEST(TerminalInput, PeekSeesTheNextKeyWithoutTakingIt) {
    TerminalRig rig({});
    rig.open();
    EXPECT_FALSE(key_waiting());
    rig.type("x");
    p::KeyInfo key;
    p::kbd_peek(&key);
    ASSERT_NE(0, key.status);
    EXPECT_EQ('x', key.ch);
    EXPECT_EQ(0x2D, key.scan);
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(0x2D78, read_key());
    EXPECT_FALSE(key_waiting());
    p::kbd_char_in(&key, p::kNoWait);
    EXPECT_EQ(0, key.status) << "nothing waits: no key, no wait";
}

TEST(TerminalInput, ALoneEscIsAKeyAfterAShortWait) {
    TerminalRig rig({});
    rig.open();
    rig.type("\x1b");
    uint32_t before = p::terminal::input::now_ms();
    EXPECT_EQ(0x011B, read_key());
    EXPECT_GE(p::terminal::input::now_ms() - before,
              static_cast<uint32_t>(p::terminal::input::kEscWaitMs) - 1);
    // The rest of a sequence that comes in time makes one key.
    rig.type("\x1b[");
    EXPECT_FALSE(key_waiting());
    rig.type("B");
    EXPECT_EQ(0x5000, read_key());
}

TEST(TerminalInput, ShiftStateOfTheLatestKey) {
    TerminalRig rig({});
    rig.open();
    const struct {
        const char *bytes;
        uint16_t shift;
    } cases[] = {{"\x1b[1;5C", 0x04}, {"A", 0x02}, {"\x1b" "a", 0x08}, {"a", 0x00},
                 {"\x1b[1;6D", 0x06}, {"\x1b[Z", 0x02}};
    for (const auto &c : cases) {
        rig.type(c.bytes);
        read_key();
        p::KbdInfo info;
        p::kbd_get_status(&info);
        EXPECT_EQ(c.shift, info.shift) << ts::test::visible_bytes(c.bytes);
    }
}

TEST(TerminalInput, AtTheEndOfInputReadsGiveEnterAndPeeksEnd) {
    TerminalRig rig({});
    rig.open();
    rig.type("q\x1b");
    rig.end_input();
    EXPECT_EQ(0x1071, read_key());
    EXPECT_EQ(0x011B, read_key()) << "what was left when input ended";
    EXPECT_EQ(0x1C0D, read_key());
    EXPECT_EQ(0x1C0D, read_key());
    EXPECT_TRUE(key_waiting()) << "so that polling loops end";
    EXPECT_EQ(13, p::read_console_byte());
    char line[8] = "x";
    EXPECT_FALSE(p::read_line(line, sizeof line));
    EXPECT_STREQ("", line);
}

TEST(TerminalInput, BrokenInputIsDroppedAndWhatFollowsStillArrives) {
    TerminalRig rig({});
    rig.open();
    rig.type("\x1b[99~\x1b[?1;2c" + std::string(50, '\x1b') + "\x1b[" + std::string(60, '7') + "z");
    EXPECT_EQ(0x011B, read_key());  // each Esc before another Esc is a key of its own
    int escs = 1;
    uint16_t code = 0;
    while ((code = read_key()) == 0x011B) ++escs;
    EXPECT_EQ(50, escs);
    // The overlong sequence is dropped in pieces; its digits come out as keys after that.
    EXPECT_EQ('7', code & 0xFF);
    uint16_t last = code;
    for (int i = 0; i < 40 && (last & 0xFF) != 'z'; ++i) last = read_key();
    EXPECT_EQ(0x2C7A, last);
}

TEST(TerminalInput, MouseReportingAndEvents) {
    TerminalRig rig({});
    rig.open();
    uint16_t handle = 0;
    ASSERT_EQ(0, p::mou_open("POINTDD.SYS", &handle));
    rig.present();
    EXPECT_EQ(VTERM_PROP_MOUSE_DRAG, rig.terminal().mouse_mode);
    rig.type("\x1b[<0;5;3M\x1b[<32;6;3M\x1b[<0;6;3m\x1b[<2;10;20M\x1b[<2;10;20m\x1b[M #$");
    uint16_t count = 0;
    p::mou_get_num_que_el(&count, handle);
    EXPECT_EQ(6, count);
    const struct {
        uint16_t fs, row, col;
    } expected[] = {{0x04, 2, 4}, {0x02, 2, 5}, {0x00, 2, 5}, {0x10, 19, 9}, {0x00, 19, 9}, {0x04, 3, 2}};
    uint32_t last_time = 0;
    for (const auto &e : expected) {
        p::MouseEvent event;
        p::mou_read_event_que(&event, 0, handle);
        EXPECT_EQ(e.fs, event.fs);
        EXPECT_EQ(e.row, event.row);
        EXPECT_EQ(e.col, event.col);
        EXPECT_GE(event.time, last_time);
        last_time = event.time;
    }
    p::mou_get_num_que_el(&count, handle);
    EXPECT_EQ(0, count);
    EXPECT_FALSE(key_waiting()) << "mouse reports are no keys";
    ts_reset();
    rig.take_output();
    EXPECT_EQ(VTERM_PROP_MOUSE_NONE, rig.terminal().mouse_mode) << "reporting off again";
}

// Wheel reports between button reports: the buttons' events and state bits are as without
// them, and the notches are gathered apart, with the cell of the latest.
TEST(TerminalInput, WheelNotchesAreGatheredApartFromTheEvents) {
    TerminalRig rig({});
    rig.open();
    uint16_t handle = 0;
    ASSERT_EQ(0, p::mou_open("POINTDD.SYS", &handle));
    rig.type("\x1b[<0;5;3M\x1b[<65;7;4M\x1b[<65;8;4M\x1b[<32;6;3M\x1b[<64;9;5M"
             "\x1b[<0;6;3m\x1b[<67;2;2M\x1b[M`!!\x1b[Mc$#");
    uint16_t count = 0;
    p::mou_get_num_que_el(&count, handle);
    EXPECT_EQ(3, count);
    const uint16_t expected_fs[] = {0x04, 0x02, 0x00};
    for (uint16_t fs : expected_fs) {
        p::MouseEvent event;
        p::mou_read_event_que(&event, 0, handle);
        EXPECT_EQ(fs, event.fs);
    }
    p::WheelNotches wheel;
    p::mou_take_wheel(&wheel, handle);
    EXPECT_EQ(2, wheel.dx) << "two notches right";
    EXPECT_EQ(0, wheel.dy) << "down, down, up, up";
    EXPECT_EQ(2, wheel.row);
    EXPECT_EQ(3, wheel.col);
    p::mou_take_wheel(&wheel, handle);
    EXPECT_EQ(0, wheel.dx);
    EXPECT_EQ(0, wheel.dy);
    EXPECT_EQ(0, wheel.col);
    rig.type("\x1b[<65;30;10M");
    p::mou_take_wheel(&wheel, handle);
    EXPECT_EQ(1, wheel.dy);
    EXPECT_EQ(29, wheel.col);
    EXPECT_EQ(9, wheel.row);
    EXPECT_FALSE(key_waiting()) << "notches are no keys";
}

// Positions beyond the screen (80 x 25 here) are taken as its last column and row, in
// every encoding: the terminal may be larger than the screen, and a report may carry any
// number. Each report is a press and its release at the same cell.
TEST(TerminalInput, MousePositionsBeyondTheScreenAreTakenAsItsEdge) {
    TerminalRig rig({});
    rig.open();
    uint16_t handle = 0;
    ASSERT_EQ(0, p::mou_open("POINTDD.SYS", &handle));
    auto sgr = [](uint32_t col, uint32_t row) {
        std::string at = std::to_string(col) + ";" + std::to_string(row);
        return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
    };
    auto x10 = [](uint8_t col_byte, uint8_t row_byte) {
        std::string at{static_cast<char>(col_byte), static_cast<char>(row_byte)};
        return "\x1b[M " + at + "\x1b[M#" + at;
    };
    const struct {
        std::string report;
        uint16_t col, row;
    } cases[] = {
        {sgr(1, 1), 0, 0},         {sgr(2, 2), 1, 1},           {sgr(80, 25), 79, 24},
        {sgr(81, 26), 79, 24},     {sgr(300, 300), 79, 24},     {sgr(65535, 65535), 79, 24},
        {sgr(99999, 1), 79, 0},    {sgr(1, 26), 0, 24},         {sgr(0, 0), 0, 0},
        {x10(33, 33), 0, 0},       {x10(34, 34), 1, 1},         {x10(32 + 80, 32 + 25), 79, 24},
        {x10(32 + 81, 32 + 26), 79, 24},                        {x10(0xFF, 0xFF), 79, 24},
        {x10(0xFF, 33), 79, 0},
    };
    for (const auto &c : cases) {
        rig.type(c.report);
        uint16_t count = 0;
        p::mou_get_num_que_el(&count, handle);
        ASSERT_EQ(2, count) << ts::test::visible_bytes(c.report);
        for (uint16_t fs : {0x04, 0x00}) {
            p::MouseEvent event;
            p::mou_read_event_que(&event, 0, handle);
            EXPECT_EQ(fs, event.fs) << ts::test::visible_bytes(c.report);
            EXPECT_EQ(c.col, event.col) << ts::test::visible_bytes(c.report);
            EXPECT_EQ(c.row, event.row) << ts::test::visible_bytes(c.report);
        }
    }
    // The cell of a wheel notch, likewise.
    rig.type("\x1b[<65;65535;300M");
    p::WheelNotches wheel;
    p::mou_take_wheel(&wheel, handle);
    EXPECT_EQ(1, wheel.dy);
    EXPECT_EQ(79, wheel.col);
    EXPECT_EQ(24, wheel.row);
}

// What a program sees: a click reported far beyond an 80 x 25 screen is a click on its last
// cell, in kb_mouseclicks' 0-based positions.
TEST(TerminalInput, AClickBeyondTheScreenIsOnItsLastCell) {
    TerminalRig rig({});
    ASSERT_EQ(0, wn_init());
    ASSERT_EQ(1, mouse_installed);
    const struct {
        const char *report;
        int16_t col, row;
    } cases[] = {{"\x1b[<0;65535;65535M\x1b[<0;65535;65535m", 79, 24},
                 {"\x1b[M \xff\xff\x1b[M#\xff\xff", 79, 24},
                 {"\x1b[<0;300;3M\x1b[<0;300;3m", 79, 2}};
    for (const auto &c : cases) {
        rig.type(c.report);
        int16_t col = -1, row = -1;
        EXPECT_EQ(2, kb_mouseclicks(1, 30, &col, &row)) << ts::test::visible_bytes(c.report);
        EXPECT_EQ(c.col, col) << ts::test::visible_bytes(c.report);
        EXPECT_EQ(c.row, row) << ts::test::visible_bytes(c.report);
    }
}

// The edge is that of the library's screen, also when it has another size than the terminal.
TEST(TerminalInput, MousePositionsFollowTheScreensSize) {
    TerminalRig rig({});
    rig.open();
    uint16_t handle = 0;
    ASSERT_EQ(0, p::mou_open("POINTDD.SYS", &handle));
    p::vio_set_size(40, 10);
    rig.type("\x1b[<0;41;11M\x1b[<0;40;10m\x1b[<0;300;2M");
    const struct {
        uint16_t col, row;
    } expected[] = {{39, 9}, {39, 9}, {39, 1}};
    for (const auto &e : expected) {
        p::MouseEvent event;
        p::mou_read_event_que(&event, 0, handle);
        EXPECT_EQ(e.col, event.col);
        EXPECT_EQ(e.row, event.row);
    }
}

TEST(TerminalInput, NoMouseWhereTheTerminalReportsNone) {
    TerminalRig::Config config;
    config.term = "vt100";
    TerminalRig rig(config);
    rig.open();
    uint16_t handle = 0;
    EXPECT_NE(0, p::mou_open("POINTDD.SYS", &handle));
    EXPECT_EQ(std::string::npos, rig.present().find("\x1b[?1000h"));
}

TEST(TerminalInput, ReadLineTakesOneLineAndLeavesTheRest) {
    TerminalRig rig({});
    rig.open();
    rig.type("first line\nab");
    char line[6];
    EXPECT_TRUE(p::read_line(line, sizeof line));
    EXPECT_STREQ("first", line) << "what fits is kept, the rest of the line dropped";
    EXPECT_EQ(0x1E61, read_key());
    // Keys already decoded stay keys; the line read takes what comes after them.
    rig.type("xy\r");
    EXPECT_EQ(0x3062, read_key());
    ASSERT_TRUE(key_waiting());  // "xy\r" has been read into the backend by now
    p::KeyInfo key;
    p::kbd_char_in(&key, p::kWait);
    EXPECT_EQ('x', key.ch);
    rig.type("z\n");
    EXPECT_TRUE(p::read_line(line, sizeof line));
    EXPECT_STREQ("z", line) << "the queued y and Enter were keys already";
}

TEST(TerminalInput, ConsoleBytesSplitKeysWithoutACharacter) {
    TerminalRig rig({});
    rig.open();
    rig.type("k\x1b[A\x1bOM");
    EXPECT_EQ('k', p::read_console_byte());
    EXPECT_EQ(0, p::read_console_byte());
    EXPECT_EQ(0x48, p::read_console_byte());
    EXPECT_EQ(13, p::read_console_byte()) << "keypad Enter has a character";
}

}  // namespace
