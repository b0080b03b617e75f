// Taking and giving back the terminal. Signal handlers only write the precomputed strings,
// set the saved terminal settings and leave events behind: everything they touch is plain
// data filled in before they can run, and they call only async-signal-safe functions.
#include "platform/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/terminal_output.h"

namespace ts::platform::terminal::session {

namespace {

constexpr size_t kStringCapacity = 2048;

struct Bytes {
    char data[kStringCapacity];
    size_t length;
};

Bytes take_bytes{}, give_bytes{};
int in_fd = 0, out_fd = 1;
int tty_fd = -1;  // the descriptor whose settings are changed, -1 for none
termios saved{}, raw_mode{};
bool have_saved = false;
volatile sig_atomic_t open_flag = 0;
volatile sig_atomic_t given_back = 0;
std::atomic<unsigned> events{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "handlers may touch it");
int wake[2] = {-1, -1};
bool exit_hook = false;

constexpr int kFatal[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                          SIGABRT, SIGBUS,  SIGFPE, SIGILL};

struct Installed {
    int sig;
    struct sigaction old;
    bool mine;
};
Installed installed[std::size(kFatal) + 3];
size_t installed_count = 0;

// ---- What the handlers do ----

void give_back_now() {
    write_all(out_fd, give_bytes.data, give_bytes.length);
    if (have_saved) tcsetattr(tty_fd, TCSADRAIN, &saved);
}

void take_again_now() {
    if (have_saved) tcsetattr(tty_fd, TCSADRAIN, &raw_mode);
    write_all(out_fd, take_bytes.data, take_bytes.length);
}

void post(unsigned event) {
    events.fetch_or(event);
    if (wake[1] >= 0) {
        char byte = 1;
        ssize_t ignored = ::write(wake[1], &byte, 1);
        (void)ignored;
    }
}

void set_default(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
}

// A fatal signal: the terminal back first, then the signal's default action.
void on_fatal(int sig) {
    int saved_errno = errno;
    if (open_flag) {
        open_flag = 0;
        give_back_now();
    }
    set_default(sig);
    raise(sig);  // blocked while this runs: it acts as soon as the handler returns
    errno = saved_errno;
}

void on_continue(int) {
    int saved_errno = errno;
    if (open_flag) {
        take_again_now();
        given_back = 0;
        post(kContinued);
    }
    errno = saved_errno;
}

void on_stop(int sig);

void install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

// Suspension from outside (Ctrl-Z arrives as a key): give the terminal back, stop, and take
// it again when continued.
void on_stop(int sig) {
    int saved_errno = errno;
    if (open_flag) {
        give_back_now();
        given_back = 1;
    }
    set_default(sig);
    sigset_t only, before;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, &before);
    raise(sig);  // the process stops here
    sigprocmask(SIG_SETMASK, &before, nullptr);
    install(sig, on_stop);
    if (given_back && open_flag) {
        take_again_now();
        given_back = 0;
        post(kContinued);
    }
    errno = saved_errno;
}

void on_resize(int) {
    int saved_errno = errno;
    post(kResized);
    errno = saved_errno;
}

// Installs `handler` where the signal still has its default action; a program's own
// handler or an ignored signal is left alone.
void install_if_default(int sig, void (*handler)(int)) {
    Installed &slot = installed[installed_count++];
    slot.sig = sig;
    slot.mine = false;
    if (sigaction(sig, nullptr, &slot.old) != 0) return;
    bool by_default = !(slot.old.sa_flags & SA_SIGINFO) && slot.old.sa_handler == SIG_DFL;
    if (!by_default) return;
    install(sig, handler);
    slot.mine = true;
}

void install_handlers() {
    installed_count = 0;
    for (int sig : kFatal) install_if_default(sig, on_fatal);
    install_if_default(SIGTSTP, on_stop);
    install_if_default(SIGCONT, on_continue);
    install_if_default(SIGWINCH, on_resize);
}

void remove_handlers() {
    for (size_t i = 0; i < installed_count; ++i)
        if (installed[i].mine) sigaction(installed[i].sig, &installed[i].old, nullptr);
    installed_count = 0;
}

// Keeps the handlers from running while the strings they write change.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

