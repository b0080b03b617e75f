// What sgr0 does to the alternate character set, found by following what the bytes of
// enacs, rmacs, smacs and sgr0 do to a small model of the terminal's character-set state:
// the sets designated as G0 and G1 (Esc ( and Esc )), which of them is shifted in (SO, SI)
// and the font that SGR 10 to 19 select. Any other byte leaves the model as it is.
#include <array>
#include <cstdlib>
#include <string>

#include "platform/terminal_glyphs.h"

namespace ts::platform::terminal {

namespace {

constexpr int kUnknown = -1;     // a part the bytes may have changed in a way not followed
constexpr int kAsFound = -2;     // a part nothing has set yet
constexpr uint8_t kEsc = 0x1B, kShiftOut = 0x0E, kShiftIn = 0x0F;
constexpr int kFirstFont = 10, kLastFont = 19;

enum Part : size_t { kG0, kG1, kShift, kFont, kParts };
using CharsetState = std::array<int, kParts>;

// Takes the parameters of an SGR sequence: 0 (or none) resets the rendition, and whether
// that resets the font differs between terminals; 10 to 19 choose a font.
void apply_sgr(CharsetState &state, const std::string &params) {
    size_t at = 0;
    while (at <= params.size()) {
        size_t end = params.find(';', at);
        if (end == std::string::npos) end = params.size();
        std::string one = params.substr(at, end - at);
        int value = one.empty() ? 0 : std::atoi(one.c_str());
        if (value == 0) state[kFont] = kUnknown;
        if (value >= kFirstFont && value <= kLastFont) state[kFont] = value;
        at = end + 1;
    }
}

// Follows `bytes` through the model.
CharsetState apply(CharsetState state, const std::string &bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto c = static_cast<uint8_t>(bytes[i]);
        if (c == kShiftOut) state[kShift] = 1;
        if (c == kShiftIn) state[kShift] = 0;
        if (c != kEsc || i + 1 >= bytes.size()) continue;
        char next = bytes[++i];
        if ((next == '(' || next == ')') && i + 1 < bytes.size()) {
            state[next == '(' ? kG0 : kG1] = static_cast<uint8_t>(bytes[++i]);
        } else if (next == '[') {
            size_t from = i + 1, end = from;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
            if (end >= bytes.size()) break;
            std::string params = bytes.substr(from, end - from);
            bool plain = params.find_first_not_of("0123456789;") == std::string::npos;
            if (bytes[end] == 'm' && plain) apply_sgr(state, params);
            i = end;
        } else if (next == 'c') {  // a full reset: anything may follow
            state.fill(kUnknown);
        }
    }
    return state;
}

}  // namespace

Sgr0Acs sgr0_effect_on_acs(const Caps &caps) noexcept {
    if (caps.smacs.empty()) return Sgr0Acs::keeps;
    CharsetState found{'B', kAsFound, 0, kFirstFont};
    CharsetState normal = apply(apply(found, caps.enacs), caps.rmacs);
    CharsetState alternate = apply(normal, caps.smacs);
    CharsetState after = apply(alternate, caps.sgr0);
    bool any = false, ends = true, keeps = true;
    for (size_t part = 0; part < kParts; ++part) {
        if (alternate[part] == normal[part]) continue;  // a part smacs does not change
        any = true;
        ends = ends && after[part] == normal[part];
        keeps = keeps && after[part] == alternate[part];
    }
    if (!any) return Sgr0Acs::unknown;  // smacs does something the model does not follow
    return ends ? Sgr0Acs::ends : keeps ? Sgr0Acs::keeps : Sgr0Acs::unknown;
}

}  // namespace ts::platform::terminal
