// Code page 437 from Unicode and from UTF-8 text: every character of the table comes back
// as its byte, the characters it lacks and broken UTF-8 become the stand-in '?', and the
// result respects its size and the source's end.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "tessella_platform.h"

namespace p = ts::platform;

namespace {

std::string utf8_of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The whole conversion with room to spare, as a string of bytes.
std::string converted(const std::string &text) {
    uint8_t out[256];
    std::memset(out, 0xAA, sizeof out);
    int16_t n = ts_utf8_to_cp437(out, text.c_str(), static_cast<int16_t>(sizeof out));
    EXPECT_GE(n, 0);
    EXPECT_EQ(0, out[n]) << "ends with a NUL";
    return std::string(reinterpret_cast<const char *>(out), static_cast<size_t>(n));
}

std::string hex(const std::string &bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", c);
        text += two;
    }
    return text;
}

TEST(Cp437, EveryCharacterOfTheTableComesBackAsItsByte) {
    for (int b = 1; b < 256; ++b) {
        char16_t u = p::cp437_to_unicode(static_cast<uint8_t>(b));
        SCOPED_TRACE(b);
        EXPECT_EQ(b, p::unicode_to_cp437(u));
        EXPECT_EQ(std::string(1, static_cast<char>(b)), converted(utf8_of(u)));
    }
    EXPECT_EQ(0x20, p::unicode_to_cp437(u' ')) << "the space is 0x20, not the 0x00 shown as one";
    EXPECT_EQ(-1, p::unicode_to_cp437(U'€'));
    EXPECT_EQ(-1, p::unicode_to_cp437(0x1F600));
    EXPECT_EQ(-1, p::unicode_to_cp437(0x10000 + u'é')) << "no wrap beyond 16 bits";
}

TEST(Cp437, Utf8TextBecomesScreenCharacters) {
    const struct {
        const char *text;
        const char *bytes;
    } cases[] = {
        {"", ""},
        {"Plain ASCII ~", "Plain ASCII ~"},
        {"\t\n\x7f", "\t\n\x7f"},                            // controls keep their byte
        {"caf\xc3\xa9 Stra\xc3\x9f" "e", "caf\x82 Stra\xe1" "e"},  // é ß
        {"\xce\xb1\xce\xa3\xcf\x80", "\xe0\xe4\xe3"},        // α Σ π
        {"\xe2\x94\x80\xe2\x94\x82\xe2\x94\x8c", "\xc4\xb3\xda"},  // ─ │ ┌
        {"\xe2\x95\x94\xe2\x95\x90", "\xc9\xcd"},            // ╔ ═
        {"\xe2\x96\x88\xe2\x96\x91", "\xdb\xb0"},            // █ ░
        {"\xe2\x98\xba\xe2\x86\x92\xe2\x99\xa5", "\x01\x1a\x03"},  // ☺ → ♥
        {"\xc2\xa0\xc2\xb0", "\xff\xf8"},                    // no-break space, degree
        {"\xce\xb2\xce\xbc\xe2\x84\xa6", "\xe1\xe6\xea"},    // β μ and the ohm sign by their glyphs
        {"5 \xe2\x82\xac", "5 ?"},                           // € is not there
        {"\xe4\xb8\xad\xe6\x96\x87", "??"},                  // 中文: one stand-in each
        {"\xf0\x9f\x98\x80!", "?!"},                         // an emoji, four bytes
        {"\xff" "a", "?a"},                                  // no lead byte
        {"\x80\xbf", "??"},                                  // continuation bytes alone
        {"\xc3" "a", "?a"},                                  // cut short by a character
        {"\xe2\x94" "x", "??x"},                             // one stand-in per bad byte
        {"\xc0\xaf", "??"},                                  // overlong '/'
        {"\xe0\x80\xaf", "???"},                             // overlong, three bytes
        {"\xed\xa0\x80", "???"},                             // a surrogate
        {"\xf4\x90\x80\x80", "????"},                        // beyond U+10FFFF
        {"a\xe2\x94", "a??"},                                // cut off at the end
        {"\xf0\x9f\x98", "???"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(hex(c.text));
        EXPECT_EQ(hex(c.bytes), hex(converted(c.text)));
    }
}

TEST(Cp437, TheSizeLimitsWhatIsWrittenNulIncluded) {
    const char *text = "\xc3\xa9\xe2\x94\x80x";  // é ─ x
    const struct {
        int16_t n;
        int16_t result;
        const char *bytes;  // what is written, the NUL included
        size_t written;
    } cases[] = {
        {0, 0, "", 0},         {1, 0, "\0", 1},           {2, 1, "\x82\0", 2},
        {3, 2, "\x82\xc4\0", 3}, {4, 3, "\x82\xc4x\0", 4}, {100, 3, "\x82\xc4x\0", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        uint8_t out[8];
        std::memset(out, 0xAA, sizeof out);
        EXPECT_EQ(c.result, ts_utf8_to_cp437(out, text, c.n));
        EXPECT_EQ(0, std::memcmp(out, c.bytes, c.written));
        for (size_t i = c.written; i < sizeof out; ++i) EXPECT_EQ(0xAA, out[i]) << "byte " << i;
    }
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(-3, ts_utf8_to_cp437(out, text, -1));
    EXPECT_EQ(0xAA, out[0]);
    EXPECT_EQ(-3, ts_utf8_to_cp437(nullptr, text, 4));
    EXPECT_EQ(0, ts_utf8_to_cp437(nullptr, text, 0));
    EXPECT_EQ(0, ts_utf8_to_cp437(out, nullptr, 4));
    EXPECT_EQ(0, out[0]) << "a null source is empty";
}

// The source ends at the last byte before an unreadable page: a sequence cut off by the NUL
// is not read past it, however much room the result has.
TEST(Cp437, NothingPastTheNulIsRead) {
    long page = sysconf(_SC_PAGESIZE);
    auto *area = static_cast<char *>(
        mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(MAP_FAILED, area);
    ASSERT_EQ(0, mprotect(area + page, static_cast<size_t>(page), PROT_NONE));
    for (const char *tail : {"a\xe2\x94", "\xf0", "", "\xc3\xa9"}) {
        size_t length = std::strlen(tail) + 1;
        char *src = area + page - length;
        std::memcpy(src, tail, length);
        uint8_t out[64];
        EXPECT_EQ(static_cast<int16_t>(converted(tail).size()), ts_utf8_to_cp437(out, src, 64));
    }
    munmap(area, static_cast<size_t>(2 * page));
}

}  // namespace
