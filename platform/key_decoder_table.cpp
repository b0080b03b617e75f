// The key tables: PC codes per key, the sequences of xterm, VT220, rxvt and the Linux
// console (sorted at compile time, searched by binary search), and the US layout's scan codes.
#include "platform/key_decoder_table.h"

#include <algorithm>
#include <array>

namespace ts::platform::terminal {

namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::count);

constexpr PcCodes function_key(uint16_t n) {
    return {static_cast<uint16_t>((0x3B + n) << 8), static_cast<uint16_t>((0x54 + n) << 8),
            static_cast<uint16_t>((0x5E + n) << 8), static_cast<uint16_t>((0x68 + n) << 8)};
}

// In order of Key. Keypad digits are those typed with Num Lock on; with Ctrl they give the
// codes of the keys they share a cap with.
constexpr std::array<PcCodes, kKeys> kPcCodes = {{
    {0x4800, 0x4800, 0x8D00, 0x9800},  // up
    {0x5000, 0x5000, 0x9100, 0xA000},  // down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // right
    {0x4700, 0x4700, 0x7700, 0x9700},  // home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // end
    {0x4900, 0x4900, 0x8400, 0x9900},  // page up
    {0x5100, 0x5100, 0x7600, 0xA100},  // page down
    {0x5200, 0x5200, 0x9200, 0xA200},  // insert
    {0x5300, 0x5300, 0x9300, 0xA300},  // delete
    {0x4C00, 0x4C00, 0x8F00, 0x4C00},  // keypad centre (5 without Num Lock)
    function_key(0), function_key(1), function_key(2), function_key(3), function_key(4),
    function_key(5), function_key(6), function_key(7), function_key(8), function_key(9),
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    {0x0F00, 0x0F00, 0x9400, 0xA500},  // back tab (Shift-Tab)
    {0xE00D, 0xE00D, 0xE00A, 0xA600},  // keypad Enter
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
    {0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
    {0xE02F, 0xE02F, 0x9500, 0xA400},  // keypad /
    {0x532E, 0x532E, 0x9300, 0xA300},  // keypad .
    {0x0D3D, 0x0D3D, 0x0D3D, 0x8300},  // keypad = (the main = key)
    {0x5230, 0x5230, 0x9200, 0x5230},  // keypad 0
    {0x4F31, 0x4F31, 0x7500, 0x4F31},  // keypad 1
    {0x5032, 0x5032, 0x9100, 0x5032},  // keypad 2
    {0x5133, 0x5133, 0x7600, 0x5133},  // keypad 3
    {0x4B34, 0x4B34, 0x7300, 0x4B34},  // keypad 4
    {0x4C35, 0x4C35, 0x8F00, 0x4C35},  // keypad 5
    {0x4D36, 0x4D36, 0x7400, 0x4D36},  // keypad 6
    {0x4737, 0x4737, 0x7700, 0x4737},  // keypad 7
    {0x4838, 0x4838, 0x8D00, 0x4838},  // keypad 8
    {0x4939, 0x4939, 0x8400, 0x4939},  // keypad 9
}};
static_assert(kPcCodes[static_cast<size_t>(Key::f10)].plain == 0x4400, "F10 in place");
static_assert(kPcCodes[static_cast<size_t>(Key::f12)].plain == 0x8600, "F12 in place");
static_assert(kPcCodes[kKeys - 1].plain == 0x4939, "one row per key");

constexpr uint8_t kShift = kModShift, kCtrl = kModCtrl, kCtrlShift = kModCtrl | kModShift;

// What follows Esc. CSI forms with a modifier parameter (Esc [ 1 ; 5 C, Esc [ 3 ; 2 ~) and
// rxvt's $ ^ @ endings are brought to these base forms by the decoder.
constexpr KeySequence kUnsorted[] = {
    // SS3: application cursor keys, VT100 F1-F4, application keypad.
    {"OA", Key::up, 0},       {"OB", Key::down, 0},      {"OC", Key::right, 0},
    {"OD", Key::left, 0},     {"OE", Key::centre, 0},    {"OF", Key::end, 0},
    {"OH", Key::home, 0},     {"OM", Key::kp_enter, 0},  {"OP", Key::f1, 0},
    {"OQ", Key::f2, 0},       {"OR", Key::f3, 0},        {"OS", Key::f4, 0},
    {"OX", Key::kp_equal, 0}, {"Oj", Key::kp_star, 0},   {"Ok", Key::kp_plus, 0},
    {"Om", Key::kp_minus, 0}, {"On", Key::kp_dot, 0},    {"Oo", Key::kp_slash, 0},
    {"Op", Key::kp0, 0},      {"Oq", Key::kp1, 0},       {"Or", Key::kp2, 0},
    {"Os", Key::kp3, 0},      {"Ot", Key::kp4, 0},       {"Ou", Key::kp5, 0},
    {"Ov", Key::kp6, 0},      {"Ow", Key::kp7, 0},       {"Ox", Key::kp8, 0},
    {"Oy", Key::kp9, 0},
    // rxvt: Ctrl with the cursor keys in SS3 form, Shift in CSI form.
    {"Oa", Key::up, kCtrl},   {"Ob", Key::down, kCtrl},  {"Oc", Key::right, kCtrl},
    {"Od", Key::left, kCtrl}, {"[a", Key::up, kShift},   {"[b", Key::down, kShift},
    {"[c", Key::right, kShift}, {"[d", Key::left, kShift},
    // CSI final letters: cursor keys, Home/End, keypad centre, F1-F4, back tab.
    {"[A", Key::up, 0},       {"[B", Key::down, 0},      {"[C", Key::right, 0},
    {"[D", Key::left, 0},     {"[E", Key::centre, 0},    {"[F", Key::end, 0},
    {"[G", Key::centre, 0},   {"[H", Key::home, 0},      {"[P", Key::f1, 0},
    {"[Q", Key::f2, 0},       {"[R", Key::f3, 0},        {"[S", Key::f4, 0},
    {"[Z", Key::back_tab, kShift},
    // CSI number ~: editing keys (VT220 and rxvt), F1-F12.
    {"[1~", Key::home, 0},    {"[2~", Key::insert, 0},   {"[3~", Key::del, 0},
    {"[4~", Key::end, 0},     {"[5~", Key::page_up, 0},  {"[6~", Key::page_down, 0},
    {"[7~", Key::home, 0},    {"[8~", Key::end, 0},      {"[11~", Key::f1, 0},
    {"[12~", Key::f2, 0},     {"[13~", Key::f3, 0},      {"[14~", Key::f4, 0},
    {"[15~", Key::f5, 0},     {"[17~", Key::f6, 0},      {"[18~", Key::f7, 0},
    {"[19~", Key::f8, 0},     {"[20~", Key::f9, 0},      {"[21~", Key::f10, 0},
    {"[23~", Key::f11, 0},    {"[24~", Key::f12, 0},
    // F13-F20 of the VT220's numbering: Shift-F3 to Shift-F10 on the Linux console and in
    // rxvt, whose Shift-F1 and Shift-F2 send F11 and F12.
    {"[25~", Key::f3, kShift}, {"[26~", Key::f4, kShift}, {"[28~", Key::f5, kShift},
    {"[29~", Key::f6, kShift}, {"[31~", Key::f7, kShift}, {"[32~", Key::f8, kShift},
    {"[33~", Key::f9, kShift}, {"[34~", Key::f10, kShift},
    // The Linux console's F1-F5.
    {"[[A", Key::f1, 0},      {"[[B", Key::f2, 0},       {"[[C", Key::f3, 0},
    {"[[D", Key::f4, 0},      {"[[E", Key::f5, 0},
};

constexpr auto sorted_sequences() {
    std::array<KeySequence, std::size(kUnsorted)> table{};
    std::copy(std::begin(kUnsorted), std::end(kUnsorted), table.begin());
    std::sort(table.begin(), table.end(),
              [](const KeySequence &a, const KeySequence &b) { return a.bytes < b.bytes; });
    return table;
}

constexpr auto kSequences = sorted_sequences();

constexpr bool all_distinct() {
    for (size_t i = 1; i < kSequences.size(); ++i)
        if (kSequences[i - 1].bytes == kSequences[i].bytes) return false;
    return true;
}
static_assert(all_distinct(), "each sequence names one key");
static_assert(kCtrlShift == 5, "rxvt's @ ending is Ctrl and Shift");

constexpr bool S = true;  // typed with Shift

// The US layout, characters 0x20 to 0x7E.
constexpr std::array<AsciiKey, 95> kAscii = {{
    {0x39, 0}, {0x02, S}, {0x28, S}, {0x04, S}, {0x05, S}, {0x06, S}, {0x08, S}, {0x28, 0},  // space !"#$%&'
    {0x0A, S}, {0x0B, S}, {0x09, S}, {0x0D, S}, {0x33, 0}, {0x0C, 0}, {0x34, 0}, {0x35, 0},  // ()*+,-./
    {0x0B, 0}, {0x02, 0}, {0x03, 0}, {0x04, 0}, {0x05, 0}, {0x06, 0}, {0x07, 0}, {0x08, 0},  // 01234567
    {0x09, 0}, {0x0A, 0}, {0x27, S}, {0x27, 0}, {0x33, S}, {0x0D, 0}, {0x34, S}, {0x35, S},  // 89:;<=>?
    {0x03, S}, {0x1E, S}, {0x30, S}, {0x2E, S}, {0x20, S}, {0x12, S}, {0x21, S}, {0x22, S},  // @ABCDEFG
    {0x23, S}, {0x17, S}, {0x24, S}, {0x25, S}, {0x26, S}, {0x32, S}, {0x31, S}, {0x18, S},  // HIJKLMNO
    {0x19, S}, {0x10, S}, {0x13, S}, {0x1F, S}, {0x14, S}, {0x16, S}, {0x2F, S}, {0x11, S},  // PQRSTUVW
    {0x2D, S}, {0x15, S}, {0x2C, S}, {0x1A, 0}, {0x2B, 0}, {0x1B, 0}, {0x07, S}, {0x0C, S},  // XYZ[\]^_
    {0x29, 0}, {0x1E, 0}, {0x30, 0}, {0x2E, 0}, {0x20, 0}, {0x12, 0}, {0x21, 0}, {0x22, 0},  // `abcdefg
    {0x23, 0}, {0x17, 0}, {0x24, 0}, {0x25, 0}, {0x26, 0}, {0x32, 0}, {0x31, 0}, {0x18, 0},  // hijklmno
    {0x19, 0}, {0x10, 0}, {0x13, 0}, {0x1F, 0}, {0x14, 0}, {0x16, 0}, {0x2F, 0}, {0x11, 0},  // pqrstuvw
    {0x2D, 0}, {0x15, 0}, {0x2C, 0}, {0x1A, S}, {0x2B, S}, {0x1B, S}, {0x29, S},             // xyz{|}~
}};
static_assert(kAscii['a' - 0x20].scan == 0x1E && kAscii['A' - 0x20].shifted, "letters in place");
static_assert(kAscii['~' - 0x20].scan == 0x29, "table ends at the tilde");

}  // namespace

const PcCodes &pc_codes(Key key) noexcept { return kPcCodes[static_cast<size_t>(key)]; }

const KeySequence *find_sequence(std::string_view bytes) noexcept {
    auto at = std::lower_bound(kSequences.begin(), kSequences.end(), bytes,
                               [](const KeySequence &s, std::string_view b) { return s.bytes < b; });
    return at != kSequences.end() && at->bytes == bytes ? &*at : nullptr;
}

AsciiKey ascii_key(uint8_t ch) noexcept {
    if (ch < 0x20 || ch > 0x7E) return {0, false};
    return kAscii[ch - 0x20];
}

}  // namespace ts::platform::terminal
