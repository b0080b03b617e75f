// The terminal backend's output against a terminal emulator: random cell writes, cursor
// moves and shapes go into the backend's model; after each present, what the backend wrote,
// fed into libvterm, must show the model (characters, colours, cursor place and visibility).
// The terminal type and UTF-8 choice come from the first input byte, then the screen's size
// (the terminal's and the model's alike, from one cell up to the largest the backend takes).
#include <cstdint>

#include "terminal_view.h"

namespace f = ts::fuzz;
namespace p = ts::platform;

namespace {

// Writes a few runs of cells, some reaching a little past the screen (those are dropped).
void write_runs(FuzzedDataProvider &in, f::Size size) {
    int changes = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < changes; ++i) {
        uint8_t run[2 * 100];
        uint16_t cells = in.ConsumeIntegralInRange<uint16_t>(1, 100);
        uint8_t attr = in.ConsumeIntegral<uint8_t>();
        for (uint16_t k = 0; k < cells; ++k) {
            run[k * 2] = in.ConsumeIntegral<uint8_t>();
            run[k * 2 + 1] = in.ConsumeBool() ? attr : in.ConsumeIntegral<uint8_t>();
        }
        uint16_t row = in.ConsumeIntegralInRange<uint16_t>(0, static_cast<uint16_t>(size.rows + 2));
        uint16_t col = in.ConsumeIntegralInRange<uint16_t>(0, static_cast<uint16_t>(size.cols + 2));
        p::vio_wrt_cell_str(run, static_cast<uint16_t>(cells * 2), row, col);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    const f::Flavour &flavour = f::kFlavours[in.ConsumeIntegral<uint8_t>() % f::kFlavourCount];
    f::Size screen = f::draw_size(in);
    f::Rig rig(flavour, screen);
    // The session starts with the standard model; it then takes the terminal's size.
    p::open_session();
    if (p::vio_set_size(screen.cols, screen.rows) != p::kSizeSet) std::abort();
    f::Terminal terminal(screen, flavour.utf8, rig.out());
    terminal.take_output();
    bool shown = true;
    int rounds = f::rounds_for(screen, 64);
    for (int round = 0; round < rounds && in.remaining_bytes() > 0; ++round) {
        write_runs(in, screen);
        uint16_t row = in.ConsumeIntegralInRange<uint16_t>(0, static_cast<uint16_t>(screen.rows - 1));
        uint16_t col = in.ConsumeIntegralInRange<uint16_t>(0, static_cast<uint16_t>(screen.cols - 1));
        p::vio_set_cur_pos(row, col);
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            p::CursorInfo shape;
            shape.start = in.ConsumeIntegralInRange<uint16_t>(0, 15);
            shape.end = in.ConsumeIntegralInRange<uint16_t>(0, 15);
            shown = in.ConsumeBool();
            shape.attr = shown ? 0 : -1;
            p::vio_set_cur_type(&shape);
        }
        p::present();
        terminal.take_output();
        f::compare(terminal, flavour, round);
        if (terminal.cursor_visible != shown)
            f::fault(round, row, col, "cursor visible (want, shown)", shown, terminal.cursor_visible);
        if (shown) {
            VTermPos at = terminal.cursor();
            if (at.row != row || at.col != col) f::fault(round, row, col, "cursor (row, col)", at.row, at.col);
        }
    }
    return 0;
}
