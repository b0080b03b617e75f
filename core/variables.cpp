// The exported variables of the library with their initial values, and reset_variables,
// which puts every one of them back to that value.
#include <cstring>

#include "core/initial_values.h"
#include "core/state.h"
#include "tessella.h"

namespace init = ts::core::initial;

extern "C" {

// Handles 0 to 255 name windows; slot 256 matches the no-window value, and window_at answers null
// for it without reading the array.
wdw_rec *wdw[257] = {};
// The three handles start at 256 because 0 is a valid window handle and could not mean "none".
int16_t active_wdw = init::kNoWindow;
int16_t first_wdw = init::kNoWindow;
int16_t last_wdw = init::kNoWindow;
int16_t physical_columns = init::physical_columns;
int16_t physical_rows = init::physical_rows;
// Stays null until wn_init points it at box0, and a reset makes it null again.
const char *default_box = nullptr;
// The macros serve here because a char array can be initialised from a literal but not from
// another array such as init::box0. Each holds 13 characters and the NUL.
char box0[14] = TS_BOX0_INIT;
char box1[14] = TS_BOX1_INIT;
char box2[14] = TS_BOX2_INIT;
char box3[14] = TS_BOX3_INIT;
char box4[14] = TS_BOX4_INIT;
uint8_t active_attr = init::active_attr;
uint8_t inactive_attr = init::inactive_attr;
uint8_t active_tile_attr = init::active_tile_attr;
uint8_t inactive_tile_attr = init::inactive_tile_attr;
uint8_t scroll_bars_on = init::scroll_bars_on;
uint8_t thumbwheels_on = init::thumbwheels_on;
uint8_t error_flag = init::error_flag;
uint8_t method = init::method;
int16_t frozen = 0;
int16_t zoomed = 0;
blk_rec *overlay = nullptr;
uint8_t cursor_b = init::cursor_b;
uint8_t cursor_e = init::cursor_e;
uint8_t cursor_on = init::cursor_on;
uint8_t ega_mlines = init::ega_mlines;
int16_t tab_expansion = init::tab_expansion;
uint8_t ibm_fcolor_table[16] = TS_IDENTITY16_INIT;
uint8_t ibm_bcolor_table[16] = TS_IDENTITY16_INIT;
uint8_t sbu = init::sbu;
uint8_t sbd = init::sbd;
uint8_t sbr = init::sbr;
uint8_t sbl = init::sbl;
uint8_t thumbwheels_area = init::thumbwheels_area;
uint8_t thumbwheels_char = init::thumbwheels_char;
const char *ansi_fcolor_table[16] = TS_ANSI_FCOLOR_INIT;
const char *ansi_bcolor_table[16] = TS_ANSI_BCOLOR_INIT;
const char *position_cursor = TS_POSITION_CURSOR_INIT;
const char *change_color = TS_CHANGE_COLOR_INIT;
uint16_t default_ed_cmds[19] = TS_ED_CMDS_INIT;
int16_t mouse_installed = 0;
int16_t horizontal_mouse_resolution = init::horizontal_mouse_resolution;
int16_t vertical_mouse_resolution = init::vertical_mouse_resolution;
// Counts calls, not live blocks: heap_alloc adds one even when it returns null, and k_free takes
// one off even when given null.
int16_t balance1 = 0;
// After wn_init this and primary_scr both point at the platform's video buffer, which
// free_everything leaves alone; alt_scr and screen_buffer are heap blocks that it frees.
uint8_t *curr_scr = nullptr;
uint8_t *primary_scr = nullptr;
uint8_t *alt_scr = nullptr;
uint8_t *screen_buffer = nullptr;
uint8_t buf[1000] = {};
wdw_rec zoomed_wdw = {};
tile_rec zoomed_tile = {};
uint8_t vpage = 0;
int16_t oldx = 0;
int16_t oldy = 0;
uint8_t oldb = 0;
uint8_t olde = 0;
uint32_t tssemsys = 0;
int16_t snowspeed = init::snowspeed;
int16_t snowfree = init::snowfree;

}  // extern "C"

