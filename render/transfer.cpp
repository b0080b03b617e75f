// Screen transfer: every run of cells reaches the screen through k_scrmemcpy and is read back
// through k_scrmemcpyout. While frozen both copy between memory buffers; otherwise method 1
// uses the cell-string video services and method 3 prints ANSI escape sequences.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/api.h"
#include "core/method.h"
#include "core/screen.h"
#include "render/compositor.h"
#include "platform/platform.h"
#include "tessella.h"

namespace ts::render {

namespace {

// Byte offset of 1-based screen cell (col, row) in a screen array.
long cell_offset(int16_t col, int16_t row) noexcept {
    return ((static_cast<long>(row) - 1) * physical_columns + (col - 1)) * 2;
}

// The part of a run of n bytes at `from` that lies inside an array of `size` bytes.
struct Clip {
    long at = 0;      // where it starts in the array
    long skip = 0;    // how many bytes of the run lie before the array
    long length = 0;  // bytes inside
};

Clip clip_run(long from, long n, long size) noexcept {
    Clip c;
    long start = std::max(from, 0L), end = std::min(from + n, size);
    if (end <= start) return c;
    c.at = start;
    c.skip = start - from;
    c.length = end - start;
    return c;
}

// Copies forward, byte by byte in effect: separate buffers (the usual case) in one block move,
// overlapping ones one byte at a time from the lowest address, as the transfer is defined.
void copy_forward(uint8_t *to, const uint8_t *from, long n) noexcept {
    if (n <= 0) return;
    auto t = reinterpret_cast<uintptr_t>(to), f = reinterpret_cast<uintptr_t>(from);
    auto bytes = static_cast<uintptr_t>(n);
    if (t + bytes <= f || f + bytes <= t) {
        std::memcpy(to, from, static_cast<size_t>(n));
        return;
    }
    for (long i = 0; i < n; ++i) to[i] = from[i];
}

// Gathers the ANSI text of one run and writes it to standard output in large pieces.
class AnsiRunText {
  public:
    AnsiRunText() = default;
    AnsiRunText(const AnsiRunText &) = delete;
    AnsiRunText &operator=(const AnsiRunText &) = delete;
    ~AnsiRunText() { flush(); }

    void character(uint8_t c) noexcept {
        if (used_ == sizeof out_) flush();
        out_[used_++] = static_cast<char>(c);
    }

    // position_cursor with the 1-based row and column.
    void position(int row, int col) noexcept {
        char line[128];
        int n = std::snprintf(line, sizeof line, position_cursor, row, col);
        if (n >= 0 && static_cast<size_t>(n) < sizeof line) return append(line, n);
        flush();
        platform::print_out(position_cursor, row, col);
    }

    // change_color with the foreground and background strings.
    void colour(const char *fg, const char *bg) noexcept {
        char line[128];
        int n = std::snprintf(line, sizeof line, change_color, fg, bg);
        if (n >= 0 && static_cast<size_t>(n) < sizeof line) return append(line, n);
        flush();
        platform::print_out(change_color, fg, bg);
    }

    void flush() noexcept {
        if (used_) platform::write_out(out_, used_);
        used_ = 0;
    }

  private:
    void append(const char *s, int n) noexcept {
        if (used_ + static_cast<size_t>(n) > sizeof out_) flush();
        std::memcpy(out_ + used_, s, static_cast<size_t>(n));
        used_ += static_cast<size_t>(n);
    }

    char out_[1024];
    size_t used_ = 0;
};

// Prints a run of cells as ANSI output: one position sequence, a colour sequence whenever
// the colour pair changes, then the characters, relying on the terminal's own line wrap. The
// bottom-right cell and everything after it are skipped so the terminal never scrolls.
void print_ansi_run(const uint8_t *src, int16_t col, int16_t row, uint16_t nbytes) noexcept {
    AnsiRunText out;
    out.position(row, col);
    int fg_now = 1, bg_now = 1;
    int c = col, r = row;
    for (uint32_t i = 0; i + 1 < nbytes; i += 2) {
        if (c == physical_columns && r == physical_rows) break;
        int fg = src[i + 1] & 0x0F, bg = src[i + 1] >> 4;
        if (fg != fg_now || bg != bg_now) {
            out.colour(ansi_fcolor_table[fg], ansi_bcolor_table[bg]);
            fg_now = fg;
            bg_now = bg;
        }
        out.character(src[i] == 0 ? ' ' : src[i]);
        if (++c > physical_columns) {
            c = 1;
            ++r;
        }
    }
}

}  // namespace

}  // namespace ts::render

extern "C" {

int16_t k_scrmemcpy(const uint8_t *src, uint8_t *dst, int16_t col, int16_t row, uint16_t nbytes) {
    TS_ENTRY;
    namespace render = ts::render;
    if (!src) return 0;
    if (frozen) {
        if (!dst) return 0;
        render::Clip c = render::clip_run(render::cell_offset(col, row), nbytes,
                                          ts::core::usable_bytes(dst));
        render::copy_forward(dst + c.at, src + c.skip, c.length);
    } else if (ts::core::method_is_video()) {
        ts::platform::vio_wrt_cell_str(src, nbytes, static_cast<uint16_t>(row - 1),
                                       static_cast<uint16_t>(col - 1));
    } else if (ts::core::method_is_ansi()) {
        render::print_ansi_run(src, col, row, nbytes);
        k_dispcur();
    }
    return 0;
}

int16_t k_scrmemcpyout(const uint8_t *src, int16_t col, int16_t row, uint8_t *dst,
                       uint16_t nbytes) {
    TS_ENTRY;
    namespace render = ts::render;
    if (!dst) return 0;
    if (frozen) {
        if (!src) return 0;
        render::Clip c = render::clip_run(render::cell_offset(col, row), nbytes,
                                          ts::core::usable_bytes(src));
        render::copy_forward(dst + c.skip, src + c.at, c.length);
    } else if (ts::core::method_is_video()) {
        // Repaints still waiting would make the display read back out of date.
        if (ts::core::repaint_waiting) render::flush_repaints(false);
        uint16_t length = nbytes;
        ts::platform::vio_read_cell_str(dst, &length, static_cast<uint16_t>(row - 1),
                                        static_cast<uint16_t>(col - 1));
    }
    return 0;
}

}  // extern "C"
