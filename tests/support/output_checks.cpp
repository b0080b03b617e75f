/*
 * Gives tests a view of a tile's virtual screen and of the displayed screen as cells of two bytes,
 * character then attribute. The single-cell helpers and the pattern fill share one offset formula,
 * which checks no bounds, so the cell must lie inside the tile.
 */
#include "output_checks.h"

#include <gtest/gtest.h>

#include "records.h"

namespace ts::test {

namespace {

// Rows follow one another without gaps: with vs_cols 10, cell (3, 2) starts at (1 * 10 + 2) * 2 =
// 24 and its attribute is at 25.
size_t cell_at(const tile_rec &tile, int c, int r) {
    return (static_cast<size_t>(r - 1) * static_cast<size_t>(tile.vs_cols) +
            static_cast<size_t>(c - 1)) * 2;
}

const char *const kMessages[] = {
    "Passed bad window handle to", "Passed bad tile handle to", "Passed bad parameters to",
    "Passed NULL pointer to",
};

}  // namespace

tile_rec &tile_of(int16_t w, int16_t t) {
    // ADD_FAILURE lets the test run on, so the caller still needs a record to refer to. Its vs is
    // null: vs_cells gives an empty vector for it, but no cell of it may be read.
    static tile_rec none{};
    if (w < 0 || w >= TS_NO_WINDOW || !wdw[w] || t < 0 || t >= TS_MAX_TILES || !wdw[w]->tiles[t]) {
        ADD_FAILURE() << "no tile " << t << " in window " << w;
        return none;
    }
    return *wdw[w]->tiles[t];
}

uint8_t vs_ch(const tile_rec &tile, int c, int r) { return tile.vs[cell_at(tile, c, r)]; }

uint8_t vs_attr(const tile_rec &tile, int c, int r) { return tile.vs[cell_at(tile, c, r) + 1]; }

std::string vs_text(const tile_rec &tile, int r, int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) {
        uint8_t ch = vs_ch(tile, c, r);
        text += ch == 0 ? '.' : static_cast<char>(ch);
    }
    return text;
}

std::vector<uint8_t> vs_cells(const tile_rec &tile) {
    if (!tile.vs) return {};
    size_t bytes = static_cast<size_t>(tile.vs_rows) * static_cast<size_t>(tile.vs_cols) * 2;
    return {tile.vs, tile.vs + bytes};
}

void fill_pattern(tile_rec &tile, uint8_t attr) {
    for (int r = 1; r <= tile.vs_rows; ++r)
        for (int c = 1; c <= tile.vs_cols; ++c) {
            auto ch = vs_char(static_cast<int16_t>(c), static_cast<int16_t>(r));
            tile.vs[cell_at(tile, c, r)] = ch;
            tile.vs[cell_at(tile, c, r) + 1] = attr;
        }
}

std::vector<uint8_t> display_cells() {
    const uint8_t *cells = ts_mem_cells();
    return {cells, cells + static_cast<size_t>(physical_columns) * physical_rows * 2};
}

std::string report_text(int16_t code, const char *op) {
    // Codes must lie in -4..-1: -3 gives index 2, "Passed bad parameters to".
    return std::string(kMessages[-code - 1]) + " " + op + "\n" +
           "Press Ctrl-C to exit, Enter to continue?";
}

int occurrences(const std::string &text, const std::string &word) {
    int n = 0;
    // Going on one character after each match counts overlapping ones: "aa" occurs twice in "aaa".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

}  // namespace ts::test
