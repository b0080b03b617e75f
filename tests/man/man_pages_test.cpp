// The manual pages: every exported function has one, each agrees with the public headers,
// and the generator that makes them from the guide's reference tables turns markdown into
// roff correctly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mdoc.h"
#include "reference.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so the bytes arrive unchanged. A path that cannot be opened gives an empty
// string rather than an error, which is why the tests below check that something was found before
// they rely on it.
std::string read_file(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The quoted names of a `const char *const NAME[] = { ... };` list of the ABI test.
std::vector<std::string> abi_list(const std::string &source, const std::string &list) {
    std::vector<std::string> names;
    size_t start = source.find(list + "[] = {");
    // A list that is missing gives no names. A loop over them would then check nothing and still
    // pass, so the caller has to test the count.
    if (start == std::string::npos) return names;
    size_t end = source.find("};", start);
    // Each pass starts on an opening quote. Setting `at` to the closing quote in the body makes
    // the step search from just after it, so the next hit is the next name's opening quote. When
    // no quote is left, find gives npos, which is not below `end`, and the loop stops.
    for (size_t at = source.find('"', start); at < end; at = source.find('"', at + 1)) {
        size_t close = source.find('"', at + 1);
        names.push_back(source.substr(at + 1, close - at - 1));
        at = close;
    }
    return names;
}

// A declaration with its blanks made canonical: one blank between words, none around
// punctuation, so that "char *s" and "char * s" compare equal.
std::string canonical(const std::string &text) {
    std::string out;
    bool blank = false;
    // The cast matters: isalnum and isspace are undefined for negative values, which a plain char
    // above 0x7F can have.
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = true;
            continue;
        }
        // A run of blanks is only remembered until the next character shows whether it separates
        // two words. In "const char * s" the first blank stays and those around the star go,
        // giving "const char*s". Leading blanks are dropped because `out` is still empty, trailing
        // ones because no character follows them.
        if (blank && !out.empty() && word(out.back()) && word(c)) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Every "TS_API ...;" function declaration of a header, by name, canonical.
std::map<std::string, std::string> header_declarations(const std::string &header) {
    std::map<std::string, std::string> out;
    for (size_t at = header.find("TS_API "); at != std::string::npos; at = header.find("TS_API ", at + 1)) {
        size_t end = header.find(';', at);
        // The 7 skips "TS_API " itself, and the semicolon is left out.
        std::string decl = header.substr(at + 7, end - at - 7);
        mangen::Prototype proto;
        // A declaration with a parenthesis that parse_prototype rejects is skipped too. If the
        // guide lists that function, the comparison test then reports it as not declared.
        if (decl.find('(') == std::string::npos || !mangen::parse_prototype(canonical(decl), proto))
            continue;  // a variable
        out[proto.name] = canonical(decl);
    }
    return out;
}

// Builds the declaration back from its parsed parts. The blanks added here need not match the
// header's, since canonical() removes the differences: "blk_rec *" + " " + "k_saveblk" ends as
// "blk_rec*k_saveblk".
std::string prototype_text(const mangen::Prototype &proto) {
    std::string text = proto.return_type + " " + proto.name + "(";
    for (size_t i = 0; i < proto.params.size(); ++i) text += (i ? ", " : "") + proto.params[i];
    return canonical(text + ")");
}

std::vector<mangen::Entry> guide_entries() {
    std::vector<mangen::Problem> problems;
    std::vector<mangen::Entry> entries =
        mangen::parse_reference(read_file(TESSELLA_GUIDE_PATH), problems);
    // ADD_FAILURE is not fatal, so all unreadable rows are reported in one run and the entries
    // that could be read are still returned.
    for (const mangen::Problem &problem : problems)
        ADD_FAILURE() << "docs/guide.md:" << problem.line << ": " << problem.message;
    return entries;
}

TEST(ManPages, EveryExportedFunctionHasItsPage) {
    const std::string source = read_file(TESSELLA_ABI_TEST_SOURCE);
    std::vector<std::string> names = abi_list(source, "kFunctions");
    const std::vector<std::string> extensions = abi_list(source, "kExtensions");
    // The exact count catches a list that was read partly or not at all. It has to change together
    // with kFunctions.
    ASSERT_EQ(173u, names.size()) << "the function list of the ABI test was not read";
    ASSERT_FALSE(extensions.empty()) << "the extension list of the ABI test was not read";
    names.insert(names.end(), extensions.begin(), extensions.end());
    for (const std::string &name : names) {
        const fs::path page = fs::path(TESSELLA_MAN_DIR) / (name + ".3");
        // Fatal, so the first missing page ends the test; there would be no text to check. The
        // checks on the text itself go on to the next name.
        ASSERT_TRUE(fs::exists(page)) << "no page for " << name;
        const std::string text = read_file(page);
        // The newline in the pattern ends the name, so a page whose synopsis shows a longer name
        // with the same beginning does not pass.
        EXPECT_NE(std::string::npos, text.find(".Fo " + name + "\n")) << name << ": no synopsis";
        EXPECT_NE(std::string::npos, text.find(".Sh DESCRIPTION\n")) << name;
    }
}

// The reverse of the test above: it goes from the pages to the lists, and so finds pages left
// behind when a function is removed or renamed. Files with another extension are ignored.
TEST(ManPages, NoPageForAFunctionTheLibraryDoesNotExport) {
    const std::string source = read_file(TESSELLA_ABI_TEST_SOURCE);
    std::set<std::string> exported;
    for (const char *list : {"kFunctions", "kExtensions"})
        for (const std::string &name : abi_list(source, list)) exported.insert(name);
    for (const fs::directory_entry &file : fs::directory_iterator(TESSELLA_MAN_DIR)) {
        if (file.path().extension() != ".3") continue;
        EXPECT_TRUE(exported.count(file.path().stem().string())) << file.path().filename();
    }
}

TEST(ManPages, TheGuidesPrototypesAreTheHeadersDeclarations) {
    std::map<std::string, std::string> declared =
        header_declarations(read_file(TESSELLA_INCLUDE_DIR "/tessella.h"));
    std::map<std::string, std::string> extensions =
        header_declarations(read_file(TESSELLA_INCLUDE_DIR "/tessella_platform.h"));
    // insert keeps the entry already present, so for a name declared in both headers the one from
    // tessella.h counts.
    declared.insert(extensions.begin(), extensions.end());
    // A lower bound, not an exact count: it shows that the headers were really found and parsed.
    ASSERT_GT(declared.size(), 150u);
    for (const mangen::Entry &entry : guide_entries())
        for (const mangen::Prototype &proto : entry.prototypes) {
            auto it = declared.find(proto.name);
            // Must be fatal, because the next check dereferences the iterator.
            ASSERT_NE(declared.end(), it) << "docs/guide.md:" << entry.line << ": " << proto.name
                                          << " is not declared in the headers";
            EXPECT_EQ(it->second, prototype_text(proto)) << "docs/guide.md:" << entry.line;
        }
}

TEST(Generator, SplitsTableRowsOnUnescapedBars) {
    // In the markdown the middle cell is \|a\| + 1. The escaped bars stay in the cell without
    // their backslashes, the outer bars make no empty cells, and the blanks around each cell are
    // trimmed.
    const std::vector<std::string> cells = mangen::split_row("| `int f(int a)` | \\|a\\| + 1 | 0 |");
    ASSERT_EQ(3u, cells.size());
    EXPECT_EQ("`int f(int a)`", cells[0]);
    EXPECT_EQ("|a| + 1", cells[1]);
    EXPECT_EQ("0", cells[2]);
}

TEST(Generator, ReadsPrototypesAndTheirParameterNames) {
    struct Case {
        const char *text;
        const char *return_type, *name;
        std::vector<std::string> params;
    };
    // The star belongs to the return type, a lone "void" is kept as a parameter, and so is the
    // ellipsis.
    const Case cases[] = {
        {"int16_t wn_openw(int16_t w)", "int16_t", "wn_openw", {"int16_t w"}},
        {"blk_rec *k_saveblk(int16_t l, int16_t t)", "blk_rec *", "k_saveblk", {"int16_t l", "int16_t t"}},
        {"const uint8_t *ts_mem_cells(void)", "const uint8_t *", "ts_mem_cells", {"void"}},
        {"int16_t vs_printf(const char *format, ...)", "int16_t", "vs_printf", {"const char *format", "..."}},
    };
    for (const Case &c : cases) {
        mangen::Prototype proto;
        ASSERT_TRUE(mangen::parse_prototype(c.text, proto)) << c.text;
        EXPECT_EQ(c.return_type, proto.return_type) << c.text;
        EXPECT_EQ(c.name, proto.name) << c.text;
        EXPECT_EQ(c.params, proto.params) << c.text;
    }
    mangen::Prototype proto;
    // In turn these lack the parameter list, the name, the closing parenthesis and the return
    // type.
    for (const char *bad : {"wn_openw", "int16_t (int16_t w)", "int16_t f(int a", "f(int a)"})
        EXPECT_FALSE(mangen::parse_prototype(bad, proto)) << bad;

    // A type standing alone, "void" and "..." have no name and give an empty string.
    const std::pair<const char *, const char *> names[] = {
        {"int16_t w", "w"}, {"const char *const *list", "list"}, {"char **string", "string"},
        {"void", ""}, {"...", ""}, {"int16_t", ""},
    };
    for (const auto &[param, name] : names) EXPECT_EQ(name, mangen::parameter_name(param)) << param;
}

TEST(Generator, ReportsRowsItCannotReadWithTheirLines) {
    const std::string guide =
        "# 3. Reference\n"
        "## 3.1 Windows\n"
        "| Function | What it does | Result | Errors |\n"
        "|---|---|---|---|\n"
        "| `int16_t a(int16_t w)` | Does a. | 0 | — |\n"
        "| `int16_t b(int16_t w)` | Too few cells. | 0 |\n"
        "| `not a prototype` | x | 0 | — |\n"
        "\n"
        "```c\n"
        "# 4. inside a code block\n"
        "```\n"
        "| `void c(void)` | Still 3.1. | — | — |\n"
        "# 4. Pictures\n"
        "| `void d(void)` | Outside the reference. | — | — |\n";
    std::vector<mangen::Problem> problems;
    const std::vector<mangen::Entry> entries = mangen::parse_reference(guide, problems);
    ASSERT_EQ(3u, problems.size());
    EXPECT_EQ(6, problems[0].line);
    EXPECT_EQ(7, problems[1].line);
    EXPECT_EQ(12, problems[2].line) << "a row after the table has ended";
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("a", entries[0].prototypes[0].name);
    EXPECT_EQ("3.1", entries[0].family_number);
    EXPECT_EQ("Windows", entries[0].family_title);
    EXPECT_EQ(5, entries[0].line);
}

TEST(Generator, TurnsCellsIntoSafeRoff) {
    // These sets decide the markup: a code span that names a parameter becomes italic, while one
    // that names a function, or anything else, becomes bold.
    const std::set<std::string> params = {"w", "n"}, functions = {"wn_openw"};
    struct Case {
        const char *markdown, *roff;
    };
    // Each sentence starts a new output line. Roff takes a line beginning with a period as a
    // request, hence the \& before ".start"; the quote in mid-line needs no guard.
    const Case cases[] = {
        {"Opens `w`; see `wn_openw`.", "Opens \\fIw\\fR; see \\fBwn_openw\\fR.\n"},
        {"One. Two.", "One.\nTwo.\n"},
        {"`NULL` is 0.", "\\fBNULL\\fR is 0.\n"},
        {".start and 'quote", "\\&.start and 'quote\n"},
        {"A \\ back slash and \"quotes\"", "A \\e back slash and \\(dqquotes\\(dq\n"},
        {"−1 × 2 — “x”", "\\(mi1 \\(mu 2 \\(em \\(lqx\\(rq\n"},
        {"See ([2.11](#211-the-error-reporter)).", "See (section 2.11 of the guide).\n"},
        {"See [Job control](#job-control).", "See \\(lqJob control\\(rq in the guide.\n"},
        {"n = `strlen(src)` + 1", "n = \\fBstrlen(src)\\fR + 1\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.roff, mangen::cell_to_roff(c.markdown, params, functions));
    // Long sentences are broken at blanks into lines of at most about 80 bytes, and a piece
    // that begins with a period is guarded.
    const std::string a76(76, 'a');
    // The 76 letters, a blank and ".cc" would make 80 bytes, and the break is expected before
    // ".cc". That puts its period first on a line, where it needs the guard.
    EXPECT_EQ(a76 + "\n\\&.cc more\n", mangen::cell_to_roff(a76 + " .cc more", params, functions));
}

// The description ends at the first period or colon, its first letter becomes small and code marks
// are dropped.
TEST(Generator, NamesAFunctionByTheFirstClauseOfItsDescription) {
    EXPECT_EQ("makes the window active", mangen::name_description("Makes the window active. More."));
    EXPECT_EQ("starts the library",
              mangen::name_description("Starts the library: makes the default platform choice if "
                                       "none was made, reads the video mode and more besides."));
    EXPECT_EQ("whether x is 1", mangen::name_description("Whether `x` is 1."));
}

TEST(Generator, WritesTheMdocDate) {
    EXPECT_EQ("December 5, 2025", mangen::mdoc_date("2025-12-05"));
    EXPECT_EQ("January 31, 2026", mangen::mdoc_date("2026-01-31"));
    // There is no month 13, so the text comes back unchanged.
    EXPECT_EQ("2026-13-01", mangen::mdoc_date("2026-13-01"));
}

TEST(Generator, GivesEachNameOfARowItsPage) {
    mangen::Entry entry;
    entry.family_number = "3.8";
    entry.family_title = "Direct video";
    entry.description = "Do nothing.";
    entry.result = "—";
    entry.errors = "—";
    for (const char *name : {"v_one", "v_two"}) entry.prototypes.push_back({"void", name, {"void"}});
    // The copy keeps the family number and title, so both rows belong to one family and their
    // pages are expected to refer to each other.
    mangen::Entry other = entry;
    other.prototypes = {{"int16_t", "v_three", {"int16_t mode"}}};
    other.result = "0";
    const std::map<std::string, std::string> pages =
        mangen::render_pages({entry, other}, {"December 5, 2025", "1.5.0"});
    // One page for each name: two from the first row and one from the second.
    ASSERT_EQ(3u, pages.size());
    const std::string &two = pages.at("v_two.3");
    EXPECT_NE(std::string::npos, two.find(".Dt V_TWO 3\n"));
    EXPECT_NE(std::string::npos, two.find(".Nm v_one ,\n.Nm v_two\n"));
    EXPECT_NE(std::string::npos, two.find(".In tessella.h\n"));
    EXPECT_EQ(std::string::npos, two.find("RETURN VALUES")) << "void functions return nothing";
    EXPECT_NE(std::string::npos, two.find(".Xr v_three 3\n"));
    EXPECT_EQ(std::string::npos, two.find(".Xr v_one")) << "the row's own names are not references";
    const std::string &three = pages.at("v_three.3");
    EXPECT_NE(std::string::npos, three.find(".Sh RETURN VALUES\n\\fBv_three\\fR returns 0.\n"));
    // References are separated by " ,", with none after the last.
    EXPECT_NE(std::string::npos, three.find(".Xr v_one 3 ,\n.Xr v_two 3\n"));
}

}  // namespace
