// The output compatibility check: for each terminfo entry of a list of common terminals, with
// UTF-8 and without, the library draws a fixed picture through its own calls (overlapping
// framed windows, one of them with a thumbwheel, all 16 x 16 colour pairs, the box and block
// characters, then a move), the bytes go into libvterm, and every cell the emulator shows is
// compared with the library's screen: its character as the entry's character set draws it,
// and its colours as the entry's colours can show them. Cells that libvterm cannot show as
// the real terminal would (characters of the entry's line-drawing set that libvterm's set
// lacks, the PC font of entry ansi) are still checked, for the bytes the entry promises,
// and listed apart in the output. Colours must stay legible: text in another colour than its
// background never shows in its background's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/initial_values.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_caps.h"
#include "platform/terminal_glyphs.h"
#include "tessella.h"
#include "terminal_harness.h"

namespace p = ts::platform;
using ts::test::kAnsi;
using ts::test::put_cell;
using ts::test::Shown;
using ts::test::TerminalRig;
using ts::test::visible_bytes;

namespace {

constexpr const char *kEntries[] = {
    "xterm", "xterm-256color", "xterm-16color", "screen", "screen-256color", "tmux-256color",
    "linux", "vt100", "vt220", "rxvt-unicode-256color", "ansi",
};
// The entries with 8 colours, where bright backgrounds have only their dark form.
constexpr const char *kEightColours[] = {"linux", "xterm", "screen", "xterm-color", "ansi"};

constexpr int kRows = 25, kCols = 80;
constexpr int kDefaultFg = 7, kDefaultBg = 0;       // what a terminal's default colours are

// The VT100 line-drawing letters that may draw a character of the picture, in the order of
// preference, and what libvterm's line-drawing set shows for each letter it has.
struct Drawn {
    uint8_t ch;
    const char *letters;
};
constexpr Drawn kDrawn[] = {
    {0xB3, "x"}, {0xBA, "x"}, {0xC4, "q"}, {0xCD, "q"}, {0xDA, "l"}, {0xC9, "l"}, {0xD5, "l"},
    {0xD6, "l"}, {0xBF, "k"}, {0xBB, "k"}, {0xB8, "k"}, {0xB7, "k"}, {0xC0, "m"}, {0xC8, "m"},
    {0xD4, "m"}, {0xD3, "m"}, {0xD9, "j"}, {0xBC, "j"}, {0xBE, "j"}, {0xBD, "j"}, {0xC3, "t"},
    {0xCC, "t"}, {0xC6, "t"}, {0xC7, "t"}, {0xB4, "u"}, {0xB9, "u"}, {0xB5, "u"}, {0xB6, "u"},
    {0xC2, "w"}, {0xCB, "w"}, {0xD1, "w"}, {0xD2, "w"}, {0xC1, "v"}, {0xCA, "v"}, {0xCF, "v"},
    {0xD0, "v"}, {0xC5, "n"}, {0xCE, "n"}, {0xD8, "n"}, {0xD7, "n"}, {0xB0, "a"}, {0xB1, "a"},
    {0xB2, "0`"}, {0xDB, "0"}, {0xFE, "0"}, {0xDC, ""}, {0xDD, ""}, {0xDE, ""}, {0xDF, ""},
    {0x18, "-"}, {0x1E, "-"}, {0x19, "."}, {0x1F, "."}, {0x1A, "+"}, {0x10, "+"}, {0x1B, ","},
    {0x11, ","}, {0x04, "`"},
};
struct Letter {
    char letter;
    char32_t shown;
};
constexpr Letter kVtermLetters[] = {
    {'`', U'◆'}, {'a', U'▒'}, {'j', U'┘'}, {'k', U'┐'}, {'l', U'┌'}, {'m', U'└'}, {'n', U'┼'},
    {'q', U'─'}, {'t', U'├'}, {'u', U'┤'}, {'v', U'┴'}, {'w', U'┬'}, {'x', U'│'},
};

const Drawn *drawn(uint8_t ch) {
    for (const Drawn &d : kDrawn)
        if (d.ch == ch) return &d;
    return nullptr;
}

char32_t vterm_letter(uint8_t byte) {
    for (const Letter &l : kVtermLetters)
        if (static_cast<uint8_t>(l.letter) == byte) return l.shown;
    return 0;
}

bool is_control(uint8_t b) { return b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0); }

