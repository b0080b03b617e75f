// The terminal input decoder as a pure function: byte sequences of xterm, VT220, rxvt and
// the Linux console to PC key codes and shift states, mouse reports to events, unfinished,
// unknown and broken input, and random bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "tessella.h"

namespace t = ts::platform::terminal;

namespace {

constexpr uint16_t kShift = t::kLeftShiftBit, kCtrl = t::kCtrlBit, kAlt = t::kAltBit;

t::Decoded decode(const std::string &bytes, bool final = true, bool utf8 = true) {
    return t::decode_input(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), final,
                           utf8);
}

std::string printable(const std::string &bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            text += "ESC ";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X ", c);
            text += hex;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

struct KeyCase {
    std::string bytes;
    uint16_t code;
    uint16_t shift;
};

// Each sequence alone is one key: its code, its shift state, all its bytes consumed.
void expect_keys(const std::vector<KeyCase> &cases) {
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        t::Decoded d = decode(c.bytes);
        ASSERT_EQ(t::Outcome::key, d.outcome);
        EXPECT_EQ(c.code, d.code) << std::hex << "got 0x" << d.code;
        EXPECT_EQ(c.shift, d.shift);
        EXPECT_EQ(c.bytes.size(), d.length);
    }
}

TEST(KeyDecoder, ControlKeysAndCharacters) {
    expect_keys({
        {"\r", 0x1C0D, 0},         {"\x1b", 0x011B, 0},       {"\x7f", 0x0E08, 0},
        {"\x08", 0x0E08, 0},       {"\t", 0x0F09, 0},         {"\x1b[Z", 0x0F00, kShift},
        {" ", 0x3920, 0},          {"a", 0x1E61, 0},          {"A", 0x1E41, kShift},
        {"1", 0x0231, 0},          {"!", 0x0221, kShift},     {"~", 0x297E, kShift},
        {"`", 0x2960, 0},          {"-", 0x0C2D, 0},          {"_", 0x0C5F, kShift},
        {"=", 0x0D3D, 0},          {"+", 0x0D2B, kShift},     {"[", 0x1A5B, 0},
        {"}", 0x1B7D, kShift},     {"\\", 0x2B5C, 0},         {";", 0x273B, 0},
        {"\"", 0x2822, kShift},    {",", 0x332C, 0},          {">", 0x343E, kShift},
        {"/", 0x352F, 0},          {"?", 0x353F, kShift},     {"0", 0x0B30, 0},
        {"\x01", 0x1E01, kCtrl},   {"\x03", 0x2E03, kCtrl},   {"\x1a", 0x2C1A, kCtrl},
        {"\n", 0x240A, kCtrl},     {std::string(1, '\0'), 0x0300, kCtrl},
        {"\x1c", 0x2B1C, kCtrl},   {"\x1f", 0x0C1F, kCtrl},
    });
}

// The scan codes follow the keyboard's rows, whatever the character.
TEST(KeyDecoder, PrintableCharactersCarryTheirKeysScanCodes) {
    const struct {
        const char *keys;
        uint8_t first_scan;
    } rows[] = {{"1234567890-=", 0x02}, {"qwertyuiop[]", 0x10}, {"asdfghjkl;'`", 0x1E},
                {"zxcvbnm,./", 0x2C},   {"!@#$%^&*()_+", 0x02}, {"QWERTYUIOP{}", 0x10},
                {"ASDFGHJKL:\"~", 0x1E}, {"ZXCVBNM<>?", 0x2C}};
    for (const auto &row : rows) {
        for (size_t i = 0; row.keys[i]; ++i) {
            std::string key(1, row.keys[i]);
            SCOPED_TRACE(key);
            t::Decoded d = decode(key);
            ASSERT_EQ(t::Outcome::key, d.outcome);
            EXPECT_EQ((row.first_scan + i) << 8 | static_cast<uint8_t>(row.keys[i]), d.code);
        }
    }
    EXPECT_EQ(0x2B7C, decode("|").code);
    for (int c = 0x20; c < 0x7F; ++c) {  // every printable character is a key of its own
        t::Decoded d = decode(std::string(1, static_cast<char>(c)));
        EXPECT_EQ(t::Outcome::key, d.outcome) << c;
        EXPECT_EQ(c, d.code & 0xFF) << c;
        EXPECT_NE(0, d.code >> 8) << c;
    }
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
    expect_keys({
        {"\x1b[A", 0x4800, 0}, {"\x1bOA", 0x4800, 0}, {"\x1b[B", 0x5000, 0},
        {"\x1bOB", 0x5000, 0}, {"\x1b[C", 0x4D00, 0}, {"\x1bOC", 0x4D00, 0},
        {"\x1b[D", 0x4B00, 0}, {"\x1bOD", 0x4B00, 0}, {"\x1b[H", 0x4700, 0},
        {"\x1bOH", 0x4700, 0}, {"\x1b[1~", 0x4700, 0}, {"\x1b[7~", 0x4700, 0},
        {"\x1b[F", 0x4F00, 0}, {"\x1bOF", 0x4F00, 0}, {"\x1b[4~", 0x4F00, 0},
        {"\x1b[8~", 0x4F00, 0}, {"\x1b[5~", 0x4900, 0}, {"\x1b[6~", 0x5100, 0},
        {"\x1b[2~", 0x5200, 0}, {"\x1b[3~", 0x5300, 0}, {"\x1b[E", 0x4C00, 0},
        {"\x1b[G", 0x4C00, 0},
    });
}

