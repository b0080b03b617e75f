// ts_utf8_to_cp437: UTF-8 text as screen characters, for programs that hold their text in
// UTF-8. Each character becomes one byte, so the result is never longer than the source.
#include <cstring>

#include "platform/cp437.h"
#include "platform/utf8.h"
#include "tessella_platform.h"

namespace {

constexpr uint8_t kStandIn = '?';  // for characters code page 437 lacks, and broken bytes
constexpr size_t kMaxUtf8Bytes = 4;

// The screen character of the first character of `bytes`, and how many bytes it took. A
// broken or cut-off sequence takes one byte, so each bad byte gives one stand-in.
uint8_t next_cp437(const uint8_t *bytes, size_t n, size_t *taken) {
    ts::platform::Utf8Char c = ts::platform::next_utf8(bytes, n);
    if (c.status != ts::platform::Utf8Status::complete) {
        *taken = 1;
        return kStandIn;
    }
    *taken = c.length;
    int16_t ch = ts::platform::unicode_to_cp437(c.code_point);
    return ch < 0 ? kStandIn : static_cast<uint8_t>(ch);
}

}  // namespace

extern "C" int16_t ts_utf8_to_cp437(uint8_t *dst, const char *src, int16_t n) {
    if (n < 0 || (n > 0 && !dst)) return -3;
    if (n == 0) return 0;
    size_t room = static_cast<size_t>(n) - 1;  // characters that fit before the NUL
    // Only the bytes that can give those characters are looked at: the NUL ends the text
    // before that, and nothing past it is read.
    size_t length = src ? strnlen(src, room * kMaxUtf8Bytes) : 0;
    const auto *bytes = reinterpret_cast<const uint8_t *>(src);
    size_t read = 0, written = 0;
    while (read < length && written < room) {
        size_t taken = 0;
        dst[written++] = next_cp437(bytes + read, length - read, &taken);
        read += taken;
    }
    dst[written] = 0;
    return static_cast<int16_t>(written);
}