// How a cell's character is expected to show, and why.
enum class Kind { exact, pc_font, outside_set, stand_in, unexpected };
struct Want {
    Kind kind = Kind::exact;
    char32_t ch = 0;  // 0 with stand_in: any printable ASCII
    int font = 0;
};

// The alternate set of the entry is a font chosen by SGR (entry ansi: SGR 11, the PC font).
bool font_alternate(const p::terminal::Caps &caps) { return caps.smacs.find("[11m") != std::string::npos; }

Want expected_char(uint8_t ch, bool utf8, const p::terminal::Caps &caps) {
    Want w;
    if (utf8) {
        w.ch = ch == 0 ? U' ' : p::cp437_to_unicode(ch);
        return w;
    }
    if (ch == 0 || ch == 0x20 || ch == 0xFF) {
        w.ch = U' ';
        return w;
    }
    if (ch > 0x20 && ch < 0x7F) {
        w.ch = ch;
        return w;
    }
    const Drawn *d = drawn(ch);
    if (!d) {
        w.kind = Kind::unexpected;
        return w;
    }
    uint8_t byte = 0;
    for (const char *l = d->letters; *l && !byte; ++l) {
        byte = caps.acs[static_cast<uint8_t>(*l)];
        if (is_control(byte)) byte = 0;
    }
    if (!byte) {
        w.kind = Kind::stand_in;
        return w;
    }
    if (font_alternate(caps)) {  // libvterm shows the byte's low 7 bits in ASCII, in font 1
        w.kind = Kind::pc_font;
        w.ch = byte & 0x7F;
        w.font = 1;
        return w;
    }
    w.ch = vterm_letter(byte);
    if (!w.ch) w.kind = Kind::outside_set, w.ch = byte;  // libvterm shows the letter itself
    return w;
}

enum class Palette { sixteen, eight, mono };

Palette palette_of(const p::terminal::Caps &caps) {
    return caps.colors >= 16 ? Palette::sixteen : caps.colors >= 8 ? Palette::eight : Palette::mono;
}

// The colours and attributes a cell of attribute `attr` is sent with.
Shown expected_colours(uint8_t attr, Palette palette) {
    int fg = attr & 15, bg = attr >> 4;
    Shown s;
    switch (palette) {
        case Palette::sixteen:
            s.fg = kAnsi[fg & 7] + (fg & 8);
            s.bg = kAnsi[bg & 7] + (bg & 8);
            break;
        case Palette::eight:
            if ((fg & 7) == (bg & 7) && !(fg & 8) && (bg & 8)) {  // n on n + 8: swapped
                s.fg = kAnsi[bg & 7];
                s.bg = kAnsi[fg & 7];
                s.bold = s.reverse = true;
            } else {
                s.fg = kAnsi[fg & 7];
                s.bg = kAnsi[bg & 7];
                s.bold = fg & 8;
            }
            break;
        case Palette::mono:
            s.bold = fg & 8;
            s.reverse = (bg & 7) && !(fg & 7);
            break;
    }
    return s;
}

// The colours a person sees in a cell, by the two ways terminals render bold and reverse.
// Bold shows the colour of the text bright (colours 0 to 7 become 8 to 15); xterm and rxvt
// brighten the colour set for the text and then swap the two under reverse video, the Linux
// console swaps first and then brightens what is in front. Default colours are light grey on
// black.
struct Seen {
    int text, background;
};
int or_default(int colour, int fallback) { return colour < 0 ? fallback : colour; }
int brightened(int colour, bool bold) { return bold && colour < 8 ? colour + 8 : colour; }

Seen seen_brighten_then_swap(const Shown &s) {
    int fg = brightened(or_default(s.fg, kDefaultFg), s.bold), bg = or_default(s.bg, kDefaultBg);
    return s.reverse ? Seen{bg, fg} : Seen{fg, bg};
}

Seen seen_swap_then_brighten(const Shown &s) {
    int fg = or_default(s.fg, kDefaultFg), bg = or_default(s.bg, kDefaultBg);
    if (s.reverse) std::swap(fg, bg);
    return Seen{brightened(fg, s.bold), bg};
}

// Legible: text in a colour other than its background's is seen in another colour than the
// background, whichever way the terminal renders bold and reverse video.
bool legible(const Shown &s) {
    Seen a = seen_brighten_then_swap(s), b = seen_swap_then_brighten(s);
    return a.text != a.background && b.text != b.background;
}

