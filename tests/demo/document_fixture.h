// The fixture of the demo's file model tests: a temporary directory for small files, documents
// closed when they go out of scope, cells read back as text, and a reference model that holds
// the whole file in memory and decodes it the simple way.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tessella_platform.h"

extern "C" {
#include "document.h"
}

namespace ts::test::documents {

// ---- Files and documents ------------------------------------------------------------------

class TempDir {
public:
    TempDir() {
        std::string pattern = testing::TempDir() + "/document_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) path_ = name.data();
    }
    ~TempDir() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string write(const std::string &name, const std::string &bytes) const {
        std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::string path_;
};

struct DocCloser {
    void operator()(document *d) const { doc_close(d); }
};
using Doc = std::unique_ptr<document, DocCloser>;

inline Doc open_doc(const std::string &path) {
    char err[256] = "";
    Doc d(doc_open(path.c_str(), err, sizeof err));
    EXPECT_TRUE(d) << err;
    return d;
}

inline std::string cells(document *d, long line, long col, int count, long *width = nullptr) {
    std::string out(static_cast<size_t>(count), 'X');
    long w = doc_line_cells(d, line, col, reinterpret_cast<uint8_t *>(out.data()), count);
    if (width) *width = w;
    return out;
}

inline std::string printable(const std::string &s) {
    std::string out;
    char hex[8];
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// ---- A reference model: the whole file in memory, decoded the simple way --------------------

// The length of the valid UTF-8 sequence at s[i], or 0: the code point is decoded and judged
// by its value (not overlong, not a surrogate, at most U+10FFFF).
inline size_t utf8_length(const std::string &s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || b >= 0xF8 || i + n > s.size()) return 0;
    uint32_t cp = b & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (c & 0x3Fu);
    }
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

struct RefLine {
    std::string cells;
    std::vector<long> col_of_byte;  // the column of the cell holding each byte
};

inline RefLine ref_line(const std::string &bytes) {
    RefLine r;
    for (size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        size_t n = b < 0x80 ? 1 : utf8_length(bytes, i);
        long col = static_cast<long>(r.cells.size());
        if (b == '\t') {
            r.cells.append(8 - r.cells.size() % 8, ' ');
        } else if (b == 0) {
            r.cells += ' ';
        } else if (n > 1) {
            uint8_t glyph[2];
            ts_utf8_to_cp437(glyph, bytes.substr(i, n).c_str(), 2);
            r.cells += static_cast<char>(glyph[0]);
        } else {
            r.cells += static_cast<char>(b);
            n = 1;
        }
        r.col_of_byte.insert(r.col_of_byte.end(), n, col);
        i += n;
    }
    return r;
}

struct RefFile {
    std::vector<std::string> lines;    // the bytes of each line's cells
    std::vector<size_t> starts;        // where each line starts in the file
};

inline RefFile ref_file(const std::string &text) {
    RefFile f;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string::npos ? text.size() : newline;
        size_t content = end;
        if (newline != std::string::npos && content > start && text[content - 1] == '\r') --content;
        f.lines.push_back(text.substr(start, content - start));
        f.starts.push_back(start);
        start = newline == std::string::npos ? text.size() : newline + 1;
    }
    return f;
}

}  // namespace ts::test::documents