TEST(KeyDecoder, ModifiedCursorKeys) {
    expect_keys({
        {"\x1b[1;5C", 0x7400, kCtrl},   {"\x1b[1;5D", 0x7300, kCtrl},
        {"\x1b[1;5H", 0x7700, kCtrl},   {"\x1b[1;5F", 0x7500, kCtrl},
        {"\x1b[5;5~", 0x8400, kCtrl},   {"\x1b[6;5~", 0x7600, kCtrl},
        {"\x1b[1;5A", 0x8D00, kCtrl},   {"\x1b[1;5B", 0x9100, kCtrl},
        {"\x1b[2;5~", 0x9200, kCtrl},   {"\x1b[3;5~", 0x9300, kCtrl},
        {"\x1b[1;2C", 0x4D00, kShift},  {"\x1b[1;3C", 0x9D00, kAlt},
        {"\x1b[1;6C", 0x7400, kCtrl | kShift}, {"\x1b[1;9C", 0x9D00, kAlt},  // Meta as Alt
        {"\x1b[1;3A", 0x9800, kAlt},    {"\x1b[3;3~", 0xA300, kAlt},
        {"\x1bOc", 0x7400, kCtrl},      {"\x1bOd", 0x7300, kCtrl},  // rxvt
        {"\x1b[c", 0x4D00, kShift},     {"\x1b[a", 0x4800, kShift},
        {"\x1b[5^", 0x8400, kCtrl},     {"\x1b[6^", 0x7600, kCtrl},
        {"\x1b[7^", 0x7700, kCtrl},     {"\x1b[8^", 0x7500, kCtrl},
        {"\x1b[2$", 0x5200, kShift},    {"\x1b[3@", 0x9300, kCtrl | kShift},
    });
}

TEST(KeyDecoder, FunctionKeysWithEveryModifier) {
    // Terminals send F1-F4 in SS3 or CSI-letter form and F5-F12 as CSI number ~.
    const char *const plain[12] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                   "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                   "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
    const int numbers[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    const struct {
        int param;
        uint16_t shift;
        uint16_t f1, f11, f12;
    } mods[] = {{1, 0, 0x3B00, 0x8500, 0x8600},
                {2, kShift, 0x5400, 0x8700, 0x8800},
                {5, kCtrl, 0x5E00, 0x8900, 0x8A00},
                {3, kAlt, 0x6800, 0x8B00, 0x8C00}};
    std::vector<KeyCase> cases;
    for (const auto &m : mods) {
        for (int i = 0; i < 12; ++i) {
            uint16_t code = i < 10 ? static_cast<uint16_t>(m.f1 + (i << 8)) : i == 10 ? m.f11 : m.f12;
            std::string csi = "\x1b[" + std::to_string(numbers[i]);
            if (m.param > 1) csi += ";" + std::to_string(m.param);
            cases.push_back({csi + "~", code, m.shift});
            if (m.param == 1) cases.push_back({plain[i], code, 0});
            if (i < 4 && m.param > 1)
                cases.push_back({"\x1b[1;" + std::to_string(m.param) + "PQRS"[i], code, m.shift});
        }
    }
    expect_keys(cases);
    expect_keys({
        {"\x1b[[A", 0x3B00, 0}, {"\x1b[[B", 0x3C00, 0}, {"\x1b[[C", 0x3D00, 0},  // Linux console
        {"\x1b[[D", 0x3E00, 0}, {"\x1b[[E", 0x3F00, 0}, {"\x1b[P", 0x3B00, 0},
        {"\x1b[S", 0x3E00, 0},  {"\x1bO2P", 0x5400, kShift}, {"\x1bO5S", 0x6100, kCtrl},
    });
}

// The Linux console and rxvt number their shifted function keys as the VT220's F13-F20:
// Shift-F1 and Shift-F2 send F11 and F12, Shift-F3 to Shift-F10 the numbers 25 to 34.
TEST(KeyDecoder, ShiftedFunctionKeysInTheVt220Numbering) {
    expect_keys({
        {"\x1b[25~", 0x5600, kShift}, {"\x1b[26~", 0x5700, kShift}, {"\x1b[28~", 0x5800, kShift},
        {"\x1b[29~", 0x5900, kShift}, {"\x1b[31~", 0x5A00, kShift}, {"\x1b[32~", 0x5B00, kShift},
        {"\x1b[33~", 0x5C00, kShift}, {"\x1b[34~", 0x5D00, kShift},
        {"\x1b[25$", 0x5600, kShift},                      // rxvt's Shift ending adds nothing
        {"\x1b[34^", 0x6700, kCtrl | kShift},              // rxvt's Ctrl-Shift-F10
        {"\x1b[28;3~", 0x6C00, kAlt | kShift},             // Alt wins over Shift
    });
    for (const char *gap : {"\x1b[27~", "\x1b[30~", "\x1b[35~"}) {
        SCOPED_TRACE(printable(gap));
        EXPECT_EQ(t::Outcome::rejected, decode(gap).outcome);
    }
}

t::Decoded decode_with(const t::KeyTable &entry, const std::string &bytes, bool final = true) {
    return t::decode_input(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), final,
                           true, &entry);
}

