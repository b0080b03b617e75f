// The direct video functions: video mode, hardware cursor and single screen cells, beneath
// the window machinery, through the platform's video services. They touch no window,
// virtual screen or saved copy.
#include <array>

#include "core/api.h"
#include "core/method.h"
#include "core/report.h"
#include "platform/platform.h"
#include "tessella.h"

using ts::core::Op;

namespace ts::render {

namespace {

using platform::ModeInfo;

// The mode records v_setmode hands the service, exactly as stored. Records of length 8 carry
// no resolution.
constexpr std::array<ModeInfo, 15> kModes = {{
    {8, 5, 4, 40, 25, 0, 0},
    {8, 1, 4, 40, 25, 0, 0},
    {8, 5, 4, 80, 25, 0, 0},
    {8, 5, 4, 80, 25, 0, 0},
    {12, 3, 2, 80, 25, 320, 200},
    {12, 7, 1, 80, 25, 320, 200},
    {12, 7, 1, 80, 25, 320, 200},
    {8, 6, 4, 80, 25, 0, 0},
    {12, 3, 2, 80, 25, 320, 200},
    {12, 3, 2, 80, 25, 320, 200},
    {12, 3, 2, 80, 25, 320, 200},
    {12, 3, 4, 80, 25, 320, 200},
    {12, 3, 4, 80, 25, 640, 200},
    {12, 7, 1, 80, 25, 640, 200},
    {12, 3, 4, 80, 25, 640, 200},
}};

constexpr uint8_t kColourBit = 0x01;      // clear: monochrome-compatible
constexpr uint8_t kBurstOffBit = 0x04;    // set: colour burst disabled

ModeInfo current_mode() noexcept {
    ModeInfo mode;
    // The length goes in before the call because it tells the service how much of the record to
    // fill; 12 is the longer form.
    mode.length = 12;
    platform::vio_get_mode(&mode);
    return mode;
}

}  // namespace

}  // namespace ts::render

namespace vio = ts::platform;
namespace video = ts::render;

extern "C" {

// Works the mode number out from the type bits and the width alone. Type 5 at 80 columns has both
// bits set and gives 3, type 1 at 40 columns gives 0, and type 6 has the colour bit clear, so it
// gives 7 at any width.
int16_t v_getmode(void) {
    TS_ENTRY;
    vio::ModeInfo mode = video::current_mode();
    if (!(mode.type & video::kColourBit)) return 7;
    bool forty = mode.cols == 40;
    if (mode.type & video::kBurstOffBit) return forty ? 1 : 3;
    return forty ? 0 : 2;
}

int16_t v_setmode(int16_t mode) {
    TS_ENTRY;
    // Only the low byte counts, taken as signed: 0x0103 selects record 3, while 0x00FF becomes -1
    // and is refused. The range test must match the size of kModes.
    auto number = static_cast<int8_t>(mode & 0xFF);
    if (number < 0 || number > 14) return ts::core::fail(TS_BAD_PARAMS, Op::smode);
    vio::vio_set_mode(&video::kModes[static_cast<size_t>(number)]);
    return 0;
}

int16_t v_getpage(void) { return 0; }

int16_t v_getwidth(void) { return static_cast<int16_t>(video::current_mode().cols); }

// Takes a 0-based position. The ANSI sequence counts from 1 and puts the row first, so column 0,
// row 0 is sent as 1, 1.
void v_gotoxy(int16_t col, int16_t row) {
    TS_ENTRY;
    if (ts::core::method_is_ansi())  // the library's own sequence
        vio::print_out(position_cursor, row + 1, col + 1);
    else
        vio::vio_set_cur_pos(static_cast<uint16_t>(row), static_cast<uint16_t>(col));
}

// Takes a 1-based cell, unlike v_gotoxy, and leaves the cursor there. The write carries its own
// position, so it does not depend on the cursor move.
void v_putchar(int16_t col, int16_t row, uint8_t ch, uint8_t attr) {
    TS_ENTRY;
    v_gotoxy(static_cast<int16_t>(col - 1), static_cast<int16_t>(row - 1));
    vio::vio_wrt_char_str_att(&ch, 1, static_cast<uint16_t>(row - 1), static_cast<uint16_t>(col - 1),
                              &attr);
}

// Also 1-based, and moves the cursor to the cell through the video service under every method.
int16_t v_getchar(int16_t col, int16_t row) {
    TS_ENTRY;
    auto r = static_cast<uint16_t>(row - 1);
    auto c = static_cast<uint16_t>(col - 1);
    vio::vio_set_cur_pos(r, c);
    // Stays 0 if the read stores nothing.
    uint8_t ch = 0;
    uint16_t length = 1;
    vio::vio_read_char_str(&ch, &length, r, c);
    // The character is sign-extended: 0xE9 comes back as -23, so a caller comparing codes above
    // 127 must mask with 0xFF.
    return static_cast<int8_t>(ch);
}

// Any pointer may be null to skip that value. The position is 0-based, so it can go straight back
// to v_gotoxy, but needs 1 added for v_putchar.
void v_cursor_report(int16_t *col, int16_t *row, uint8_t *start, uint8_t *end) {
    TS_ENTRY;
    vio::CursorInfo shape;
    vio::vio_get_cur_type(&shape);
    if (start) *start = static_cast<uint8_t>(shape.start & 0xFF);
    if (end) *end = static_cast<uint8_t>(shape.end & 0xFF);
    uint16_t r = 0, c = 0;
    vio::vio_get_cur_pos(&r, &c);
    if (col) *col = static_cast<int16_t>(c);
    if (row) *row = static_cast<int16_t>(r);
}

void v_setega43(void) {}
void v_setega25(void) {}
void v_fixupega43cursor(void) {}
void v_fixupega25cursor(void) {}

}  // extern "C"
