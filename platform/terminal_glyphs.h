// How cells look on the terminal: the bytes that show each code page 437 character (its
// UTF-8 form, or a line-drawing character of the alternate set, or a stand-in) and the
// sequences that give each attribute its colours. Both tables are made once per terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal_caps.h"

namespace ts::platform::terminal {

struct Glyph {
    char bytes[4] = {};
    uint8_t length = 0;
    bool alternate = false;  // shown from the alternate character set
};

// The glyph of every screen character.
class Charset {
  public:
    // UTF-8: the character's Unicode form. Otherwise ASCII as it is, line drawing through the
    // terminal's alternate set where it has one, and a stand-in for the rest.
    void build(const Caps &caps, bool utf8) noexcept;
    const Glyph &glyph(uint8_t ch) const noexcept { return glyphs_[ch]; }

  private:
    std::array<Glyph, 256> glyphs_{};
};

// What the terminal's sgr0 does to the alternate character set, worked out from what its
// bytes do rather than from the text of rmacs.
enum class Sgr0Acs : uint8_t {
    ends,     // back to the normal set, as rmacs leaves it
    keeps,    // the set stays as it was
    unknown,  // it may change the set: the next character sends smacs or rmacs anew
};
Sgr0Acs sgr0_effect_on_acs(const Caps &caps) noexcept;

// The state of the terminal's pen as the backend last left it.
struct Pen {
    int attr = -1;           // attribute last set, -1 unknown
    bool alternate = false;  // alternate character set on
    bool known = false;      // `alternate` is known
};

// Colour sequences for attributes: low nibble foreground, high nibble background, in the
// PC's colour order. With 8 colours a bright foreground is sent as bold and a bright
// background as its dark form; where that would show text in its own background's colour
// (colour n on n + 8), the pair is sent swapped under reverse video with bold: terminals
// that brighten the bold colour before reversing (xterm) show the bright background, those
// that reverse first (the Linux console) a bright text on the dark one; both stay legible.
class Palette {
  public:
    void build(const Caps &caps) noexcept;
    // Appends what takes the pen from `pen` to attribute `attr`, and updates `pen`.
    void change(std::string &out, Pen &pen, uint8_t attr) const noexcept {
        if (changes(pen, attr)) change_from(out, pen, attr);
    }
    // Whether change() has anything to append.
    static bool changes(const Pen &pen, uint8_t attr) noexcept { return pen.attr != attr; }
    // Appends what brings the pen back to the terminal's default colours.
    void reset(std::string &out, Pen &pen) const noexcept;
    // Whether the colours alone show every attribute (no bold standing in for bright
    // colours), so that erased cells, which take the pen's colours, show it exactly.
    bool exact() const noexcept { return kind_ == Kind::sixteen; }

  private:
    enum class Kind : uint8_t { sixteen, eight, mono };
    Kind kind_ = Kind::mono;
    std::array<std::string, 16> fg_, bg_;
    std::string sgr0_, bold_, rev_;
    Sgr0Acs sgr0_acs_ = Sgr0Acs::keeps;
    void after_sgr0(Pen &pen) const noexcept;
    bool reversed(uint8_t attr) const noexcept;
    void full(std::string &out, Pen &pen, uint8_t attr) const noexcept;
    void change_from(std::string &out, Pen &pen, uint8_t attr) const noexcept;
};

// The ANSI colour number of PC colour `pc` (0 to 7): ANSI has red and blue swapped.
uint8_t ansi_colour(uint8_t pc) noexcept;

// Whether attribute `attr` on a terminal of 8 colours would show its text in the colour of
// its background although the two differ: dark colour n on bright colour n + 8.
bool collides_in_eight(uint8_t attr) noexcept;

// Under update method 3 with UTF-8 text: turns each character byte outside escape sequences
// into its UTF-8 form. Keeps its place inside a sequence from one call to the next.
class AnsiUtf8Encoder {
  public:
    void convert(const char *data, size_t length, std::string &out) noexcept;
    void reset() noexcept { state_ = State::text; }

  private:
    enum class State : uint8_t { text, escape, csi };
    State state_ = State::text;
};

// Appends the UTF-8 form of screen character `ch`.
void append_utf8(std::string &out, uint8_t ch) noexcept;

}  // namespace ts::platform::terminal
