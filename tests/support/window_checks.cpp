/*
 * Checks the library's window and tile records against the rules that link them, and turns the
 * display into text that tests can compare. records_consistent walks the display list first and
 * then each window's tile chain; both walks return an empty string when all is well, else the
 * first fault found. The picture functions read the screen cell by cell, and the expected pictures
 * go through the same trimming, so both sides compare equal as strings.
 */
#include "window_checks.h"

#include <sstream>

#include "fixture.h"

namespace ts::test {

namespace {

std::string window_name(int h) { return "window " + std::to_string(h); }

// The tile chain of window `h`: an empty string when it keeps every rule, else what is wrong.
std::string broken_chain(int16_t h, const wdw_rec &w) {
    // Marks the tiles met so far. It stops the walk when links form a loop, and afterwards tells
    // which tiles lie outside the chain.
    bool in_chain[TS_MAX_TILES] = {};
    std::ostringstream why;
    int16_t expected_off = 0, rows = 0, count = 0;
    uint8_t prev = TS_NO_TILE;
    for (uint8_t t = w.first_tile; t != TS_NO_TILE; t = w.tiles[t]->next_tile) {
        // The range test must come first, since the other two index with t. The loop step follows
        // next_tile only after this check has passed, so it never reads through a missing tile.
        if (t >= TS_MAX_TILES || !w.tiles[t] || in_chain[t]) {
            why << window_name(h) << ": chain reaches tile " << int(t)
                << " (no tile there, or met twice)";
            return why.str();
        }
        const tile_rec &tile = *w.tiles[t];
        in_chain[t] = true;
        if (tile.closed) why << window_name(h) << ": tile " << int(t) << " in the chain is closed";
        else if (tile.prev_tile != prev)
            why << window_name(h) << ": tile " << int(t) << " has prev_tile " << int(tile.prev_tile)
                << ", expected " << int(prev);
        else if (tile.row_off != expected_off)
            why << window_name(h) << ": tile " << int(t) << " has row_off " << tile.row_off
                << ", expected " << expected_off;
        else if (tile.height < 1)
            why << window_name(h) << ": tile " << int(t) << " has height " << tile.height;
        if (!why.str().empty()) return why.str();
        // Each tile after the first adds one separator row. Heights 3 and 4 give rows 3 and then 3
        // + 4 + 1 = 8, and the second tile is expected at row_off 0 + 3 + 1 = 4.
        rows = static_cast<int16_t>(rows + tile.height + (count > 0 ? 1 : 0));
        expected_off = static_cast<int16_t>(tile.row_off + tile.height + 1);
        ++count;
        prev = t;
    }
    // An empty chain leaves prev at TS_NO_TILE and rows at 0. It cannot pass even if last_tile and
    // height agree, because no active tile is then in the chain.
    if (prev != w.last_tile)
        why << window_name(h) << ": chain ends at tile " << int(prev) << ", last_tile is "
            << int(w.last_tile);
    else if (rows != w.height)
        why << window_name(h) << ": tiles and separators take " << rows << " rows, height is "
            << w.height;
    else if (w.active_tile >= TS_MAX_TILES || !in_chain[w.active_tile])
        why << window_name(h) << ": active tile " << int(w.active_tile) << " is not open";
    for (int t = 0; t < TS_MAX_TILES && why.str().empty(); ++t) {
        const tile_rec *tile = w.tiles[t];
        if (!tile || in_chain[t]) continue;
        if (!tile->closed || tile->next_tile != TS_NO_TILE || tile->prev_tile != TS_NO_TILE)
            why << window_name(h) << ": tile " << t << " outside the chain has closed "
                << tile->closed << ", links " << int(tile->prev_tile) << " "
                << int(tile->next_tile);
    }
    return why.str();
}

std::string broken_list() {
    std::ostringstream why;
    // The slot at TS_NO_WINDOW belongs to the end marker, not to a window, so it must stay empty.
    if (wdw[TS_NO_WINDOW]) return "wdw[256] holds a record";
    if ((first_wdw == TS_NO_WINDOW) != (last_wdw == TS_NO_WINDOW)) {
        why << "first_wdw " << first_wdw << " but last_wdw " << last_wdw;
        return why.str();
    }
    bool member[TS_NO_WINDOW] = {};
    int16_t prev = TS_NO_WINDOW;
    for (int16_t h = first_wdw; h != TS_NO_WINDOW; h = wdw[h]->next_wdw) {
        // As in the tile chain, the handle is proved usable before the loop step reads wdw[h], and
        // a window met twice ends the walk.
        if (h < 0 || h >= TS_NO_WINDOW || !wdw[h] || member[h]) {
            why << "display list reaches handle " << h << " (no window there, or met twice)";
            return why.str();
        }
        member[h] = true;
        if (wdw[h]->prev_wdw != prev) {
            why << window_name(h) << " has prev_wdw " << wdw[h]->prev_wdw << ", expected " << prev;
            return why.str();
        }
        prev = h;
    }
    if (prev != last_wdw) {
        why << "display list ends at " << prev << ", last_wdw is " << last_wdw;
        return why.str();
    }
    // The marker 256 is excluded first, so `member`, which has entries 0 to 255, is not indexed
    // past its end.
    if (active_wdw != TS_NO_WINDOW && (active_wdw < 0 || active_wdw > TS_NO_WINDOW ||
                                       !member[active_wdw])) {
        why << "active_wdw " << active_wdw << " is not in the display list";
        return why.str();
    }
    for (int h = 0; h < TS_NO_WINDOW; ++h) {
        if (!wdw[h] || member[h]) continue;
        if (wdw[h]->prev_wdw != TS_NO_WINDOW || wdw[h]->next_wdw != TS_NO_WINDOW) {
            why << window_name(h) << " is outside the list with links " << wdw[h]->prev_wdw
                << " " << wdw[h]->next_wdw;
            return why.str();
        }
    }
    return "";
}

std::string trimmed(std::string line) {
    // For a line of blanks only, the search returns npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

}  // namespace

::testing::AssertionResult records_consistent() {
    std::string why = broken_list();
    // Goes over the whole table, so windows outside the display list have their tile chains
    // checked too.
    for (int16_t h = 0; h < TS_NO_WINDOW && why.empty(); ++h)
        if (wdw[h]) why = broken_chain(h, *wdw[h]);
    if (why.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}

std::vector<int16_t> display_order() {
    std::vector<int16_t> order;
    // Stops quietly at a bad link instead of failing. There are 256 handles at most, so the size
    // limit is reached only when the links form a loop.
    for (int16_t h = first_wdw; h >= 0 && h < TS_NO_WINDOW && wdw[h] && order.size() < 257;
         h = wdw[h]->next_wdw)
        order.push_back(h);
    return order;
}

std::string display_text(int top, int bottom) {
    std::string out;
    for (int row = top; row <= bottom; ++row) {
        std::string line;
        for (int col = 1; col <= physical_columns; ++col) {
            uint8_t c = screen_char(col, row);
            // Character 0 and a real full stop both show as '.', so a picture cannot tell them
            // apart.
            line += c == 0 ? '.' : (c < 0x20 || c >= 0x7F) ? '?' : static_cast<char>(c);
        }
        out += trimmed(line) + '\n';
    }
    return out;
}

std::string display_attrs(int top, int bottom, AttrLegend legend) {
    std::string out;
    for (int row = top; row <= bottom; ++row) {
        std::string line;
        for (int col = 1; col <= physical_columns; ++col) {
            char letter = '?';
            // There is no break, so the last entry wins if the legend lists an attribute twice.
            for (const auto &[attr, l] : legend)
                if (attr == screen_attr(col, row)) letter = l;
            line += letter;
        }
        out += trimmed(line) + '\n';
    }
    return out;
}

std::string lines(std::initializer_list<const char *> rows) {
    std::string out;
    for (const char *row : rows) out += trimmed(row) + '\n';
    return out;
}

// Writes into the record only; the display is not redrawn here.
void fill_tile(int16_t h, int16_t t, uint8_t ch, uint8_t attr) {
    tile_rec *tile = wdw[h]->tiles[t];
    size_t cells = static_cast<size_t>(tile->vs_rows) * static_cast<size_t>(tile->vs_cols);
    for (size_t i = 0; i < cells; ++i) {
        tile->vs[2 * i] = ch;
        tile->vs[2 * i + 1] = attr;
    }
}

::testing::AssertionResult keeps_least_size(int16_t h) {
    const wdw_rec &w = *wdw[h];
    // The last two parts read as "if the screen is under 3 columns (rows), the window must be 1
    // wide (high)". The height is compared with the tile of handle 0, which must therefore exist.
    bool ok = w.width >= 1 && w.height >= 1 && w.height == w.tiles[0]->height &&
              (physical_columns >= 3 || w.width == 1) && (physical_rows >= 3 || w.height == 1);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << h << " is " << w.width << " x " << w.height
                                         << " (first tile " << w.tiles[0]->height << " high) on a "
                                         << physical_columns << " x " << physical_rows << " screen";
}

}  // namespace ts::test
