/*
 * Builds the text of every manual page in memory, as a map from file name to contents; nothing
 * here writes files or keeps state between calls. render_pages first indexes all function names
 * and families, then makes one body per table row and wraps it in a page for each function of that
 * row. Cell text passes through walk_markdown, which separates prose from code spans, then
 * roff_escape, then sentence_lines. That order matters: escaping after line breaking would turn
 * the added roff guards into printed text.
 */
#include "mdoc.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace mangen {

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool starts_with(const std::string &text, const char *prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Strips blanks and tabs only; text made of nothing else gives an empty string.
std::string trim(const std::string &text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Decodes one UTF-8 character at text[at]; advances at. Malformed bytes give U+FFFD.
uint32_t next_codepoint(const std::string &text, size_t &at) {
    // Read as unsigned, so that bytes from 0x80 up do not turn negative in the shifts and
    // comparisons below.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(at);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 0xE, so 3 bytes. A continuation byte
    // in lead position matches no case and gives 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                 : (lead >> 3) == 0x1E ? 4 : 0;
    // A bad lead or a character cut off by the end of the text uses up one byte, so the caller's
    // loop still moves on.
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits. For the em dash E2 80 94 it is 0x0F, leaving 2; the
    // loop then makes 0x80 and finally 0x2014.
    uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        uint8_t cont = byte(at + static_cast<size_t>(i));
        // Only the lead is skipped, so the byte that broke the sequence is read again as a
        // character of its own: E2 41 gives U+FFFD and then A.
        if ((cont & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cont & 0x3F);
    }
    at += static_cast<size_t>(length);
    return cp;
}

// Expects a character outside ASCII. Those without a named glyph here become a numeric escape of
// at least four hex digits, so U+00E9 gives \[u00E9].
std::string roff_special(uint32_t cp) {
    switch (cp) {
        case 0x2212: return "\\(mi";
        case 0x00D7: return "\\(mu";
        case 0x2014: return "\\(em";
        case 0x2013: return "\\(en";
        // The zero-width \& keeps the dots from being read as a roff request when they land at the
        // start of a line.
        case 0x2026: return "\\&...";
        case 0x201C: return "\\(lq";
        case 0x201D: return "\\(rq";
        case 0x2018: return "\\(oq";
        case 0x2019: return "\\(cq";
        case 0x2264: return "\\(<=";
        case 0x2265: return "\\(>=";
        case 0x2260: return "\\(!=";
        case 0x2192: return "\\(->";
        case 0x2190: return "\\(<-";
        case 0x00B1: return "\\(+-";
        default: break;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "\\[u%04X]", static_cast<unsigned>(cp));
    return hex;
}

// A link to a section of the guide, "[2.11](#211-...)" or "[Job control](#job-control)", in
// words; the text is plain markdown still.
std::string link_words(const std::string &text) {
    bool numbered = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) != 0;
    if (numbered) return "section " + text + " of the guide";
    // The quotation marks are UTF-8 rather than roff escapes because the result is walked as
    // markdown and escaped later, which would spoil a backslash put in here.
    return "\xE2\x80\x9C" + text + "\xE2\x80\x9D in the guide";
}

// Walks a cell: calls plain(text) for ordinary text and code(span) for each code span; links
// are replaced by their words and walked too.
template <class Plain, class Code>
void walk_markdown(const std::string &md, Plain plain, Code code) {
    // Prose collects here and is handed over before each code span or link, so the callbacks run
    // in reading order. They may receive empty strings.
    std::string text;
    for (size_t i = 0; i < md.size(); ++i) {
        char c = md[i];
        // A backslash before punctuation is dropped and the mark taken literally, so an escaped
        // backtick opens no code span. Before a letter the backslash stays.
        if (c == '\\' && i + 1 < md.size() && std::ispunct(static_cast<unsigned char>(md[i + 1]))) {
            text += md[++i];
        } else if (c == '`') {
            size_t end = md.find('`', i + 1);
            // A backtick with no partner is ordinary text. Inside a closed span nothing is
            // interpreted, backslashes included.
            if (end == std::string::npos) {
                text += c;
                continue;
            }
            plain(text);
            text.clear();
            code(md.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '[') {
            size_t close = md.find("](", i);
            size_t end = close == std::string::npos ? close : md.find(')', close);
            if (end == std::string::npos) {
                text += c;
                continue;
            }
            plain(text);
            text.clear();
            // Link text may hold code spans, so it goes through the same callbacks; the link
            // target is dropped. The text ends at the first "](", so it cannot hold another link
            // and the recursion goes one level deep.
            walk_markdown(link_words(md.substr(i + 1, close - i - 1)), plain, code);
            i = end;
        } else {
            text += c;
        }
    }
    plain(text);
}

// Breaks roff text into one sentence per line and guards lines that would start with a
// control character.
std::string sentence_lines(const std::string &roff) {
    std::string out, line;
    // Emits the collected sentence as one or more output lines and empties it; a blank sentence
    // emits nothing, as an empty line would add vertical space.
    auto flush = [&] {
        std::string t = trim(line);
        line.clear();
        if (t.empty()) return;
        // Lines of at most about 80 bytes, broken at blanks.
        const size_t width = 78;
        while (!t.empty()) {
            size_t cut = t.size();
            if (t.size() > width) {
                // Takes the last blank at or before byte 78. If the first word is longer than
                // that, the cut moves to the blank after it, and a word with no blank after it
                // stays whole.
                size_t blank = t.rfind(' ', width);
                if (blank == std::string::npos || blank == 0) blank = t.find(' ');
                if (blank != std::string::npos) cut = blank;
            }
            std::string piece = t.substr(0, cut);
            t = cut < t.size() ? trim(t.substr(cut + 1)) : "";
            // roff reads a line starting with a full stop or an apostrophe as a request; \& in
            // front makes it text.
            if (piece[0] == '.' || piece[0] == '\'') piece = "\\&" + piece;
            out += piece + "\n";
        }
    };
    for (size_t i = 0; i < roff.size(); ++i) {
        line += roff[i];
        bool end_mark = roff[i] == '.' || roff[i] == '?' || roff[i] == '!';
        // A sentence ends at a mark, one blank and a capital, so "e.g. a" stays together. A
        // sentence opening with a code span begins with a font escape, not a capital, and stays on
        // the running line.
        if (end_mark && i + 2 < roff.size() && roff[i + 1] == ' ' &&
            std::isupper(static_cast<unsigned char>(roff[i + 2])) != 0) {
            flush();
            ++i;  // the blank between the sentences
        }
    }
    flush();
    return out;
}

// Drops the markdown but does not escape for roff; the caller must do that.
std::string plain_text(const std::string &md) {
    std::string out;
    walk_markdown(md, [&](const std::string &t) { out += t; },
                  [&](const std::string &c) { out += c; });
    return out;
}

std::string header_of(const std::string &name) {
    return starts_with(name, "ts_") ? "tessella_platform.h" : "tessella.h";
}

std::string upper(const std::string &text) {
    std::string out = text;
    for (char &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string ends_sentence(const std::string &text) {
    return !text.empty() && text.back() == '.' ? text : text + ".";
}

// Needs at least one prototype: the first one's name chooses the header for the whole row.
// roff_escape turns double quotes into \(dq, so a type or parameter cannot close its quoted
// argument early.
std::string synopsis(const Entry &entry) {
    std::string out = ".In " + header_of(entry.prototypes.front().name) + "\n";
    for (const Prototype &proto : entry.prototypes) {
        out += ".Ft \"" + roff_escape(proto.return_type) + "\"\n";
        out += ".Fo " + proto.name + "\n";
        for (const std::string &param : proto.params)
            out += ".Fa \"" + roff_escape(param) + "\"\n";
        out += ".Fc\n";
    }
    return out;
}

std::string return_values(const Entry &entry, const std::set<std::string> &params,
                          const std::set<std::string> &functions) {
    // The section is left out only when every prototype of the row returns void; one other return
    // type keeps it.
    bool all_void = true;
    for (const Prototype &proto : entry.prototypes) all_void = all_void && proto.return_type == "void";
    if (all_void) return "";
    // Built as markdown, so the backticked name comes out in bold like any code span. A result "as
    // `f`" loses its first three characters and reads "returns the same as `f`".
    std::string md;
    if (entry.result == "\xE2\x80\x94")  // an em dash: the description says what comes back
        md = entry.prototypes.size() == 1 ? "The function returns the value described above."
                                          : "The functions return the values described above.";
    else if (starts_with(entry.result, "as "))
        md = "`" + entry.prototypes.front().name + "` returns the same as " + entry.result.substr(3);
    else
        md = "`" + entry.prototypes.front().name + "` returns " + entry.result;
    return ".Sh RETURN VALUES\n" + cell_to_roff(ends_sentence(md), params, functions);
}

std::string errors_section(const Entry &entry, const std::set<std::string> &params,
                           const std::set<std::string> &functions) {
    std::string subject = entry.prototypes.size() == 1 ? "`" + entry.prototypes.front().name + "` does"
                                                       : "These functions do";
    std::string md;
    const std::string dash = "\xE2\x80\x94";  // an em dash: nothing reported
    // Words after the dash carry on the sentence: "— by itself" ends it with "`wn_errorhandler` by
    // itself." Without an errors column that text must not be cut, since substr throws when the
    // start lies past the end.
    if (!entry.has_errors_column || starts_with(entry.errors, dash.c_str()))
        md = subject + " not call the error reporter `wn_errorhandler`" +
             (entry.has_errors_column ? entry.errors.substr(dash.size()) : "") + ".";
    else if (starts_with(entry.errors, "as "))
        md = "The same errors as " + entry.errors.substr(3);
    else
        md = "The errors, each as its code and the operation name the error reporter "
             "`wn_errorhandler` prints unless `error_flag` is 0 (section 2.11 of the guide): " +
             entry.errors;
    return ".Sh ERRORS\n" + cell_to_roff(ends_sentence(md), params, functions);
}

}  // namespace

// Must run exactly once on a text: a backslash becomes \e, so a second pass would print the
// escapes made by the first.
std::string roff_escape(const std::string &utf8) {
    std::string out;
    size_t at = 0;
    while (at < utf8.size()) {
        uint32_t cp = next_codepoint(utf8, at);
        if (cp == '\\') out += "\\e";
        else if (cp == '"') out += "\\(dq";
        else if (cp < 0x80) out += static_cast<char>(cp);
        else out += roff_special(cp);
    }
    return out;
}

std::string cell_to_roff(const std::string &markdown, const std::set<std::string> &params,
                         const std::set<std::string> &functions) {
    std::string roff;
    walk_markdown(
        markdown, [&](const std::string &t) { roff += roff_escape(t); },
        [&](const std::string &c) {
            // Italic marks a parameter of this row; a name that is also a function, and every
            // other code span, is bold. The font escapes are added around the escaped span so that
            // they stay active.
            bool italic = params.count(c) != 0 && functions.count(c) == 0;
            roff += (italic ? "\\fI" : "\\fB") + roff_escape(c) + "\\fR";
        });
    return sentence_lines(roff);
}

// Shortens the description to a single line for .Nd: the first sentence without its full stop,
// then perhaps only its first clause.
std::string name_description(const std::string &markdown) {
    std::string text = plain_text(markdown);
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '.' && text[i + 1] == ' ' && std::isupper(static_cast<unsigned char>(text[i + 2]))) {
            text.resize(i);
            break;
        }
    }
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A long first sentence keeps its first clause: up to a colon or semicolon, else up to a
    // parenthesis.
    const size_t long_line = 70;
    for (const char *cut : {": ", "; ", " ("}) {
        size_t at = text.find(cut);
        // The length is tested again for each separator, so cutting stops once the text is 70
        // bytes or less: 90 bytes with a colon at 40 become 40, and a later parenthesis is left
        // alone.
        if (text.size() > long_line && at != std::string::npos && at > 0) text.resize(at);
    }
    // Lowers the first letter only when a small letter follows: "Opens" becomes "opens", while
    // "ASCII" keeps its capitals.
    if (text.size() >= 2 && std::isupper(static_cast<unsigned char>(text[0])) != 0 &&
        std::islower(static_cast<unsigned char>(text[1])) != 0)
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    // Escaped last, so that no cut can split an escape and the limit counts the text before
    // escaping.
    return roff_escape(text);
}

// Month 03 and day 05 give "March 5", followed by the year. Text of another shape or out of range
// comes back unchanged.
std::string mdoc_date(const std::string &iso) {
    static const char *const months[] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return iso;
    // atoi gives 0 for text without a number, which the range check below turns away.
    int month = std::atoi(iso.substr(5, 2).c_str());
    int day = std::atoi(iso.substr(8, 2).c_str());
    if (month < 1 || month > 12 || day < 1 || day > 31) return iso;
    return std::string(months[month - 1]) + " " + std::to_string(day) + ", " + iso.substr(0, 4);
}

std::map<std::string, std::string> render_pages(const std::vector<Entry> &entries,
                                                const PageSettings &settings) {
    // This pass must finish before any page is made: a description or SEE ALSO list may name
    // functions from later rows.
    std::set<std::string> functions;
    std::map<std::string, std::vector<std::string>> family_members;  // "3.1" -> names in order
    std::map<std::string, std::vector<std::string>> families_of;      // name -> "3.1", ...
    for (const Entry &entry : entries) {
        for (const Prototype &proto : entry.prototypes) {
            functions.insert(proto.name);
            std::vector<std::string> &members = family_members[entry.family_number];
            // A function may appear in several rows; the search keeps each name once while
            // preserving table order, which a set would lose.
            if (std::find(members.begin(), members.end(), proto.name) == members.end())
                members.push_back(proto.name);
            std::vector<std::string> &families = families_of[proto.name];
            if (std::find(families.begin(), families.end(), entry.family_number) == families.end())
                families.push_back(entry.family_number);
        }
    }

    std::map<std::string, std::string> pages;
    for (const Entry &entry : entries) {
        // Parameters of all the row's prototypes are pooled, since they share one description. The
        // names in `own` are kept out of SEE ALSO because this page already documents them.
        std::set<std::string> params;
        std::set<std::string> own;
        for (const Prototype &proto : entry.prototypes) {
            own.insert(proto.name);
            for (const std::string &param : proto.params) {
                std::string name = parameter_name(param);
                if (!name.empty()) params.insert(name);
            }
        }
        std::string body;
        body += ".Sh NAME\n";
        for (size_t i = 0; i < entry.prototypes.size(); ++i)
            body += ".Nm " + entry.prototypes[i].name + (i + 1 < entry.prototypes.size() ? " ,\n" : "\n");
        body += ".Nd " + name_description(entry.description) + "\n";
        body += ".Sh LIBRARY\nTessella text-mode windowing library (libtessella, \\-ltessella)\n";
        body += ".Sh SYNOPSIS\n" + synopsis(entry);
        body += ".Sh DESCRIPTION\n" + cell_to_roff(entry.description, params, functions);
        body += return_values(entry, params, functions);
        body += errors_section(entry, params, functions);

        for (const Prototype &proto : entry.prototypes) {
            const std::string file = proto.name + ".3";
            // The first row to document a function wins; the other functions of a later row still
            // get their pages.
            if (pages.count(file)) continue;  // documented by an earlier row
            std::vector<std::string> related;
            std::string family_words;
            // A function listed in two families gathers related names from both, each once, and
            // the closing reference names both sections joined by "and".
            for (const std::string &family : families_of[proto.name]) {
                for (const std::string &member : family_members[family])
                    if (!own.count(member) && member != proto.name &&
                        std::find(related.begin(), related.end(), member) == related.end())
                        related.push_back(member);
                // The title comes from the first row of the family; stopping there keeps the
                // section from being named once per row.
                for (const Entry &e : entries)
                    if (e.family_number == family) {
                        if (!family_words.empty()) family_words += " and ";
                        family_words += "section " + family + ", \\(lq" + roff_escape(e.family_title) + "\\(rq";
                        break;
                    }
            }
            // References in the order mandoc expects: by name, ignoring case.
            std::sort(related.begin(), related.end(), [](const std::string &a, const std::string &b) {
                return std::lexicographical_compare(
                    a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                        return std::tolower(static_cast<unsigned char>(x)) <
                               std::tolower(static_cast<unsigned char>(y));
                    });
            });
            std::string see_also = ".Sh SEE ALSO\n";
            for (size_t i = 0; i < related.size(); ++i)
                see_also += ".Xr " + related[i] + " 3" + (i + 1 < related.size() ? " ,\n" : "\n");
            if (!related.empty()) see_also += ".Pp\n";
            // The family words already hold roff escapes, so this goes straight to line breaking;
            // cell_to_roff would escape them again.
            see_also += sentence_lines("The Tessella user's guide, " + family_words +
                                       "; installed as guide.md in share/doc/tessella.");

            std::string page;
            page += ".\\\" Made from docs/guide.md by tessella-mangen: edit the guide, not this page.\n";
            page += ".Dd " + settings.date + "\n";
            page += ".Dt " + upper(proto.name) + " 3\n";
            page += ".Os Tessella " + settings.version + "\n";
            page += body + see_also;
            // The map sorts by file name, which also sets the order of the index that main writes.
            pages[file] = page;
        }
    }
    return pages;
}

}  // namespace mangen
