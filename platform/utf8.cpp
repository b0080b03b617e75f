// The UTF-8 reader: the lead byte gives the length and the range the second byte must fall
// in (which rules out overlong forms, surrogates and code points beyond U+10FFFF); every
// further byte is a continuation 0x80-0xBF.
#include "platform/utf8.h"

namespace ts::platform {

namespace {

struct Lead {
    size_t length;          // bytes of the character, 0 when the byte cannot lead
    uint8_t second_low;     // the range of the second byte
    uint8_t second_high;
};

constexpr Lead lead_of(uint8_t b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};  // below 0xA0: overlong
    if (b == 0xED) return {3, 0x80, 0x9F};  // above 0x9F: a surrogate
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};  // below 0x90: overlong
    if (b == 0xF4) return {4, 0x80, 0x8F};  // above 0x8F: beyond U+10FFFF
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

Utf8Char result(Utf8Status status, char32_t code_point, size_t length) {
    Utf8Char c;
    c.status = status;
    c.code_point = code_point;
    c.length = length;
    return c;
}

}  // namespace

Utf8Char next_utf8(const uint8_t *bytes, size_t n) noexcept {
    Lead lead = lead_of(bytes[0]);
    if (lead.length == 0) return result(Utf8Status::invalid, 0, 1);
    char32_t c = lead.length == 1 ? bytes[0] : bytes[0] & (0x7Fu >> lead.length);
    for (size_t i = 1; i < lead.length; ++i) {
        if (i >= n) return result(Utf8Status::incomplete, 0, n);
        uint8_t low = i == 1 ? lead.second_low : 0x80, high = i == 1 ? lead.second_high : 0xBF;
        if (bytes[i] < low || bytes[i] > high) return result(Utf8Status::invalid, 0, i);
        c = c << 6 | (bytes[i] & 0x3Fu);
    }
    return result(Utf8Status::complete, c, lead.length);
}

}  // namespace ts::platform
