// Section-3 manual pages in mdoc, made from the guide's reference entries.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "reference.h"

namespace mangen {

struct PageSettings {
    std::string date;     // "December 25, 2025"
    std::string version;  // "1.5.0"
};

// Text made safe for roff: backslashes escaped, characters beyond ASCII as roff escapes,
// double quotes as \(dq (so the text may also stand in a macro line).
std::string roff_escape(const std::string &utf8);

// One cell of the guide as roff text: code spans in fonts (function names and, in
// `functions`, bold; the row's parameter names in `params` italic; other code bold), links
// to the guide's sections as words, one sentence per line, no line starting with a control
// character.
std::string cell_to_roff(const std::string &markdown, const std::set<std::string> &params,
                         const std::set<std::string> &functions);

// The one-line description of NAME: the first clause of the description, plain text.
std::string name_description(const std::string &markdown);

// "2025-12-25" as "December 25, 2025"; the text unchanged when it is not such a date.
std::string mdoc_date(const std::string &iso);

// Every page: file name ("wn_openw.3") to contents. A function documented in more than one
// row (an extension also listed with its family) takes its page from its first row and lists
// the functions of each of its families under SEE ALSO.
std::map<std::string, std::string> render_pages(const std::vector<Entry> &entries,
                                                const PageSettings &settings);

}  // namespace mangen
