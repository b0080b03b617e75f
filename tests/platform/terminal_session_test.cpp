// The terminal's life under the backend: taken at the start of a session and given back as
// it was at ts_reset, at exit and on fatal signals; given back and taken again around a stop.
// Also the kernel services, the choice of backend and the locale's character set.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_input.h"
#include "platform/terminal_kernel.h"
#include "tessella.h"
#include "terminal_harness.h"

namespace p = ts::platform;
using ts::test::TerminalRig;
using ts::test::visible_bytes;

namespace {

// Leave the alternate screen, show the cursor, end application cursor keys, and put back the ASCII
// character set and plain attributes. expect_given_back looks for each string on its own, so their
// order is not checked.
constexpr const char *kGiveBack[] = {"\x1b[?1049l", "\x1b[?25h", "\x1b[?1l", "\x1b(B\x1b[m"};

// A child process whose standard input and output are a pseudo-terminal that the test holds.
class ChildOnTerminal {
  public:
    // With `controlling`, the terminal is the child's controlling terminal, so that its
    // signal keys reach it; otherwise the child is in a process group of its own.
    explicit ChildOnTerminal(const std::function<void()> &body, bool controlling = false) {
        // If no pseudo-terminal can be opened, pid_ stays -1. started() is then false, and the
        // destructor has no process to kill.
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return;
        // Read before the fork, so these are the modes from before the child could touch them. The
        // tests compare them with now() after the terminal is given back.
        tcgetattr(master_, &before_);
        pid_ = fork();
        if (pid_ == 0) {
            // setsid comes first because only a session leader without a controlling terminal can
            // take one with TIOCSCTTY. The child's group then gets the signals that the terminal
            // makes from typed keys.
            if (controlling) {
                setsid();
                ioctl(slave, TIOCSCTTY, 0);
            } else {
                // It stays in the test's session: the parent, in another group of the same
                // session, keeps this group from being orphaned. The default action of SIGTSTP
                // does not stop an orphaned group.
                setpgid(0, 0);  // a group of its own that a stop signal can stop
            }
            // Several tests end the child with signals such as SIGSEGV and SIGABRT, which would
            // otherwise leave core files behind.
            rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            ::close(master_);
            dup2(slave, 0);
            dup2(slave, 1);
            ::close(slave);
            // If the body returns, _exit ends the child at once. It must not run on into the test
            // program's code, nor flush stdio buffers copied from the parent.
            body();
            _exit(0);
        }
        ::close(slave);
    }
    ~ChildOnTerminal() {
        // A child already collected must not be signalled again, because its process id may have
        // passed to another process. SIGKILL also ends a child that is still stopped.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    // A copy would kill the same child and close the same descriptor a second time.
    ChildOnTerminal(const ChildOnTerminal &) = delete;
    ChildOnTerminal &operator=(const ChildOnTerminal &) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads what the child wrote until `marker` appears (or 5 s pass); everything so far.
    std::string read_until(const std::string &marker) {
        // The search begins at searched_, so a marker found earlier does not count again and each
        // call needs a later occurrence. Only polls that bring nothing add to `waited`, so the
        // limit is 5 s of silence in total, not of running time.
        for (int waited = 0; output_.find(marker, searched_) == std::string::npos && waited < 5000;) {
            pollfd pf{master_, POLLIN, 0};
            if (poll(&pf, 1, 50) <= 0) {
                waited += 50;
                continue;
            }
            char chunk[4096];
            ssize_t n = read(master_, chunk, sizeof chunk);
            // Once the child has gone and its output is drained, reading the master side fails or
            // gives end of file, so the wait ends early.
            if (n <= 0) break;
            output_.append(chunk, static_cast<size_t>(n));
        }
        size_t at = output_.find(marker, searched_);
        // With "READY" found at offset 100, searched_ becomes 105. If the marker never came,
        // searched_ stays where it was. The result is the whole output in either case, so a caller
        // that cares about position must cut it itself.
        if (at != std::string::npos) searched_ = at + marker.size();
        return output_;
    }
    // The output after the last marker found.
    std::string since_marker() const { return output_.substr(searched_); }

    // Blocks without a time limit unless the options say otherwise. With WUNTRACED it also returns
    // when the child stops.
    int wait_status(int options = 0) {
        int status = 0;
        waitpid(pid_, &status, options);
        // A stopped child still exists, so it is not marked as reaped, and the destructor still
        // kills it if the test ends early.
        if (!(options & WUNTRACED) || !WIFSTOPPED(status)) reaped_ = true;
        return status;
    }
    // Bytes written to the master side reach the child as typed input, so the terminal's current
    // modes decide whether 0x03 is a signal or a plain byte.
    void type(const std::string &bytes) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        (void)n;
    }

