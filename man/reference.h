// The reference part of the user's guide read as data: one entry per table row, each row
// giving one or more C prototypes, what they do, their result and their errors. The man pages
// are made from these entries, so the guide is the one place where the reference is written.
#pragma once

#include <string>
#include <vector>

namespace mangen {

struct Prototype {
    std::string return_type;          // as written, e.g. "int16_t" or "blk_rec *"
    std::string name;                 // the function's name
    std::vector<std::string> params;  // each parameter as written; "void" or "..." included
};

struct Entry {
    std::vector<Prototype> prototypes;  // a row may document several functions at once
    std::string family_number;          // "3.1"
    std::string family_title;           // "Windows and tiles"
    std::string description;            // the cells, still in the guide's markdown
    std::string result;
    std::string errors;
    bool has_errors_column = true;  // the extensions' table has no Errors column
    int line = 0;                   // 1-based line of the row in the guide
};

struct Problem {
    int line;
    std::string message;
};

// The cells of a markdown table row, trimmed, with "\|" turned into "|".
std::vector<std::string> split_row(const std::string &line);

// The contents of the `code spans` of a cell, in order.
std::vector<std::string> code_spans(const std::string &cell);

// Parses "int16_t wn_openw(int16_t w)"; false when the text is not a prototype.
bool parse_prototype(const std::string &text, Prototype &out);

// The name a parameter declares ("const char *name" gives "name"); empty for "void", "...".
std::string parameter_name(const std::string &param);

// Reads the tables of the guide's part "# 3." (its "## 3.N Title" sections). Rows that do not
// parse are listed in problems; the entries of the rows that do are returned.
std::vector<Entry> parse_reference(const std::string &markdown, std::vector<Problem> &problems);

}  // namespace mangen
