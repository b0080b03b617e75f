// A seeded source of bytes for the call-sequence generator (tests/support/call_sequence.h) in
// GoogleTest programs: the calls of the data provider that the generator reads, served from a
// Mersenne twister for a given number of bytes, so that a seed always gives the same calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace ts::test {

class SeededBytes {
  public:
    SeededBytes(unsigned seed, size_t bytes) : random_(seed), left_(bytes) {}

    size_t remaining_bytes() const { return left_; }

    // An integer of all the bytes of T; 0 once the bytes are spent.
    template <typename T>
    T ConsumeIntegral() {
        uint64_t v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v = v << 8 | next();
        return static_cast<T>(v);
    }

    // An integer from `low` to `high`, both included.
    template <typename T>
    T ConsumeIntegralInRange(T low, T high) {
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - static_cast<int64_t>(low)) + 1;
        return static_cast<T>(static_cast<int64_t>(low) +
                              static_cast<int64_t>(ConsumeIntegral<uint32_t>() % span));
    }

    // A fraction from 0.0 to 1.0.
    template <typename T>
    T ConsumeProbability() {
        return static_cast<T>(ConsumeIntegral<uint32_t>()) / static_cast<T>(UINT32_MAX);
    }

    // Up to `most` bytes, mostly printable, the length drawn first.
    std::string ConsumeRandomLengthString(size_t most) {
        size_t length = ConsumeIntegral<uint16_t>() % (most + 1);
        std::string s;
        for (size_t i = 0; i < length && left_ > 0; ++i) {
            uint8_t b = next();
            s += static_cast<char>(b < 200 ? ' ' + b % 95 : b);
        }
        return s;
    }

    std::string ConsumeBytesAsString(size_t n) {
        std::string s;
        for (size_t i = 0; i < n && left_ > 0; ++i) s += static_cast<char>(next());
        return s;
    }

  private:
    uint8_t next() {
        if (left_ == 0) return 0;
        --left_;
        return static_cast<uint8_t>(random_() & 0xFF);
    }

    std::mt19937 random_;
    size_t left_;
};

}  // namespace ts::test
