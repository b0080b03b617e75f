// Synchronized update (DECSET 2026): whether the terminal has it, asked with a DECRQM query
// when its terminfo entry does not say. A terminal with it shows what arrives between the
// begin and end sequences at once, so a present never shows half drawn.
#pragma once

#include <string>
#include <string_view>

namespace ts::platform::terminal::synchronized {

inline constexpr const char *kBegin = "\x1b[?2026h";
inline constexpr const char *kEnd = "\x1b[?2026l";
inline constexpr const char *kQuery = "\x1b[?2026$p";  // DECRQM for mode 2026
inline constexpr int kQueryTimeoutMs = 100;

// Whether terminals of type `term` read a sequence they do not know without showing it, so
// that the query cannot appear on the screen: xterm and its kin, tmux, screen, rxvt and the
// VT terminals. Not the Linux console, which shows the end of such a sequence.
bool may_ask(std::string_view term) noexcept;

// Finds the answer to the query in `bytes` (Esc [ ? 2026 ; N $ y) and takes it out: true
// when found, with `supported` true for N 1 (set) or 2 (reset). Other answers (0 unknown,
// 3 and 4 permanent) mean there is nothing to switch.
bool take_answer(std::string &bytes, bool *supported) noexcept;

// Writes the query on `out_fd` and reads `in_fd` until the answer has come or `timeout_ms`
// have passed. Whatever else arrived meanwhile (keys typed) is appended to `other`, in order.
// True when the terminal has synchronized update.
bool ask(int in_fd, int out_fd, int timeout_ms, std::string *other) noexcept;

}  // namespace ts::platform::terminal::synchronized
