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

// The state of the terminal's pen as the backend last left it.
struct Pen {
    int attr = -1;           // attribute last set, -1 unknown
    bool alternate = false;  // alternate character set on
    bool known = false;      // `alternate` is known
};

// Colour sequences for attributes: low nibble foreground, high nibble background, in the
// PC's colour order.
class Palette {
  public:
    void build(const Caps &caps) noexcept;
    // Appends what takes the pen from `pen` to attribute `attr`, and updates `pen`.
    void change(std::string &out, Pen &pen, uint8_t attr) const noexcept {
        if (pen.attr != attr) change_from(out, pen, attr);
    }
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
    bool sgr0_ends_alternate_ = false;
    void full(std::string &out, Pen &pen, uint8_t attr) const noexcept;
    void change_from(std::string &out, Pen &pen, uint8_t attr) const noexcept;
};

// The ANSI colour number of PC colour `pc` (0 to 7): ANSI has red and blue swapped.
uint8_t ansi_colour(uint8_t pc) noexcept;

// Under update method 3 with UTF-8 text: turns each character byte outside escape sequences
// into its UTF-8 form. Keeps its place inside a sequence from one call to the next.
class AnsiText {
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
