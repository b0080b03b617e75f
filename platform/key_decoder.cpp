// The input decoder: the key strings of the terminal's entry, single bytes (characters,
// control keys), UTF-8 characters, Alt forms (Esc before a key), CSI and SS3 sequences with
// xterm's modifier parameters, the CSI u and modifyOtherKeys forms, and mouse reports and
// wheel notches in SGR and X10 encoding. It owns no data besides the small tables below; the
// built-in key sequences live in key_decoder_table.cpp.
#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp437.h"
#include "platform/key_decoder_table.h"
#include "platform/utf8.h"

namespace ts::platform::terminal {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kDel = 0x7F;
constexpr uint16_t kEscCode = 0x011B;
constexpr uint32_t kParamLimit = 0xFFFF;  // parameters saturate here
constexpr size_t kMaxParams = 4;

// Keys whose character is a control byte and whose PC codes do not follow the Ctrl-letter
// rule (Ctrl-H, Ctrl-I and Ctrl-M type them, but the keyboard has keys of their own).
struct ControlKey {
    uint32_t ch;
    PcCodes codes;
};
constexpr std::array<ControlKey, 5> kControlKeys = {{
    {0x0D, {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},  // Enter
    {0x09, {0x0F09, 0x0F00, 0x9400, 0xA500}},  // Tab
    {0x1B, {0x011B, 0x011B, 0x011B, 0x0100}},  // Esc
    {0x7F, {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},  // Backspace as most terminals send it
    {0x08, {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},  // Backspace as some send it
}};

constexpr std::array<uint16_t, 3> kDownBits = {0x04, 0x10, 0x40};
constexpr std::array<uint16_t, 3> kMoveBits = {0x02, 0x08, 0x20};
constexpr uint16_t kMovedNoButton = 0x01;

Decoded key_result(uint16_t code, uint16_t shift, size_t length) {
    Decoded d;
    d.outcome = Outcome::key;
    d.code = code;
    d.shift = shift;
    d.length = length;
    return d;
}

Decoded rejected(size_t length) {
    Decoded d;
    d.outcome = Outcome::rejected;
    d.length = length ? length : 1;
    return d;
}

Decoded need_more() { return Decoded{}; }

uint16_t shift_bits(uint8_t mods) {
    uint16_t bits = 0;
    if (mods & kModShift) bits |= kLeftShiftBit;
    if (mods & kModCtrl) bits |= kCtrlBit;
    if (mods & (kModAlt | kModMeta)) bits |= kAltBit;
    return bits;
}

// Ctrl wins over Alt, Alt over Shift: the PC keyboard has one code for each key and state.
uint16_t pick(const PcCodes &codes, uint8_t mods) {
    if (mods & kModCtrl) return codes.ctrl;
    if (mods & (kModAlt | kModMeta)) return codes.alt;
    if (mods & kModShift) return codes.shift;
    return codes.plain;
}

// The modifiers that a terminal's modifier parameter (1 + bits) stands for.
uint8_t mods_of_param(uint32_t param) {
    return param >= 1 ? static_cast<uint8_t>((param - 1) & 0x0F) : 0;
}

// Alt with a printable key: the scan code alone, and the codes 0x78-0x83 for the digit row.
uint16_t alt_code(AsciiKey k) {
    if (k.scan == 0x39) return 0x3920;  // Alt-Space keeps its character
    if (k.scan >= 0x02 && k.scan <= 0x0D) return static_cast<uint16_t>((k.scan + 0x76) << 8);
    return static_cast<uint16_t>(k.scan << 8);
}

bool is_lower(uint32_t c) { return c >= 'a' && c <= 'z'; }
bool is_letter(uint32_t c) { return is_lower(c) || (c >= 'A' && c <= 'Z'); }

// A printable ASCII character typed with `mods`.
Decoded printable_key(uint32_t c, uint8_t mods, size_t length) {
    if ((mods & kModShift) && is_lower(c)) c -= 0x20;
    AsciiKey k = ascii_key(static_cast<uint8_t>(c));
    uint8_t all = mods | (k.shifted ? kModShift : 0);
    if ((mods & kModCtrl) && is_letter(c))
        return key_result(static_cast<uint16_t>(k.scan << 8 | (c & 0x1F)), shift_bits(all), length);
    if (mods & (kModAlt | kModMeta)) return key_result(alt_code(k), shift_bits(all), length);
    return key_result(static_cast<uint16_t>(k.scan << 8 | c), shift_bits(all), length);
}

// A control byte (other than the keys of kControlKeys): Ctrl with the key of byte + 0x40.
Decoded control_byte_key(uint32_t c, uint8_t mods, size_t length) {
    AsciiKey k = ascii_key(static_cast<uint8_t>(c + 0x40));
    uint8_t all = mods | kModCtrl;
    if (mods & (kModAlt | kModMeta)) return key_result(alt_code(k), shift_bits(all), length);
    return key_result(static_cast<uint16_t>(k.scan << 8 | c), shift_bits(all), length);
}

// The key of character `c` typed with `mods`; rejected when the screen has no such character.
Decoded char_key(uint32_t c, uint8_t mods, size_t length) {
    for (const ControlKey &k : kControlKeys)
        if (k.ch == c) return key_result(pick(k.codes, mods), shift_bits(mods), length);
    if (c < 0x20) return control_byte_key(c, mods, length);
    if (c < 0x7F) return printable_key(c, mods, length);
    int16_t ch = unicode_to_cp437(c);  // beyond ASCII: the same mapping as ts_utf8_to_cp437
    if (ch <= 0) return rejected(length);
    return key_result(static_cast<uint16_t>(ch), shift_bits(mods), length);
}

Decoded utf8_key(const uint8_t *b, size_t n, bool final) {
    Utf8Char c = next_utf8(b, n);
    switch (c.status) {
        case Utf8Status::incomplete: return final ? rejected(n) : need_more();
        case Utf8Status::invalid: return rejected(c.length);  // what follows is kept
        case Utf8Status::complete: break;
    }
    return char_key(c.code_point, 0, c.length);
}

// A key that does not start with Esc.
Decoded plain_key(const uint8_t *b, size_t n, bool final, bool utf8) {
    if (b[0] < 0x80) return char_key(b[0], 0, 1);
    if (utf8) return utf8_key(b, n, final);
    return char_key(b[0], 0, 1);  // Latin-1
}

// ---- Control sequences ----

struct Csi {
    uint8_t marker = 0;        // private marker < = > ?, or 0
    bool intermediate = false;  // an intermediate byte came before the final
    uint32_t params[kMaxParams] = {};
    size_t count = 0;           // parameters given (an empty one counts)
    uint8_t final = 0;
    size_t length = 0;          // bytes from the Esc to the final, inclusive
};

enum class Parse : uint8_t { complete, incomplete, malformed };

void add_digit(Csi &csi, uint8_t digit) {
    if (csi.count == 0) csi.count = 1;
    if (csi.count > kMaxParams) return;
    uint32_t &p = csi.params[csi.count - 1];
    p = p * 10 + digit;
    if (p > kParamLimit) p = kParamLimit;
}

// Parses the parameters and final byte from index `at`. On malformed input `csi.length` is
// the number of bytes to drop.
Parse parse_params(const uint8_t *b, size_t n, size_t at, Csi &csi) {
    for (size_t i = at; i < n; ++i) {
        uint8_t c = b[i];
        if (i + 1 > kMaxSequence) {
            csi.length = i;
            return Parse::malformed;
        }
        if (c >= '0' && c <= '9') {
            add_digit(csi, static_cast<uint8_t>(c - '0'));
        } else if (c == ';' || c == ':') {
            csi.count = (csi.count ? csi.count : 1) + 1;
        } else if (c == '$' && !csi.marker) {  // rxvt ends Shift forms with $
            csi.final = c;
            csi.length = i + 1;
            return Parse::complete;
        } else if (c >= 0x20 && c <= 0x2F) {
            csi.intermediate = true;
        } else if (c >= 0x40 && c <= 0x7E) {
            csi.final = c;
            csi.length = i + 1;
            return Parse::complete;
        } else {
            csi.length = i;  // a byte that cannot be inside: drop what came before it
            return Parse::malformed;
        }
    }
    if (n >= kMaxSequence) {
        csi.length = n;
        return Parse::malformed;
    }
    return Parse::incomplete;
}

uint32_t param(const Csi &csi, size_t i) { return i < csi.count && i < kMaxParams ? csi.params[i] : 0; }

// The key of a table entry typed with the modifiers `mods` besides those the entry implies.
Decoded table_key(std::string_view bytes, uint8_t mods, size_t length) {
    const KeySequence *s = find_sequence(bytes);
    if (!s) return rejected(length);
    uint8_t all = mods | s->mods;
    return key_result(pick(pc_codes(s->key), all), shift_bits(all), length);
}

Decoded mouse_result(const MouseReport &report, size_t length) {
    Decoded d;
    d.outcome = Outcome::mouse;
    d.mouse = report;
    d.length = length;
    return d;
}

uint16_t zero_based(uint32_t one_based) {
    return static_cast<uint16_t>(one_based ? one_based - 1 : 0);
}

// Button bits of a mouse report: 64 marks the wheel (its low bits say which way), 128 the
// buttons beyond the wheel, which the PC mouse does not have.
constexpr uint32_t kWheelBit = 64;
constexpr uint32_t kExtraButtonBit = 128;

// Wheel direction by the low two bits of the button: up, down, left, right.
constexpr int8_t kWheelDx[4] = {0, 0, -1, 1};
constexpr int8_t kWheelDy[4] = {-1, 1, 0, 0};

Decoded wheel_result(uint32_t button, uint16_t col, uint16_t row, size_t length) {
    Decoded d;
    d.outcome = Outcome::wheel;
    d.mouse.button = 3;
    d.mouse.wheel_dx = kWheelDx[button & 3];
    d.mouse.wheel_dy = kWheelDy[button & 3];
    d.mouse.col = col;
    d.mouse.row = row;
    d.length = length;
    return d;
}

// SGR mouse report: Esc [ < button ; column ; row M (press, motion, wheel) or m (release).
Decoded sgr_mouse(const Csi &csi) {
    uint32_t b = param(csi, 0);
    if (csi.count != 3 || (b & kExtraButtonBit)) return rejected(csi.length);
    if (b & kWheelBit) {
        if (csi.final == 'm') return rejected(csi.length);  // a wheel has no release
        return wheel_result(b, zero_based(param(csi, 1)), zero_based(param(csi, 2)), csi.length);
    }
    MouseReport r;
    r.button = static_cast<uint8_t>(b & 3);
    r.motion = (b & 32) != 0;
    r.release = csi.final == 'm';
    r.col = zero_based(param(csi, 1));
    r.row = zero_based(param(csi, 2));
    return mouse_result(r, csi.length);
}

// X10 mouse report: Esc [ M and three bytes, each value + 32; button 3 means released.
Decoded x10_mouse(const uint8_t *b, size_t n, bool final) {
    constexpr size_t kLength = 6;
    if (n < kLength) return final ? rejected(n) : need_more();
    uint8_t cb = static_cast<uint8_t>(b[3] - 32);
    uint16_t col = zero_based(b[4] >= 32 ? b[4] - 32u : 0);
    uint16_t row = zero_based(b[5] >= 32 ? b[5] - 32u : 0);
    if (cb & kExtraButtonBit) return rejected(kLength);
    if (cb & kWheelBit) return wheel_result(cb, col, row, kLength);
    MouseReport r;
    r.button = cb & 3;
    r.motion = (cb & 32) != 0;
    r.release = r.button == 3 && !r.motion;
    r.col = col;
    r.row = row;
    return mouse_result(r, kLength);
}

// Esc [ number ~ and its rxvt forms ending $ (Shift), ^ (Ctrl) and @ (Ctrl-Shift).
Decoded tilde_key(const Csi &csi) {
    uint8_t mods = mods_of_param(param(csi, 1));
    if (csi.final == '$') mods |= kModShift;
    if (csi.final == '^') mods |= kModCtrl;
    if (csi.final == '@') mods |= kModCtrl | kModShift;
    char text[8] = {'['};
    uint32_t number = param(csi, 0);
    if (number > 99) return rejected(csi.length);
    size_t at = 1;
    if (number >= 10) text[at++] = static_cast<char>('0' + number / 10);
    text[at++] = static_cast<char>('0' + number % 10);
    text[at++] = '~';
    return table_key(std::string_view(text, at), mods, csi.length);
}

bool is_tilde_final(uint8_t c) { return c == '~' || c == '$' || c == '^' || c == '@'; }

// A complete CSI sequence without a private marker.
Decoded csi_key(const Csi &csi) {
    if (csi.intermediate) return rejected(csi.length);
    if (csi.final == 'u')  // CSI code ; mods u
        return char_key(param(csi, 0), mods_of_param(param(csi, 1)), csi.length);
    if (csi.final == '~' && param(csi, 0) == 27 && csi.count >= 3)  // modifyOtherKeys
        return char_key(param(csi, 2), mods_of_param(param(csi, 1)), csi.length);
    if (is_tilde_final(csi.final)) return tilde_key(csi);
    if (csi.count > 0 && param(csi, 0) > 1) return rejected(csi.length);
    const char text[2] = {'[', static_cast<char>(csi.final)};
    return table_key(std::string_view(text, 2), mods_of_param(param(csi, 1)), csi.length);
}

Decoded csi_sequence(const uint8_t *b, size_t n, bool final) {
    if (n < 3) return final ? char_key('[', kModAlt, 2) : need_more();
    if (b[2] == 'M') return x10_mouse(b, n, final);
    if (b[2] == '[') {  // the Linux console's F1-F5: Esc [ [ letter
        if (n < 4) return final ? rejected(n) : need_more();
        const char text[3] = {'[', '[', static_cast<char>(b[3])};
        return table_key(std::string_view(text, 3), 0, 4);
    }
    Csi csi;
    size_t at = 2;
    if (b[2] == '<' || b[2] == '=' || b[2] == '>' || b[2] == '?') csi.marker = b[at++];
    switch (parse_params(b, n, at, csi)) {
        case Parse::incomplete: return final ? rejected(n) : need_more();
        case Parse::malformed: return rejected(csi.length);
        case Parse::complete: break;
    }
    if (csi.marker == '<' && (csi.final == 'M' || csi.final == 'm')) return sgr_mouse(csi);
    if (csi.marker) return rejected(csi.length);
    return csi_key(csi);
}

// Esc O, optionally a modifier number (old xterm: Esc O 5 P), and one final byte.
Decoded ss3_sequence(const uint8_t *b, size_t n, bool final) {
    if (n < 3) return final ? char_key('O', kModAlt, 2) : need_more();
    Csi csi;
    switch (parse_params(b, n, 2, csi)) {
        case Parse::incomplete: return final ? rejected(n) : need_more();
        case Parse::malformed: return rejected(csi.length);
        case Parse::complete: break;
    }
    if (csi.intermediate || csi.count > 1) return rejected(csi.length);
    const char text[2] = {'O', static_cast<char>(csi.final)};
    return table_key(std::string_view(text, 2), mods_of_param(param(csi, 0)), csi.length);
}

Decoded escape_sequence(const uint8_t *b, size_t n, bool final) {
    if (n == 1) return final ? key_result(kEscCode, 0, 1) : need_more();
    uint8_t c = b[1];
    if (c == '[') return csi_sequence(b, n, final);
    if (c == 'O') return ss3_sequence(b, n, final);
    if (c == kEsc || c >= kDel + 1) return key_result(kEscCode, 0, 1);  // Esc, then the rest
    return char_key(c, kModAlt, 2);                                    // Alt with a key
}

// A key string of the terminal's entry at the start of `b`, or need_more while `b` may still
// grow into a longer one; nothing when the entry has none, so the built-in forms decide.
std::optional<Decoded> entry_key(const KeyTable &entry, const uint8_t *b, size_t n, bool final) {
    bool longer = false;
    const EntryKey *k = entry.match(b, n, &longer);
    if (longer && !final) return need_more();
    if (!k) return std::nullopt;
    return key_result(pick(pc_codes(k->key), k->mods), shift_bits(k->mods), k->bytes.size());
}

}  // namespace

void KeyTable::add(std::string_view bytes, Key key, uint8_t mods) {
    if (bytes.size() < 2 || bytes.size() > kMaxSequence || static_cast<uint8_t>(bytes[0]) != kEsc)
        return;
    if (bytes.starts_with("\x1b[<")) return;  // the start of every SGR mouse report
    for (const EntryKey &k : keys_)
        if (k.bytes == bytes) return;
    keys_.push_back(EntryKey{std::string(bytes), key, mods});
}

const EntryKey *KeyTable::match(const uint8_t *bytes, size_t length, bool *longer) const noexcept {
    std::string_view in(reinterpret_cast<const char *>(bytes), length);
    const EntryKey *best = nullptr;
    bool more = false;
    for (const EntryKey &k : keys_) {
        if (in.starts_with(k.bytes)) {
            if (!best || k.bytes.size() > best->bytes.size()) best = &k;
        } else if (std::string_view(k.bytes).starts_with(in)) {
            more = true;
        }
    }
    if (longer) *longer = more;
    return best;
}

Decoded decode_input(const uint8_t *bytes, size_t length, bool final, bool utf8,
                     const KeyTable *entry) noexcept {
    if (!bytes || length == 0) return need_more();
    if (bytes[0] == kEsc && entry && !entry->empty())
        if (std::optional<Decoded> d = entry_key(*entry, bytes, length, final)) return *d;
    if (bytes[0] == kEsc) return escape_sequence(bytes, length, final);
    return plain_key(bytes, length, final, utf8);
}

uint16_t mouse_state_bits(const MouseReport &report, uint8_t &held) noexcept {
    // The terminal numbers its buttons left 0, middle 1, right 2; the PC has right as 2.
    constexpr uint8_t kButtonBit[3] = {0x01, 0x04, 0x02};
    uint8_t bit = report.button < 3 ? kButtonBit[report.button] : 0;
    if (report.release) {
        held = bit ? static_cast<uint8_t>(held & ~bit) : 0;
    } else if (report.motion && !bit) {
        held = 0;
    } else {
        held |= bit;
    }
    if (report.motion && !report.release && !held) return kMovedNoButton;
    const auto &bits = report.motion && !report.release ? kMoveBits : kDownBits;
    uint16_t fs = 0;
    for (size_t i = 0; i < bits.size(); ++i)
        if (held & (1u << i)) fs |= bits[i];
    return fs;
}

MouseReport on_screen(MouseReport report, uint16_t cols, uint16_t rows) noexcept {
    uint16_t last_col = cols ? static_cast<uint16_t>(cols - 1) : 0;
    uint16_t last_row = rows ? static_cast<uint16_t>(rows - 1) : 0;
    report.col = std::min(report.col, last_col);
    report.row = std::min(report.row, last_row);
    return report;
}

}  // namespace ts::platform::terminal
