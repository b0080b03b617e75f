// Synchronized update: a fake terminal on a pseudo-terminal answers the DECRQM query for
// mode 2026 (or does not), and presents are wrapped in DECSET 2026 only where it said it has
// the mode; a terminfo entry's Sync is used without asking; the bytes are never sent to a
// terminal that did not say so, nor where the query could show.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_sync.h"
#include "tessella.h"
#include "tessella_platform.h"
#include "terminal_harness.h"

namespace p = ts::platform;
namespace synchronized = ts::platform::terminal::synchronized;
using ts::test::put_cell;
using ts::test::TerminalRig;
using ts::test::visible_bytes;

namespace {

constexpr const char *kBegin = "\x1b[?2026h";
constexpr const char *kEnd = "\x1b[?2026l";
constexpr int kAnswerWithinMs = 2000;  // how long the fake terminal waits for the query

// A terminal that the backend reaches through a pseudo-terminal, on both input and output.
// Once it has seen the query it types `typed` and then `answer` (nothing when empty).
class FakeTerminal {
  public:
    FakeTerminal(const char *term, std::string typed, std::string answer) {
        winsize size{25, 80, 0, 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "no pty";
        answerer_ = std::thread([this, typed, answer] { answer_query(typed, answer); });
        ts_reset();
        p::terminal::Options options;
        options.in_fd = slave_;
        options.out_fd = slave_;
        options.term = term;
        options.utf8 = 1;
        options.signals = false;
        p::terminal::start(options);
        p::select(p::terminal::backend());
    }
    ~FakeTerminal() {
        ts_reset();
        if (answerer_.joinable()) answerer_.join();
        ::close(slave_);
        ::close(master_);
    }
    FakeTerminal(const FakeTerminal &) = delete;
    FakeTerminal &operator=(const FakeTerminal &) = delete;

    // Opens the session as wn_init does (asking, when the backend asks) and waits for the
    // fake terminal to be done with the query.
    void open() {
        p::open_session();
        stop_ = true;
        answerer_.join();
    }
    // Everything the backend wrote since the last call (the first includes the query).
    std::string output() {
        std::string bytes = seen_;
        seen_.clear();
        for (;;) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 0) <= 0) break;
            char chunk[4096];
            ssize_t n = read(master_, chunk, sizeof chunk);
            if (n <= 0) break;
            bytes.append(chunk, static_cast<size_t>(n));
        }
        return bytes;
    }

  private:
    void answer_query(const std::string &typed, const std::string &answer) {
        for (int waited = 0; waited < kAnswerWithinMs && !stop_;) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 10) <= 0) {
                waited += 10;
                continue;
            }
            char chunk[4096];
            ssize_t n = read(master_, chunk, sizeof chunk);
            if (n <= 0) return;
            seen_.append(chunk, static_cast<size_t>(n));
            if (seen_.find(synchronized::kQuery) == std::string::npos) continue;
            std::string reply = typed + answer;
            if (!reply.empty() && write(master_, reply.data(), reply.size()) < 0) ADD_FAILURE() << "no answer written";
            return;
        }
    }

    int master_ = -1, slave_ = -1;
    std::thread answerer_;
    std::atomic<bool> stop_{false};
    std::string seen_;  // read by the answering thread, handed over once it has ended
};

// A present that sends cells, after the session is open.
std::string present_a_cell(FakeTerminal &terminal) {
    terminal.output();
    put_cell(3, 4, 'S', 0x1E);
    p::present();
    return terminal.output();
}

