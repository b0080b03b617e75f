// The exchanges: wn_swapw swaps two windows' places in the display list with their shown
// state, wn_swapt2 two tiles' places in a tile chain with their open state, wn_swapt what two
// tiles show. Each repaints what changed.
#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/record_compare.h"
#include "support/repaint_checks.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace {

using ts::test::display_matches_records;
using ts::test::display_order;
using ts::test::display_text;
using ts::test::lines;
using ts::test::records_consistent;
using Order = std::vector<int16_t>;
using Chain = std::vector<int>;

using ts::test::framed::kContent;

// The display list walked from last_wdw back along prev_wdw, given bottom to top.
Order order_walked_back() {
    // Each handle is put in front, so the result reads bottom to top like display_order() and the
    // two can be compared directly. The size limit ends the walk when damaged links form a circle:
    // the test then fails on a wrong order instead of hanging.
    Order back;
    for (int16_t h = last_wdw; h >= 0 && h < TS_NO_WINDOW && wdw[h] && back.size() < 257;
         h = wdw[h]->prev_wdw)
        back.insert(back.begin(), h);
    return back;
}

// The tile chain of window `h` from first_tile along next_tile, and from last_tile back along
// prev_tile (given top to bottom).
Chain chain_down(int16_t h) {
    // TS_NO_TILE ends the walk because it is not below TS_MAX_TILES. The limit of 11 entries stops
    // a circular chain, as in order_walked_back.
    Chain chain;
    for (uint8_t t = wdw[h]->first_tile; t < TS_MAX_TILES && chain.size() < 11;
         t = wdw[h]->tiles[t]->next_tile)
        chain.push_back(t);
    return chain;
}

Chain chain_up(int16_t h) {
    // With sound links this equals chain_down. Tests compare both with the same expected chain,
    // because an exchange that mends only next_tile or only prev_tile would show up in just one of
    // them.
    Chain chain;
    for (uint8_t t = wdw[h]->last_tile; t < TS_MAX_TILES && chain.size() < 11;
         t = wdw[h]->tiles[t]->prev_tile)
        chain.insert(chain.begin(), t);
    return chain;
}

class Swap : public ts::test::FramedWindowsTest {
  protected:
    // A window 20 wide at (x, y) with tile 0 of `top_rows` over tile 1 of `lower_rows`, over
    // virtual screens of 100 columns and 40 rows (tile 1: `lower_vs_rows`), filled with 'a'
    // and 'b'.
    static int16_t two_tiles(int16_t x, int16_t y, int16_t top_rows, int16_t lower_rows,
                             int16_t lower_vs_rows = 40) {
        // The extra row is the separator between the tiles: 5 rows over 6 need a window 12 high.
        // Opening tile 1 with its 6 rows then leaves tile 0 with 12 - 6 - 1 = 5.
        int16_t h = wn_createw(40, 100, x, y, 1, 1, static_cast<int16_t>(top_rows + lower_rows + 1),
                               20, 0, 5, "W", "t0");
        // Only EXPECT checks are possible here, since GoogleTest's ASSERT macros need a function
        // that returns void.
        EXPECT_GE(h, 0);
        EXPECT_EQ(1, wn_createt(h, "t1", 100, lower_vs_rows, 1, 1));
        EXPECT_EQ(0, wn_openw(h));
        EXPECT_EQ(0, wn_openabst(h, 1, lower_rows));
        ts::test::fill_tile(h, 0, 'a', kContent);
        ts::test::fill_tile(h, 1, 'b', kContent);
        // The fills come after the window was opened, so the window is updated on the screen
        // before a test starts comparing.
        k_updatescr(h, 0, 0, 0, 0, 0, 0);
        return h;
    }

