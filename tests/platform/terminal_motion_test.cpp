// The cursor moves present makes: from every place to every other, the shortest of the
// absolute move, home and the moves down or up and across, with ties going in that order,
// worked out here from what the terminfo interpreter makes of each capability. Terminals
// with ANSI's motions take a shortcut that must agree with it; others take the general way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal_caps.h"
#include "platform/terminal_screen.h"
#include "terminal_harness.h"

namespace t = ts::platform::terminal;
using ts::test::visible_bytes;

namespace {

constexpr int kBackspaces = 4;  // the longest leftward move the screen makes of single steps

// The move within a row from column `from` to `to`: directly (cuf, backspaces or cub) when
// that is shorter than a carriage return and cuf; "" with `possible` false when neither can.
std::string across(const t::Caps &c, int from, int to, bool *possible) {
    std::string by_return = to == 0 ? "\r" : c.cuf.empty() ? "" : "\r" + c.apply(c.cuf, to);
    std::string direct;
    if (to > from) {
        direct = c.apply(c.cuf, to - from);
    } else if (!c.cub1.empty() && from - to <= kBackspaces) {
        for (int i = 0; i < from - to; ++i) direct += c.cub1;
    } else {
        direct = c.cub.empty() ? "" : c.apply(c.cub, from - to);
    }
    bool use_direct = !direct.empty() && (by_return.empty() || direct.size() < by_return.size());
    *possible = use_direct || !by_return.empty();
    return use_direct ? direct : by_return;
}

// The shortest move from (r0, c0) (r0 < 0: not known) to (r1, c1).
std::string shortest(const t::Caps &c, int r0, int c0, int r1, int c1) {
    std::string best = c.apply(c.cup, r1, c1);
    if (r1 == 0 && c1 == 0 && !c.home.empty() && c.home.size() < best.size()) best = c.home;
    if (r0 < 0) return best;
    const std::string &vertical = r1 > r0 ? c.cud : c.cuu;
    if (r1 != r0 && vertical.empty()) return best;
    std::string relative = r1 == r0 ? "" : c.apply(vertical, std::abs(r1 - r0));
    if (c1 != c0) {
        bool possible = false;
        relative += across(c, c0, c1, &possible);
        if (!possible) return best;
    }
    return relative.size() < best.size() ? relative : best;
}

// A screen big enough for numbers of one to four digits, its terminal's cursor shown.
struct Mover {
    static constexpr uint16_t kSide = 1001;
    t::Caps caps;
    t::Screen screen;

