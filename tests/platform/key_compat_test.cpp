// The keys of real terminals: for each terminfo entry below, every key string of the entry
// goes through the decoder with the table the backend's capabilities build from that entry,
// and must give the PC code of the key that sends it. Keys a PC keyboard does not have are
// listed apart, with the code of the PC key that sends the same bytes where there is one.
// An entry missing from the database fails the test (Debian keeps several in ncurses-term).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/terminal_caps.h"
#include "platform/terminal_keys.h"

// Last: the terminfo header defines a macro for every capability name.
#include <term.h>

namespace t = ts::platform::terminal;

namespace {

const char *const kEntries[] = {
    "xterm",  "xterm-256color", "xterm-16color", "screen", "screen-256color",       "tmux-256color",
    "linux",  "vt100",          "vt220",         "ansi",   "rxvt-unicode-256color",
};

// PC codes of F1-F12 alone and with Shift, Ctrl and Alt: F1-F10 are consecutive scan codes
// from 0x3B, 0x54, 0x5E and 0x68; F11 and F12 have 0x85/0x86, 0x87/0x88, 0x89/0x8A, 0x8B/0x8C.
enum Modifier { kNone, kWithShift, kWithCtrl, kWithAlt };
uint16_t function_code(int n, Modifier m) {
    const uint16_t first[] = {0x3B, 0x54, 0x5E, 0x68};
    const uint16_t f11[] = {0x85, 0x87, 0x89, 0x8B};
    uint16_t scan = n <= 10 ? static_cast<uint16_t>(first[m] + n - 1)
                            : static_cast<uint16_t>(f11[m] + (n - 11));
    return static_cast<uint16_t>(scan << 8);
}

// What each key capability must decode to on every entry unless the entry is listed below.
std::map<std::string, uint16_t> general_expectations() {
    std::map<std::string, uint16_t> codes = {
        {"kcuu1", 0x4800}, {"kcud1", 0x5000}, {"kcub1", 0x4B00}, {"kcuf1", 0x4D00},
        {"khome", 0x4700}, {"kend", 0x4F00},  {"kpp", 0x4900},   {"knp", 0x5100},
        {"kich1", 0x5200}, {"kdch1", 0x5300}, {"kcbt", 0x0F00},  {"kent", 0xE00D},
        {"kbs", 0x0E08},
        // Shifted editing keys: the PC gives them their plain codes (Shift in the state).
        {"kri", 0x4800},   {"kind", 0x5000},  {"kLFT", 0x4B00},  {"kRIT", 0x4D00},
        {"kHOM", 0x4700},  {"kEND", 0x4F00},  {"kPRV", 0x4900},  {"kNXT", 0x5100},
        {"kIC", 0x5200},   {"kDC", 0x5300},
        // The keypad by its labels with Num Lock on (xterm's application keypad): 7 9 5 1 3,
        // and its centre without Num Lock.
        {"ka1", 0x4737},   {"ka3", 0x4939},   {"kb2", 0x4C35},   {"kc1", 0x4F31},
        {"kc3", 0x5133},   {"kbeg", 0x4C00},
    };
    // xterm's numbering: kf13-kf24 Shift, kf25-kf36 Ctrl, kf37-kf48 Ctrl-Shift (Ctrl wins),
    // kf49-kf60 Alt, kf61-kf63 Alt-Shift (Alt wins).
    const Modifier groups[] = {kNone, kWithShift, kWithCtrl, kWithCtrl, kWithAlt, kWithAlt};
    for (int n = 1; n <= 63; ++n)
        codes["kf" + std::to_string(n)] = function_code((n - 1) % 12 + 1, groups[(n - 1) / 12]);
    return codes;
}

// The entries' own meanings where they differ from the general ones.
std::map<std::string, uint16_t> entry_expectations(const std::string &entry) {
    std::map<std::string, uint16_t> codes;
    if (entry == "linux" || entry == "vt220" || entry == "rxvt-unicode-256color") {
        // The VT220's numbering: kf13-kf20 are Shift-F3 to Shift-F10.
        for (int n = 13; n <= 20; ++n) codes["kf" + std::to_string(n)] = function_code(n - 10, kWithShift);
    }
    if (entry == "linux") codes["kb2"] = 0x4C00;  // the console's keypad 5 without Num Lock
    if (entry == "vt100") {
        // vt100's corners of the keypad are its keys 1, 3, 2, 0 and the dot.
        codes["ka1"] = 0x4F31;
        codes["ka3"] = 0x5133;
        codes["kb2"] = 0x5032;
        codes["kc1"] = 0x5230;
        codes["kc3"] = 0x532E;
    }
    return codes;
}

// Keys a PC keyboard does not have: why, and the code of the PC key that sends the same
// bytes, or none when the string is no key at all.
struct Apart {
    const char *why;
    std::optional<uint16_t> code;
};
const std::map<std::string, Apart> &apart() {
    static const std::map<std::string, Apart> keys = {
        {"kmous", {"the start of a mouse report", std::nullopt}},
        {"kf0", {"vt100's F0 is its keypad 9", 0x4939}},
        {"kfnd", {"VT220 Find is the Home key's string", 0x4700}},
        {"kslt", {"VT220 Select is the End key's string", 0x4F00}},
        {"kFND", {"shifted Find is Shift-Home's string", 0x4700}},
        {"khlp", {"VT220 Help (F15) is Shift-F5's string", 0x5800}},
        {"krdo", {"VT220 Do (F16) is Shift-F6's string", 0x5900}},
        {"kel", {"rxvt's clear-to-end-of-line is Ctrl-End's string", 0x7500}},
        {"kspd", {"the console's suspend key is Ctrl-Z", 0x2C1A}},
    };
    return keys;
}

// Every standard key capability of an entry that has a string: (name, bytes).
std::vector<std::pair<std::string, std::string>> key_strings(const char *entry, bool *found) {
    std::vector<std::pair<std::string, std::string>> keys;
    int status = 0;
    *found = setupterm(entry, -1, &status) == 0;
    if (!*found) return keys;
    for (size_t i = 0; strnames[i]; ++i) {
        std::string name = strnames[i];
        if (name.empty() || name[0] != 'k') continue;
        char *value = tigetstr(name.c_str());
        if (!value || value == reinterpret_cast<char *>(-1) || !*value) continue;
        keys.emplace_back(name, value);
    }
    del_curterm(cur_term);
    return keys;
}

std::string printable(const std::string &bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            text += "\\E";
        } else if (c < 0x20 || c >= 0x7F) {
            text += "^" + std::to_string(c);
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

class KeyCompat : public ::testing::TestWithParam<const char *> {};

TEST_P(KeyCompat, EveryKeyStringOfTheEntryDecodesToItsPcCode) {
    const std::string entry = GetParam();
    bool found = false;
    auto keys = key_strings(entry.c_str(), &found);
    ASSERT_TRUE(found) << "the terminfo entry " << entry
                       << " is missing (Debian keeps it in the package ncurses-term)";
    ASSERT_FALSE(keys.empty()) << entry << " has no key strings";
    t::Caps caps = t::load_caps(entry.c_str(), -1);
    ASSERT_TRUE(caps.from_database) << entry;
    auto general = general_expectations();
    auto own = entry_expectations(entry);
    size_t checked = 0;
    for (const auto &[name, bytes] : keys) {
        SCOPED_TRACE(entry + " " + name + "=" + printable(bytes));
        std::optional<uint16_t> expected;
        if (own.count(name)) {
            expected = own[name];
        } else if (general.count(name)) {
            expected = general[name];
        } else {
            auto a = apart().find(name);
            ASSERT_NE(apart().end(), a) << "a key capability with no expectation: add it";
            expected = a->second.code;
        }
        if (!expected) continue;
        for (bool utf8 : {true, false}) {
            t::Decoded d = t::decode_input(reinterpret_cast<const uint8_t *>(bytes.data()),
                                           bytes.size(), true, utf8, &caps.keys);
            ASSERT_EQ(t::Outcome::key, d.outcome);
            EXPECT_EQ(*expected, d.code) << std::hex << "got 0x" << d.code;
            EXPECT_EQ(bytes.size(), d.length) << "the whole string is one key";
            // Sent without waiting, followed by a key typed after it, it is the same key.
            std::string two = bytes + "z";
            t::Decoded first = t::decode_input(reinterpret_cast<const uint8_t *>(two.data()),
                                               two.size(), false, utf8, &caps.keys);
            EXPECT_EQ(t::Outcome::key, first.outcome);
            EXPECT_EQ(*expected, first.code);
            EXPECT_EQ(bytes.size(), first.length);
        }
        ++checked;
    }
    EXPECT_GT(checked, 7u) << "at least the cursor keys and some function keys";
}

INSTANTIATE_TEST_SUITE_P(Entries, KeyCompat, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The Linux console's own strings: Shift-Tab is Esc Tab there, not Alt-Tab, and its
// Shift-F3 to Shift-F10 are the VT220's F13 to F20.
TEST(KeyCompatLinux, ShiftTabAndTheShiftedFunctionKeys) {
    t::Caps caps = t::load_caps("linux", -1);
    ASSERT_TRUE(caps.from_database) << "the terminfo entry linux is missing";
    const struct {
        const char *bytes;
        uint16_t code;
    } keys[] = {
        {"\x1b\t", 0x0F00},    {"\x1b[25~", 0x5600}, {"\x1b[26~", 0x5700}, {"\x1b[28~", 0x5800},
        {"\x1b[29~", 0x5900}, {"\x1b[31~", 0x5A00}, {"\x1b[32~", 0x5B00}, {"\x1b[33~", 0x5C00},
        {"\x1b[34~", 0x5D00},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(printable(k.bytes));
        std::string bytes = k.bytes;
        t::Decoded d = t::decode_input(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                                       true, false, &caps.keys);
        ASSERT_EQ(t::Outcome::key, d.outcome);
        EXPECT_EQ(k.code, d.code) << std::hex << d.code;
        EXPECT_EQ(static_cast<uint16_t>(t::kLeftShiftBit), d.shift);
    }
    // Elsewhere Esc Tab stays Alt-Tab.
    t::Caps xterm = t::load_caps("xterm", -1);
    t::Decoded alt_tab = t::decode_input(reinterpret_cast<const uint8_t *>("\x1b\t"), 2, true,
                                         false, &xterm.keys);
    EXPECT_EQ(0xA500, alt_tab.code);
}

// The table built from an entry's strings: which numbering its function keys beyond F12
// follow, and what is left to the built-in forms.
TEST(KeyCompatEntryKeys, FunctionKeyNumberingFollowsTheEntry) {
    auto table_of = [](std::map<std::string, std::string> caps) {
        return t::entry_keys([caps](const char *name) {
            auto at = caps.find(name);
            return at == caps.end() ? std::string() : at->second;
        });
    };
    auto key_of = [](const t::KeyTable &table, const std::string &bytes) -> const t::EntryKey * {
        for (const t::EntryKey &k : table.keys())
            if (k.bytes == bytes) return &k;
        return nullptr;
    };
    // xterm's numbering when kf13 is Shift-F1's modified form.
    t::KeyTable xterm = table_of({{"kf13", "\x1b[1;2P"}, {"kf37", "\x1b[1;6P"}, {"kf63", "\x1b[1;4R"}});
    ASSERT_NE(nullptr, key_of(xterm, "\x1b[1;4R"));
    EXPECT_EQ(t::Key::f3, key_of(xterm, "\x1b[1;4R")->key);
    EXPECT_EQ(t::kModAlt | t::kModShift, key_of(xterm, "\x1b[1;4R")->mods);
    EXPECT_EQ(t::kModCtrl | t::kModShift, key_of(xterm, "\x1b[1;6P")->mods);
    // Otherwise the VT220's, up to kf20; beyond it the built-in forms decide.
    t::KeyTable vt220 = table_of({{"kf13", "\x1b[25~"}, {"kf20", "\x1b[34~"}, {"kf21", "\x1b[23$"},
                                  {"kcbt", "\x1b\t"}, {"kcub1", "\b"}, {"kmous", "\x1b[<"}});
    ASSERT_NE(nullptr, key_of(vt220, "\x1b[34~"));
    EXPECT_EQ(t::Key::f10, key_of(vt220, "\x1b[34~")->key);
    EXPECT_EQ(t::kModShift, key_of(vt220, "\x1b[34~")->mods);
    EXPECT_EQ(nullptr, key_of(vt220, "\x1b[23$"));
    t::Decoded shift_tab = t::decode_input(reinterpret_cast<const uint8_t *>("\x1b\t"), 2, true,
                                           false, &vt220);
    EXPECT_EQ(0x0F00, shift_tab.code) << "kcbt is read";
    EXPECT_EQ(nullptr, key_of(vt220, "\b")) << "a control byte stays the key it is";
    EXPECT_EQ(3u, vt220.keys().size());
    // No kf13: the VT220 numbering.
    EXPECT_EQ(2u, table_of({{"kf1", "\x1bOP"}, {"kf14", "\x1b[26~"}}).keys().size());
}

}  // namespace
