// The run buffer of vs_puts: 1000 bytes (500 cells) from the library heap, taken on the first
// call and kept, so that character output allocates nothing per call.
#pragma once

#include <cstdint>

namespace ts::vscreen {

// The buffer, taken now if it is not yet held; null when memory ran out (the next call tries
// again).
uint8_t *run_buffer() noexcept;

// Gives the buffer back (ts_reset).
void release_run_buffer() noexcept;

// Whether the buffer is held now, for the checks that count the library's blocks.
bool run_buffer_held() noexcept;

}  // namespace ts::vscreen
