// Whole-screen pictures for the render tests: an expected picture built cell by cell and
// compared as text with what a screen array holds, painting a screen array with one cell,
// and the ANSI output of method 3 split into its runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts::test {

// A picture of physical_columns x physical_rows cells in the screen-array layout.
class Picture {
  public:
    // Every cell `ch` in `attr`.
    Picture(uint8_t ch, uint8_t attr);
    // A copy of a screen array (primary_scr, alt_scr, screen_buffer).
    static Picture of(const uint8_t *screen);
    // What the memory platform displays.
    static Picture of_display();

    void put(int col, int row, uint8_t ch, uint8_t attr);
    uint8_t ch(int col, int row) const;
    uint8_t attr(int col, int row) const;
    // Writes the picture into a screen array of the same size.
    void copy_to(uint8_t *screen) const;

    // The cells of rows `top`..`bottom` as text: characters (0 as '.', others outside
    // printable ASCII as '?'), then the attributes in hexadecimal. Failures show a diff.
    std::string text(int top = 1, int bottom = -1) const;
    // Characters of columns `from`..`to` of one row, byte for byte.
    std::string row_chars(int row, int from, int to) const;

  private:
    Picture() = default;
    size_t at(int col, int row) const;
    int cols_ = 0, rows_ = 0;
    std::vector<uint8_t> cells_;
};

// Paints every cell of a screen array with `ch` in `attr`.
void paint(uint8_t *screen, uint8_t ch, uint8_t attr);

// One run of method-3 output: the position sequence that started it (1-based) and the
// characters printed after it, colour sequences left out.
struct AnsiRun {
    int row = 0, col = 0;
    std::string text;
};

// Splits ANSI output made with the default position and colour formats into runs. A
// position sequence that no character follows (a cursor move) gives a run with empty text.
std::vector<AnsiRun> ansi_runs(const std::string &output);

// The runs that printed characters.
std::vector<AnsiRun> text_runs(const std::string &output);

}  // namespace ts::test
