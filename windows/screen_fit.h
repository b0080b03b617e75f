// Keeping window records valid when the screen changes size: whether every window can be
// fitted to a new size at all, and fitting one to the size the screen now has.
#pragma once

#include <cstdint>

namespace ts::windows {

// Whether every window can be fitted to a screen of `cols` x `rows`: its frame around at
// least one column, and its open tiles at one row each with the rows between them.
bool all_fit(int16_t cols, int16_t rows) noexcept;

// Fits window `h` to physical_columns x physical_rows: moved as k_checklocw moves it, then
// narrowed as wn_sizet narrows, then shortened from its bottom tile up (each tile keeps one
// row), and its tiles kept inside their virtual screens (k_checkvcoord). Never repaints.
void fit_to_screen(int16_t h) noexcept;

}  // namespace ts::windows