    // Asking through the master side shows the modes that the child has set on its own side, even
    // while the child is stopped or after it has ended.
    termios now() const {
        termios t{};
        tcgetattr(master_, &t);
        return t;
    }
    const termios &before() const { return before_; }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    termios before_{};
    std::string output_;
    // Offset in output_ just past the last marker found, where the next search starts.
    size_t searched_ = 0;
};

// The body of a child: the library on the terminal backend, started by wn_init, mouse on.
void start_library_and(const std::function<void()> &then) {
    // The fork copied whatever library state the test process had, so the child resets it before
    // choosing its own backend.
    ts_reset();
    p::terminal::Options options;
    // Type and character set are given here so that the expected sequences do not hang on the
    // environment of the test run.
    options.term = "xterm-256color";
    options.utf8 = 1;
    p::terminal::start(options);
    p::select(p::terminal::backend());
    wn_init();
    p::present();
    // Written after the first present, so a test that has seen READY knows the session has started
    // and may send signals or keys.
    p::write_out("READY", 5);
    then();
}

// Compares the four flag words only. Control characters and speeds are left out.
bool same_modes(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag;
}

// `tail` is the output to be searched. The caller cuts it when earlier output could hold the same
// strings.
void expect_given_back(const std::string &tail) {
    for (const char *s : kGiveBack)
        EXPECT_NE(std::string::npos, tail.find(s)) << visible_bytes(s) << " in " << visible_bytes(tail);
    EXPECT_NE(std::string::npos, tail.find("\x1b[?1000l")) << "mouse reporting off";
}

// The child inherits signal dispositions through fork, so asking in the test process is enough.
// With SA_SIGINFO the handler is held in another member, so sa_handler is looked at only when that
// flag is clear.
bool handled_by_default(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL;
}

TEST(TerminalSession, TakenInRawModeAndGivenBackAtReset) {
    ChildOnTerminal child([] {
        start_library_and([] {
            termios raw{};
            tcgetattr(0, &raw);
            // Raw here means no line editing, echo or signal keys, and on input no change of CR to
            // NL and no Ctrl-S/Ctrl-Q flow control.
            bool is_raw = !(raw.c_lflag & (ICANON | ECHO | ISIG)) && !(raw.c_iflag & (ICRNL | IXON));
            // A failed expectation in the child would not reach the test process, so the child
            // reports its finding as text on the terminal.
            p::write_out(is_raw ? "RAW" : "COOKED", is_raw ? 3 : 6);
            ts_reset();
            p::write_out("RESET", 5);
            // The child stays alive, so what the test sees was done by ts_reset and not by the end
            // of the process.
            pause();
        });
    });
    ASSERT_TRUE(child.started());
    std::string taken = child.read_until("READY");
    EXPECT_NE(std::string::npos, taken.find("\x1b[?1049h")) << visible_bytes(taken);
    EXPECT_NE(std::string::npos, taken.find("\x1b[?1h\x1b=")) << "keypad transmit";
    EXPECT_NE(std::string::npos, taken.find("\x1b[?1000h\x1b[?1002h\x1b[?1006h")) << "mouse";
    EXPECT_NE(std::string::npos, child.read_until("RAW").find("RAW"));
    std::string all = child.read_until("RESET");
    ASSERT_NE(std::string::npos, all.find("RESET"));
    // Cut at RAW, so that sequences sent while the session was starting cannot satisfy the check.
    expect_given_back(all.substr(all.find("RAW")));
    EXPECT_TRUE(same_modes(child.before(), child.now()));
    kill(child.pid(), SIGKILL);
    child.wait_status();
}

TEST(TerminalSession, GivenBackAtExit) {
    // std::exit runs the exit handlers, which the _exit after a child's body would skip.
    ChildOnTerminal child([] { start_library_and([] { std::exit(0); }); });
    ASSERT_TRUE(child.started());
    child.read_until("READY");
    // The child is collected first. What it wrote on its way out is still held by the
    // pseudo-terminal, and read_until fetches it afterwards.
    int status = child.wait_status();
    EXPECT_TRUE(WIFEXITED(status));
    expect_given_back(child.read_until("\x1b[?1049l"));
    EXPECT_TRUE(same_modes(child.before(), child.now()));
}

TEST(TerminalSession, GivenBackOnFatalSignalsWhichThenActAsUsual) {
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    for (int sig : signals) {
        SCOPED_TRACE(strsignal(sig));
        if (!handled_by_default(sig)) {
            std::printf("signal %d is taken by a sanitizer here: not checked\n", sig);
            continue;
        }
        // The child only waits, so nothing but the signal can end it.
        ChildOnTerminal child([] { start_library_and([] { for (;;) pause(); }); });
        ASSERT_TRUE(child.started());
        child.read_until("READY");
        kill(child.pid(), sig);
        int status = child.wait_status();
        // The status must show death by the signal itself. A handler that restored the terminal
        // and then called exit would fail here.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(sig, WTERMSIG(status));
        expect_given_back(child.read_until("\x1b[?1049l"));
        EXPECT_TRUE(same_modes(child.before(), child.now()));
    }
}

TEST(TerminalSession, CtrlCDuringTheErrorPromptEndsTheProcessWithTheTerminalBack) {
    ChildOnTerminal child([] {
        start_library_and([] {
            error_flag = 1;
            wn_openw(300);  // a bad handle: the report and its prompt
        });
    }, true);
    // The `true` above makes this the child's controlling terminal, without which the typed Ctrl-C
    // would send no signal.
    ASSERT_TRUE(child.started());
    child.read_until("continue?");
    // The prompt is written just before the line is read in cooked mode: wait for that mode,
    // or a Ctrl-C typed in between is only a byte of the line.
    termios prompt = child.now();
    // Looks every 10 ms, for about 5 s at most. The expectations below report the case where the
    // mode never came.
    for (int waited = 0; !(prompt.c_lflag & ICANON) && waited < 5000; waited += 10) {
        usleep(10000);
        prompt = child.now();
    }
    EXPECT_TRUE(prompt.c_lflag & ICANON) << "the line is read with line editing";
    EXPECT_TRUE(prompt.c_lflag & ECHO);
    // With signal keys on, the terminal turns this byte into SIGINT for the child's group. No test
    // code sends the signal.
    child.type("\x03");
    int status = child.wait_status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGINT, WTERMSIG(status));
    expect_given_back(child.read_until("\x1b[?1049l"));
    EXPECT_TRUE(same_modes(child.before(), child.now()));
}

