// Internal visibility helpers shared with the output, cursor and hit-testing code.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::render {

// Whether virtual-screen cell (c, r) lies in the viewport of open tile `t` of window `w`.
bool in_viewport(const wdw_rec &w, const tile_rec &tile, uint8_t t, int16_t c,
                 int16_t r) noexcept;

}  // namespace ts::render
