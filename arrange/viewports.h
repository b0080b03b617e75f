// Keeping every tile of a window drawable after operations that check only its first tile.
#pragma once

#include <cstdint>

namespace ts::arrange {

// Brings the viewport of every open tile of window `h` into its virtual screen.
void clamp_all_viewports(int16_t h) noexcept;

}  // namespace ts::arrange