TEST(TerminalSync, TheAnswerIsFoundAmongOtherBytesAndTakenOut) {
    const struct {
        const char *bytes;
        bool found, supported;
        const char *left;
    } cases[] = {
        {"\x1b[?2026;1$y", true, true, ""},
        {"\x1b[?2026;2$y", true, true, ""},
        {"\x1b[?2026;0$y", true, false, ""},
        {"\x1b[?2026;3$y", true, false, ""},
        {"\x1b[?2026;4$y", true, false, ""},
        {"\x1b[?2026;12$y", true, false, ""},
        {"ab\x1b[?2026;2$ycd", true, true, "abcd"},
        {"\x1b[?2026;2$", false, false, "\x1b[?2026;2$"},   // not complete yet
        {"\x1b[?2026;$y", false, false, "\x1b[?2026;$y"},   // no value
        {"\x1b[?1049;1$y", false, false, "\x1b[?1049;1$y"},  // another mode
        {"\x1b[?2026;x\x1b[?2026;1$y", true, true, "\x1b[?2026;x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(visible_bytes(c.bytes));
        std::string bytes = c.bytes;
        bool supported = !c.supported;
        EXPECT_EQ(c.found, synchronized::take_answer(bytes, &supported));
        if (c.found) {
            EXPECT_EQ(c.supported, supported);
        }
        EXPECT_EQ(c.left, bytes);
    }
}

TEST(TerminalSync, OnlyTypesThatReadUnknownSequencesSilentlyAreAsked) {
    const struct {
        const char *term;
        bool ask;
    } cases[] = {
        {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true}, {"vt220", true},
        {"rxvt-unicode-256color", true}, {"st", true}, {"st-256color", true}, {"foot", true},
        {"linux", false}, {"ansi", false}, {"dumb", false}, {"stv52", false}, {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(c.ask, synchronized::may_ask(c.term)) << c.term;
}

// The fake terminal answers (or not); a key typed while the backend waits for the answer
// still arrives.
TEST(TerminalSync, PresentsAreWrappedOnlyWhenTheTerminalSaysItHasTheMode) {
    const struct {
        const char *name, *term, *typed, *answer;
        bool asked, wrapped;
    } cases[] = {
        {"mode reset: supported", "xterm-256color", "", "\x1b[?2026;2$y", true, true},
        {"mode set: supported", "tmux-256color", "", "\x1b[?2026;1$y", true, true},
        {"a key typed before the answer", "xterm-256color", "k", "\x1b[?2026;2$y", true, true},
        {"mode not recognised", "xterm-256color", "", "\x1b[?2026;0$y", true, false},
        {"no answer", "xterm-256color", "k", "", true, false},
        {"the Linux console is not asked", "linux", "", "\x1b[?2026;2$y", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTerminal terminal(c.term, c.typed, c.answer);
        terminal.open();
        std::string opening = terminal.output();
        EXPECT_EQ(c.asked, opening.find(synchronized::kQuery) != std::string::npos) << visible_bytes(opening);
        std::string sent = present_a_cell(terminal);
        ASSERT_NE(std::string::npos, sent.find('S')) << visible_bytes(sent);
        if (c.wrapped) {
            EXPECT_EQ(0u, sent.find(kBegin)) << visible_bytes(sent);
            EXPECT_EQ(sent.size() - std::strlen(kEnd), sent.rfind(kEnd)) << visible_bytes(sent);
        } else {
            EXPECT_EQ(std::string::npos, sent.find("2026")) << visible_bytes(sent);
        }
        if (*c.typed && c.asked) {
            p::KeyInfo key;
            p::kbd_char_in(&key, p::kNoWait);
            EXPECT_EQ(c.typed[0], key.ch) << "the key typed meanwhile";
        }
        p::vio_set_cur_pos(5, 5);
        p::present();
        EXPECT_EQ(std::string::npos, terminal.output().find("2026")) << "a cursor move alone is not wrapped";
        ts_reset();
        std::string given_back = terminal.output();
        EXPECT_EQ(c.wrapped, given_back.find(kEnd) != std::string::npos) << visible_bytes(given_back);
    }
}

TEST(TerminalSync, TurnedOffNothingIsAskedNorWrapped) {
    FakeTerminal terminal("xterm-256color", "", "\x1b[?2026;2$y");
    ASSERT_EQ(0, ts_terminal_sync_updates(0));
    terminal.open();
    EXPECT_EQ(std::string::npos, terminal.output().find(synchronized::kQuery));
    EXPECT_EQ(std::string::npos, present_a_cell(terminal).find("2026"));
}

// Input from a pipe: the terminal cannot answer, so it is not asked.
TEST(TerminalSync, InputThatIsNotATerminalIsNotAsked) {
    TerminalRig rig({});
    rig.open();
    put_cell(0, 0, 'P', 0x07);
    std::string sent = rig.present();
    EXPECT_EQ(std::string::npos, sent.find("2026")) << visible_bytes(sent);
}

// An answer that comes after the wait has ended is read as input: it is dropped whole, and
// the key after it arrives as itself.
TEST(TerminalSync, ALateAnswerIsNoKey) {
    TerminalRig rig({});
    rig.open();
    rig.type("\x1b[?2026;2$yz");
    p::KeyInfo key;
    p::kbd_char_in(&key, p::kWait);
    EXPECT_EQ('z', key.ch);
    p::kbd_char_in(&key, p::kNoWait);
    EXPECT_EQ(0, key.ch | key.scan) << "nothing else queued";
}

// A terminfo entry of its own, compiled into a temporary directory that TERMINFO names.
class EntryWithSync {
  public:
    explicit EntryWithSync(const std::string &sync_field) {
        char dir[] = "/tmp/tessella-sync-XXXXXX";
        dir_ = mkdtemp(dir) ? dir : "";
        std::ofstream(dir_ + "/entry.src") << "tessella-sync|terminal with synchronized update,\n\t"
                                           << sync_field << ",\n\tuse=xterm-256color,\n";
        std::string command = "tic -x -o " + dir_ + " " + dir_ + "/entry.src 2>/dev/null";
        compiled_ = !dir_.empty() && std::system(command.c_str()) == 0;
        setenv("TERMINFO", dir_.c_str(), 1);
    }
    ~EntryWithSync() {
        unsetenv("TERMINFO");
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    EntryWithSync(const EntryWithSync &) = delete;
    EntryWithSync &operator=(const EntryWithSync &) = delete;
    bool compiled() const { return compiled_; }

  private:
    std::string dir_;
    bool compiled_ = false;
};

// The entry's Sync is used as it is, with no query: as a string applied to 1 and 2, or as a
// flag meaning DECSET 2026.
TEST(TerminalSync, AnEntryWithSyncIsWrappedWithoutAsking) {
    const struct {
        const char *field, *begin, *end;
    } cases[] = {
        {"Sync=\\EP=%p1%ds\\E\\\\", "\x1bP=1s\x1b\\", "\x1bP=2s\x1b\\"},
        {"Sync=\\E[?2026%?%p1%{1}%-%tl%eh%;", kBegin, kEnd},
        {"Sync", kBegin, kEnd},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        EntryWithSync entry(c.field);
        ASSERT_TRUE(entry.compiled()) << "tic could not compile the entry";
        TerminalRig::Config config;
        config.term = "tessella-sync";
        TerminalRig rig(config);
        ASSERT_TRUE(p::terminal::caps().from_database);
        EXPECT_EQ(c.begin, p::terminal::caps().sync_begin);
        EXPECT_EQ(c.end, p::terminal::caps().sync_end);
        rig.open();
        put_cell(1, 1, 'E', 0x07);
        std::string sent = rig.present();
        EXPECT_EQ(0u, sent.find(c.begin)) << visible_bytes(sent);
        EXPECT_EQ(sent.size() - std::strlen(c.end), sent.rfind(c.end)) << visible_bytes(sent);
        EXPECT_EQ(U'E', rig.terminal().cell(1, 1).ch);
    }
}

}  // namespace
