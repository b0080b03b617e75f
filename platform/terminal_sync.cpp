// Asking the terminal for synchronized update. The wait is short and bounded: a terminal
// that does not answer costs that much once, at the start of a session; an answer that comes
// later is a sequence the key decoder drops.
#include "platform/terminal_sync.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal_input.h"
#include "platform/terminal_output.h"

namespace ts::platform::terminal::synchronized {

namespace {

constexpr std::string_view kAnswerStart = "\x1b[?2026;";
constexpr std::string_view kAnswerEnd = "$y";
constexpr char kSet = '1', kReset = '2';

// Terminal types that read unknown sequences silently; "st" only as itself or "st-...".
constexpr std::string_view kQuiet[] = {
    "xterm", "tmux", "screen", "rxvt", "vt1", "vt2", "vt3", "vt4", "vt5", "alacritty",
    "kitty", "foot", "wezterm", "konsole", "vte", "gnome", "contour", "mintty", "st-",
};

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool may_ask(std::string_view term) noexcept {
    if (term == "st") return true;
    for (std::string_view prefix : kQuiet)
        if (starts_with(term, prefix)) return true;
    return false;
}

bool take_answer(std::string &bytes, bool *supported) noexcept {
    for (size_t at = bytes.find(kAnswerStart); at != std::string::npos;
         at = bytes.find(kAnswerStart, at + 1)) {
        size_t value = at + kAnswerStart.size();
        size_t end = bytes.find_first_not_of("0123456789", value);
        if (end == std::string::npos || end == value) continue;
        if (bytes.compare(end, kAnswerEnd.size(), kAnswerEnd) != 0) continue;
        *supported = end == value + 1 && (bytes[value] == kSet || bytes[value] == kReset);
        bytes.erase(at, end + kAnswerEnd.size() - at);
        return true;
    }
    return false;
}

bool ask(int in_fd, int out_fd, int timeout_ms, std::string *other) noexcept {
    std::string query(kQuery);
    if (!write_all(out_fd, query.data(), query.size())) return false;
    uint32_t deadline = input::now_ms() + static_cast<uint32_t>(timeout_ms);
    std::string got;
    bool supported = false, answered = false;
    while (!answered) {
        auto left = static_cast<int32_t>(deadline - input::now_ms());
        if (left <= 0) break;
        pollfd fd{in_fd, POLLIN, 0};
        int n = ::poll(&fd, 1, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !(fd.revents & POLLIN)) break;
        char chunk[256];
        ssize_t r = ::read(in_fd, chunk, sizeof chunk);
        if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (r <= 0) break;
        got.append(chunk, static_cast<size_t>(r));
        answered = take_answer(got, &supported);
    }
    other->append(got);
    return answered && supported;
}

}  // namespace ts::platform::terminal::synchronized
