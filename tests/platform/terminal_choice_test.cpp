// The choice of platform: the terminal on standard input and output, else the controlling
// terminal, else the memory screen; TESSELLA_SCREEN; the query of the platform in use. The
// cases that need a terminal run a small program (tests/platform/tty/choice_probe.c) in a
// child process whose controlling terminal, if any, is a pseudo-terminal that the test holds,
// so that no test ever opens the terminal the tests were started from.
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "tessella.h"
#include "tessella_platform.h"

namespace p = ts::platform;

namespace {

constexpr const char *kScreenMarker = "ON-THE-SCREEN";
constexpr const char *kProgramOutput = "PROGRAM-OUTPUT";
constexpr uint16_t kTypedX = 0x2D78;    // the key the test types on the terminal
constexpr uint16_t kFileZ = 0x2C7A;     // the first key of the input file
constexpr uint16_t kEnter = 0x1C0D;     // what the memory platform reads without input
constexpr int kWaitMs = 10000;

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return ::remove(path);
}

// Where a standard stream of the probe goes.
enum class Stream { terminal, file };
// Where the probe's screen is expected.
enum class Screen { none, terminal, file };

struct ChoiceCase {
    const char *name;
    bool controlling;          // the pseudo-terminal is the probe's controlling terminal
    Stream in, out;            // its standard input and output
    const char *screen_env;    // TESSELLA_SCREEN, or null for none
    const char *term;          // TERM
    bool use_terminal;         // the probe calls ts_use_terminal instead of the default
    int16_t platform;          // expected: ts_platform_in_use after wn_init
    bool opens_tty;            // a descriptor of the controlling terminal was opened
    Screen screen;             // where the window was drawn
    uint16_t key;              // what kb_getxc returned
};

// What one run of the probe left behind.
struct ProbeRun {
    std::string report;    // the probe's report file
    std::string terminal;  // everything written on the pseudo-terminal
    std::string out_file;  // its standard output when that was a file
    std::string errors;    // its standard error
    int status = -1;
    bool raw_while_running = false;  // the terminal's line editing was off at the screen
    bool settings_given_back = false;
};

// Runs the probe of one case in a child process and collects what it did.
class ProbeRunner {
  public:
    ProbeRunner() {
        char name[] = "/tmp/tessella-choice-XXXXXX";
        if (mkdtemp(name)) dir_ = name;
    }
    ~ProbeRunner() {
        if (!dir_.empty()) nftw(dir_.c_str(), remove_entry, 8, FTW_DEPTH | FTW_PHYS);
    }
    ProbeRunner(const ProbeRunner &) = delete;
    ProbeRunner &operator=(const ProbeRunner &) = delete;

    bool ready() const { return !dir_.empty(); }

    ProbeRun run(const ChoiceCase &c) {
        ProbeRun result;
        std::string report = dir_ + "/report", in_path = dir_ + "/in", out_path = dir_ + "/out",
                    err_path = dir_ + "/err";
        std::ofstream(in_path) << "zq";
        int master = -1, slave = -1;
        winsize size{25, 80, 0, 0};
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return result;
        termios before{};
        tcgetattr(master, &before);
        pid_t pid = fork();
        if (pid == 0) {
            ::close(master);
            exec_probe(c, slave, report, in_path, out_path, err_path);
        }
        ::close(slave);
        bool typed = false;
        for (int waited = 0; waited < kWaitMs;) {
            if (!drain(master, &result.terminal)) waited += 50;
            if (!typed && c.screen == Screen::terminal &&
                result.terminal.find(kScreenMarker) != std::string::npos) {
                termios now{};
                tcgetattr(master, &now);
                result.raw_while_running = !(now.c_lflag & ICANON) && !(now.c_lflag & ECHO);
                ssize_t n = ::write(master, "x", 1);
                typed = n == 1;
            }
            if (waitpid(pid, &result.status, WNOHANG) == pid) {
                pid = -1;
                break;
            }
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &result.status, 0);
        }
        while (drain(master, &result.terminal)) {
        }
        termios after{};
        tcgetattr(master, &after);
        result.settings_given_back = after.c_lflag == before.c_lflag &&
                                     after.c_iflag == before.c_iflag &&
                                     after.c_oflag == before.c_oflag;
        ::close(master);
        result.report = read_file(report);
        result.out_file = read_file(out_path);
        result.errors = read_file(err_path);
        return result;
    }

  private:
    // Reads what is waiting on the terminal, waiting up to 50 ms for it (also when no
    // process holds the terminal any more); false when nothing came.
    static bool drain(int master, std::string *into) {
        pollfd pf{master, POLLIN, 0};
        if (poll(&pf, 1, 50) <= 0 || !(pf.revents & POLLIN)) {
            if (pf.revents & POLLHUP) usleep(50 * 1000);  // poll returns at once then
            return false;
        }
        char chunk[4096];
        ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0) return false;
        into->append(chunk, static_cast<size_t>(n));
        return true;
    }

    [[noreturn]] static void exec_probe(const ChoiceCase &c, int slave, const std::string &report,
                                        const std::string &in_path, const std::string &out_path,
                                        const std::string &err_path) {
        setsid();  // a new session: no controlling terminal unless one is taken below
        if (c.controlling && ioctl(slave, TIOCSCTTY, 0) != 0) _exit(120);
        int in = c.in == Stream::terminal ? slave : ::open(in_path.c_str(), O_RDONLY);
        int out = c.out == Stream::terminal
                      ? slave
                      : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(121);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (int fd : {in, out, err, slave})
            if (fd > 2) ::close(fd);
        setenv("TERM", c.term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        if (c.screen_env) setenv("TESSELLA_SCREEN", c.screen_env, 1);
        else unsetenv("TESSELLA_SCREEN");
        const char *mode = c.use_terminal ? "explicit" : "default";
        execl(TESSELLA_CHOICE_PROBE, TESSELLA_CHOICE_PROBE, report.c_str(), mode,
              static_cast<char *>(nullptr));
        _exit(122);
    }

    std::string dir_;
};

