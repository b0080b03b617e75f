// Initial values of the exported variables, written once and used both for their static
// definitions (variables.cpp) and for putting them back (reset_variables, ts_reset).
#pragma once

#include <array>
#include <cstdint>

// Box character sets: corners (top-left, top-right, bottom-right, bottom-left), horizontal
// and vertical lines, window-name brackets, tile-name brackets, separator line and its left
// and right junctions; code page 437; 13 characters and a NUL.
#define TS_BOX0_INIT "\xC9\xBB\xBC\xC8\xCD\xBA\x20\x20\x20\x20\xCD\xCC\xB9"
#define TS_BOX1_INIT "\xDA\xBF\xD9\xC0\xC4\xB3\x20\x20\x20\x20\xC4\xC3\xB4"
#define TS_BOX2_INIT "\xC9\xBB\xBC\xC8\xCD\xBA\x20\x20\x20\x20\xC4\xC7\xB6"
#define TS_BOX3_INIT "\xD6\xB7\xBD\xD3\xC4\xBA\x20\x20\x20\x20\xC4\xC7\xB6"
#define TS_BOX4_INIT "\xB1\xB1\xB1\xB1\xB1\xB1\x20\x20\x20\x20\xB1\xB1\xB1"

#define TS_IDENTITY16_INIT {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}

// ANSI colour parameters by attribute nibble.
#define TS_ANSI_FCOLOR_INIT                                                                   \
    {"0;1;30", "0;1;34", "0;1;32", "0;1;36", "0;1;31", "0;1;35", "0;1;36", "0;37",            \
     "0;4;30", "0;34",   "0;32",   "0;36",   "0;31",   "0;35",   "0;1;33", "0;1;37"}
#define TS_ANSI_BCOLOR_INIT                                                                   \
    {"40", "44", "42", "46", "41", "45", "46", "47",                                         \
     "47", "5;44", "5;42", "5;46", "5;41", "5;45", "5;43", "5;47"}

#define TS_POSITION_CURSOR_INIT "\x1b[%d;%dH"
#define TS_CHANGE_COLOR_INIT "\x1b[%s;%sm"

// Line-editor key table: accept, discard (keypad minus), right, left, next word, previous
// word, home, end, escape, delete, backspace, accept (keypad plus), mouse click, mouse
// double click, and five unbound exits.
#define TS_ED_CMDS_INIT                                                                       \
    {0x1C0D, 0x4A2D, 0x4D00, 0x4B00, 0x7400, 0x7300, 0x4700, 0x4F00, 0x011B, 0x5300,         \
     0x0E08, 0x4E2B, 0xFFFE, 0xFFFD, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}

namespace ts::core::initial {

inline constexpr int16_t kNoWindow = 256;
inline constexpr int16_t physical_columns = 80;
inline constexpr int16_t physical_rows = 25;
inline constexpr uint8_t active_attr = 0x0F;
inline constexpr uint8_t inactive_attr = 0x17;
inline constexpr uint8_t active_tile_attr = 0x0A;
inline constexpr uint8_t inactive_tile_attr = 0x0C;
inline constexpr uint8_t scroll_bars_on = 3;
inline constexpr uint8_t thumbwheels_on = 3;
inline constexpr uint8_t error_flag = 1;
inline constexpr uint8_t method = 1;
inline constexpr uint8_t cursor_b = 2;
inline constexpr uint8_t cursor_e = 1;
inline constexpr uint8_t cursor_on = 1;
inline constexpr uint8_t ega_mlines = 0;
inline constexpr int16_t tab_expansion = 10;
inline constexpr uint8_t sbu = 0x1E;
inline constexpr uint8_t sbd = 0x1F;
inline constexpr uint8_t sbr = 0x10;
inline constexpr uint8_t sbl = 0x11;
inline constexpr uint8_t thumbwheels_area = 0xB0;
inline constexpr uint8_t thumbwheels_char = 0xB2;
inline constexpr int16_t horizontal_mouse_resolution = 640;
inline constexpr int16_t vertical_mouse_resolution = 200;
inline constexpr int16_t snowspeed = 150;
inline constexpr int16_t snowfree = 0;

// Name placement given to new windows and new tiles.
inline constexpr uint8_t window_name_pos = 0;
inline constexpr uint8_t tile_name_pos = 1;

inline constexpr char box0[] = TS_BOX0_INIT;
inline constexpr char box1[] = TS_BOX1_INIT;
inline constexpr char box2[] = TS_BOX2_INIT;
inline constexpr char box3[] = TS_BOX3_INIT;
inline constexpr char box4[] = TS_BOX4_INIT;
static_assert(sizeof(box0) == 14 && sizeof(box1) == 14 && sizeof(box2) == 14 &&
              sizeof(box3) == 14 && sizeof(box4) == 14);

inline constexpr std::array<uint8_t, 16> colour_index = TS_IDENTITY16_INIT;
inline constexpr std::array<const char *, 16> ansi_fcolor = TS_ANSI_FCOLOR_INIT;
inline constexpr std::array<const char *, 16> ansi_bcolor = TS_ANSI_BCOLOR_INIT;
inline constexpr const char *position_cursor = TS_POSITION_CURSOR_INIT;
inline constexpr const char *change_color = TS_CHANGE_COLOR_INIT;
inline constexpr std::array<uint16_t, 19> ed_cmds = TS_ED_CMDS_INIT;

}  // namespace ts::core::initial