    explicit Mover(const t::Caps &c) : caps(c) {
        screen.configure(caps, true);
        screen.resize(kSide, kSide);
        screen.set_terminal_size(kSide, kSide);
        std::string ignored;
        screen.present(ignored, true);
    }
    // What present sends to take the terminal's cursor from (r0, c0) to (r1, c1).
    std::string move(int r0, int c0, int r1, int c1) {
        std::string out;
        if (r0 >= 0) {
            screen.set_cursor(static_cast<uint16_t>(r0), static_cast<uint16_t>(c0));
            screen.present(out, true);
        } else {
            screen.forget_terminal();
        }
        out.clear();
        screen.set_cursor(static_cast<uint16_t>(r1), static_cast<uint16_t>(c1));
        screen.present(out, true);
        return out;
    }
};

// Places where the lengths of the numbers change, near the edges and the home position.
const std::vector<int> kPlaces = {0, 1, 5, 6, 9, 10, 99, 100, 999, 1000};

t::Caps ansi_caps() {
    t::Caps c;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.home = "\x1b[H";
    c.cuf = "\x1b[%p1%dC";
    c.cub = "\x1b[%p1%dD";
    c.cud = "\x1b[%p1%dB";
    c.cuu = "\x1b[%p1%dA";
    c.cub1 = "\b";
    c.cnorm = "\x1b[?25h";
    c.civis = "\x1b[?25l";
    c.clear = "\x1b[H\x1b[2J";
    // Colours whose erase shows them exactly, so that the first present erases its rows.
    c.colors = 256;
    c.setaf = "\x1b[38;5;%p1%dm";
    c.setab = "\x1b[48;5;%p1%dm";
    c.sgr0 = "\x1b[m";
    c.bce = true;
    c.el = "\x1b[K";
    return c;
}

TEST(TerminalMotion, EveryMoveIsTheShortestWithTiesInOrder) {
    struct Flavour {
        const char *name;
        t::Caps caps;
    };
    std::vector<Flavour> flavours;
    flavours.push_back({"ANSI motions", ansi_caps()});
    flavours.push_back({"the xterm-256color entry", t::load_caps("xterm-256color", -1)});
    t::Caps no_backspace = ansi_caps();  // no longer ANSI's set: the general way
    no_backspace.cub1.clear();
    flavours.push_back({"ANSI without a backspace", no_backspace});
    t::Caps long_home = ansi_caps();
    long_home.home = "\x1b[1;1H";
    flavours.push_back({"a home as long as cup", long_home});
    t::Caps other = ansi_caps();  // a 0-based cup and motions of another form
    other.cup = "\x1b=%p1%d,%p2%d.";
    other.cud = "\x1b[%p1%de";
    other.cuf = "\x1b[%p1%da";
    other.cub1 = "\x1b[D";
    flavours.push_back({"other forms", other});
    t::Caps down_only = ansi_caps();  // no way up, none leftwards but a carriage return
    down_only.cuu.clear();
    down_only.cub.clear();
    down_only.cub1.clear();
    flavours.push_back({"down and right only", down_only});

    for (const Flavour &f : flavours) {
        SCOPED_TRACE(f.name);
        Mover mover(f.caps);
        int failures = 0;
        for (int r0 : kPlaces)
            for (int c0 : kPlaces)
                for (int r1 : kPlaces)
                    for (int c1 : kPlaces) {
                        if (r0 == r1 && c0 == c1) continue;
                        std::string want = shortest(f.caps, r0, c0, r1, c1);
                        std::string got = mover.move(r0, c0, r1, c1);
                        if (want == got) continue;
                        ADD_FAILURE() << "(" << r0 << ", " << c0 << ") to (" << r1 << ", " << c1
                                      << "): " << visible_bytes(got) << ", not "
                                      << visible_bytes(want);
                        if (++failures > 10) return;
                    }
        for (int r1 : kPlaces)  // from nowhere known: absolute or home
            for (int c1 : {0, 1, 99, 100}) {
                std::string want = shortest(f.caps, -1, -1, r1, c1);
                EXPECT_EQ(visible_bytes(want), visible_bytes(mover.move(-1, -1, r1, c1)))
                    << "to (" << r1 << ", " << c1 << ")";
            }
    }
}

// Lengths that tie: each row names a move and the bytes that win it.
TEST(TerminalMotion, TiesGoToTheAbsoluteMoveThenHomeThenTheRelativeOne) {
    const struct {
        int r0, c0, r1, c1;
        const char *want;
        const char *why;
    } cases[] = {
        {0, 5, 0, 0, "\r", "a carriage return beats home on the top row"},
        {1, 0, 0, 0, "\x1b[H", "home beats a move up"},
        {5, 7, 5, 3, "\b\b\b\b", "four backspaces beat a carriage return and cuf"},
        {5, 8, 5, 3, "\x1b[5D", "five steps left are cub"},
        {5, 1, 5, 0, "\r", "a carriage return ties one backspace and wins"},
        {5, 15, 5, 5, "\r\x1b[5C", "a carriage return and cuf tie cub and win"},
        {5, 20, 5, 10, "\x1b[10D", "cub beats a carriage return and cuf"},
        {0, 0, 9, 9, "\x1b[10;10H", "cup ties a move down and across (8 bytes) and wins"},
        {3, 3, 4, 4, "\x1b[5;5H", "cup beats one down and one right"},
        {3, 3, 4, 3, "\x1b[1B", "one down beats cup"},
        {3, 3, 3, 9, "\x1b[6C", "right within a row"},
        {998, 0, 999, 0, "\x1b[1B", "down a row past three digits"},
        {0, 0, 999, 999, "\x1b[1000;1000H", "four digits each: cup ties down and across"},
        {1000, 1000, 1000, 0, "\r", "back to the first column"},
    };
    Mover mover(ansi_caps());
    for (const auto &c : cases) {
        EXPECT_EQ(visible_bytes(c.want), visible_bytes(mover.move(c.r0, c.c0, c.r1, c.c1))) << c.why;
    }
}

}  // namespace
