// Helpers for the tests of output into virtual screens (character, block and formatted
// output): reading and filling a tile's cells, the error reporter's exact text, and copies of
// the displayed screen to compare before and after a call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixture.h"
#include "tessella.h"

namespace ts::test {

// The tile record of tile `t` of window `w`; the test fails when there is none.
tile_rec &tile_of(int16_t w, int16_t t);

// Character and attribute of virtual-screen cell (c, r), 1-based.
uint8_t vs_ch(const tile_rec &tile, int c, int r);
uint8_t vs_attr(const tile_rec &tile, int c, int r);

// The characters of columns from..to of virtual-screen row r; character 0 shows as '.'.
std::string vs_text(const tile_rec &tile, int r, int from, int to);

// Every cell of the virtual screen, to compare before and after a call.
std::vector<uint8_t> vs_cells(const tile_rec &tile);

// Fills the virtual screen with vs_char(c, r) (records.h) in `attr`.
void fill_pattern(tile_rec &tile, uint8_t attr);

// Every cell of the displayed memory screen.
std::vector<uint8_t> display_cells();

// What the error reporter prints for `code` reported under the operation name `op`.
std::string report_text(int16_t code, const char *op);

// Runs `call` with `lines` lines of input ready for the error reporter, and gives what was
// printed on standard output.
template <typename Call>
std::string printed(Call call, int lines = 1) {
    StdinFeed in(std::string(static_cast<size_t>(lines), '\n'));
    StdoutCapture out;
    call();
    return out.finish();
}

// How many times `word` occurs in `text`.
int occurrences(const std::string &text, const std::string &word);

}  // namespace ts::test