std::string line_of(const std::string &report, const std::string &prefix) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "";
}

int count_lines(const std::string &report, const std::string &prefix) {
    std::istringstream lines(report);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

constexpr Stream T = Stream::terminal, F = Stream::file;
constexpr int16_t kMem = TS_PLATFORM_MEMORY, kTerm = TS_PLATFORM_TERMINAL;
constexpr const char *kXterm = "xterm-256color";

const ChoiceCase kCases[] = {
    // name                                     ctty   in out env         TERM    explicit platform tty  screen            key
    {"both streams on the terminal",             true,  T, T, nullptr,    kXterm, false, kTerm, false, Screen::terminal, kTypedX},
    {"output to a file",                         true,  T, F, nullptr,    kXterm, false, kTerm, true,  Screen::terminal, kTypedX},
    {"input from a file",                        true,  F, T, nullptr,    kXterm, false, kTerm, true,  Screen::terminal, kTypedX},
    {"input and output files",                   true,  F, F, nullptr,    kXterm, false, kTerm, true,  Screen::terminal, kTypedX},
    {"no controlling terminal",                  false, F, F, nullptr,    kXterm, false, kMem,  false, Screen::none,     kEnter},
    {"no terminal at all, TESSELLA_SCREEN=terminal", false, F, F, "terminal", kXterm, false, kMem, false, Screen::none, kEnter},
    {"no controlling terminal, output on one",   false, F, T, nullptr,    kXterm, false, kTerm, false, Screen::terminal, kFileZ},
    {"TESSELLA_SCREEN=memory on a terminal",     true,  T, T, "memory",   kXterm, false, kMem,  false, Screen::none,     kEnter},
    {"TESSELLA_SCREEN=memory, files",            true,  F, F, "memory",   kXterm, false, kMem,  false, Screen::none,     kEnter},
    {"TESSELLA_SCREEN=terminal, files",          true,  F, F, "terminal", kXterm, false, kTerm, true,  Screen::terminal, kTypedX},
    {"TESSELLA_SCREEN=garbage is ignored",       true,  F, F, "garbage",  kXterm, false, kTerm, true,  Screen::terminal, kTypedX},
    {"TESSELLA_SCREEN=Memory is not memory",     true,  T, F, "Memory",   kXterm, false, kTerm, true,  Screen::terminal, kTypedX},
    {"TESSELLA_SCREEN empty is ignored",         true,  F, T, "",         kXterm, false, kTerm, true,  Screen::terminal, kTypedX},
    {"a dumb terminal is not drawn on",          true,  F, F, nullptr,    "dumb", false, kMem,  false, Screen::none,     kEnter},
    {"TESSELLA_SCREEN=terminal takes even dumb", true,  T, T, "terminal", "dumb", false, kTerm, false, Screen::terminal, kTypedX},
    {"ts_use_terminal, output to a file",        true,  T, F, nullptr,    kXterm, true,  kTerm, true,  Screen::terminal, kTypedX},
    {"ts_use_terminal is not overridden",        true,  F, F, "memory",   kXterm, true,  kTerm, true,  Screen::terminal, kTypedX},
    {"ts_use_terminal without any terminal",     false, F, F, nullptr,    kXterm, true,  kTerm, false, Screen::file,     kFileZ},
};

TEST(TerminalChoice, TheTerminalIsStandardIoElseTheControllingTerminalElseMemory) {
    ProbeRunner runner;
    ASSERT_TRUE(runner.ready());
    for (const ChoiceCase &c : kCases) {
        SCOPED_TRACE(c.name);
        ProbeRun run = runner.run(c);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
            << "status " << run.status << "\nreport:\n" << run.report << "\nerrors:\n" << run.errors;
        EXPECT_EQ("0", line_of(run.report, "before ")) << "no choice before the first use";
        EXPECT_EQ(std::to_string(c.platform), line_of(run.report, "platform "));
        char key[8];
        snprintf(key, sizeof key, "%04X", c.key);
        EXPECT_EQ(key, line_of(run.report, "key "));
        EXPECT_EQ("0", line_of(run.report, "after-reset ")) << "ts_reset forgets the choice";

        // A controlling terminal opened for the screen closes across exec and at ts_reset.
        EXPECT_EQ(c.opens_tty ? 1 : 0, count_lines(run.report, "open tty-fd ")) << run.report;
        if (c.opens_tty) {
            EXPECT_TRUE(contains(run.report, "cloexec 1\n")) << run.report;
        }
        EXPECT_EQ(0, count_lines(run.report, "reset tty-fd ")) << run.report;

        // The screen only where expected; standard output keeps the program's own text.
        EXPECT_EQ(c.screen == Screen::terminal, contains(run.terminal, kScreenMarker));
        EXPECT_EQ(c.screen == Screen::file, contains(run.out_file, kScreenMarker));
        if (c.out == Stream::file) {
            if (c.screen != Screen::file) {
                EXPECT_EQ(std::string(kProgramOutput) + "\n", run.out_file) << "nothing of the screen in the file";
            }
            EXPECT_FALSE(contains(run.terminal, kProgramOutput));
        } else {
            EXPECT_TRUE(contains(run.terminal, kProgramOutput));
        }
        if (c.screen == Screen::terminal) {
            if (c.key == kTypedX) {  // the probe waited for the key: it was still running
                EXPECT_TRUE(run.raw_while_running) << "raw mode while the screen is shown";
            }
            EXPECT_TRUE(contains(run.terminal, "\x1b[?1049l")) << "the screen is given back";
        }
        EXPECT_TRUE(run.settings_given_back) << "the terminal's settings are as they were";
    }
}

// Runs `body` in a child process without a controlling terminal, its standard input and
// output on /dev/null; the test fails with the child's failures.
void in_child_without_terminal(const std::function<void()> &body) {
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setsid();
        int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        body();
        fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(TerminalChoice, UseTerminalSelectsTheBackendUntilStarted) {
    in_child_without_terminal([] {
        ts_reset();
        EXPECT_EQ(0, ts_use_terminal());
        EXPECT_STREQ("terminal", p::current().name);
        ts_reset();
        EXPECT_EQ(0, ts_use_memory(80, 25, 5));
        wn_init();
        EXPECT_EQ(-3, ts_use_terminal());
        ts_reset();
    });
}

TEST(TerminalChoice, ThePlatformInUseIsReportedWithoutMakingTheChoice) {
    in_child_without_terminal([] {
        unsetenv("TESSELLA_SCREEN");
        ts_reset();
        EXPECT_EQ(TS_PLATFORM_NONE, ts_platform_in_use());
        EXPECT_EQ(TS_PLATFORM_NONE, ts_platform_in_use()) << "asking twice still chooses nothing";
        EXPECT_FALSE(p::chosen());
        EXPECT_EQ(0, ts_use_memory(40, 20, 1));
        EXPECT_EQ(TS_PLATFORM_MEMORY, ts_platform_in_use());
        EXPECT_EQ(0, ts_use_terminal());
        EXPECT_EQ(TS_PLATFORM_TERMINAL, ts_platform_in_use()) << "the later choice counts";
        ts_reset();
        EXPECT_EQ(TS_PLATFORM_NONE, ts_platform_in_use());
        v_getmode();  // the first use makes the default choice
        EXPECT_EQ(TS_PLATFORM_MEMORY, ts_platform_in_use()) << "no terminal: memory";
        EXPECT_STREQ("memory", p::current().name);
        ts_reset();
    });
}

}  // namespace