    // A window 14 rows high with three open tiles of 4 rows, chained 0, 2, 1 from the top.
    static int16_t three_tiles() {
        // The 14 rows are three tiles of 4 and two separators. Tile 1 takes 4 rows at the bottom
        // and leaves tile 0 with 14 - 4 - 1 = 9; tile 2 then takes 4 of those and leaves 4, which
        // puts it between the other two. The tiles start at row offsets 0, 5 and 10.
        int16_t h = wn_createw(40, 100, 10, 2, 1, 1, 14, 20, 0, 5, "W", "t0");
        EXPECT_GE(h, 0);
        EXPECT_EQ(1, wn_createt(h, "t1", 100, 40, 1, 1));
        EXPECT_EQ(2, wn_createt(h, "t2", 100, 40, 1, 1));
        EXPECT_EQ(0, wn_openw(h));
        EXPECT_EQ(0, wn_openabst(h, 1, 4));
        EXPECT_EQ(0, wn_openabst(h, 2, 4));
        EXPECT_EQ((Chain{0, 2, 1}), chain_down(h));
        // Each tile is filled with its own digit, so a character on the screen tells which tile
        // drew it.
        for (uint8_t t = 0; t < 3; ++t)
            ts::test::fill_tile(h, t, static_cast<uint8_t>('0' + t), kContent);
        k_updatescr(h, 0, 0, 0, 0, 0, 0);
        return h;
    }

    // A at (2, 2) and B over its lower right part at (8, 4), both 10 x 3 inside; B on top.
    void open_a_under_b() {
        // The frames are (2, 2)-(13, 6) for A and (8, 4)-(19, 8) for B. A failed ASSERT below
        // leaves only this helper, and the calling test carries on.
        a = window(2, 2, 10, 3, "A", 'x');
        b = window(8, 4, 10, 3, "B", 'y');
        ASSERT_EQ(0, wn_openw(a));
        ASSERT_EQ(0, wn_openw(b));
    }

    // Set by the tests that need them; open_a_under_b fills in only a and b. Calling SetUp() again
    // inside a test does not put them back to -1.
    int16_t a = -1, b = -1, c = -1;
};

// ---- wn_swapw ----

TEST_F(Swap, AWindowSwappedWithItselfIsOnlyRefreshed) {
    open_a_under_b();
    // Copies by value, as the records behind wdw are the ones the call may change.
    const wdw_rec a_before = *wdw[a], b_before = *wdw[b];
    // This cell belongs to A alone, left of B's frame, so the 'x' expected there later can only
    // come from repainting A.
    ts::test::poke(4, 3);    // inside A
    ts::test::poke(30, 12);  // outside both
    EXPECT_EQ(0, wn_swapw(a, a));
    EXPECT_TRUE(ts::test::same_window(a_before, *wdw[a]));
    EXPECT_TRUE(ts::test::same_window(b_before, *wdw[b]));
    EXPECT_EQ((Order{a, b}), display_order());
    EXPECT_EQ(b, active_wdw);
    EXPECT_FALSE(ts::test::poked(4, 3));
    EXPECT_EQ('x', ts::test::screen_char(4, 3));
    EXPECT_TRUE(ts::test::poked(30, 12));
}

