/*
 * Holds copies of whole screens for comparison and splits ANSI output into positioned runs of
 * text. A Picture takes its size from the library's current physical screen when it is made and
 * keeps it, so later changes of the screen do not affect it. Access by column and row goes through
 * one checked offset function, while whole-array copies rely on the caller's array being large
 * enough.
 */
#include "screens.h"

#include <cstdlib>

#include "tessella.h"
#include "tessella_platform.h"

namespace ts::test {

Picture::Picture(uint8_t ch, uint8_t attr)
    : cols_(physical_columns), rows_(physical_rows),
      cells_(static_cast<size_t>(physical_columns) * static_cast<size_t>(physical_rows) * 2) {
    for (size_t i = 0; i + 1 < cells_.size(); i += 2) {
        cells_[i] = ch;
        cells_[i + 1] = attr;
    }
}

Picture Picture::of(const uint8_t *screen) {
    Picture p;
    p.cols_ = physical_columns;
    p.rows_ = physical_rows;
    // Reads columns * rows * 2 bytes, so an 80 x 25 screen needs an array of at least 4000.
    p.cells_.assign(screen, screen + static_cast<size_t>(p.cols_) * static_cast<size_t>(p.rows_) * 2);
    return p;
}

Picture Picture::of_display() { return of(ts_mem_cells()); }

size_t Picture::at(int col, int row) const {
    // Stops the whole test program on a cell outside the picture; text and row_chars come through
    // here too, so their ranges must fit.
    if (col < 1 || row < 1 || col > cols_ || row > rows_) std::abort();
    return (static_cast<size_t>(row - 1) * static_cast<size_t>(cols_) + static_cast<size_t>(col - 1)) * 2;
}

void Picture::put(int col, int row, uint8_t ch, uint8_t attr) {
    cells_[at(col, row)] = ch;
    cells_[at(col, row) + 1] = attr;
}

uint8_t Picture::ch(int col, int row) const { return cells_[at(col, row)]; }

uint8_t Picture::attr(int col, int row) const { return cells_[at(col, row) + 1]; }

void Picture::copy_to(uint8_t *screen) const {
    for (size_t i = 0; i < cells_.size(); ++i) screen[i] = cells_[i];
}

std::string Picture::text(int top, int bottom) const {
    static const char hex[] = "0123456789abcdef";
    // A default argument cannot name rows_, so a negative bottom stands for the last row.
    if (bottom < 0) bottom = rows_;
    std::string out = "characters:\n";
    for (int row = top; row <= bottom; ++row) {
        for (int col = 1; col <= cols_; ++col) {
            uint8_t c = ch(col, row);
            out += c == 0 ? '.' : (c < 0x20 || c >= 0x7F) ? '?' : static_cast<char>(c);
        }
        out += '\n';
    }
    out += "attributes:\n";
    for (int row = top; row <= bottom; ++row) {
        for (int col = 1; col <= cols_; ++col) {
            // Two digits a cell, high half first: attribute 0x1F is written as "1f".
            out += hex[attr(col, row) >> 4];
            out += hex[attr(col, row) & 15];
        }
        out += '\n';
    }
    return out;
}

std::string Picture::row_chars(int row, int from, int to) const {
    std::string out;
    for (int col = from; col <= to; ++col) out += static_cast<char>(ch(col, row));
    return out;
}

void paint(uint8_t *screen, uint8_t ch, uint8_t attr) { Picture(ch, attr).copy_to(screen); }

std::vector<AnsiRun> ansi_runs(const std::string &output) {
    std::vector<AnsiRun> runs;
    for (size_t i = 0; i < output.size();) {
        if (output[i] != '\x1b' || i + 1 >= output.size() || output[i + 1] != '[') {
            // Characters before the first position sequence belong to no run and are dropped.
            if (!runs.empty()) runs.back().text += output[i];
            ++i;
            continue;
        }
        size_t end = i + 2;
        // The first letter ends a sequence. If none follows, end reaches the size of the output
        // and the outer loop stops.
        while (end < output.size() && !((output[end] >= 'A' && output[end] <= 'Z') ||
                                         (output[end] >= 'a' && output[end] <= 'z')))
            ++end;
        // Only H opens a run. Other sequences, such as colours ending in m, are skipped, so the
        // text on both sides of them joins in one run.
        if (end < output.size() && output[end] == 'H') {
            AnsiRun run;
            std::string params = output.substr(i + 2, end - i - 2);
            // atoi stops at the semicolon: "5;10" gives row 5 and column 10, and "5" alone gives
            // column 1.
            run.row = std::atoi(params.c_str());
            size_t semi = params.find(';');
            run.col = semi == std::string::npos ? 1 : std::atoi(params.c_str() + semi + 1);
            runs.push_back(run);
        }
        i = end + 1;
    }
    return runs;
}

std::vector<AnsiRun> text_runs(const std::string &output) {
    std::vector<AnsiRun> runs;
    for (const AnsiRun &run : ansi_runs(output))
        if (!run.text.empty()) runs.push_back(run);
    return runs;
}

}  // namespace ts::test
