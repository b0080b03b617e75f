// The charset and palette tables of the terminal, and the UTF-8 filter of the ANSI method.
#include "platform/terminal_glyphs.h"

#include "platform/cp437.h"

namespace ts::platform::terminal {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr char kUnknown = '?';

// A character beyond ASCII shown without Unicode: the VT100 line-drawing letters that may
// draw it, the first the terminal has (double lines become single ones), and the ASCII
// stand-in when the terminal has no alternate set or none of them in it. The shades stay
// apart from the dark one, which is the thumbwheel's thumb on a track of the light shade:
// a block (or a diamond) on the checkerboard, ':' and '#' without line drawing.
struct Substitute {
    uint8_t ch;
    const char *letters;
    char stand_in;
};

constexpr Substitute kSubstitutes[] = {
    {0xB3, "x", '|'}, {0xBA, "x", '|'}, {0xC4, "q", '-'}, {0xCD, "q", '='},
    {0xDA, "l", '+'}, {0xC9, "l", '+'}, {0xD5, "l", '+'}, {0xD6, "l", '+'},
    {0xBF, "k", '+'}, {0xBB, "k", '+'}, {0xB8, "k", '+'}, {0xB7, "k", '+'},
    {0xC0, "m", '+'}, {0xC8, "m", '+'}, {0xD4, "m", '+'}, {0xD3, "m", '+'},
    {0xD9, "j", '+'}, {0xBC, "j", '+'}, {0xBE, "j", '+'}, {0xBD, "j", '+'},
    {0xC3, "t", '+'}, {0xCC, "t", '+'}, {0xC6, "t", '+'}, {0xC7, "t", '+'},
    {0xB4, "u", '+'}, {0xB9, "u", '+'}, {0xB5, "u", '+'}, {0xB6, "u", '+'},
    {0xC2, "w", '+'}, {0xCB, "w", '+'}, {0xD1, "w", '+'}, {0xD2, "w", '+'},
    {0xC1, "v", '+'}, {0xCA, "v", '+'}, {0xCF, "v", '+'}, {0xD0, "v", '+'},
    {0xC5, "n", '+'}, {0xCE, "n", '+'}, {0xD8, "n", '+'}, {0xD7, "n", '+'},
    {0xB0, "a", ':'}, {0xB1, "a", '#'}, {0xB2, "0`", '#'}, {0xDB, "0", '#'},
    {0xFE, "0", '#'}, {0xDC, "", '#'},  {0xDD, "", '#'},  {0xDE, "", '#'},
    {0xDF, "", '#'},  {0x04, "`", '*'}, {0xF8, "f", 'o'}, {0xF1, "g", '+'},
    {0x07, "~", '*'}, {0xF9, "~", '.'}, {0xFA, "~", '.'}, {0xF3, "y", '<'},
    {0xF2, "z", '>'}, {0xE3, "{", kUnknown}, {0x9C, "}", kUnknown},
    {0x1A, "+", '>'}, {0x10, "+", '>'}, {0x1B, ",", '<'}, {0x11, ",", '<'},
    {0x18, "-", '^'}, {0x1E, "-", '^'}, {0x19, ".", 'v'}, {0x1F, ".", 'v'},
};

Glyph ascii_glyph(char c) {
    Glyph g;
    g.bytes[0] = c;
    g.length = 1;
    return g;
}

Glyph unicode_glyph(uint8_t ch) {
    std::string text;
    append_utf8(text, ch);
    Glyph g;
    for (char c : text) g.bytes[g.length++] = c;
    return g;
}

// A byte that a terminal may take as a control rather than show (ansi's alternate set puts
// its arrows on C0 controls): such a line-drawing form is not used.
bool is_control(uint8_t byte) { return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0); }

// The glyph of a character beyond printable ASCII on a terminal without UTF-8.
Glyph substitute_glyph(const Caps &caps, uint8_t ch) {
    for (const Substitute &s : kSubstitutes) {
        if (s.ch != ch) continue;
        uint8_t shown = 0;
        for (const char *l = s.letters; *l && !shown; ++l) {
            shown = caps.acs[static_cast<uint8_t>(*l)];
            if (is_control(shown)) shown = 0;
        }
        if (!shown) return ascii_glyph(s.stand_in);
        Glyph g = ascii_glyph(static_cast<char>(shown));
        g.alternate = true;
        return g;
    }
    return ascii_glyph(kUnknown);
}

bool is_blank(uint8_t ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

}  // namespace

void append_utf8(std::string &out, uint8_t ch) noexcept {
    char16_t u = cp437_to_unicode(ch);
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

void Charset::build(const Caps &caps, bool utf8) noexcept {
    for (int i = 0; i < 256; ++i) {
        auto ch = static_cast<uint8_t>(i);
        if (utf8)
            glyphs_[ch] = unicode_glyph(ch);
        else if (is_blank(ch))
            glyphs_[ch] = ascii_glyph(' ');
        else if (ch > 0x20 && ch < 0x7F)
            glyphs_[ch] = ascii_glyph(static_cast<char>(ch));
        else
            glyphs_[ch] = substitute_glyph(caps, ch);
    }
}

uint8_t ansi_colour(uint8_t pc) noexcept {
    constexpr uint8_t kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pc & 7];
}