struct Tally {
    int cells = 0, exact = 0, pc_font = 0, stand_in = 0, corner = 0;
    std::map<uint8_t, int> outside;  // model character: cells libvterm's set cannot show
};

std::string describe(const Shown &s) {
    char text[96];
    std::snprintf(text, sizeof text, "U+%04X fg %d bg %d bold %d reverse %d font %d",
                  static_cast<unsigned>(s.ch), s.fg, s.bg, s.bold, s.reverse, s.font);
    return text;
}

// Compares every cell libvterm shows with the library's screen; counts the cells by kind.
::testing::AssertionResult terminal_shows_screen(TerminalRig &rig, bool utf8, Tally *tally) {
    const p::terminal::Caps &caps = p::terminal::caps();
    const p::terminal::Screen &model = p::terminal::screen();
    const uint8_t *cells = const_cast<p::terminal::Screen &>(model).cells();
    Palette palette = palette_of(caps);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            uint8_t ch = cells[(r * model.cols() + c) * 2], attr = cells[(r * model.cols() + c) * 2 + 1];
            Shown got = rig.terminal().cell(r, c);
            // A terminal that wraps at once (am without xenl) would scroll after writing its
            // bottom-right cell: the library leaves that cell alone.
            if (caps.am && !caps.xenl && r == kRows - 1 && c == kCols - 1) {
                ++tally->cells, ++tally->corner;
                if (got.ch != U' ') return ::testing::AssertionFailure() << "the corner cell was written";
                continue;
            }
            Want want = expected_char(ch, utf8, caps);
            Shown colours = expected_colours(attr, palette);
            bool char_ok = want.kind == Kind::stand_in ? got.ch > 0x20 && got.ch < 0x7F : got.ch == want.ch;
            bool ok = want.kind != Kind::unexpected && char_ok && got.font == want.font &&
                      got.fg == colours.fg && got.bg == colours.bg && got.bold == colours.bold &&
                      got.reverse == colours.reverse && rig.terminal().width(r, c) == 1;
            if ((attr & 15) != (attr >> 4) && !legible(got)) ok = false;
            if (!ok) {
                colours.ch = want.ch;
                colours.font = want.font;
                char model_cell[40];
                std::snprintf(model_cell, sizeof model_cell, "model char 0x%02X attr 0x%02X", ch, attr);
                return ::testing::AssertionFailure()
                       << "row " << r << " col " << c << ": " << model_cell << " shows " << describe(got)
                       << ", expected " << describe(colours)
                       << (want.kind == Kind::unexpected ? " (a character the check has no form for)" : "")
                       << (want.kind == Kind::stand_in ? " (any printable ASCII)" : "");
            }
            ++tally->cells;
            if (want.kind == Kind::exact) ++tally->exact;
            if (want.kind == Kind::pc_font) ++tally->pc_font;
            if (want.kind == Kind::stand_in) ++tally->stand_in;
            if (want.kind == Kind::outside_set) ++tally->outside[ch];
        }
    }
    return ::testing::AssertionSuccess();
}

// The fixed picture, drawn through the library: a window of all 16 x 16 colour pairs (row:
// foreground, column pair: background), overlapped by a window of the box and block
// characters with a double frame and a thumbwheel on a longer virtual screen, overlapped in
// turn by a window of single and double lines in bright colours. Returns the box window.
int16_t draw_picture() {
    int16_t colours = wn_createw(16, 32, 3, 2, 1, 1, 16, 32, 0, 5, " Colours ", nullptr);
    wn_chgbord(colours, box1);
    for (int16_t fg = 0; fg < 16; ++fg)
        for (int16_t bg = 0; bg < 16; ++bg) {
            vs_putc(colours, 0, static_cast<int16_t>(1 + bg * 2), static_cast<int16_t>(1 + fg), fg, bg, 'A' + fg);
            vs_putc(colours, 0, static_cast<int16_t>(2 + bg * 2), static_cast<int16_t>(1 + fg), fg, bg, 0xC4);
        }
    wn_openw(colours);

    int16_t boxes = wn_createw(40, 30, 30, 6, 1, 1, 10, 30, 0, 5, " Boxes ", nullptr);
    vs_clrvs(boxes, 0, 15, 1);
    uint8_t ch = 0xB0;  // the box and block characters, B0 to DF and FE, in two colours
    for (int16_t row = 1; ch <= 0xDF; ++row)
        for (int16_t col = 1; col <= 24 && ch <= 0xDF; col += 2, ++ch)
            vs_putc(boxes, 0, col, row, ch & 1 ? 14 : 2, 1, ch);
    vs_putc(boxes, 0, 26, 4, 12, 1, 0xFE);
    vs_drawbox(boxes, 0, 2, 6, 4, 12, 0, nullptr, 11, 1);
    vs_puts(boxes, 0, 3, 7, 10, 15, 1, "in a box");
    wn_openw(boxes);

    int16_t note = wn_createw(3, 20, 52, 12, 1, 1, 3, 20, 0, 5, " Note ", nullptr);
    wn_chgbord(note, box3);
    vs_clrvs(note, 0, 14, 4);
    vs_puts(note, 0, 1, 1, 20, 15, 4, "overlapping frames");
    vs_puts(note, 0, 1, 3, 20, 9, 12, "blue on light red");
    wn_openw(note);
    return boxes;
}