namespace ts::core {

namespace {

// Works for built-in arrays and std::array sources alike. For the tables of strings it copies the
// pointers, not the characters.
template <typename T, size_t N, typename Source>
void copy_table(T (&to)[N], const Source &from) noexcept {
    // Stops the build when a definition and its initial table differ in length, for example 19
    // editor keys against 20, which would otherwise leave entries unset or read past the source.
    static_assert(sizeof(from) / sizeof(from[0]) == N, "table sizes differ");
    for (size_t i = 0; i < N; ++i) to[i] = from[i];
}

// Overwrites the pointers to windows, overlay and screens without freeing them, so free_everything
// has to run first or their blocks are lost.
void reset_window_state() noexcept {
    for (auto &entry : wdw) entry = nullptr;
    active_wdw = first_wdw = last_wdw = init::kNoWindow;
    frozen = 0;
    zoomed = 0;
    overlay = nullptr;
    curr_scr = primary_scr = alt_scr = screen_buffer = nullptr;
    std::memset(buf, 0, sizeof buf);
    zoomed_wdw = wdw_rec{};
    zoomed_tile = tile_rec{};
}

// Discards what the application has chosen, including edited box characters. Since wn_init reads
// ega_mlines to size the screen and method to pick the background, an application that wants other
// values must set them again between a reset and the next wn_init.
void reset_settings() noexcept {
    physical_columns = init::physical_columns;
    physical_rows = init::physical_rows;
    default_box = nullptr;
    copy_table(box0, init::box0);
    copy_table(box1, init::box1);
    copy_table(box2, init::box2);
    copy_table(box3, init::box3);
    copy_table(box4, init::box4);
    active_attr = init::active_attr;
    inactive_attr = init::inactive_attr;
    active_tile_attr = init::active_tile_attr;
    inactive_tile_attr = init::inactive_tile_attr;
    scroll_bars_on = init::scroll_bars_on;
    thumbwheels_on = init::thumbwheels_on;
    error_flag = init::error_flag;
    method = init::method;
    cursor_b = init::cursor_b;
    cursor_e = init::cursor_e;
    cursor_on = init::cursor_on;
    ega_mlines = init::ega_mlines;
    tab_expansion = init::tab_expansion;
    snowspeed = init::snowspeed;
    snowfree = init::snowfree;
}

// The two ibm tables return to the identity, entry 5 holding 5. Strings that the application put
// into the ansi tables or the two format pointers are merely no longer referred to; nothing here
// frees them.
void reset_tables() noexcept {
    copy_table(ibm_fcolor_table, init::colour_index);
    copy_table(ibm_bcolor_table, init::colour_index);
    sbu = init::sbu;
    sbd = init::sbd;
    sbr = init::sbr;
    sbl = init::sbl;
    thumbwheels_area = init::thumbwheels_area;
    thumbwheels_char = init::thumbwheels_char;
    copy_table(ansi_fcolor_table, init::ansi_fcolor);
    copy_table(ansi_bcolor_table, init::ansi_bcolor);
    position_cursor = init::position_cursor;
    change_color = init::change_color;
    copy_table(default_ed_cmds, init::ed_cmds);
}

void reset_platform_values() noexcept {
    mouse_installed = 0;
    horizontal_mouse_resolution = init::horizontal_mouse_resolution;
    vertical_mouse_resolution = init::vertical_mouse_resolution;
    // Zeroed whatever is still allocated: a block freed only after this point would take the count
    // to -1, so the freeing belongs before the reset.
    balance1 = 0;
    // The page and the cursor's position and shape are read afresh from the display by the next
    // wn_init.
    vpage = 0;
    oldx = oldy = 0;
    oldb = olde = 0;
    tssemsys = 0;
}

}  // namespace

// The four groups set separate variables, so their order does not matter. Nothing ties a
// definition above to its reset, so a new exported variable needs a line in one of the groups too,
// or it keeps its old value through ts_reset.
void reset_variables() noexcept {
    reset_window_state();
    reset_settings();
    reset_tables();
    reset_platform_values();
}

}  // namespace ts::core
