// The code page 437 table: the Unicode form of every screen character, with the graphic
// symbols at 0x01-0x1F and 0x7F, the accented letters, box drawing, shades, blocks and the
// Greek and mathematical signs of the upper half; and its reverse, sorted by code point at
// compile time from the same table.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ts::platform {

namespace {

constexpr std::array<char16_t, 256> kCp437 = {
    /* 00 */ u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•',
    /* 08 */ u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    /* 10 */ u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨',
    /* 18 */ u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
    /* 20 */ u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'',
    /* 28 */ u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    /* 30 */ u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
    /* 38 */ u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    /* 40 */ u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G',
    /* 48 */ u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    /* 50 */ u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W',
    /* 58 */ u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    /* 60 */ u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g',
    /* 68 */ u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    /* 70 */ u'p', u'q', u'r', u's', u't', u'u', u'v', u'w',
    /* 78 */ u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'⌂',
    /* 80 */ u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç',
    /* 88 */ u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    /* 90 */ u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù',
    /* 98 */ u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    /* A0 */ u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º',
    /* A8 */ u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    /* B0 */ u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖',
    /* B8 */ u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    /* C0 */ u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟',
    /* C8 */ u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    /* D0 */ u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫',
    /* D8 */ u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    /* E0 */ u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ',
    /* E8 */ u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    /* F0 */ u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈',
    /* F8 */ u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};
static_assert(kCp437.size() == 256, "one entry for every character byte");
static_assert(kCp437[0xC9] == u'╔' && kCp437[0xFF] == u'\u00A0', "table rows in place");

struct Reverse {
    char16_t unicode;
    uint8_t ch;
    constexpr bool operator<(const Reverse &other) const { return unicode < other.unicode; }
};

// Characters that code page 437 lacks but whose glyph it has under another code point: the
// Greek letters its signs were drawn from, and the mathematical signs of the same shape.
constexpr std::array<Reverse, 7> kAliases = {{
    {u'β', 0xE1},       // the German sharp s serves as beta
    {u'μ', 0xE6},       // Greek mu, the same as the micro sign
    {u'\u2126', 0xEA},  // ohm sign, the same as Omega
    {u'∑', 0xE4},       // n-ary summation, the same as Sigma
    {u'∈', 0xEE},       // element of, drawn as epsilon
    {u'ϕ', 0xED},       // phi symbol
    {u'∅', 0xED},       // empty set, drawn as phi
}};

// Bytes 0x01-0xFF of the table (0x00 is shown as a space, which 0x20 already is) with the
// aliases, sorted by code point.
constexpr auto make_reverse() {
    std::array<Reverse, 255 + kAliases.size()> reverse{};
    for (size_t i = 1; i < kCp437.size(); ++i)
        reverse[i - 1] = Reverse{kCp437[i], static_cast<uint8_t>(i)};
    for (size_t i = 0; i < kAliases.size(); ++i) reverse[255 + i] = kAliases[i];
    std::sort(reverse.begin(), reverse.end());
    return reverse;
}

constexpr auto kReverse = make_reverse();

constexpr bool each_code_point_once() {
    for (size_t i = 1; i < kReverse.size(); ++i)
        if (kReverse[i - 1].unicode == kReverse[i].unicode) return false;
    return true;
}
static_assert(each_code_point_once(), "no character has two bytes, no alias shadows the table");

}  // namespace

char16_t cp437_to_unicode(uint8_t ch) noexcept { return kCp437[ch]; }

int16_t unicode_to_cp437(char32_t c) noexcept {
    if (c < 0x20 || c == 0x7F) return static_cast<int16_t>(c);  // control characters keep their byte
    if (c > 0xFFFF) return -1;
    Reverse key{static_cast<char16_t>(c), 0};
    const Reverse *found = std::lower_bound(kReverse.begin(), kReverse.end(), key);
    if (found == kReverse.end() || found->unicode != key.unicode) return -1;
    return found->ch;
}

}  // namespace ts::platform