std::string flavour_name(const char *term, bool utf8) { return std::string(term) + (utf8 ? ", UTF-8" : ", C"); }

TEST(OutputCompat, EveryEntryShowsTheLibrarysScreen) {
    for (const char *term : kEntries) {
        for (bool utf8 : {true, false}) {
            std::string name = flavour_name(term, utf8);
            SCOPED_TRACE(name);
            TerminalRig::Config config;
            config.term = term;
            config.utf8 = utf8;
            TerminalRig rig(config);
            ASSERT_TRUE(p::terminal::caps().from_database)
                << "terminfo entry " << term << " is missing: install ncurses-term";
            ASSERT_EQ(0, wn_init());
            int16_t boxes = draw_picture();
            ASSERT_GE(boxes, 0);
            rig.take_output();
            Tally before;
            ASSERT_TRUE(terminal_shows_screen(rig, utf8, &before)) << "the picture";
            ASSERT_EQ(0, wn_movew(boxes, -4, 3));
            rig.take_output();
            Tally after;
            ASSERT_TRUE(terminal_shows_screen(rig, utf8, &after)) << "after the move";
            std::string outside;
            for (auto [ch, n] : after.outside) outside += " " + std::to_string(n) + " x 0x" + [](uint8_t c) {
                char t[4];
                std::snprintf(t, sizeof t, "%02X", c);
                return std::string(t);
            }(ch);
            std::printf("[ compat ] %-30s %d cells: %d exact, %d ASCII stand-ins, %d corner left out, "
                        "%d in the PC font (byte and font checked), outside libvterm's line drawing "
                        "(the entry's byte checked):%s\n",
                        name.c_str(), after.cells, after.exact, after.stand_in, after.corner, after.pc_font,
                        outside.empty() ? " none" : outside.c_str());
            ts_reset();
        }
    }
}