  private:
    sigset_t before_;
};

void copy(Bytes &to, std::string_view from) {
    to.length = std::min(from.size(), kStringCapacity);
    std::memcpy(to.data, from.data(), to.length);
}

termios make_raw(termios t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

void open_wake_pipe() {
    if (wake[0] >= 0) return;
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
}

void at_exit() { close(); }

}  // namespace

void configure(int in, int out) noexcept {
    in_fd = in;
    out_fd = out;
}

void set_strings(std::string_view take, std::string_view give) noexcept {
    SignalsHeld held;
    copy(take_bytes, take);
    copy(give_bytes, give);
}

bool open(bool signals) noexcept {
    if (open_flag) return false;
    tty_fd = isatty(in_fd) ? in_fd : isatty(out_fd) ? out_fd : -1;
    have_saved = tty_fd >= 0 && tcgetattr(tty_fd, &saved) == 0;
    if (have_saved) {
        raw_mode = make_raw(saved);
        tcsetattr(tty_fd, TCSADRAIN, &raw_mode);
    }
    open_wake_pipe();
    events.store(0);
    given_back = 0;
    if (signals) install_handlers();
    if (!exit_hook) exit_hook = std::atexit(at_exit) == 0;
    open_flag = 1;
    write_all(out_fd, take_bytes.data, take_bytes.length);
    return true;
}

void close() noexcept {
    if (!open_flag) return;
    {
        SignalsHeld held;
        open_flag = 0;
        give_back_now();
    }
    remove_handlers();
    have_saved = false;
}

bool is_open() noexcept { return open_flag != 0; }

void cooked() noexcept {
    if (!have_saved) return;
    termios t = saved;
    t.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    t.c_iflag |= ICRNL;
    tcsetattr(tty_fd, TCSADRAIN, &t);
}

void raw() noexcept {
    if (have_saved) tcsetattr(tty_fd, TCSADRAIN, &raw_mode);
}

bool size(uint16_t *cols, uint16_t *rows) noexcept {
    for (int fd : {out_fd, in_fd}) {
        winsize ws{};
        if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            *cols = ws.ws_col;
            *rows = ws.ws_row;
            return true;
        }
    }
    return false;
}

int wake_fd() noexcept { return wake[0]; }

bool events_waiting() noexcept { return events.load(std::memory_order_relaxed) != 0; }

unsigned take_events() noexcept {
    unsigned taken = events.exchange(0);
    if (taken && wake[0] >= 0) {
        char drain[64];
        while (::read(wake[0], drain, sizeof drain) > 0) {
        }
    }
    return taken;
}

void post_event(unsigned event) noexcept { post(event); }

int suspend_char() noexcept {
    if (!have_saved || !(saved.c_lflag & ISIG)) return -1;
    cc_t c = saved.c_cc[VSUSP];
    return c == _POSIX_VDISABLE ? -1 : c;
}

bool suspend() noexcept {
    if (!open_flag) return false;
    struct sigaction now {};
    if (sigaction(SIGTSTP, nullptr, &now) != 0) return false;
    bool plain = !(now.sa_flags & SA_SIGINFO);
    if (plain && now.sa_handler == SIG_IGN) return true;  // the key is swallowed, as a stop
    bool mine = plain && now.sa_handler == on_stop;    // on_stop gives back and takes again
    if (!mine) {
        SignalsHeld held;
        give_back_now();
        given_back = 1;
    }
    sigset_t only, before;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, &before);
    raise(SIGTSTP);  // the process stops here, or the program's handler runs
    sigprocmask(SIG_SETMASK, &before, nullptr);
    SignalsHeld held;
    if (given_back && open_flag) {  // unless a SIGCONT handler took the terminal already
        take_again_now();
        given_back = 0;
        post(kContinued);
    }
    return true;
}

}  // namespace ts::platform::terminal::session