TEST(TerminalSession, AStopGivesTheTerminalBackAndContinuingTakesItAgain) {
    ChildOnTerminal child([] {
        start_library_and([] {
            // One cell, the character S and its attribute byte, gives the later repaint something
            // the test can recognise.
            uint8_t cell[2] = {'S', 0x1E};
            p::vio_wrt_cell_str(cell, 2, 3, 3);
            p::KeyInfo key;
            p::kbd_char_in(&key, p::kWait);  // waits; a repaint comes while it waits
            p::write_out("KEY", 3);
            for (;;) pause();
        });
    });
    ASSERT_TRUE(child.started());
    child.read_until("READY");
    kill(child.pid(), SIGTSTP);
    // Waiting for the stop to be reported means that the terminal's modes are looked at only when
    // the child has finished giving it back.
    int status = child.wait_status(WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    expect_given_back(child.read_until("\x1b[?1049l"));
    EXPECT_TRUE(same_modes(child.before(), child.now()));

    kill(child.pid(), SIGCONT);
    std::string again = child.read_until("\x1b[?1049h");
    EXPECT_NE(std::string::npos, again.find("\x1b[?1049h"));
    // The search goes on after the sequence just found, so an S painted before the stop does not
    // count.
    child.read_until("S");  // the screen painted anew
    termios raw = child.now();
    EXPECT_FALSE(raw.c_lflag & ICANON);
    // The child has been in the same kbd_char_in call since before the stop, so KEY shows that the
    // wait survived it.
    child.type("k");
    EXPECT_NE(std::string::npos, child.read_until("KEY").find("KEY"));
}

// A child that reads keys and writes each code ("KEY 2C1A") until it has read `count`.
void read_and_show_keys(int count) {
    uint8_t cell[2] = {'S', 0x1E};
    p::vio_wrt_cell_str(cell, 2, 3, 3);
    for (int i = 0; i < count; ++i) {
        p::KeyInfo key;
        p::kbd_char_in(&key, p::kWait);
        char text[16];
        // The scan code goes in the high byte and the character in the low one: 0x25 and 0x6B give
        // "KEY 256B.". The closing full stop marks the code as complete for read_until.
        int n = std::snprintf(text, sizeof text, "KEY %04X.", key.scan << 8 | key.ch);
        p::write_out(text, static_cast<size_t>(n));
    }
    // Returning would end the child, and the tests still look at its terminal after the last key.
    for (;;) pause();
}

TEST(TerminalJobControl, TheSuspendKeyStopsWithTheTerminalBackAndContinuingRepaints) {
    // Two keys are enough for three typed ones: Ctrl-C and k are read as keys, while Ctrl-Z is
    // acted on and uses up no turn of the loop.
    ChildOnTerminal child([] { start_library_and([] { read_and_show_keys(2); }); });
    ASSERT_TRUE(child.started());
    child.read_until("READY");
    child.type("\x03");
    EXPECT_NE(std::string::npos, child.read_until("KEY 2E03.").find("KEY 2E03.")) << "Ctrl-C is a key";
    child.type("\x1a");  // acted on when read, as the terminal's own suspend key would be
    int status = child.wait_status(WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    // The child must be stopped by SIGTSTP, as a terminal's suspend key would do it, and not by
    // SIGSTOP.
    EXPECT_EQ(SIGTSTP, WSTOPSIG(status));
    expect_given_back(child.read_until("\x1b[?1049l"));
    EXPECT_TRUE(same_modes(child.before(), child.now())) << "cooked as before";

    kill(child.pid(), SIGCONT);
    std::string again = child.read_until("\x1b[?1049h");
    ASSERT_NE(std::string::npos, again.find("\x1b[?1049h"));
    EXPECT_NE(std::string::npos, child.read_until("S").find('S', again.find("\x1b[?1049h")))
        << "the whole screen is sent again";
    EXPECT_FALSE(child.now().c_lflag & ICANON) << "raw again";
    // k has scan code 25 and character 6B. Had Ctrl-Z also come through as a key, 2C1A would have
    // been the second code and k would never have been shown.
    child.type("k");
    std::string rest = child.read_until("KEY 256B.");
    EXPECT_NE(std::string::npos, rest.find("KEY 256B.")) << "the next key, and no Ctrl-Z key before it";
    EXPECT_EQ(std::string::npos, rest.find("KEY 2C1A")) << visible_bytes(rest);
}

// What the suspend key does when job control is off, when the program took or ignores
// SIGTSTP, and when stty moved the suspend character elsewhere. Each child reads two keys.
struct SuspendCase {
    const char *name;
    void (*before_start)();  // runs in the child before the library starts
    bool job_control;         // the setting, made after wn_init
    const char *typed;
    // Searched for as one unbroken string, so nothing may be written between two codes. It also
    // serves as the marker that ends the reading.
    const char *keys;         // what the child reads, as it writes it
    // Separate from `stops`, because a program's own SIGTSTP handler has the terminal given back
    // although the process runs on.
    bool given_back;          // the terminal was given back and taken again in between
    bool stops;               // the process stops (and the test continues it)
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const SuspendCase &c, std::ostream *os) { *os << c.name; }

void nothing_before() {}
// Uses write because it may be called in a signal handler, which printf may not. It returns
// normally, so the process goes on without stopping.
void on_program_tstp(int) { ssize_t n = write(1, "HANDLER", 7); (void)n; }
// Runs before the library starts, so the library finds the program's handler already in place.
void program_handles_tstp() {
    struct sigaction action {};
    action.sa_handler = on_program_tstp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
}
void program_ignores_tstp() { signal(SIGTSTP, SIG_IGN); }
void suspend_on_ctrl_x() {
    termios t{};
    tcgetattr(0, &t);
    // 0x18 is Ctrl-X. Ctrl-Z then has no special meaning on this terminal.
    t.c_cc[VSUSP] = 0x18;
    tcsetattr(0, TCSANOW, &t);
}
// With ISIG cleared before the library starts, the terminal itself has no working suspend key, and
// Ctrl-Z is expected to arrive as a key.
void signal_keys_off() {
    termios t{};
    tcgetattr(0, &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    tcsetattr(0, TCSANOW, &t);
}

class TerminalSuspendKey : public ::testing::TestWithParam<SuspendCase> {};

TEST_P(TerminalSuspendKey, ArrivesOrActsAsSet) {
    const SuspendCase &c = GetParam();
    // Capturing by reference is fine across the fork, since the child has its own copy of the
    // test's memory.
    ChildOnTerminal child([&c] {
        c.before_start();
        start_library_and([&c] {
            ts_terminal_job_control(c.job_control);
            read_and_show_keys(2);
        });
    });
    ASSERT_TRUE(child.started());
    child.read_until("READY");
    child.type(c.typed);
    // Without the SIGCONT the child would stay stopped and never read the remaining keys.
    if (c.stops) {
        int status = child.wait_status(WUNTRACED);
        ASSERT_TRUE(WIFSTOPPED(status));
        kill(child.pid(), SIGCONT);
    }
    std::string all = child.read_until(c.keys);
    // Starting the session already sent the enter sequence once. Cutting at READY leaves only what
    // the keys brought about.
    std::string after_ready = all.substr(all.find("READY"));
    ASSERT_NE(std::string::npos, after_ready.find(c.keys)) << visible_bytes(after_ready);
    size_t gave = after_ready.find("\x1b[?1049l"), took = after_ready.find("\x1b[?1049h");
    if (c.given_back) {
        ASSERT_NE(std::string::npos, gave) << visible_bytes(after_ready);
        // A missing enter sequence makes `took` npos, the largest value, which passes this check
        // but fails the next one. The two together demand that it is there and in order.
        EXPECT_LT(gave, took) << "given back, then taken again";
        EXPECT_LT(took, after_ready.find(c.keys));
        // Only this case installs the handler that writes HANDLER.
        if (c.before_start == program_handles_tstp) {
            size_t handler = after_ready.find("HANDLER");
            EXPECT_LT(gave, handler) << "the program's handler runs with the terminal given back";
            EXPECT_LT(handler, took);
        }
    } else {
        EXPECT_EQ(std::string::npos, gave) << visible_bytes(after_ready);
    }
}

// In MovedByStty, for example, 0x1A is read as key 2C1A, 0x18 then stops the process, and after
// SIGCONT k is read as 256B. In Ignored, Ctrl-Z vanishes: no key, no stop, and the terminal is not
// given back.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalSuspendKey,
    ::testing::Values(
        SuspendCase{"JobControlOff", nothing_before, false, "\x1a" "k", "KEY 2C1A.KEY 256B.", false, false},
        SuspendCase{"ProgramsHandler", program_handles_tstp, true, "\x1a" "k", "KEY 256B.", true, false},
        SuspendCase{"Ignored", program_ignores_tstp, true, "\x1a" "k", "KEY 256B.", false, false},
        SuspendCase{"MovedByStty", suspend_on_ctrl_x, true, "\x1a\x18" "k", "KEY 2C1A.KEY 256B.", true, true},
        SuspendCase{"SignalKeysOff", signal_keys_off, true, "\x1a" "k", "KEY 2C1A.KEY 256B.", false, false}),
    [](const ::testing::TestParamInfo<SuspendCase> &info) { return std::string(info.param.name); });

TEST(TerminalJobControl, TheSettingHoldsAtAnyTimeAndResetTurnsItOn) {
    ts_reset();
    EXPECT_TRUE(p::settings.job_control) << "on by default";
    EXPECT_EQ(0, ts_use_memory(80, 25, 5));
    wn_init();
    EXPECT_EQ(0, ts_terminal_job_control(0)) << "also after wn_init";
    EXPECT_FALSE(p::settings.job_control);
    // Any nonzero value turns the setting on and is stored as true.
    EXPECT_EQ(0, ts_terminal_job_control(7));
    EXPECT_TRUE(p::settings.job_control);
    // Turned off first, so that the check after ts_reset shows a change and not just the value
    // already there.
    ts_terminal_job_control(0);
    ts_reset();
    EXPECT_TRUE(p::settings.job_control);
}

TEST(TerminalSession, ResetGivesBackTheScreenAndCursor) {
    TerminalRig rig({});
    rig.open();
    // The last value, -1, is what hides the cursor, as the check after present shows.
    p::CursorInfo hidden{6, 7, 1, -1};
    p::vio_set_cur_type(&hidden);
    rig.present();
    EXPECT_TRUE(rig.terminal().alternate_screen);
    EXPECT_FALSE(rig.terminal().cursor_visible);
    ts_reset();
    std::string sent = rig.take_output();
    EXPECT_FALSE(rig.terminal().alternate_screen);
    EXPECT_TRUE(rig.terminal().cursor_visible);
    // Searching for an empty string always succeeds, so the next check would prove nothing without
    // this one.
    ASSERT_FALSE(p::terminal::caps().se.empty());
    EXPECT_NE(std::string::npos, sent.find(p::terminal::caps().se)) << "cursor shape reset";
    EXPECT_NE(std::string::npos, sent.find("\x1b[?1l\x1b>")) << "keypad transmit off";
}

TEST(TerminalKernel, SemaphoreNames) {
    EXPECT_EQ("/TSSEMSYS", p::terminal::kernel::semaphore_name("\\SEM\\TSSEMSYS"));
    EXPECT_EQ("/TSSEMSYS", p::terminal::kernel::semaphore_name("\\sem\\TSSEMSYS"));
    EXPECT_EQ("/A.B", p::terminal::kernel::semaphore_name("\\SEM\\A\\B"));
    EXPECT_EQ("/X", p::terminal::kernel::semaphore_name("X"));
}

TEST(TerminalKernel, TheSystemSemaphoreIsOwnersOnlyAndClearsOnce) {
    // The process id keeps test runs at the same time from sharing a semaphore.
    std::string name = "\\SEM\\TSTEST" + std::to_string(getpid());
    std::string posix = "/TSTEST" + std::to_string(getpid());
    // Removes one left by an earlier run that had the same process id, whose mode and count would
    // upset the checks.
    sem_unlink(posix.c_str());
    TerminalRig rig({});
    uint32_t handle = 0;
    p::dos_create_sem(1, &handle, name.c_str());
    ASSERT_EQ(1u, handle);
    struct stat st {};
    // On Linux glibc keeps a named semaphore as a file under /dev/shm, with "sem." before the name
    // without its slash.
    ASSERT_EQ(0, stat(("/dev/shm/sem." + posix.substr(1)).c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    sem_t *same = sem_open(posix.c_str(), 0);
    ASSERT_NE(SEM_FAILED, same);
    EXPECT_EQ(0, sem_trywait(same)) << "created free";
    // The first call took the count from 1 to 0, so this one must fail. The two clears below
    // therefore start from 0, and a plain post for each would leave 2.
    EXPECT_NE(0, sem_trywait(same));
    p::dos_sem_clear(handle);
    p::dos_sem_clear(handle);
    int value = -1;
    sem_getvalue(same, &value);
    EXPECT_EQ(1, value) << "clearing twice frees it once";
    sem_close(same);
    sem_unlink(posix.c_str());
}

TEST(TerminalKernel, SleepWaitsAtLeastAsLongAsAskedAndTheMachineIsProtected) {
    TerminalRig rig({});
    uint32_t before = p::terminal::input::now_ms();
    p::dos_sleep(30);
    // Only the lower bound is checked, since a busy machine may wake the process late.
    EXPECT_GE(p::terminal::input::now_ms() - before, 30u);
    uint8_t mode = 0;
    p::dos_get_machine_mode(&mode);
    EXPECT_EQ(1, mode);
}

TEST(TerminalChoice, TerminalsThatCannotPlaceTheCursorAreNotUsed) {
    EXPECT_TRUE(p::terminal::cannot_address("dumb"));
    EXPECT_FALSE(p::terminal::cannot_address("xterm"));
    // A type that is not known is not refused. It gets the defaults checked in the next test.
    EXPECT_FALSE(p::terminal::cannot_address("no-such-terminal-type"));
}

TEST(TerminalChoice, UnknownTypesGetXtermDefaults) {
    p::terminal::Caps caps = p::terminal::load_caps("no-such-terminal-type", -1);
    EXPECT_FALSE(caps.from_database);
    EXPECT_EQ("\x1b[?1049h", caps.smcup);
    // The arguments count from 0 and the sequence from 1, so 2 and 4 become 3 and 5.
    EXPECT_EQ("\x1b[3;5H", caps.apply(caps.cup, 2, 4));
    // Colours from 8 up use the bright codes: foreground 9 gives 90 + 1 = 91, and background 12
    // gives 100 + 4 = 104.
    EXPECT_EQ("\x1b[91m", caps.apply(caps.setaf, 9));
    EXPECT_EQ("\x1b[104m", caps.apply(caps.setab, 12));
    EXPECT_TRUE(caps.mouse);
    p::terminal::Caps vt = p::terminal::load_caps("vt100", -1);
    EXPECT_TRUE(vt.from_database);
    // Terminfo writes delays as $<...> inside a string. Sent as they stand, they would show up as
    // text on the screen.
    EXPECT_EQ(std::string::npos, vt.cup.find("$<")) << "padding left out";
    EXPECT_FALSE(vt.mouse);
}

// Saves the three locale variables before each test and puts them back after it, so the changes do
// not leak into other tests.
class LocaleVariables : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char *name : kNames) {
            const char *value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can restore either state exactly.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }
    // A null pointer unsets the variable, while "" sets it to an empty value. The parameters must
    // stay in the order of kNames.
    static void set(const char *all, const char *ctype, const char *lang) {
        const char *values[] = {all, ctype, lang};
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (values[i]) setenv(kNames[i], values[i], 1);
            else unsetenv(kNames[i]);
        }
    }
    static constexpr const char *kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleVariables, TheFirstSetVariableDecides) {
    // LC_ALL goes before LC_CTYPE, and that before LANG. The first that is set decides even if it
    // is not UTF-8: LC_CTYPE=C beats LANG=en_US.UTF-8. An empty value counts as unset, so
    // LC_ALL="" leaves the choice to LC_CTYPE. Both spellings, UTF-8 and utf8, are accepted.
    const struct {
        const char *all, *ctype, *lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},     {nullptr, nullptr, "en_US.UTF-8", true},
        {nullptr, "C", "en_US.UTF-8", false},   {"de_DE.utf8", "C", nullptr, true},
        {"", "C.UTF-8", nullptr, true},         {"POSIX", nullptr, "C.UTF-8", false},
        {nullptr, "en_GB.ISO-8859-1", "C.UTF-8", false},
    };
    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer refers to.
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    for (const auto &c : cases) {
        set(c.all, c.ctype, c.lang);
        EXPECT_EQ(c.utf8, p::terminal::locale_is_utf8())
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
        EXPECT_EQ(before, std::setlocale(LC_CTYPE, nullptr)) << "the program's locale is left alone";
    }
}

}  // namespace