// The key strings of a terminal's entry come first: where the built-in forms read the same
// bytes otherwise (Esc Tab as Alt-Tab, vt100's keypad as its digits) the entry wins; strings
// the built-in forms do not know become keys; everything else decodes as before.
TEST(KeyDecoder, TheEntrysKeyStringsWinOverTheBuiltInForms) {
    t::KeyTable entry;
    entry.add("\x1b\t", t::Key::back_tab, t::kModShift);  // the Linux console's kcbt
    entry.add("\x1bOt", t::Key::f5, 0);                    // vt100's kf5
    entry.add("\x1bOl", t::Key::f8, 0);                    // vt100's kf8
    entry.add("\x1b[L", t::Key::insert, 0);                // ansi's kich1
    entry.add("\x1b[Lz", t::Key::f2, 0);                   // a longer string after a shorter
    const struct {
        std::string bytes;
        uint16_t with_entry, shift, built_in;  // built_in 0: the built-in forms reject it
    } cases[] = {
        {"\x1b\t", 0x0F00, kShift, 0xA500}, {"\x1bOt", 0x3F00, 0, 0x4B34},
        {"\x1bOl", 0x4200, 0, 0},            {"\x1b[L", 0x5200, 0, 0},
        {"\x1b[Lz", 0x3C00, 0, 0},           {"\x1b[A", 0x4800, 0, 0x4800},
        {"\x1b[1;5C", 0x7400, kCtrl, 0x7400}, {"\x1b[25~", 0x5600, kShift, 0x5600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        t::Decoded d = decode_with(entry, c.bytes);
        ASSERT_EQ(t::Outcome::key, d.outcome);
        EXPECT_EQ(c.with_entry, d.code) << std::hex << d.code;
        EXPECT_EQ(c.shift, d.shift);
        EXPECT_EQ(c.bytes.size(), d.length);
        t::Decoded alone = decode(c.bytes);
        if (c.built_in) {
            EXPECT_EQ(c.built_in, alone.code) << std::hex << alone.code;
        } else {
            EXPECT_NE(t::Outcome::key, alone.outcome);
        }
    }
    // The start of a string waits for the rest, the longest string wins, what follows stays.
    EXPECT_EQ(t::Outcome::need_more, decode_with(entry, "\x1b[L", false).outcome);
    t::Decoded shorter = decode_with(entry, "\x1b[Ly", false);
    EXPECT_EQ(0x5200, shorter.code);
    EXPECT_EQ(3u, shorter.length);
    t::Decoded tab = decode_with(entry, "\x1b\tx", false);
    EXPECT_EQ(0x0F00, tab.code);
    EXPECT_EQ(2u, tab.length);
    EXPECT_EQ(t::Outcome::key, decode_with(entry, "\x1b", true).outcome) << "a lone Esc";
    EXPECT_EQ(0x011B, decode_with(entry, "\x1b", true).code);
    EXPECT_EQ(t::Outcome::mouse, decode_with(entry, "\x1b[<0;5;3M").outcome);
    EXPECT_EQ(t::Outcome::wheel, decode_with(entry, "\x1b[<65;5;3M").outcome);
}

TEST(KeyDecoder, AKeyTableKeepsOnlyStringsThatCanBeKeys) {
    t::KeyTable table;
    for (const std::string &bad : {std::string(), std::string("\x1b"), std::string("\b"),
                                   std::string("OA"), std::string("\x1b[<"),
                                   std::string("\x1b[<0;"), "\x1b[" + std::string(31, '1')})
        table.add(bad, t::Key::up, 0);
    EXPECT_TRUE(table.empty());
    table.add("\x1b[" + std::string(30, '1'), t::Key::up, 0);  // kMaxSequence bytes: kept
    table.add("\x1bOq", t::Key::home, 0);
    table.add("\x1bOq", t::Key::end, 0);  // the first meaning stays
    ASSERT_EQ(2u, table.keys().size());
    EXPECT_EQ(t::Key::home, table.keys()[1].key);
}

TEST(KeyDecoder, AltForms) {
    expect_keys({
        {"\x1b" "a", 0x1E00, kAlt},         {"\x1b" "A", 0x1E00, kAlt | kShift},
        {"\x1bz", 0x2C00, kAlt},            {"\x1bm", 0x3200, kAlt},
        {"\x1b" "1", 0x7800, kAlt},         {"\x1b" "9", 0x8000, kAlt},
        {"\x1b" "0", 0x8100, kAlt},         {"\x1b-", 0x8200, kAlt},
        {"\x1b=", 0x8300, kAlt},            {"\x1b;", 0x2700, kAlt},
        {"\x1b ", 0x3920, kAlt},            {"\x1b\x7f", 0x0E00, kAlt},
        {"\x1b\r", 0x1C00, kAlt},           {"\x1b\t", 0xA500, kAlt},
        {"\x1b\x01", 0x1E00, kAlt | kCtrl},
    });
}

TEST(KeyDecoder, KeypadInApplicationMode) {
    expect_keys({
        {"\x1bOk", 0x4E2B, 0}, {"\x1bOm", 0x4A2D, 0}, {"\x1bOj", 0x372A, 0},
        {"\x1bOM", 0xE00D, 0}, {"\x1bOo", 0xE02F, 0}, {"\x1bOn", 0x532E, 0},
        {"\x1bOp", 0x5230, 0}, {"\x1bOq", 0x4F31, 0}, {"\x1bOu", 0x4C35, 0},
        {"\x1bOy", 0x4939, 0}, {"\x1bOE", 0x4C00, 0},
    });
}

TEST(KeyDecoder, CodePointForms) {
    expect_keys({
        {"\x1b[97;5u", 0x1E01, kCtrl},     {"\x1b[99;5u", 0x2E03, kCtrl},
        {"\x1b[97;3u", 0x1E00, kAlt},      {"\x1b[97;2u", 0x1E41, kShift},
        {"\x1b[13u", 0x1C0D, 0},           {"\x1b[9;2u", 0x0F00, kShift},
        {"\x1b[27u", 0x011B, 0},           {"\x1b[127;5u", 0x0E7F, kCtrl},
        {"\x1b[27;5;97~", 0x1E01, kCtrl},  {"\x1b[27;5;13~", 0x1C0A, kCtrl},
    });
}

TEST(KeyDecoder, CharactersBeyondAscii) {
    t::Decoded utf8 = decode("\xc3\xa9");  // é
    EXPECT_EQ(t::Outcome::key, utf8.outcome);
    EXPECT_EQ(0x0082, utf8.code);
    EXPECT_EQ(2u, utf8.length);
    EXPECT_EQ(0x00E1, decode("\xc3\x9f").code);  // ß
    EXPECT_EQ(0x00C4, decode("\xe2\x94\x80").code);  // ─
    t::Decoded latin1 = decode("\xe9", true, false);
    EXPECT_EQ(0x0082, latin1.code);
    EXPECT_EQ(t::Outcome::need_more, decode("\xe2\x94", false).outcome);
    EXPECT_EQ(t::Outcome::rejected, decode("\xe2\x94", true).outcome);
    EXPECT_EQ(t::Outcome::rejected, decode("\xff").outcome);             // no UTF-8 lead
    EXPECT_EQ(t::Outcome::rejected, decode("\xe4\xb8\xad").outcome);     // no screen character
    t::Decoded broken = decode("\xc3" "a");
    EXPECT_EQ(t::Outcome::rejected, broken.outcome);
    EXPECT_EQ(1u, broken.length);  // the 'a' after it is kept
}

// Typed UTF-8 becomes code page 437 through the same lookup as ts_utf8_to_cp437; what the
// code page lacks, and what is not UTF-8, is no key (the bytes are dropped, what follows kept).
TEST(KeyDecoder, TypedUtf8BecomesCodePage437) {
    expect_keys({
        {"\xce\xb1", 0x00E0, 0},      {"\xce\xa3", 0x00E4, 0},      // α Σ
        {"\xe2\x94\x82", 0x00B3, 0},  {"\xe2\x94\x8c", 0x00DA, 0},  // │ ┌
        {"\xe2\x96\x88", 0x00DB, 0},  {"\xe2\x96\x91", 0x00B0, 0},  // █ ░
        {"\xc2\xa0", 0x00FF, 0},      {"\xce\xb2", 0x00E1, 0},      // no-break space, β as ß
        {"\xe2\x8c\x82", 0x007F, 0},  {"\xe2\x98\xba", 0x0001, 0},  // ⌂ ☺
        {"\x1b[233u", 0x0082, 0},                                   // é as a code point form
    });
    const struct {
        const char *bytes;
        size_t dropped;
    } rejected[] = {
        {"\xe2\x82\xac", 3},      // € is not in code page 437
        {"\xf0\x9f\x98\x80", 4},  // nor an emoji
        {"\xc0\xaf", 1},          // an overlong '/', then a lone continuation byte
        {"\xe0\x80\xaf", 1},      // an overlong form of three bytes
        {"\xed\xa0\x80", 1},      // a surrogate
        {"\xf4\x90\x80\x80", 1},  // beyond U+10FFFF
        {"\x80", 1},              // a continuation byte alone
    };
    for (const auto &r : rejected) {
        SCOPED_TRACE(printable(r.bytes));
        t::Decoded d = decode(r.bytes);
        EXPECT_EQ(t::Outcome::rejected, d.outcome);
        EXPECT_EQ(r.dropped, d.length);
    }
    EXPECT_EQ(t::Outcome::need_more, decode("\xf0\x9f\x98", false).outcome);
    EXPECT_EQ(t::Outcome::rejected, decode("\xf0\x9f\x98", true).outcome);
}

// Every code of the line editor's default table comes out of some key.
TEST(KeyDecoder, TheLineEditorsKeysComeOut) {
    const char *const sequences[] = {
        "\r", "\x1bOm", "-", "\x1b[C", "\x1b[D", "\x1b[1;5C", "\x1b[1;5D", "\x1b[H", "\x1b[F",
        "\x1b", "\x1b[3~", "\x7f", "\x1bOk", "+",
    };
    std::vector<uint16_t> produced;
    for (const char *s : sequences) produced.push_back(decode(s).code);
    for (uint16_t code : default_ed_cmds) {
        if (code >= 0xFFFD) continue;  // the table's markers, not keys
        EXPECT_NE(produced.end(), std::find(produced.begin(), produced.end(), code))
            << std::hex << "0x" << code;
    }
}

TEST(KeyDecoder, EveryPrefixOfASequenceWaitsForMore) {
    const char *const sequences[] = {"\x1b[A", "\x1bOP", "\x1b[1;5C", "\x1b[21;3~", "\x1b[[E",
                                     "\x1b\x61", "\x1b[<0;12;5M", "\x1b[M #$", "\x1b[97;5u",
                                     "\xe2\x94\x80"};
    for (const char *s : sequences) {
        std::string whole = s;
        for (size_t n = 1; n < whole.size(); ++n) {
            t::Decoded d = decode(whole.substr(0, n), false);
            EXPECT_EQ(t::Outcome::need_more, d.outcome) << printable(whole.substr(0, n));
        }
        t::Decoded done = decode(whole + "x", false);  // and a following byte stays
        EXPECT_NE(t::Outcome::need_more, done.outcome) << printable(whole);
        EXPECT_EQ(whole.size(), done.length) << printable(whole);
    }
}

// What a wait that ran out makes of an unfinished sequence, and what is dropped.
TEST(KeyDecoder, UnfinishedUnknownAndBrokenSequences) {
    const struct {
        std::string bytes;
        bool final;
        t::Outcome outcome;
        size_t length;
        uint16_t code;
    } cases[] = {
        {"\x1b", false, t::Outcome::need_more, 0, 0},
        {"\x1b", true, t::Outcome::key, 1, 0x011B},
        {"\x1b\x1b[A", false, t::Outcome::key, 1, 0x011B},  // Esc, then Up
        {"\x1b\xc3\xa9", false, t::Outcome::key, 1, 0x011B},
        {"\x1b[", true, t::Outcome::key, 2, 0x1A00},          // Alt-[
        {"\x1bO", true, t::Outcome::key, 2, 0x1800},          // Alt-O
        {"\x1b[1;5", true, t::Outcome::rejected, 5, 0},
        {"\x1b[99~", false, t::Outcome::rejected, 5, 0},      // no such key
        {"\x1b[100~", false, t::Outcome::rejected, 6, 0},
        {"\x1b[I", false, t::Outcome::rejected, 3, 0},        // focus report
        {"\x1b[?1;2c", false, t::Outcome::rejected, 7, 0},    // a device report
        {"\x1b[2 q", false, t::Outcome::rejected, 5, 0},      // intermediate byte
        {"\x1b[5;5;5;5;5;5~", false, t::Outcome::key, 14, 0x8400},
        {"\x1b[3;5C", false, t::Outcome::rejected, 6, 0},     // a count, not a modifier
        {"\x1b[1;5\x01", false, t::Outcome::rejected, 5, 0},  // ends before the control byte
        {"\x1b[1;5\x1b[A", false, t::Outcome::rejected, 5, 0},
        {"\x1bOZ", false, t::Outcome::rejected, 3, 0},
        {"\x1bO1;2P", false, t::Outcome::rejected, 6, 0},
        {"\x1b[[Z", false, t::Outcome::rejected, 4, 0},
        {"\x1b[<64;1;1m", false, t::Outcome::rejected, 10, 0},  // a wheel has no release
        {"\x1b[<128;1;1M", false, t::Outcome::rejected, 11, 0}, // buttons beyond the wheel
        {"\x1b[<0;1M", false, t::Outcome::rejected, 7, 0},      // too few parameters
        {"\x1b[M\xa0!!", false, t::Outcome::rejected, 6, 0},   // X10 buttons beyond the wheel
        {"\x1b[M !", true, t::Outcome::rejected, 5, 0},         // X10 cut short
        {"\x1b[1114112u", false, t::Outcome::rejected, 10, 0},  // beyond Unicode
        {"\x1b[" + std::string(40, '1'), false, t::Outcome::rejected, t::kMaxSequence, 0},
        {"\x1b[" + std::string(29, '1'), false, t::Outcome::need_more, 0, 0},
        {"\x1b[" + std::string(30, '1'), false, t::Outcome::rejected, t::kMaxSequence, 0},
        {"\x1b[" + std::string(10, '9') + "~", false, t::Outcome::rejected, 13, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(printable(c.bytes) + (c.final ? " (final)" : ""));
        t::Decoded d = decode(c.bytes, c.final);
        EXPECT_EQ(c.outcome, d.outcome);
        EXPECT_EQ(c.length, d.length);
        if (c.outcome == t::Outcome::key) {
            EXPECT_EQ(c.code, d.code) << std::hex << d.code;
        }
    }
}

TEST(KeyDecoder, MouseReports) {
    const struct {
        std::string bytes;
        uint8_t button;
        bool release, motion;
        uint16_t col, row;
    } cases[] = {
        {"\x1b[<0;5;3M", 0, false, false, 4, 2},     {"\x1b[<0;5;3m", 0, true, false, 4, 2},
        {"\x1b[<2;1;1M", 2, false, false, 0, 0},     {"\x1b[<1;80;25M", 1, false, false, 79, 24},
        {"\x1b[<32;6;3M", 0, false, true, 5, 2},     {"\x1b[<35;7;4M", 3, false, true, 6, 3},
        {"\x1b[<16;2;2M", 0, false, false, 1, 1},    // Ctrl held: the button is what counts
        {"\x1b[<0;300;200M", 0, false, false, 299, 199},
        {"\x1b[<0;0;0M", 0, false, false, 0, 0},
        {"\x1b[M %#", 0, false, false, 4, 2},        {"\x1b[M#%#", 3, true, false, 4, 2},
        {"\x1b[M\"!!", 2, false, false, 0, 0},       {"\x1b[M@&$", 0, false, true, 5, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        t::Decoded d = decode(c.bytes);
        ASSERT_EQ(t::Outcome::mouse, d.outcome);
        EXPECT_EQ(c.bytes.size(), d.length);
        EXPECT_EQ(c.button, d.mouse.button);
        EXPECT_EQ(c.release, d.mouse.release);
        EXPECT_EQ(c.motion, d.mouse.motion);
        EXPECT_EQ(c.col, d.mouse.col);
        EXPECT_EQ(c.row, d.mouse.row);
    }
}

// Buttons 64 to 67 are the wheel's notches up, down, left and right, whatever modifiers are
// held (Shift 4, Alt 8, Ctrl 16); the button fields stay as for no button.
TEST(KeyDecoder, WheelNotches) {
    const struct {
        std::string bytes;
        int8_t dx, dy;
        uint16_t col, row;
    } cases[] = {
        {"\x1b[<64;5;3M", 0, -1, 4, 2},    {"\x1b[<65;5;3M", 0, 1, 4, 2},
        {"\x1b[<66;1;1M", -1, 0, 0, 0},    {"\x1b[<67;80;25M", 1, 0, 79, 24},
        {"\x1b[<68;2;2M", 0, -1, 1, 1},    {"\x1b[<81;2;2M", 0, 1, 1, 1},
        {"\x1b[<73;300;200M", 0, 1, 299, 199},
        {"\x1b[M`%#", 0, -1, 4, 2},        {"\x1b[Ma!!", 0, 1, 0, 0},
        {"\x1b[Mb!!", -1, 0, 0, 0},        {"\x1b[Mc&$", 1, 0, 5, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        t::Decoded d = decode(c.bytes);
        ASSERT_EQ(t::Outcome::wheel, d.outcome);
        EXPECT_EQ(c.bytes.size(), d.length);
        EXPECT_EQ(c.dx, d.mouse.wheel_dx);
        EXPECT_EQ(c.dy, d.mouse.wheel_dy);
        EXPECT_EQ(c.col, d.mouse.col);
        EXPECT_EQ(c.row, d.mouse.row);
        EXPECT_EQ(3, d.mouse.button);
        EXPECT_FALSE(d.mouse.release);
    }
    // A button report has no notch.
    t::Decoded press = decode("\x1b[<0;5;3M");
    EXPECT_EQ(0, press.mouse.wheel_dx);
    EXPECT_EQ(0, press.mouse.wheel_dy);
}

TEST(KeyDecoder, MouseStateBitsFollowTheButtonsHeld) {
    // Terminal buttons: 0 left, 1 middle, 2 right; PC buttons: 1 left, 2 right, 3 middle.
    const struct {
        const char *what;
        t::MouseReport report;
        uint16_t fs;
    } steps[] = {
        {"left down", {0, false, false}, 0x04},
        {"drag with left", {0, false, true}, 0x02},
        {"right down too", {2, false, false}, 0x14},
        {"drag with both", {2, false, true}, 0x0A},
        {"right up", {2, true, false}, 0x04},
        {"left up", {0, true, false}, 0x00},
        {"move, no button", {3, false, true}, 0x01},
        {"middle down", {1, false, false}, 0x40},
        {"drag with middle", {1, false, true}, 0x20},
        {"X10 release (any button)", {3, true, false}, 0x00},
        {"right down", {2, false, false}, 0x10},
        {"drag with right", {2, false, true}, 0x08},
        {"move reported without button", {3, false, true}, 0x01},
    };
    uint8_t held = 0;
    for (const auto &s : steps) EXPECT_EQ(s.fs, t::mouse_state_bits(s.report, held)) << s.what;
    EXPECT_EQ(0, held);
}

// Whatever arrives, every step consumes at least one byte and no more than it was given, and
// a final decode always decides.
// Positions as the terminal reports them (SGR parameters saturate at 65535, an X10 byte
// carries at most 223), then taken onto screens of several sizes: beyond the last column or
// row is the last one, and a position on the screen stays.
TEST(KeyDecoder, MousePositionsTakenOntoTheScreen) {
    const struct {
        std::string bytes;
        uint16_t col, row;  // as decoded
    } reports[] = {
        {"\x1b[<0;1;1M", 0, 0},           {"\x1b[<0;2;2M", 1, 1},
        {"\x1b[<0;40;10M", 39, 9},        {"\x1b[<0;41;11M", 40, 10},
        {"\x1b[<0;80;25M", 79, 24},       {"\x1b[<0;81;26M", 80, 25},
        {"\x1b[<0;300;300m", 299, 299},   {"\x1b[<0;65535;65535M", 65534, 65534},
        {"\x1b[<0;99999999;1M", 65534, 0}, {"\x1b[<65;65535;2M", 65534, 1},
        {"\x1b[M !!", 0, 0},              {"\x1b[M \xff\xff", 222, 222},
        {"\x1b[M \x10\x10", 0, 0},      {"\x1b[Ma\xff!", 222, 0},
    };
    const struct {
        uint16_t cols, rows;
    } screens[] = {{80, 25}, {1, 1}, {40, 10}, {1024, 1024}, {0, 0}};
    for (const auto &r : reports) {
        SCOPED_TRACE(printable(r.bytes));
        t::Decoded d = decode(r.bytes, true, false);
        ASSERT_NE(t::Outcome::rejected, d.outcome);
        ASSERT_EQ(r.bytes.size(), d.length);
        EXPECT_EQ(r.col, d.mouse.col);
        EXPECT_EQ(r.row, d.mouse.row);
        for (const auto &screen : screens) {
            SCOPED_TRACE(std::to_string(screen.cols) + " x " + std::to_string(screen.rows));
            uint16_t last_col = screen.cols ? screen.cols - 1 : 0;
            uint16_t last_row = screen.rows ? screen.rows - 1 : 0;
            t::MouseReport shown = t::on_screen(d.mouse, screen.cols, screen.rows);
            EXPECT_EQ(std::min(r.col, last_col), shown.col);
            EXPECT_EQ(std::min(r.row, last_row), shown.row);
            EXPECT_EQ(d.mouse.button, shown.button);
            EXPECT_EQ(d.mouse.release, shown.release);
            EXPECT_EQ(d.mouse.wheel_dy, shown.wheel_dy);
        }
    }
}

// Input that arrives in pieces, each in time for the Esc wait, decodes as it does whole:
// the same keys, reports and rejections, in the same order.
TEST(KeyDecoder, InputInPiecesDecodesAsWhole) {
    const std::string input =
        "a\x1b[A\x1b[1;5C\x1bOP\x1b[21~\x1b[<0;5;3M\x1b[<65;300;2M\x1b[M #$\x1b[Ma\xff\xff"
        "\xc3\xa9\xe2\x82\xac\x1bx\x1b\x1b[B\x1b[99~\x1b[?1;2c\x1b[65;1;1u\x1b[27;5;97~\x1b[[A"
        "\xff\x1b[" + std::string(40, '7') + "z\x1b[<0;1;1m\r";
    auto decode_all = [&](size_t step, bool utf8) {
        std::vector<std::string> results;
        size_t at = 0, arrived = std::min(step, input.size());
        while (at < input.size()) {
            const auto *bytes = reinterpret_cast<const uint8_t *>(input.data()) + at;
            t::Decoded d = t::decode_input(bytes, arrived - at, arrived == input.size(), utf8);
            if (d.outcome == t::Outcome::need_more) {
                arrived = std::min(input.size(), arrived + step);
                continue;
            }
            results.push_back(std::to_string(static_cast<int>(d.outcome)) + " " +
                              std::to_string(d.length) + " " + std::to_string(d.code) + " " +
                              std::to_string(d.shift) + " " + std::to_string(d.mouse.col) + "," +
                              std::to_string(d.mouse.row) + " " + std::to_string(d.mouse.button));
            at += d.length;
            if (at == arrived) arrived = std::min(input.size(), arrived + step);
        }
        return results;
    };
    for (bool utf8 : {true, false}) {
        std::vector<std::string> whole = decode_all(input.size(), utf8);
        for (size_t step = 1; step <= 8; ++step)
            EXPECT_EQ(whole, decode_all(step, utf8)) << "pieces of " << step << (utf8 ? " UTF-8" : "");
    }
}

TEST(KeyDecoder, RandomInputAlwaysMakesProgress) {
    std::mt19937 random(20240607);
    const std::string pieces[] = {"\x1b", "[", "O", "<", "M", "m", ";", "1", "5", "~", "$",
                                  "^",    "@", "u", "A", "P", "\x7f", "\xc3", "\xa9", "\xe2"};
    for (int round = 0; round < 4000; ++round) {
        std::string input;
        int length = static_cast<int>(random() % 48);
        for (int i = 0; i < length; ++i) {
            if (random() % 2)
                input += pieces[random() % std::size(pieces)];
            else
                input += static_cast<char>(random() % 256);
        }
        bool utf8 = round % 2 == 0;
        size_t at = 0;
        int steps = 0;
        while (at < input.size()) {
            ASSERT_LT(steps++, 200) << printable(input);
            const auto *bytes = reinterpret_cast<const uint8_t *>(input.data()) + at;
            size_t left = input.size() - at;
            t::Decoded more = t::decode_input(bytes, left, false, utf8);
            if (more.outcome != t::Outcome::need_more) {
                ASSERT_GE(more.length, 1u);
                ASSERT_LE(more.length, left);
            } else {
                ASSERT_LT(left, t::kMaxSequence) << printable(input.substr(at));
            }
            t::Decoded d = t::decode_input(bytes, left, true, utf8);
            ASSERT_NE(t::Outcome::need_more, d.outcome) << printable(input.substr(at));
            ASSERT_GE(d.length, 1u);
            ASSERT_LE(d.length, left);
            at += d.length;
        }
    }
}

TEST(KeyDecoder, NothingToDecode) {
    EXPECT_EQ(t::Outcome::need_more, t::decode_input(nullptr, 0, true, true).outcome);
    uint8_t byte = 'a';
    EXPECT_EQ(t::Outcome::need_more, t::decode_input(&byte, 0, true, true).outcome);
}

}  // namespace