// On every entry with 8 colours, all 256 attributes, in an order that changes between any
// two of them, show legibly and as sent: the text's colour exact where the terminal brightens
// bold text, the background exact or its dark form.
TEST(OutputCompat, EightColourEntriesKeepEveryPairLegible) {
    std::vector<uint8_t> attrs(256);
    for (int i = 0; i < 256; ++i) attrs[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::shuffle(attrs.begin(), attrs.end(), std::mt19937(16));
    for (const char *term : kEightColours) {
        SCOPED_TRACE(term);
        TerminalRig::Config config;
        config.term = term;
        config.utf8 = false;
        TerminalRig rig(config);
        ASSERT_TRUE(p::terminal::caps().from_database) << "terminfo entry " << term << " is missing";
        ASSERT_EQ(8, p::terminal::caps().colors);
        rig.open();
        // Each attribute twice, after two different ones: the order, then backwards.
        auto attr_at = [&](size_t i) { return i < 256 ? attrs[i] : attrs[511 - i]; };
        for (size_t i = 0; i < attrs.size() * 2; ++i)
            put_cell(static_cast<uint16_t>(i / 32), static_cast<uint16_t>(i % 32 * 2), 'X', attr_at(i));
        rig.present();
        int collisions = 0;
        for (size_t i = 0; i < attrs.size() * 2; ++i) {
            uint8_t attr = attr_at(i);
            int fg = attr & 15, bg = attr >> 4;
            Shown got = rig.terminal().cell(static_cast<int>(i / 32), static_cast<int>(i % 32 * 2));
            Seen seen = seen_brighten_then_swap(got);
            ASSERT_EQ('X', got.ch);
            if (fg != bg) {
                EXPECT_TRUE(legible(got)) << "attr " << int(attr) << ": " << describe(got);
            }
            EXPECT_EQ(kAnsi[fg & 7] + (fg & 8), seen.text) << "attr " << int(attr) << ": " << describe(got);
            EXPECT_TRUE(seen.background == kAnsi[bg & 7] + (bg & 8) || seen.background == kAnsi[bg & 7])
                << "attr " << int(attr) << ": " << describe(got);
            collisions += got.reverse;
        }
        EXPECT_EQ(2 * 8, collisions) << "only colour n on n + 8 goes out reversed";
    }
}

// A terminal of 8 colours without reverse video: a colliding pair keeps its text colour on
// the nearest other background (light grey, or black under light grey text).
TEST(OutputCompat, WithoutReverseVideoACollidingPairTakesAnotherBackground) {
    p::terminal::Caps caps = p::terminal::load_caps("xterm", 1);
    ASSERT_TRUE(caps.from_database);
    caps.rev.clear();
    p::terminal::Palette palette;
    palette.build(caps);
    for (uint8_t n = 0; n < 8; ++n) {
        SCOPED_TRACE(int(n));
        auto attr = static_cast<uint8_t>((n + 8) << 4 | n);
        std::string out;
        p::terminal::Pen pen;
        palette.change(out, pen, attr);
        int text = kAnsi[n], background = kAnsi[n == 7 ? 0 : 7];
        EXPECT_NE(std::string::npos, out.find(caps.apply(caps.setaf, text))) << visible_bytes(out);
        EXPECT_NE(std::string::npos, out.find(caps.apply(caps.setab, background))) << visible_bytes(out);
        EXPECT_NE(text, background);
        EXPECT_EQ(attr, pen.attr);
    }
}

// Entry ansi: sgr0 (Esc [ 0 ; 10 m) also leaves the PC font; line drawing that follows a
// colour reset must choose the font again. Bright and dark colours alternate between box
// characters, so that every one of them comes after an sgr0.
TEST(OutputCompat, AnsiLineDrawingAfterColourResetsHasNoWrongCells) {
    TerminalRig::Config config;
    config.term = "ansi";
    config.utf8 = false;
    TerminalRig rig(config);
    ASSERT_TRUE(p::terminal::caps().from_database) << "terminfo entry ansi is missing";
    rig.open();
    const uint8_t chars[] = {0xC4, 'a', 0xB3, 0xDA, ' ', 0xC5, 0xB1, 'b', 0xDB};
    for (uint16_t row = 0; row < 6; ++row)
        for (uint16_t col = 0; col < 72; ++col)
            put_cell(row, col, chars[(row + col) % sizeof chars], (col + row) % 3 ? 0x1E : 0x17);
    std::string sent = rig.present();
    int wrong = 0;
    std::string first;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 72; ++col) {
            uint8_t ch = chars[(row + col) % sizeof chars];
            Want want = expected_char(ch, false, p::terminal::caps());
            Shown got = rig.terminal().cell(row, col);
            bool right = got.ch == want.ch && got.font == want.font;
            if (!right && first.empty())
                first = "row " + std::to_string(row) + " col " + std::to_string(col) + " shows " + describe(got) +
                        ", expected U+" + std::to_string(want.ch) + " (decimal) in font " + std::to_string(want.font);
            wrong += !right;
        }
    EXPECT_EQ(0, wrong) << first << "\n" << visible_bytes(sent.substr(0, 400));
}

