// The code page 437 table: the Unicode form of every screen character, with the graphic
// symbols at 0x01-0x1F and 0x7F, the accented letters, box drawing, shades, blocks and the
// Greek and mathematical signs of the upper half.
#include "platform/cp437.h"

#include <array>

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

}  // namespace

char16_t cp437_to_unicode(uint8_t ch) noexcept { return kCp437[ch]; }

}  // namespace ts::platform
