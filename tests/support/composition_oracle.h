// The composition oracle: the picture a full recomposition of the screen shows (what
// wn_freeze(); wn_redraw(); wn_defrost(1, 1, physical_columns, physical_rows) would put on the
// display), worked out from the records alone into a scratch buffer. It is written apart from
// the library's drawing code and changes no library state: not buf, not overlay, not the
// cursor, not the screens. No GoogleTest here, so that a fuzz target can use it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::oracle {

// physical_rows x physical_columns cells (character, attribute), row-major: the background
// picture, every shown window of the display list but the active one from first_wdw along
// next_wdw, then the active window; each window its frame, names, separators, scroll bars and
// thumbwheels, then its open tiles' viewports. Empty when the library holds no background
// picture (not started): a recomposition then sends nothing.
std::vector<uint8_t> composed_screen();

// The cells the memory platform displays, in the same layout; empty when its size is not
// physical_columns x physical_rows (a resize not taken in yet).
std::vector<uint8_t> displayed_screen();

// A readable account of where the displayed screen differs from the composed one: the number
// of differing cells, the first of them (position, shown and composed character and
// attribute), and a small picture of the area they lie in. Empty when the two agree, or when
// there is nothing to compare (see above).
std::string display_vs_composition();

// The same account for any two pictures of physical_columns x physical_rows cells.
std::string picture_diff(const std::vector<uint8_t> &shown, const std::vector<uint8_t> &composed);

// How many cells differ between two pictures of the same size.
long differing_cells(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b);

}  // namespace ts::oracle