// What sgr0 does to the alternate set, from what the bytes do: the entries of the check, and
// made-up ones where sgr0 resets only the rendition, or where no rmacs is given.
TEST(OutputCompat, Sgr0EffectOnTheAlternateSetComesFromWhatItDoes) {
    using p::terminal::Sgr0Acs;
    const struct {
        const char *term;
        Sgr0Acs effect;
    } entries[] = {
        {"xterm", Sgr0Acs::ends},  {"screen", Sgr0Acs::ends}, {"linux", Sgr0Acs::ends},
        {"vt220", Sgr0Acs::ends},  {"ansi", Sgr0Acs::ends},   {"rxvt-unicode-256color", Sgr0Acs::ends},
        {"xterm-color", Sgr0Acs::keeps},
    };
    for (const auto &e : entries) {
        SCOPED_TRACE(e.term);
        p::terminal::Caps caps = p::terminal::load_caps(e.term, 1);
        ASSERT_TRUE(caps.from_database);
        EXPECT_EQ(e.effect, p::terminal::sgr0_effect_on_acs(caps));
    }
    const struct {
        const char *name, *enacs, *smacs, *rmacs, *sgr0;
        Sgr0Acs effect;
    } made_up[] = {
        {"font by SGR, sgr0 resets only the rendition", "", "\x1b[11m", "\x1b[10m", "\x1b[0m", Sgr0Acs::unknown},
        {"font by SGR, sgr0 chooses font 10", "", "\x1b[11m", "\x1b[10m", "\x1b[0;10m", Sgr0Acs::ends},
        {"font by SGR, sgr0 chooses font 11", "", "\x1b[11m", "\x1b[10m", "\x1b[0;11m", Sgr0Acs::keeps},
        {"G0 designation, sgr0 designates ASCII", "", "\x1b(0", "\x1b(B", "\x1b[m\x1b(B", Sgr0Acs::ends},
        {"G0 designation, sgr0 leaves it", "", "\x1b(0", "\x1b(B", "\x1b[m", Sgr0Acs::keeps},
        {"shift out, sgr0 shifts in", "\x1b)0", "\x0e", "\x0f", "\x1b[m\x0f", Sgr0Acs::ends},
        {"shift out, sgr0 designates G1 anew", "\x1b)0", "\x0e", "\x0f", "\x1b[m\x1b)B", Sgr0Acs::keeps},
        {"shift out without rmacs", "", "\x0e", "", "\x1b[m\x0f", Sgr0Acs::ends},
        {"smacs that the model does not follow", "", "\x1b[12}", "\x1b[10}", "\x1b[m", Sgr0Acs::unknown},
        {"a full reset in sgr0", "", "\x1b(0", "\x1b(B", "\x1b" "c", Sgr0Acs::unknown},
    };
    for (const auto &m : made_up) {
        SCOPED_TRACE(m.name);
        p::terminal::Caps caps;
        caps.enacs = m.enacs;
        caps.smacs = m.smacs;
        caps.rmacs = m.rmacs;
        caps.sgr0 = m.sgr0;
        EXPECT_EQ(m.effect, p::terminal::sgr0_effect_on_acs(caps));
    }
}

// The thumbwheel's thumb (thumbwheels_char) is seen apart from its track (thumbwheels_area)
// of the same colours, on every entry and locale.
TEST(OutputCompat, TheThumbStandsOutOfItsTrack) {
    for (const char *term : kEntries) {
        for (bool utf8 : {true, false}) {
            SCOPED_TRACE(flavour_name(term, utf8));
            TerminalRig::Config config;
            config.term = term;
            config.utf8 = utf8;
            TerminalRig rig(config);
            ASSERT_EQ(0, wn_init());
            int16_t w = wn_createw(40, 30, 10, 4, 1, 1, 12, 30, 0, 5, " Thumb ", nullptr);
            ASSERT_EQ(0, wn_openw(w));
            rig.take_output();
            // The vertical bar is the frame column right of the tile: arrows at its ends, the
            // thumb at the top of the track, the track below it.
            const uint8_t *cells = const_cast<p::terminal::Screen &>(p::terminal::screen()).cells();
            int thumb_row = -1, track_row = -1, col = -1;
            for (int c = 0; c < kCols && col < 0; ++c)
                for (int r = 0; r + 1 < kRows; ++r)
                    if (cells[(r * kCols + c) * 2] == ts::core::initial::thumbwheels_char &&
                        cells[((r + 1) * kCols + c) * 2] == ts::core::initial::thumbwheels_area) {
                        thumb_row = r, track_row = r + 1, col = c;
                        break;
                    }
            ASSERT_GE(col, 0) << "no thumb above its track in the picture";
            ASSERT_EQ(cells[(thumb_row * kCols + col) * 2 + 1], cells[(track_row * kCols + col) * 2 + 1])
                << "thumb and track share their colours";
            Shown thumb = rig.terminal().cell(thumb_row, col), track = rig.terminal().cell(track_row, col);
            EXPECT_NE(thumb.ch, track.ch) << describe(thumb) << " / " << describe(track);
            ts_reset();
        }
    }
}

}  // namespace
