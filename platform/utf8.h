// Reading UTF-8 one character at a time, strictly: overlong forms, surrogates and code
// points beyond U+10FFFF are not characters. The key decoder and ts_utf8_to_cp437 use it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts::platform {

enum class Utf8Status : uint8_t {
    complete,    // `code_point` is the character of the first `length` bytes
    incomplete,  // the bytes given are the valid start of a longer character
    invalid,     // the first `length` bytes (at least 1) start no character
};

struct Utf8Char {
    Utf8Status status = Utf8Status::incomplete;
    char32_t code_point = 0;
    size_t length = 0;  // bytes of the character, of the valid start, or of the broken start
};

// The first character of the `n` bytes at `bytes` (n >= 1). Reads no byte past the first
// one that cannot continue the character.
Utf8Char next_utf8(const uint8_t *bytes, size_t n) noexcept;

}  // namespace ts::platform
