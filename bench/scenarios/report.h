// The figures of the comparison run: one row per scenario and character mode, printed as a
// Markdown table and drawn as a bar chart of the ratios.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Figures {
    long bytes = -1, updates = -1, instructions = -1, cpu_ns = -1, cells = -1;
};

struct Row {
    bool utf8 = true;
    int scenario = 0;
    Figures lib[2];       // Tessella, ncurses
    std::string problem;  // empty when both pictures are right
};

void print_row(FILE *out, const Row &row);
void print_table(FILE *out, const std::vector<Row> &rows);
// The goals' verdicts, one Markdown list item per goal: bytes to the terminal at most
// ncurses', CPU instructions at most a quarter of ncurses'; each "met" or "not met" with the
// figures behind it.
void print_goals(FILE *out, const std::vector<Row> &rows);
// An SVG bar chart of the byte and instruction ratios, Tessella / ncurses.
void write_svg(const std::string &path, const std::vector<Row> &rows);

}  // namespace bench
