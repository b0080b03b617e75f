// Owns the run buffer of vs_puts.
#include "vscreen/run_buffer.h"

#include "tessella.h"

namespace ts::vscreen {

namespace {

// Must hold the longest run vs_puts builds: 499 cells of two bytes, 998 in all.
constexpr uint16_t kRunBytes = 1000;
uint8_t *buffer = nullptr;

}  // namespace

uint8_t *run_buffer() noexcept {
    if (!buffer) buffer = static_cast<uint8_t *>(k_malloc(kRunBytes));
    return buffer;
}

void release_run_buffer() noexcept {
    if (buffer) k_free(buffer);
    // Cleared so that a second release does nothing and the next run_buffer() allocates afresh.
    buffer = nullptr;
}

bool run_buffer_held() noexcept { return buffer != nullptr; }

}  // namespace ts::vscreen
