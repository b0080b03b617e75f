// tessella-mangen GUIDE OUTDIR DATE VERSION: writes a section-3 manual page for every
// function of the user's guide's reference tables into OUTDIR (removing pages of functions
// the guide no longer has), and OUTDIR/index.txt listing the pages. DATE is YYYY-MM-DD.
// Exits 1 on a row it cannot read, naming the guide's line, so that the build stops.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "mdoc.h"
#include "reference.h"

namespace fs = std::filesystem;

namespace {

bool read_file(const fs::path &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes only when the contents changed, so that an unchanged page keeps its time stamp.
bool write_if_changed(const fs::path &path, const std::string &contents) {
    std::string old;
    if (read_file(path, old) && old == contents) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out);
}

void remove_stale_pages(const fs::path &dir, const std::map<std::string, std::string> &pages) {
    for (const fs::directory_entry &file : fs::directory_iterator(dir)) {
        const std::string name = file.path().filename().string();
        if (file.path().extension() == ".3" && !pages.count(name)) fs::remove(file.path());
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 5) {
        std::cerr << "usage: tessella-mangen GUIDE OUTDIR YYYY-MM-DD VERSION\n";
        return 2;
    }
    const fs::path guide = argv[1], out_dir = argv[2];
    std::string markdown;
    if (!read_file(guide, markdown)) {
        std::cerr << guide.string() << ": cannot be read\n";
        return 1;
    }
    std::vector<mangen::Problem> problems;
    std::vector<mangen::Entry> entries = mangen::parse_reference(markdown, problems);
    for (const mangen::Problem &problem : problems)
        std::cerr << guide.string() << ":" << problem.line << ": " << problem.message << "\n";
    if (!problems.empty()) return 1;
    if (entries.empty()) {
        std::cerr << guide.string() << ": no reference tables found\n";
        return 1;
    }

    const std::map<std::string, std::string> pages =
        mangen::render_pages(entries, {mangen::mdoc_date(argv[3]), argv[4]});
    std::error_code error;
    fs::create_directories(out_dir, error);
    if (error) {
        std::cerr << out_dir.string() << ": " << error.message() << "\n";
        return 1;
    }
    remove_stale_pages(out_dir, pages);
    std::string index;
    for (const auto &[file, contents] : pages) {
        if (!write_if_changed(out_dir / file, contents)) {
            std::cerr << (out_dir / file).string() << ": cannot be written\n";
            return 1;
        }
        index += file + "\n";
    }
    if (!write_if_changed(out_dir / "index.txt", index)) return 1;
    return 0;
}