TEST_F(Swap, NeighboursAndEndsOfTheListChangePlaces) {
    struct Row {
        const char *label;
        int i, j;       // indices of windows A to D (bottom to top, D active)
        int order[4];   // the display list afterwards, as indices
        int active;
    };
    // Neighbours are the delicate case: each is the other's link, and a plain exchange of links
    // would leave a window pointing at itself. Both orders of naming must give the same list. The
    // active window is whichever ends on top: swapping A and D gives D, B, C, A and makes A
    // active, while swaps below the top leave D active.
    const Row rows[] = {
        {"bottom two", 0, 1, {1, 0, 2, 3}, 3},
        {"bottom two, the upper named first", 1, 0, {1, 0, 2, 3}, 3},
        {"middle two", 1, 2, {0, 2, 1, 3}, 3},
        {"top two", 2, 3, {0, 1, 3, 2}, 2},
        {"top two, the upper named first", 3, 2, {0, 1, 3, 2}, 2},
        {"bottom and top", 0, 3, {3, 1, 2, 0}, 0},
        {"one apart", 0, 2, {2, 1, 0, 3}, 3},
        {"one apart, reaching the top", 1, 3, {0, 3, 2, 1}, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // Every row needs a fresh library, but GoogleTest calls SetUp only once per test, so the
        // reset and the new start are done by hand.
        ts_reset();
        SetUp();
        // A braced list is evaluated from left to right, so the windows are created in the order A
        // to D. Their frames do not overlap (A ends at column 11, B starts at 14).
        int16_t h[4] = {window(2, 2, 8, 2, "A", 'a'), window(14, 3, 8, 2, "B", 'b'),
                        window(26, 4, 8, 2, "C", 'c'), window(38, 5, 8, 2, "D", 'd')};
        for (int16_t each : h) ASSERT_EQ(0, wn_openw(each));
        EXPECT_EQ(0, wn_swapw(h[row.i], h[row.j]));
        const Order expected = {h[row.order[0]], h[row.order[1]], h[row.order[2]], h[row.order[3]]};
        EXPECT_EQ(expected, display_order());
        // The list is checked in both directions, since prev_wdw and next_wdw are separate links
        // and one can be wrong while the other is right.
        EXPECT_EQ(expected, order_walked_back());
        EXPECT_EQ(expected.front(), first_wdw);
        EXPECT_EQ(expected.back(), last_wdw);
        EXPECT_EQ(h[row.active], active_wdw);
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(Swap, AHiddenWindowOutsideTheListTakesTheOthersPlace) {
    struct Row {
        const char *label;
        bool swap_top;        // the active top window B, or the bottom window A
        bool outsider_first;  // the window outside the list named first
    };
    const Row rows[] = {
        {"active top window", true, false},
        {"active top window, named second", true, true},
        {"inactive bottom window", false, false},
        {"inactive bottom window, named second", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        a = window(2, 2, 10, 3, "A", 'x');
        b = window(30, 2, 10, 3, "B", 'y');
        // With no place in the list, C has only its hidden state to give; the swap has to hand it
        // the other window's place and hide that window.
        c = window(50, 10, 10, 3, "C", 'z');  // created, never opened
        ASSERT_EQ(0, wn_openw(a));
        ASSERT_EQ(0, wn_openw(b));
        int16_t shown = row.swap_top ? b : a;
        EXPECT_EQ(0, row.outsider_first ? wn_swapw(c, shown) : wn_swapw(shown, c));
        EXPECT_EQ(row.swap_top ? (Order{a, c}) : (Order{c, b}), display_order());
        EXPECT_EQ(0, wdw[c]->hidden);
        EXPECT_EQ(1, wdw[shown]->hidden);
        // The window that left must keep no links, or a later walk starting from it would run into
        // the list it no longer belongs to.
        EXPECT_EQ(TS_NO_WINDOW, wdw[shown]->prev_wdw);
        EXPECT_EQ(TS_NO_WINDOW, wdw[shown]->next_wdw);
        // Being active goes with the top place: C inherits it from B, but when C replaces A at the
        // bottom, B stays active.
        EXPECT_EQ(row.swap_top ? c : b, active_wdw);
        EXPECT_TRUE(records_consistent());
        // The window that left is gone from the screen, the one that came is shown.
        const std::string screen = display_text(1, 25);
        // Each window is filled with a letter of its own, so one stray letter betrays the window
        // that left. Ten z's in a row are C's full width, which shows that nothing covers it.
        EXPECT_EQ(std::string::npos, screen.find(row.swap_top ? 'y' : 'x')) << screen;
        EXPECT_NE(std::string::npos, screen.find("zzzzzzzzzz")) << screen;
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(Swap, OverlappingWindowsAreRedrawnOverTheUnionOfTheirFrames) {
    open_a_under_b();
    // The union of the frames is (2, 2)-(19, 8). This cell is in neither frame, so it loses its
    // mark only if the whole rectangle is repainted and not just the two frames.
    ts::test::poke(3, 8);    // inside the union, outside both frames
    ts::test::poke(19, 8);   // B's bottom-right corner
    ts::test::poke(20, 5);   // just right of the union
    ts::test::poke(5, 9);    // just below it
    EXPECT_EQ(0, wn_swapw(a, b));
    EXPECT_EQ((Order{b, a}), display_order());
    EXPECT_EQ(a, active_wdw);
    // The letters a to f stand for the frame pieces: a, b, c and d are the corners clockwise from
    // the top left, e is a horizontal line and f a vertical one. The two # are the marks just
    // outside the union that must survive; the one at (3, 8) is gone.
    EXPECT_EQ(lines({"",
                     " a[A]eeeeeeeb",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxfeeeeeb",
                     " fxxxxxxxxxxfyyyyyf#",
                     " deeeeeeeeeecyyyyyf",
                     "       fyyyyyyyyyyf",
                     "       deeeeeeeeeec",
                     "    #"}),
              display_text(1, 9));
    EXPECT_TRUE(ts::test::poked(20, 5));
    EXPECT_TRUE(ts::test::poked(5, 9));
    EXPECT_TRUE(records_consistent());
}

// ---- Errors ----

TEST_F(Swap, BadHandlesAreReportedAndChangeNothing) {
    open_a_under_b();
    // The second tile is created but never opened. It makes tile 1 of B a valid handle, so 2 is
    // the first bad one for wn_swapt.
    ASSERT_EQ(1, wn_createt(b, "t1", 10, 3, 1, 1));
    struct Row {
        const char *label;
        std::function<int16_t()> call;
        int16_t code;
        const char *name;
    };
    const char *bad_window = "Passed bad window handle to";
    const char *bad_tile = "Passed bad tile handle to";
    // wn_swapt2 is expected to report under the name wn_swapw. The row with tile 5 and window 9
    // has two bad handles and fixes the order of the checks: both windows are looked at before
    // either tile.
    const Row rows[] = {
        {"swapw, second window", [&] { return wn_swapw(a, 9); }, TS_BAD_WINDOW, "wn_swapw"},
        {"swapw, first window", [&] { return wn_swapw(-1, b); }, TS_BAD_WINDOW, "wn_swapw"},
        {"swapw, no-window handle", [&] { return wn_swapw(256, b); }, TS_BAD_WINDOW, "wn_swapw"},
        {"swapt2, window", [&] { return wn_swapt2(9, 0, 0); }, TS_BAD_WINDOW, "wn_swapw"},
        {"swapt2, first tile", [&] { return wn_swapt2(b, 5, 0); }, TS_BAD_TILE, "wn_swapw"},
        {"swapt2, second tile", [&] { return wn_swapt2(b, 0, 10); }, TS_BAD_TILE, "wn_swapw"},
        {"swapt, first window", [&] { return wn_swapt(9, 0, a, 0); }, TS_BAD_WINDOW, "wn_swapt"},
        {"swapt, second window", [&] { return wn_swapt(a, 0, 9, 0); }, TS_BAD_WINDOW, "wn_swapt"},
        {"swapt, windows before tiles", [&] { return wn_swapt(a, 5, 9, 0); }, TS_BAD_WINDOW,
         "wn_swapt"},
        {"swapt, first tile", [&] { return wn_swapt(a, 5, b, 0); }, TS_BAD_TILE, "wn_swapt"},
        {"swapt, second tile", [&] { return wn_swapt(a, 0, b, 2); }, TS_BAD_TILE, "wn_swapt"},
    };
    const wdw_rec a_before = *wdw[a], b_before = *wdw[b];
    // A window record only points to its tiles, so copying it does not preserve them; they need
    // copies of their own.
    const tile_rec a0 = *wdw[a]->tiles[0], b0 = *wdw[b]->tiles[0], b1 = *wdw[b]->tiles[1];
    const std::string screen = display_text(1, 25);
    error_flag = 1;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        int16_t result = 0;
        const char *message = row.code == TS_BAD_WINDOW ? bad_window : bad_tile;
        EXPECT_EQ(ts::test::report_text(message, row.name),
                  ts::test::output_of([&] { result = row.call(); }));
        EXPECT_EQ(row.code, result);
        EXPECT_TRUE(ts::test::same_window(a_before, *wdw[a]));
        EXPECT_TRUE(ts::test::same_window(b_before, *wdw[b]));
        EXPECT_TRUE(ts::test::same_tile(a0, *wdw[a]->tiles[0]));
        EXPECT_TRUE(ts::test::same_tile(b0, *wdw[b]->tiles[0]));
        EXPECT_TRUE(ts::test::same_tile(b1, *wdw[b]->tiles[1]));
        EXPECT_EQ(b, active_wdw);
        EXPECT_EQ(screen, display_text(1, 25));
    }
}

// ---- wn_swapt2 ----

TEST_F(Swap, ATileSwappedWithItselfIsOnlyRefreshed) {
    // Unlike wn_swapw with one window, the refresh stops at the tile: tile 2 loses its mark while
    // tile 0 in the same window keeps its own.
    int16_t w = three_tiles();
    const wdw_rec before = *wdw[w];
    ts::test::poke(12, 8);  // inside tile 2 (rows 8 to 11)
    ts::test::poke(12, 4);  // inside tile 0 (rows 3 to 6)
    EXPECT_EQ(0, wn_swapt2(w, 2, 2));
    EXPECT_TRUE(ts::test::same_window(before, *wdw[w]));
    EXPECT_EQ('2', ts::test::screen_char(12, 8));
    EXPECT_TRUE(ts::test::poked(12, 4));
}

TEST_F(Swap, AClosedTileTakesTheOpenOnesPlaceAndOpens) {
    struct Row {
        const char *label;
        int t;             // the open tile swapped with its closed copy (tile 3)
        bool copy_first;   // the copy named first
        Chain chain;       // afterwards
    };
    const Row rows[] = {
        {"top tile", 0, false, {3, 2, 1}},
        {"middle tile", 2, false, {0, 3, 1}},
        {"bottom tile", 1, false, {0, 2, 3}},
        {"top tile, copy named first", 0, true, {3, 2, 1}},
        {"bottom tile, copy named first", 1, true, {0, 2, 3}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = three_tiles();
        ASSERT_EQ(3, wn_copyt(w, static_cast<int16_t>(row.t), w));
        // The copy gets a different letter, as otherwise the screen would look the same whether or
        // not the copy had taken over.
        ts::test::fill_tile(w, 3, 'c', kContent);
        // Taken before the swap, because the row offset and height expected below are those of the
        // open tile at that moment.
        const tile_rec original = *wdw[w]->tiles[row.t];
        EXPECT_EQ(0, row.copy_first ? wn_swapt2(w, 3, static_cast<int16_t>(row.t))
                                    : wn_swapt2(w, static_cast<int16_t>(row.t), 3));
        EXPECT_EQ(row.chain, chain_down(w));
        EXPECT_EQ(row.chain, chain_up(w));
        const tile_rec &copy = *wdw[w]->tiles[3];
        const tile_rec &left = *wdw[w]->tiles[row.t];
        EXPECT_EQ(0, copy.closed);
        EXPECT_EQ(original.row_off, copy.row_off);
        EXPECT_EQ(1, left.closed);
        EXPECT_EQ(TS_NO_TILE, left.next_tile);
        EXPECT_EQ(TS_NO_TILE, left.prev_tile);
        EXPECT_EQ(original.height, left.height);
        // The active tile follows the place in the chain: when tile 0 leaves, tile 3 takes over
        // that role, and in the other rows it stays with tile 0.
        EXPECT_EQ(row.t == 0 ? 3 : 0, wdw[w]->active_tile);  // tile 0 was the active one
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(ts::test::shows_viewport(w, 3));
        EXPECT_TRUE(display_matches_records());
        // Swapping back puts the window as it was.
        EXPECT_EQ(0, wn_swapt2(w, 3, static_cast<int16_t>(row.t)));
        EXPECT_EQ((Chain{0, 2, 1}), chain_down(w));
        EXPECT_EQ(0, wdw[w]->active_tile);
        EXPECT_TRUE(records_consistent());
    }
}

TEST_F(Swap, TwoOpenTilesExchangeTheirPlacesInTheChain) {
    struct Row {
        const char *label;
        int t1, t2;
        Chain chain;
        int first, last;
        int row_off[3];  // of tiles 0, 1, 2 afterwards
    };
    // row_off is listed by tile number, not by place. For the chain 2, 0, 1 tile 2 starts at 0,
    // tile 0 at 5 and tile 1 at 10, which reads {5, 10, 0}. The rows cover neighbours at either
    // end and two tiles with a third between them.
    const Row rows[] = {
        {"top two", 0, 2, {2, 0, 1}, 2, 1, {5, 10, 0}},
        {"top two, the lower named first", 2, 0, {2, 0, 1}, 2, 1, {5, 10, 0}},
        {"bottom two", 2, 1, {0, 1, 2}, 0, 2, {0, 5, 10}},
        {"top and bottom", 0, 1, {1, 2, 0}, 1, 0, {10, 0, 5}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = three_tiles();
        EXPECT_EQ(0, wn_swapt2(w, static_cast<int16_t>(row.t1), static_cast<int16_t>(row.t2)));
        EXPECT_EQ(row.chain, chain_down(w));
        EXPECT_EQ(row.chain, chain_up(w));
        EXPECT_EQ(row.first, wdw[w]->first_tile);
        EXPECT_EQ(row.last, wdw[w]->last_tile);
        // The new end tiles must point nowhere. A link left from the old place would send a walk
        // on past the end or round in a circle.
        EXPECT_EQ(TS_NO_TILE, wdw[w]->tiles[row.chain.front()]->prev_tile);
        EXPECT_EQ(TS_NO_TILE, wdw[w]->tiles[row.chain.back()]->next_tile);
        // The rows go with the place in the chain, so the chain stays in row order.
        for (int t = 0; t < 3; ++t) EXPECT_EQ(row.row_off[t], wdw[w]->tiles[t]->row_off) << t;
    }
}

// ---- wn_swapt ----

TEST_F(Swap, TilesExchangeWhatTheyShowButKeepTheirPlaceAndSize) {
    struct Row {
        const char *label;
        bool two_windows;
    };
    const Row rows[] = {{"in one window", false}, {"in two windows", true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w1 = two_tiles(2, 2, 5, 6);
        // In the one-window case w2 is the same window, and the partner is its tile 1 instead of
        // tile 0 of a second window.
        int16_t w2 = row.two_windows ? two_tiles(40, 5, 4, 3) : w1;
        uint8_t t2 = row.two_windows ? 0 : 1;
        tile_rec &p = *wdw[w1]->tiles[0];
        tile_rec &q = *wdw[w2]->tiles[t2];
        if (row.two_windows) ts::test::fill_tile(w2, 0, 'q', kContent);
        ts::test::mark_columns_and_rows(w1, 0);
        // The cursor and viewport numbers are all different, so a field copied from the wrong side
        // or into the wrong member cannot pass unnoticed.
        p.cur_col = 3, p.cur_row = 4, p.view_col = 2, p.view_row = 3;
        q.cur_col = 5, q.cur_row = 6, q.view_col = 7, q.view_row = 8;
        p.scroll_bars = 3, q.scroll_bars = 1;
        p.thumbwheels = 2, q.thumbwheels = 0;
        p.attr = 0x0A, q.attr = 0x0C;
        p.vthumb = 0.25, q.vthumb = 0.75;
        // p and q refer to the live records and show the new values after the call; p0 and q0 keep
        // the old ones to compare with.
        const tile_rec p0 = p, q0 = q;
        EXPECT_EQ(0, wn_swapt(w1, 0, w2, t2));
        // What is shown goes over.
        EXPECT_EQ(q0.vs, p.vs);
        EXPECT_EQ(p0.vs, q.vs);
        EXPECT_EQ(q0.name, p.name);
        EXPECT_EQ(p0.name, q.name);
        EXPECT_EQ(q0.vs_cols, p.vs_cols);
        EXPECT_EQ(q0.vs_rows, p.vs_rows);
        EXPECT_EQ(q0.cur_col, p.cur_col);
        EXPECT_EQ(q0.cur_row, p.cur_row);
        EXPECT_EQ(p0.cur_col, q.cur_col);
        EXPECT_EQ(p0.cur_row, q.cur_row);
        EXPECT_EQ(q0.view_col, p.view_col);
        EXPECT_EQ(q0.view_row, p.view_row);
        EXPECT_EQ(p0.view_col, q.view_col);
        EXPECT_EQ(p0.view_row, q.view_row);
        EXPECT_EQ(q0.scroll_bars, p.scroll_bars);
        EXPECT_EQ(p0.scroll_bars, q.scroll_bars);
        // The rest stays with each tile.
        EXPECT_EQ(p0.height, p.height);
        EXPECT_EQ(q0.height, q.height);
        EXPECT_EQ(p0.row_off, p.row_off);
        EXPECT_EQ(q0.row_off, q.row_off);
        EXPECT_EQ(p0.thumbwheels, p.thumbwheels);
        EXPECT_EQ(q0.thumbwheels, q.thumbwheels);
        EXPECT_EQ(p0.attr, p.attr);
        EXPECT_EQ(q0.attr, q.attr);
        EXPECT_EQ(p0.vthumb, p.vthumb);
        EXPECT_EQ(q0.vthumb, q.vthumb);
        // The link from the top tile down and the link back up are the ones that join the pair
        // when both are in one window.
        EXPECT_EQ(p0.next_tile, p.next_tile);
        EXPECT_EQ(q0.prev_tile, q.prev_tile);
        EXPECT_EQ(p0.closed, p.closed);
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(ts::test::shows_viewport(w1, 0));
        EXPECT_TRUE(ts::test::shows_viewport(w2, t2));
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(Swap, ATileGivenFewerRowsThanItHasIsShortened) {
    struct Row {
        const char *label;
        int16_t top_rows, lower_rows, lower_vs_rows;
        bool from_other_window;  // the small virtual screen comes from V, not from tile 1
        uint8_t t;               // W's tile that gets it
        int16_t top_after, lower_after, lower_row_off, window_height;
    };
    // A tile cannot show more rows than its virtual screen has. In the first row tile 0 gets a
    // 6-row screen and shrinks from 10 to 6, tile 1 grows from 5 to 9, and the height stays 6 + 1
    // + 9 = 16. In the second, tile 1 shrinks from 10 to 6 with no tile below to take the rows, so
    // the window drops to 5 + 1 + 6 = 12.
    const Row rows[] = {
        // The 4 rows the top tile loses go to the tile below.
        {"top tile, from the tile below", 10, 5, 6, false, 0, 6, 9, 7, 16},
        // The bottom tile's 4 rows are taken off the window.
        {"bottom tile, from another window", 5, 10, 40, true, 1, 5, 6, 6, 12},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = two_tiles(10, 2, row.top_rows, row.lower_rows, row.lower_vs_rows);
        int16_t v = wn_createw(6, 100, 50, 15, 1, 1, 4, 10, 0, 5, "V", nullptr);
        ASSERT_GE(v, 0);
        ts::test::fill_tile(v, 0, 'v', kContent);
        ASSERT_EQ(0, wn_openw(v));
        // The result reports the lost rows, though the exchange itself was carried out.
        EXPECT_EQ(TS_ADJUSTED, row.from_other_window ? wn_swapt(w, row.t, v, 0)
                                                     : wn_swapt(w, 0, w, 1));
        EXPECT_EQ(row.top_after, wdw[w]->tiles[0]->height);
        EXPECT_EQ(row.lower_after, wdw[w]->tiles[1]->height);
        EXPECT_EQ(row.lower_row_off, wdw[w]->tiles[1]->row_off);
        EXPECT_EQ(row.window_height, wdw[w]->height);
        EXPECT_EQ(6, wdw[w]->tiles[row.t]->vs_rows);
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(ts::test::shows_viewport(w, 0));
        EXPECT_TRUE(ts::test::shows_viewport(w, 1));
        // Rows the window gave up show what lies below it again.
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(Swap, ATileOfAZoomedWindowIsSwappedAtTheWindowsOwnSize) {
    int16_t w = two_tiles(10, 2, 5, 6);
    ASSERT_EQ(0, wn_zoomw());
    // Column 1 instead of 10 confirms that the window really is zoomed; otherwise the checks of
    // its restored place would prove nothing.
    ASSERT_EQ(1, wdw[w]->x);
    EXPECT_EQ(0, wn_swapt(w, 0, w, 1));
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ(10, wdw[w]->x);
    EXPECT_EQ(2, wdw[w]->y);
    EXPECT_EQ(20, wdw[w]->width);
    EXPECT_EQ(12, wdw[w]->height);
    EXPECT_EQ(6, wdw[w]->tiles[1]->height);
    // The restored sizes alone could also come from an undone zoom without a swap; the 'b' in tile
    // 0 shows that the exchange took place too.
    EXPECT_EQ('b', ts::test::vs_char_at(w, 0, 1, 1));
    EXPECT_TRUE(records_consistent());
    EXPECT_TRUE(display_matches_records());
}

TEST_F(Swap, ALowerTilesViewportIsBroughtIntoItsNewVirtualScreen) {
    struct Row {
        const char *label;
        int16_t border;
        int16_t view_col, view_row;  // the lower tile's own, its last full view
        int16_t clamped_col, clamped_row;
    };
    // The last full view starts at size - shown + 1: 25 - 20 + 1 = 6 and 10 - 6 + 1 = 5 with a
    // frame. Without one the window shows two more columns and the lower tile one more row, which
    // gives 25 - 22 + 1 = 4 and 10 - 7 + 1 = 4.
    const Row rows[] = {
        // 20 columns and 6 rows shown of 25 x 10: the last full view starts at (6, 5).
        {"framed", 5, 21, 15, 6, 5},
        // 22 columns and 7 rows shown: (4, 4).
        {"frameless", 0, 19, 14, 4, 4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = wn_createw(20, 40, 3, 3, 1, 1, 12, 20, 0, row.border, "W", "t0");
        ASSERT_GE(w, 0);
        ASSERT_EQ(1, wn_createt(w, "t1", 40, 20, 1, 1));
        ASSERT_EQ(0, wn_openw(w));
        ASSERT_EQ(0, wn_openabst(w, 1, 6));
        // Contents that differ by column and row let shows_viewport notice a view that is off by a
        // single cell, which a plain fill would hide.
        ts::test::mark_columns_and_rows(w, 0);
        ts::test::mark_columns_and_rows(w, 1);
        tile_rec &lower = *wdw[w]->tiles[1];
        lower.view_col = row.view_col;
        lower.view_row = row.view_row;
        ASSERT_EQ(0, k_checkvcoord(w, 1)) << "the viewport starts in range";
        // V shows the last full view of its 25 x 10 virtual screen through 10 x 4 cells.
        int16_t v = wn_createw(10, 25, 40, 5, 16, 7, 4, 10, 0, 5, "V", nullptr);
        ASSERT_GE(v, 0);
        ts::test::mark_columns_and_rows(v, 0);
        ASSERT_EQ(0, wn_openw(v));
        // The lower tile receives V's viewport (16, 7), which is too far on for its larger view,
        // and is brought back to the clamped position. That does not count as an adjustment: the
        // result is still 0.
        EXPECT_EQ(0, wn_swapt(w, 1, v, 0));
        EXPECT_EQ(row.clamped_col, lower.view_col);
        EXPECT_EQ(row.clamped_row, lower.view_row);
        // V takes over the lower tile's viewport unchanged, because its 10 x 4 cells fit into the
        // 40 x 20 virtual screen from there.
        EXPECT_EQ(row.view_col, wdw[v]->tiles[0]->view_col);
        EXPECT_EQ(row.view_row, wdw[v]->tiles[0]->view_row);
        EXPECT_TRUE(ts::test::shows_viewport(w, 1));
        EXPECT_TRUE(ts::test::shows_viewport(v, 0));
        EXPECT_TRUE(display_matches_records());
    }
}

}  // namespace
