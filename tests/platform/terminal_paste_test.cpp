// Long input on the terminal backend: a paste of any length written at once reaches a
// program that keeps reading keys, every key in order, with mouse reports among the keys,
// and with more bytes than the backend holds undecoded (the rest waits in the pipe).
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/terminal_input.h"
#include "tessella.h"
#include "tessella_platform.h"
#include "terminal_harness.h"

namespace p = ts::platform;
using ts::test::TerminalRig;

namespace {

constexpr uint16_t kEnter = 0x1C0D;  // what a read gives once input has ended

// Printable text without Enter, `length` characters.
std::string pasted_text(size_t length) {
    static const char kChars[] = "the quick brown fox jumps over 13 lazy dogs; THE END.";
    std::string text;
    for (size_t i = 0; i < length; ++i) text += kChars[i % (sizeof kChars - 1)];
    return text;
}

// The characters of the keys read with kb_getxc until input ends.
std::string read_until_end() {
    std::string got;
    for (uint16_t code; (code = static_cast<uint16_t>(kb_getxc())) != kEnter;)
        got += static_cast<char>(code & 0xFF);
    return got;
}

// The same, asking ts_key_waiting before each read, as a polling loop does.
std::string poll_until_end() {
    std::string got;
    for (;;) {
        if (!ts_key_waiting()) continue;
        auto code = static_cast<uint16_t>(kb_getxc());
        if (code == kEnter) return got;
        got += static_cast<char>(code & 0xFF);
    }
}

uint16_t events_left(uint16_t handle) {
    uint16_t count = 0;
    p::mou_get_num_que_el(&count, handle);
    return count;
}

// Writes `bytes` in one write from another thread (the pipe takes what the backend reads)
// and then ends the input.
std::thread paste(TerminalRig &rig, std::string bytes) {
    return std::thread([&rig, bytes = std::move(bytes)] {
        rig.type(bytes);
        rig.end_input();
    });
}

TEST(TerminalPaste, EveryKeyOfALongPasteArrivesInOrder) {
    for (size_t length : {size_t{255}, size_t{256}, size_t{257}, size_t{300}, size_t{1000},
                          size_t{100000}}) {
        for (bool polling : {false, true}) {
            TerminalRig rig({});
            ASSERT_EQ(0, wn_init());
            std::string text = pasted_text(length);
            std::thread typer = paste(rig, text);
            std::string got = polling ? poll_until_end() : read_until_end();
            typer.join();
            EXPECT_EQ(text.size(), got.size()) << length << (polling ? " polling" : "");
            EXPECT_TRUE(text == got) << length << (polling ? " polling" : "");
        }
    }
}

// A paste with mouse reports among its characters (more of them than the mouse queue
// holds): a program that reads only keys still gets every key, in order.
TEST(TerminalPaste, MouseReportsAmongThePasteCostNoKeys) {
    TerminalRig rig({});
    ASSERT_EQ(0, wn_init());
    std::string text = pasted_text(3000), typed;
    for (size_t i = 0; i < text.size(); ++i) {
        typed += text[i];
        if (i % 3 == 0) typed += "\x1b[<0;5;3M\x1b[<0;5;3m";
        if (i % 50 == 0) typed += "\x1b[<65;5;3M";  // a wheel notch
    }
    std::thread typer = paste(rig, typed);
    std::string got = read_until_end();
    typer.join();
    EXPECT_EQ(text.size(), got.size());
    EXPECT_TRUE(text == got);
}

// A program that reads both queues gets every key and every mouse event, each queue in
// the order sent, from reports far more than either queue holds.
TEST(TerminalPaste, AReaderOfBothQueuesLosesNothing) {
    TerminalRig rig({});
    rig.open();
    uint16_t handle = 0;
    ASSERT_EQ(0, p::mou_open("POINTDD.SYS", &handle));
    constexpr size_t kReports = 2000;
    std::string typed, text;
    for (size_t i = 0; i < kReports; ++i) {
        std::string cell = std::to_string(i % 80 + 1) + ";" + std::to_string(i % 25 + 1);
        typed += "\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m";
        typed += static_cast<char>('a' + i % 26);
        text += static_cast<char>('a' + i % 26);
    }
    std::thread typer = paste(rig, typed);
    std::string got;
    size_t events = 0;
    bool ended = false;
    while (!ended) {
        p::KeyInfo key;
        p::kbd_char_in(&key, p::kNoWait);
        if (key.status) got += static_cast<char>(key.ch);
        uint16_t count = 0;
        p::mou_get_num_que_el(&count, handle);
        for (; count > 0; --count, ++events) {
            p::MouseEvent event;
            p::mou_read_event_que(&event, 0, handle);
            size_t report = events / 2;
            EXPECT_EQ(events % 2 ? 0x00 : 0x04, event.fs) << events;
            EXPECT_EQ(report % 80, event.col) << events;
            EXPECT_EQ(report % 25, event.row) << events;
        }
        ended = p::terminal::input::at_end() && !key.status && events_left(handle) == 0 &&
                p::terminal::input::undecoded_bytes() == 0;
    }
    typer.join();
    EXPECT_TRUE(text == got) << got.size() << " keys";
    EXPECT_EQ(2 * kReports, events);
}

// More bytes than the backend holds undecoded, while the program peeks without taking
// keys: what it holds stops at its bound, the rest waits in the pipe, and once the program
// reads, every key arrives. (Invalid UTF-8 bytes make up the bulk: each is dropped.)
TEST(TerminalPaste, BeyondTheBoundInputWaitsUnread) {
    TerminalRig rig({});
    rig.open();
    const size_t bound = p::terminal::input::max_undecoded_bytes();
    std::string head = pasted_text(300), tail = "xyz";
    std::thread typer = paste(rig, head + std::string(bound + bound / 4, '\xff') + tail);
    p::KeyInfo key;
    for (size_t peeks = 0; peeks < 1000000 && p::terminal::input::undecoded_bytes() < bound;
         ++peeks) {
        p::kbd_peek(&key);
        ASSERT_LE(p::terminal::input::undecoded_bytes(), bound);
    }
    EXPECT_EQ(bound, p::terminal::input::undecoded_bytes());
    for (int i = 0; i < 100; ++i) p::kbd_peek(&key);
    EXPECT_EQ(bound, p::terminal::input::undecoded_bytes()) << "no more is read";
    EXPECT_EQ(head[0], key.ch);
    std::string got;
    for (;;) {
        p::kbd_char_in(&key, p::kWait);
        if (static_cast<uint16_t>(key.scan << 8 | key.ch) == kEnter) break;
        got += static_cast<char>(key.ch);
    }
    typer.join();
    EXPECT_TRUE(head + tail == got) << got.size() << " keys";
}

// A resize while a paste keeps the key queue full is not lost: its key comes behind the keys
// already queued, once however many resizes there are, and the rest of the paste after it.
TEST(TerminalPaste, AResizeDuringALongPasteIsNotLost) {
    TerminalRig rig({});
    rig.open();
    std::string text = pasted_text(300);
    rig.type(text);
    rig.end_input();
    p::KeyInfo key;
    for (int i = 0; i < 1000 && p::terminal::input::undecoded_bytes() == 0; ++i) p::kbd_peek(&key);
    p::terminal::input::queue_resize_key();
    p::terminal::input::queue_resize_key();
    std::string got;
    int resizes = 0;
    size_t resize_at = 0;
    for (;;) {
        p::kbd_char_in(&key, p::kWait);
        auto code = static_cast<uint16_t>(key.scan << 8 | key.ch);
        if (code == kEnter) break;
        if (code == p::kResizeKey) {
            ++resizes;
            resize_at = got.size();
            continue;
        }
        got += static_cast<char>(key.ch);
    }
    EXPECT_EQ(1, resizes);
    EXPECT_EQ(256u, resize_at) << "behind the keys queued before it";
    EXPECT_TRUE(text == got) << got.size() << " keys";
}

}  // namespace
