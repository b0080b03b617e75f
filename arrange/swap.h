// The window exchange shared with suspension.
#pragma once

#include <cstdint>

namespace ts::arrange {

// wn_swapw without its checks and without undoing a zoom: windows a and b exchange their
// places in the display list and their roles, and the screen under both is recomposed.
// Suspension swaps a window with its copy this way, so a zoomed window's copy keeps the zoom.
void swap_windows(int16_t a, int16_t b) noexcept;

}  // namespace ts::arrange
