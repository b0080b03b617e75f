// The fixture of the tile state tests: the attribute legend of their pictures, a window's
// open tiles and their bands of rows read from the records, and windows of several tiles on
// the framed-windows fixture.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/window_checks.h"

namespace ts::test::tile_states {

using ts::test::framed::kContent;
inline constexpr uint8_t kPoke = 0x70;
inline const std::string kPrompt = "Press Ctrl-C to exit, Enter to continue?";

inline const ts::test::AttrLegend kLegend = {{0x07, ' '}, {0x0F, 'A'}, {0x17, 'i'},
                                      {0x0A, 'T'}, {0x0C, 't'}, {kContent, 'c'}};

// The open tiles of a window from top to bottom.
inline std::vector<int> chain(int16_t h) {
    std::vector<int> tiles;
    for (uint8_t t = wdw[h]->first_tile; t < TS_MAX_TILES && tiles.size() < 11;
         t = wdw[h]->tiles[t]->next_tile)
        tiles.push_back(t);
    return tiles;
}

// Height and row_off of each open tile, by tile handle.
using Bands = std::map<int, std::pair<int, int>>;

inline Bands bands(int16_t h) {
    Bands out;
    for (int t : chain(h)) out[t] = {wdw[h]->tiles[t]->height, wdw[h]->tiles[t]->row_off};
    return out;
}

class TileState : public ts::test::FramedWindowsTest {
  protected:
    // An open framed window at (2, 1), 10 columns wide inside, whose first tile has a
    // virtual screen of 40 rows, so that growing it never shrinks the window.
    int16_t open_window(int16_t height, const char *tile_name = nullptr) {
        w = wn_createw(40, 10, 2, 1, 1, 1, height, 10, 0, 5, "W", tile_name);
        EXPECT_GE(w, 0);
        ts::test::fill_tile(w, 0, 'x', kContent);
        EXPECT_EQ(0, wn_openw(w));
        return w;
    }

    // A closed tile of window `w` over a virtual screen of `vs_rows` rows filled with `fill`.
    int16_t tile(char fill, const char *name = nullptr, int16_t vs_rows = 40) {
        int16_t t = wn_createt(w, name, 10, vs_rows, 1, 1);
        EXPECT_GE(t, 0);
        ts::test::fill_tile(w, t, static_cast<uint8_t>(fill), kContent);
        return t;
    }

    // Tiles 0, 1 and 2 open from top to bottom in a window of height 20:
    // tile 0 9 rows at 0, tile 1 4 rows at 10, tile 2 5 rows at 15; tile 1 active.
    void three_tiles() {
        open_window(20);
        t1 = tile('y');
        t2 = tile('z');
        ASSERT_EQ(0, wn_opent(w, t1));
        ASSERT_EQ(0, wn_actt(w, t1));
        ASSERT_EQ(0, wn_opent(w, t2));
        ASSERT_EQ((Bands{{0, {9, 0}}, {1, {4, 10}}, {2, {5, 15}}}), bands(w));
        ASSERT_EQ(t1, wdw[w]->active_tile);
    }

    // What an operation printed as its error report.
    template <typename F>
    static std::string report_of(F &&operation, int16_t &result) {
        error_flag = 1;
        StdinFeed in("\n");
        StdoutCapture out;
        result = operation();
        error_flag = 0;
        return out.finish();
    }

    int16_t w = -1, t1 = -1, t2 = -1;
};

}  // namespace ts::test::tile_states
