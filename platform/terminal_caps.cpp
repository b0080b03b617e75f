// Loading the terminal's capabilities: the terminfo entry of the terminal type when there is
// a usable one, else xterm's sequences; the entry is released once its strings are copied
// (its key strings too, into the decoder's table).
#include "platform/terminal_caps.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/terminal_keys.h"

// The terminfo interface; its header defines macros for every capability name.
#include <term.h>

namespace ts::platform::terminal {

namespace {

constexpr int kSetupOk = 0;  // setupterm found a usable entry
constexpr const char *kXtermAcs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr const char *kShapeSet = "\x1b[%p1%d q";
constexpr const char *kShapeReset = "\x1b[0 q";
constexpr const char *kSyncBegin = "\x1b[?2026h";
constexpr const char *kSyncEnd = "\x1b[?2026l";
constexpr int kSyncBeginParam = 1, kSyncEndParam = 2;

// Terminal types that follow xterm in mouse reporting and cursor shapes.
constexpr std::string_view kXtermLike[] = {
    "xterm", "rxvt", "tmux", "alacritty", "kitty", "foot", "wezterm", "konsole", "vte", "gnome",
};

bool xterm_like(std::string_view term) {
    for (std::string_view prefix : kXtermLike)
        if (term.substr(0, prefix.size()) == prefix) return true;
    return false;
}

void fill_acs(Caps &caps, const char *pairs) {
    caps.acs.fill(0);
    for (size_t i = 0; pairs[i] && pairs[i + 1]; i += 2) {
        auto letter = static_cast<uint8_t>(pairs[i]);
        if (letter < caps.acs.size()) caps.acs[letter] = static_cast<uint8_t>(pairs[i + 1]);
    }
}

// xterm's sequences: what a terminal of unknown type most likely understands.
Caps xterm_defaults(std::string_view term) {
    Caps c;
    c.term = std::string(term);
    c.smcup = "\x1b[?1049h";
    c.rmcup = "\x1b[?1049l";
    c.smkx = "\x1b[?1h\x1b=";
    c.rmkx = "\x1b[?1l\x1b>";
    c.clear = "\x1b[H\x1b[2J";
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.home = "\x1b[H";
    c.cuf = "\x1b[%p1%dC";
    c.cub = "\x1b[%p1%dD";
    c.cud = "\x1b[%p1%dB";
    c.cuu = "\x1b[%p1%dA";
    c.cub1 = "\b";
    c.civis = "\x1b[?25l";
    c.cnorm = "\x1b[?25h";
    c.ss = kShapeSet;
    c.se = kShapeReset;
    c.sgr0 = "\x1b(B\x1b[m";
    c.bold = "\x1b[1m";
    c.rev = "\x1b[7m";
    c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.colors = 16;
    c.smacs = "\x1b(0";
    c.rmacs = "\x1b(B";
    fill_acs(c, kXtermAcs);
    c.el = "\x1b[K";
    c.ech = "\x1b[%p1%dX";
    c.rep = "%p1%c\x1b[%p2%{1}%-%db";
    c.bce = true;
    c.csr = "\x1b[%i%p1%d;%p2%dr";
    c.ind = "\n";
    c.indn = "\x1b[%p1%dS";
    c.ri = "\x1bM";
    c.rin = "\x1b[%p1%dT";
    c.mouse = true;
    return c;
}

// `text` without the padding marks ("$<5>") that slow terminals needed: nothing here
// waits for them.
std::string without_padding(const char *text) {
    std::string kept;
    for (const char *p = text; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char *end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        kept += *p;
    }
    return kept;
}

// A string capability of the loaded entry, "" when absent.
std::string str(const char *name) {
    char *value = tigetstr(name);
    if (!value || value == reinterpret_cast<char *>(-1)) return {};
    return without_padding(value);
}

int num(const char *name) {
    int value = tigetnum(name);
    return value > 0 ? value : 0;
}

bool flag(const char *name) { return tigetflag(name) > 0; }

// The entry's Sync: a flag means DECSET 2026; a string is applied with 1 and with 2, and
// one that does not give two different sequences means DECSET 2026 too.
void load_sync(Caps &c) {
    std::string sync = str("Sync");
    if (sync.empty() && !flag("Sync")) return;
    c.sync_begin = kSyncBegin;
    c.sync_end = kSyncEnd;
    if (sync.empty()) return;
    std::string begin = c.apply(sync, kSyncBeginParam), end = c.apply(sync, kSyncEndParam);
    if (begin.empty() || end.empty() || begin == end) return;
    c.sync_begin = begin;
    c.sync_end = end;
}

// Copies what the library uses out of the loaded entry.
Caps from_entry(std::string_view term) {
    Caps c;
    c.term = std::string(term);
    c.from_database = true;
    c.smcup = str("smcup");
    c.rmcup = str("rmcup");
    c.smkx = str("smkx");
    c.rmkx = str("rmkx");
    c.clear = str("clear");
    c.cup = str("cup");
    c.home = str("home");
    c.cuf = str("cuf");
    c.cub = str("cub");
    c.cud = str("cud");
    c.cuu = str("cuu");
    c.cub1 = str("cub1");
    c.civis = str("civis");
    c.cnorm = str("cnorm");
    c.ss = str("Ss");
    c.se = str("Se");
    if (c.ss.empty() && xterm_like(term)) c.ss = kShapeSet;
    if (!c.ss.empty() && c.se.empty()) c.se = kShapeReset;
    c.sgr0 = str("sgr0");
    c.bold = str("bold");
    c.rev = str("rev");
    c.setaf = str("setaf");
    c.setab = str("setab");
    c.colors = c.setaf.empty() || c.setab.empty() ? 0 : num("colors");
    c.smacs = str("smacs");
    c.rmacs = str("rmacs");
    c.enacs = str("enacs");
    std::string pairs = str("acsc");
    if (!c.smacs.empty()) fill_acs(c, pairs.empty() ? kXtermAcs : pairs.c_str());
    c.el = str("el");
    c.ech = str("ech");
    c.rep = str("rep");
    c.bce = flag("bce");
    c.csr = str("csr");
    c.ind = str("ind");
    c.indn = str("indn");
    c.ri = str("ri");
    c.rin = str("rin");
    c.am = flag("am");
    c.xenl = flag("xenl");
    c.cols = num("cols");
    c.rows = num("lines");
    c.mouse = !str("kmous").empty() || xterm_like(term);
    load_sync(c);
    c.keys = entry_keys(str);
    return c;
}

// Loads the entry of `term` and returns whether it has cursor addressing; `caps` receives it.
bool load_entry(const char *term, int fd, Caps *caps) {
    int status = 0;
    if (setupterm(term, fd, &status) != kSetupOk) return false;
    bool addressable = !str("cup").empty();
    if (caps && addressable) *caps = from_entry(term);
    del_curterm(cur_term);
    return addressable;
}

const char *env_term(const char *term) {
    if (term) return term;
    const char *value = std::getenv("TERM");
    return value ? value : "";
}

}  // namespace

std::string Caps::apply(const std::string &cap, int a) const noexcept {
    if (cap.empty()) return {};
    const char *s = tiparm(cap.c_str(), a);
    return s ? std::string(s) : std::string();
}

std::string Caps::apply(const std::string &cap, int a, int b) const noexcept {
    if (cap.empty()) return {};
    const char *s = tiparm(cap.c_str(), a, b);
    return s ? std::string(s) : std::string();
}

Caps load_caps(const char *term, int fd) noexcept {
    const char *name = env_term(term);
    Caps caps;
    if (*name && load_entry(name, fd, &caps)) return caps;
    return xterm_defaults(name);
}

bool cannot_address(const char *term) noexcept {
    const char *name = env_term(term);
    int status = 0;
    if (!*name || setupterm(name, 1, &status) != kSetupOk) return false;
    bool addressable = !str("cup").empty();
    del_curterm(cur_term);
    return !addressable;
}

}  // namespace ts::platform::terminal
