/*
 * Walks the guide's markdown line by line and turns rows of its function tables into entries. What
 * a line means depends on state kept between lines: inside a code block or not, inside part 3 or
 * not, the latest family heading, and the width of the open table. A row goes through split_row,
 * its first cell through code_spans, and each span through parse_prototype. A row is taken whole
 * or dropped with one problem, and reading goes on after it.
 */
#include "reference.h"

#include <cctype>
#include <sstream>

namespace mangen {

namespace {

std::string trim(const std::string &text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    // For blank text first is npos, and substr would throw on it.
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool starts_with(const std::string &text, const char *prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool is_identifier_char(char c) {
    // The cast matters because isalnum is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool is_identifier(const std::string &text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])) != 0) return false;
    for (char c : text)
        if (!is_identifier_char(c)) return false;
    return true;
}

// "## 3.4 Input: keyboard and mouse" gives number "3.4" and title "Input: keyboard and mouse".
bool parse_family_heading(const std::string &line, std::string &number, std::string &title) {
    // On false both outputs stay untouched, so the caller's current family survives the lines
    // between headings.
    if (!starts_with(line, "## 3.")) return false;
    std::string rest = line.substr(3);
    size_t space = rest.find(' ');
    number = rest.substr(0, space);
    title = space == std::string::npos ? "" : trim(rest.substr(space + 1));
    // "The `ts_` extensions": the title is plain text in the pages.
    std::string plain;
    for (char c : title)
        if (c != '`') plain += c;
    title = plain;
    return true;
}

}  // namespace

std::vector<std::string> split_row(const std::string &line) {
    std::string body = trim(line);
    if (!body.empty() && body.front() == '|') body.erase(0, 1);
    // A last pipe written "\|" belongs to the cell: "| a | b \|" gives "a" and "b |".
    if (!body.empty() && body.back() == '|' && (body.size() < 2 || body[body.size() - 2] != '\\'))
        body.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (body[i] == '|') {
            cells.push_back(trim(cell));
            cell.clear();
        } else {
            cell += body[i];
        }
    }
    // No pipe follows the last cell, so it is added here. The result thus has at least one cell,
    // even for an empty line.
    cells.push_back(trim(cell));
    return cells;
}

std::vector<std::string> code_spans(const std::string &cell) {
    std::vector<std::string> spans;
    size_t at = 0;
    while ((at = cell.find('`', at)) != std::string::npos) {
        size_t end = cell.find('`', at + 1);
        // A backtick without a partner ends the scan, and the text after it is ignored.
        if (end == std::string::npos) break;
        spans.push_back(cell.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return spans;
}

bool parse_prototype(const std::string &text, Prototype &out) {
    std::string proto = trim(text);
    size_t open = proto.find('(');
    // Empty text has no parenthesis, so the first test also keeps back() from being called on an
    // empty string.
    if (open == std::string::npos || proto.back() != ')') return false;
    size_t name_end = open;
    while (name_end > 0 && proto[name_end - 1] == ' ') --name_end;
    // The name is found backwards from the parenthesis. In "int16_t wn_openw(int16_t w)" open is
    // 16 and name_start becomes 8, leaving "int16_t" as the return type; a "*" also stops the walk
    // and stays with the type.
    size_t name_start = name_end;
    while (name_start > 0 && is_identifier_char(proto[name_start - 1])) --name_start;
    out.name = proto.substr(name_start, name_end - name_start);
    out.return_type = trim(proto.substr(0, name_start));
    if (!is_identifier(out.name) || out.return_type.empty()) return false;
    out.params.clear();
    std::string inside = proto.substr(open + 1, proto.size() - open - 2);
    std::stringstream stream(inside);
    std::string param;
    while (std::getline(stream, param, ',')) {
        param = trim(param);
        if (param.empty()) return false;
        out.params.push_back(param);
    }
    // Empty parentheses give no parameters and are refused; a function without any must say
    // "void".
    return !out.params.empty();
}

std::string parameter_name(const std::string &param) {
    if (param == "void" || param == "...") return "";
    // Trailing marks are skipped first, so "char buf[]" gives "buf".
    size_t end = param.size();
    while (end > 0 && !is_identifier_char(param[end - 1])) --end;
    size_t start = end;
    while (start > 0 && is_identifier_char(param[start - 1])) --start;
    if (start == 0) return "";  // a type alone, no name
    return param.substr(start, end - start);
}

std::vector<Entry> parse_reference(const std::string &markdown, std::vector<Problem> &problems) {
    std::vector<Entry> entries;
    std::stringstream stream(markdown);
    std::string line, number, title;
    bool in_reference = false, in_code = false;
    size_t columns = 0;  // of the table being read, 0 outside a table
    int line_number = 0;
    while (std::getline(stream, line)) {
        ++line_number;
        // Tested before all else, so that "# " or "|" lines inside a code block are not read as
        // headings or rows.
        if (starts_with(line, "```")) in_code = !in_code;
        if (in_code) continue;
        if (starts_with(line, "# ")) {
            in_reference = starts_with(line, "# 3.");
            columns = 0;
            continue;
        }
        if (!in_reference) continue;
        if (parse_family_heading(line, number, title)) {
            columns = 0;
            continue;
        }
        if (!starts_with(line, "|")) {
            columns = 0;
            continue;
        }
        std::vector<std::string> cells = split_row(line);
        // A header row opens a table and sets its width. Requiring three cells here is what makes
        // cells[1] and cells[2] valid further down.
        if (cells.size() >= 3 && cells[0] == "Function") {
            columns = cells.size();
            continue;
        }
        if (starts_with(line, "|---")) continue;
        if (columns == 0) {
            problems.push_back({line_number, "a table row outside a table of functions"});
            continue;
        }
        if (number.empty()) {
            problems.push_back({line_number, "a table of functions before any \"## 3.N\" heading"});
            continue;
        }
        // An unescaped pipe inside a cell shows up here, as five cells in a table of four.
        if (cells.size() != columns) {
            problems.push_back({line_number, "the row has " + std::to_string(cells.size()) +
                                                 " cells, its table " + std::to_string(columns)});
            continue;
        }
        Entry entry;
        entry.family_number = number;
        entry.family_title = title;
        entry.line = line_number;
        bool good = true;
        for (const std::string &span : code_spans(cells[0])) {
            Prototype proto;
            if (!parse_prototype(span, proto)) {
                problems.push_back({line_number, "not a C prototype: " + span});
                good = false;
                break;
            }
            entry.prototypes.push_back(proto);
        }
        // Testing good first avoids a second problem for a row whose first span already failed.
        if (good && entry.prototypes.empty()) {
            problems.push_back({line_number, "the first cell holds no prototype"});
            good = false;
        }
        if (!good) continue;
        entry.description = cells[1];
        entry.result = cells[2];
        // In a table of three columns cells[3] does not exist, and errors stays empty.
        entry.has_errors_column = columns >= 4;
        if (entry.has_errors_column) entry.errors = cells[3];
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace mangen
