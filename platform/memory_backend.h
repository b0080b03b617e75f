// The headless memory backend: a screen of cells, a cursor, a video mode, a keystroke and a
// mouse-event timeline on a virtual clock, and counters of sleeps and semaphore calls. Tests
// and headless programs drive it through the ts_mem_ controls.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace ts::platform::memory {

inline constexpr int16_t kMaxSide = static_cast<int16_t>(kMaxScreenSide);  // columns or rows

// Starts a fresh memory platform: blank screen, cursor at 0,0 with scan lines 6 to 7 shown,
// empty input, clock 0, protected mode, mouse present. Sizes must be 1 to kMaxSide.
void start(int16_t columns, int16_t rows, uint8_t type_bits) noexcept;

const Backend &backend() noexcept;

// Makes the screen `columns` x `rows` cells (1 to kMaxSide each), keeping what fits and
// blanking the rest, as a display that changed size; kSizeSet, or the vio_set_size failures.
int16_t resize(uint16_t columns, uint16_t rows) noexcept;

// Whether the memory backend is the one in use.
bool in_use() noexcept;

// The displayed screen and its size, for the controls and the picture export.
const uint8_t *cells() noexcept;
int16_t columns() noexcept;
int16_t rows() noexcept;
void cursor(int16_t *col, int16_t *row, int16_t *first, int16_t *last, int16_t *attr) noexcept;

}  // namespace ts::platform::memory
