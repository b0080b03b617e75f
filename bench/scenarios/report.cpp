// The table and the chart.
#include "report.h"

#include <algorithm>
#include <cstdio>

#include "scenarios.h"

namespace bench {

namespace {

const char *mode_name(bool utf8) { return utf8 ? "UTF-8" : "ACS"; }

// A negative count is an unmeasured figure, as the fields of Figures start at -1, so it prints as
// n/a and not as a number.
std::string number(long v) {
    if (v < 0) return "n/a";
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // The test counts the digits still to come, so the groups of three line up from the right:
        // 1234567 gets a space before the 2 (six left) and before the 5 (three left), giving "1
        // 234 567". The check on i keeps a number of exactly three or six digits from starting
        // with a space.
        if (i && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

// Takes nanoseconds and prints milliseconds to two places: 1234567 becomes "1.23". A negative time
// is an unmeasured one.
std::string ms(long ns) {
    if (ns < 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ns / 1e6);
    return text;
}

// Returns -1 when either side is unmeasured or when b is zero, which also avoids the division by
// zero. A zero in a is a real measurement and gives 0, so callers test for v < 0 and not for v <=
// 0.
double ratio(long a, long b) { return a >= 0 && b > 0 ? static_cast<double>(a) / b : -1; }

std::string ratio_text(long a, long b) {
    double r = ratio(a, b);
    if (r < 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", r);
    return text;
}

}  // namespace

// In each pair the first figure is lib[0], Tessella, and the second is lib[1], ncurses. The
// picture note is added only when row.problem holds text.
void print_row(FILE *out, const Row &row) {
    std::fprintf(out, "%-5s %-9s bytes %s / %s, instructions %s / %s, cpu %s / %s ms, cells %s / %s%s%s\n",
                 mode_name(row.utf8), kScenarioNames[row.scenario], number(row.lib[0].bytes).c_str(),
                 number(row.lib[1].bytes).c_str(), number(row.lib[0].instructions).c_str(),
                 number(row.lib[1].instructions).c_str(), ms(row.lib[0].cpu_ns).c_str(),
                 ms(row.lib[1].cpu_ns).c_str(), number(row.lib[0].cells).c_str(),
                 number(row.lib[1].cells).c_str(), row.problem.empty() ? "" : "  PICTURE: ",
                 row.problem.c_str());
}

void print_table(FILE *out, const std::vector<Row> &rows) {
    std::fprintf(out,
                 "| Mode | Scenario | Updates | Bytes T | Bytes N | Bytes T/N | Instr. T | Instr. N "
                 "| Instr. T/N | CPU ms T | CPU ms N | CPU T/N | Changed cells T | Changed cells N | Pictures |\n"
                 "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|---|\n");
    for (const Row &r : rows) {
        const Figures &t = r.lib[0], &n = r.lib[1];
        // The fifteen values must stay in the order of the header's columns, as nothing but their
        // position ties a figure to its heading.
        std::fprintf(out, "| %s | %s | %s / %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                     mode_name(r.utf8), kScenarioNames[r.scenario], number(t.updates).c_str(),
                     number(n.updates).c_str(), number(t.bytes).c_str(), number(n.bytes).c_str(),
                     ratio_text(t.bytes, n.bytes).c_str(), number(t.instructions).c_str(),
                     number(n.instructions).c_str(), ratio_text(t.instructions, n.instructions).c_str(),
                     ms(t.cpu_ns).c_str(), ms(n.cpu_ns).c_str(), ratio_text(t.cpu_ns, n.cpu_ns).c_str(),
                     number(t.cells).c_str(), number(n.cells).c_str(),
                     r.problem.empty() ? "same" : r.problem.c_str());
    }
}

namespace {

// `limit` is the highest ratio that still meets the goal, and `figure` picks the member of Figures
// to compare, so one routine judges bytes and instructions alike.
struct Goal {
    const char *what;
    double limit;
    long Figures::*figure;
};

std::string fixed3(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// "S3 raise (UTF-8 0.465, ACS 0.322)" for each scenario in `names`, joined with commas.
std::string list_scenarios(const std::vector<int> &scenarios, const std::vector<Row> &rows,
                           const Goal &g, bool with_figures) {
    std::string text;
    for (size_t k = 0; k < scenarios.size(); ++k) {
        // The last name is joined with "and", the earlier ones with commas: three scenarios read
        // "S1 open, S2 drag and S3 raise".
        if (k) text += k + 1 == scenarios.size() ? " and " : ", ";
        text += kScenarioNames[scenarios[k]];
        if (!with_figures) continue;
        std::string figures;
        for (const Row &r : rows) {
            // A scenario has one row for each mode that was run, so this pass over the rows
            // gathers one figure per mode, in row order.
            if (r.scenario != scenarios[k]) continue;
            double v = ratio(r.lib[0].*g.figure, r.lib[1].*g.figure);
            figures += (figures.empty() ? "" : ", ") + std::string(mode_name(r.utf8)) + " " +
                       (v < 0 ? "n/a" : fixed3(v));
        }
        text += " (" + figures + ")";
    }
    return text;
}

// Sorts each scenario into one of three lists by the worst of its modes, then writes the verdict
// from which lists are empty. With a limit of 0.25, a scenario at 0.200 in UTF-8 and 0.300 in ACS
// counts as missed.
void print_goal(FILE *out, const std::vector<Row> &rows, const Goal &g) {
    std::vector<int> met, missed, unmeasured;
    // Starting values outside the expected ratios, so that the first met ratio replaces both. A
    // `high` still at -1 later means that no scenario met the goal.
    double low = 1e9, high = -1;
    for (int s = 0; s < kScenarios; ++s) {
        bool any = false, all_met = true, measured = true;
        for (const Row &r : rows) {
            if (r.scenario != s) continue;
            any = true;
            double v = ratio(r.lib[0].*g.figure, r.lib[1].*g.figure);
            // A ratio equal to the limit meets the goal, as only a greater one clears all_met.
            if (v < 0) measured = false;
            else if (v > g.limit) all_met = false;
        }
        // A scenario without rows was not run and enters none of the lists, so a partial run is
        // judged on what it contains.
        if (!any) continue;
        // Unmeasured is tested first: a scenario that lacks a figure in one mode is listed there
        // even if another mode exceeded the limit.
        if (!measured) unmeasured.push_back(s);
        else if (!all_met) missed.push_back(s);
        else met.push_back(s);
        // The range covers met scenarios only, and whether a scenario is met is known only after
        // all its modes were seen; hence the second pass over the rows.
        if (!measured || !all_met) continue;
        for (const Row &r : rows)
            if (r.scenario == s) {
                double v = ratio(r.lib[0].*g.figure, r.lib[1].*g.figure);
                low = std::min(low, v), high = std::max(high, v);
            }
    }
    std::fprintf(out, "- **%s: %s**", g.what, missed.empty() && unmeasured.empty() ? "met" : "not met");
    std::string range = high < 0 ? "" : " (" + fixed3(low) + " to " + fixed3(high) + ")";
    if (!missed.empty()) std::fprintf(out, " on %s", list_scenarios(missed, rows, g, true).c_str());
    if (!unmeasured.empty())
        std::fprintf(out, "%s not measured on %s", missed.empty() ? "" : ";",
                     list_scenarios(unmeasured, rows, g, false).c_str());
    // With nothing missed or unmeasured the names are replaced by one phrase; otherwise the met
    // scenarios are listed after a semicolon. The range follows in both cases.
    if (!met.empty())
        std::fprintf(out, "%s %s%s", missed.empty() && unmeasured.empty() ? "" : "; met on",
                     missed.empty() && unmeasured.empty() ? "on every scenario in every mode run"
                                                         : list_scenarios(met, rows, g, false).c_str(),
                     range.c_str());
    std::fprintf(out, ".\n");
}

}  // namespace

void print_goals(FILE *out, const std::vector<Row> &rows) {
    print_goal(out, rows, {"Bytes to the terminal, Tessella ≤ ncurses", 1.0, &Figures::bytes});
    print_goal(out, rows,
               {"CPU instructions, Tessella ≤ 0.25 × ncurses", 0.25, &Figures::instructions});
}

void write_svg(const std::string &path, const std::vector<Row> &rows) {
    constexpr int kLeft = 150, kBarWidth = 560, kBar = 9, kGroup = 2 * kBar + 8, kTop = 50;
    // The scale reaches at least 1.25, which keeps the line at 1.0 in view even when every ratio
    // is small. Unmeasured ratios are -1 and cannot raise it.
    double top = 1.25;
    for (const Row &r : rows) {
        top = std::max(top, ratio(r.lib[0].bytes, r.lib[1].bytes));
        top = std::max(top, ratio(r.lib[0].instructions, r.lib[1].instructions));
    }
    // The cap at 4 keeps one extreme ratio from squeezing the other bars to nothing.
    top = std::min(top, 4.0);
    int height = kTop + static_cast<int>(rows.size()) * kGroup + 40;
    FILE *f = std::fopen(path.c_str(), "w");
    // When the file cannot be opened the chart is left out, and the caller gets no sign of it.
    if (!f) return;
    // Maps a ratio to a pixel column, holding values above `top` at the right edge. With top at
    // 1.25, a ratio of 1.0 lands at 150 + 448 = 598.
    auto x_of = [&](double v) { return kLeft + static_cast<int>(std::min(v, top) / top * kBarWidth); };
    std::fprintf(f,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                 "font-family=\"sans-serif\" font-size=\"11\">\n"
                 "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
                 "<text x=\"10\" y=\"18\" font-size=\"14\">Tessella / ncurses + panel (lower is "
                 "better)</text>\n"
                 "<rect x=\"10\" y=\"28\" width=\"10\" height=\"9\" fill=\"#3b6fb6\"/><text x=\"24\" "
                 "y=\"36\">bytes to the terminal</text>\n"
                 "<rect x=\"170\" y=\"28\" width=\"10\" height=\"9\" fill=\"#e0902f\"/><text x=\"184\" "
                 "y=\"36\">CPU instructions</text>\n",
                 kLeft + kBarWidth + 60, height);
    for (double mark : {0.25, 0.5, 1.0, 2.0, 3.0, 4.0}) {
        // A mark beyond the scale would be clamped by x_of and drawn at the right edge under a
        // wrong value.
        if (mark > top) continue;
        int x = x_of(mark);
        std::fprintf(f,
                     "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\"/>\n"
                     "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">%.2g</text>\n",
                     x, kTop - 4, x, height - 30, mark == 1.0 ? "#000" : "#ccc", x, height - 18, mark);
    }
    int y = kTop;
    for (const Row &r : rows) {
        std::fprintf(f, "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">%s %s</text>\n", kLeft - 6,
                     y + kBar + 4, kScenarioNames[r.scenario], mode_name(r.utf8));
        double values[2] = {ratio(r.lib[0].bytes, r.lib[1].bytes),
                            ratio(r.lib[0].instructions, r.lib[1].instructions)};
        const char *colours[2] = {"#3b6fb6", "#e0902f"};
        for (int k = 0; k < 2; ++k) {
            // An unmeasured ratio gets no bar; its -1 would give the rectangle a negative width.
            if (values[k] < 0) continue;
            // The label prints the ratio itself, so a bar cut off at the cap still shows its real
            // value. The bar is one pixel lower than its slot, which separates the two bars of a
            // row.
            std::fprintf(f,
                         "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n"
                         "<text x=\"%d\" y=\"%d\">%.3f</text>\n",
                         kLeft, y + k * kBar, x_of(values[k]) - kLeft, kBar - 1, colours[k],
                         x_of(values[k]) + 4, y + k * kBar + kBar - 1, values[k]);
        }
        y += kGroup;
    }
    std::fprintf(f, "</svg>\n");
    std::fclose(f);
}

}  // namespace bench