bool collides_in_eight(uint8_t attr) noexcept {
    uint8_t fg = attr & 15, bg = attr >> 4;
    return (fg & 7) == (bg & 7) && !(fg & 8) && (bg & 8);
}

void Palette::build(const Caps &caps) noexcept {
    sgr0_ = caps.sgr0;
    bold_ = caps.bold;
    rev_ = caps.rev;
    sgr0_acs_ = sgr0_effect_on_acs(caps);
    kind_ = caps.colors >= 16 ? Kind::sixteen : caps.colors >= 8 ? Kind::eight : Kind::mono;
    for (int i = 0; i < 16; ++i) {
        auto pc = static_cast<uint8_t>(i);
        int n = ansi_colour(pc) + (kind_ == Kind::sixteen && (pc & 8) ? 8 : 0);
        fg_[pc] = kind_ == Kind::mono ? std::string() : caps.apply(caps.setaf, n);
        bg_[pc] = kind_ == Kind::mono ? std::string() : caps.apply(caps.setab, n);
    }
}

// What sgr0 did to the character set, as far as the pen knows it.
void Palette::after_sgr0(Pen &pen) const noexcept {
    if (sgr0_acs_ == Sgr0Acs::ends) pen.alternate = false, pen.known = true;
    if (sgr0_acs_ == Sgr0Acs::unknown) pen.known = false;
}

// Whether `attr` goes out swapped under reverse video (8 colours, a colliding pair).
bool Palette::reversed(uint8_t attr) const noexcept {
    return kind_ == Kind::eight && collides_in_eight(attr);
}

// Colour n on n + 8 with 8 colours: both sent as n swapped, reversed and bold. Without
// reverse video or bold, the background becomes the nearest other colour: light grey, or
// black under light grey.
void Palette::full(std::string &out, Pen &pen, uint8_t attr) const noexcept {
    constexpr uint8_t kBlack = 0, kLightGrey = 7;
    uint8_t fg = attr & 15, bg = attr >> 4;
    out += sgr0_;
    after_sgr0(pen);
    switch (kind_) {
        case Kind::sixteen:
            out += fg_[fg];
            out += bg_[bg];
            break;
        case Kind::eight:
            if (reversed(attr) && !rev_.empty() && !bold_.empty()) {
                out += bold_;
                out += rev_;
                out += fg_[bg & 7];
                out += bg_[fg & 7];
                break;
            }
            if (reversed(attr)) bg = (fg & 7) == kLightGrey ? kBlack : kLightGrey;
            if (fg & 8) out += bold_;
            out += fg_[fg & 7];
            out += bg_[bg & 7];
            break;
        case Kind::mono:
            if (fg & 8) out += bold_;
            if ((bg & 7) && !(fg & 7)) out += rev_;
            break;
    }
    pen.attr = attr;
}

void Palette::change_from(std::string &out, Pen &pen, uint8_t attr) const noexcept {
    if (pen.attr < 0 || kind_ == Kind::mono) return full(out, pen, attr);
    auto was = static_cast<uint8_t>(pen.attr);
    // Reverse video, like bold, goes only by sgr0: a swapped pair comes and goes whole.
    if (reversed(attr) || reversed(was)) return full(out, pen, attr);
    uint8_t fg = attr & 15, bg = attr >> 4, old_fg = was & 15, old_bg = was >> 4;
    if (kind_ == Kind::eight) {
        if ((old_fg & 8) && !(fg & 8)) return full(out, pen, attr);  // bold goes only by sgr0
        if ((fg & 8) && !(old_fg & 8)) out += bold_;
        fg &= 7, bg &= 7, old_fg &= 7, old_bg &= 7;
    }
    if (fg != old_fg) out += fg_[fg];
    if (bg != old_bg) out += bg_[bg];
    pen.attr = attr;
}

void Palette::reset(std::string &out, Pen &pen) const noexcept {
    out += sgr0_;
    after_sgr0(pen);
    pen.attr = -1;
}

void AnsiUtf8Encoder::convert(const char *data, size_t length, std::string &out) noexcept {
    for (size_t i = 0; i < length; ++i) {
        auto c = static_cast<uint8_t>(data[i]);
        switch (state_) {
            case State::text:
                if (c == kEsc) state_ = State::escape;
                if (c == kEsc || c == '\a' || c == '\b' || c == '\t' || c == '\n' || c == '\r' ||
                    (c >= 0x20 && c < 0x7F))
                    out.push_back(static_cast<char>(c));
                else
                    append_utf8(out, c);
                continue;
            case State::escape:  // Esc [ opens a CSI; intermediates wait for their final byte
                out.push_back(static_cast<char>(c));
                if (c == '[') state_ = State::csi;
                else if (c != kEsc && (c < 0x20 || c > 0x2F)) state_ = State::text;
                continue;
            case State::csi:
                out.push_back(static_cast<char>(c));
                if (c >= 0x40 && c <= 0x7E) state_ = State::text;
                continue;
        }
    }
}

}  // namespace ts::platform::terminal
