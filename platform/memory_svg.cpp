// ts_mem_save_svg: the displayed screen of the memory platform as an SVG picture. Each row
// becomes runs of background rectangles and runs of text, one run per stretch of cells of
// equal colour; characters are drawn as their code page 437 glyphs, and the cursor as a bar
// over its scan lines when it is shown and on the screen. Owns no state.
#include <array>
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/memory_backend.h"
#include "tessella_platform.h"

namespace ts::platform::memory {

namespace {

constexpr int kCellWidth = 9;    // pixels across one cell
constexpr int kCellHeight = 16;  // pixels down one cell
constexpr int kBaseline = 12;    // pixels from the top of a cell to the text baseline
constexpr int kFontSize = 14;

// The sixteen text-mode colours, by attribute nibble.
constexpr std::array<const char *, 16> kColours = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};
static_assert(kColours.size() == 16, "one colour for every nibble");

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane.
void append_utf8(std::string &out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Appends one screen character as text content, with the characters XML reserves escaped.
void append_char(std::string &out, uint8_t ch) {
    switch (ch) {
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '&': out += "&amp;"; return;
    case '"': out += "&quot;"; return;
    case '\'': out += "&apos;"; return;
    default: append_utf8(out, cp437_to_unicode(ch));
    }
}

// Whether a character shows nothing but its background.
bool blank(uint8_t ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

// Builds the picture of a screen of cells, row by row.
struct SvgPicture {
    const uint8_t *cells;
    int cols, rows;
    std::string out;

    // The character byte of a cell.
    uint8_t ch(int row, int col) const { return cells[(row * cols + col) * 2]; }
    // The attribute byte of a cell.
    uint8_t attr(int row, int col) const { return cells[(row * cols + col) * 2 + 1]; }
    // The background colour of a cell: the attribute's high nibble.
    int background(int row, int col) const { return attr(row, col) >> 4; }
    // The foreground colour of a cell: the attribute's low nibble.
    int foreground(int row, int col) const { return attr(row, col) & 0x0F; }

    // Appends a rectangle in pixels filled with colour `colour`, with optional extra attributes.
    void rect(int x, int y, int width, int height, int colour, const char *extra = "") {
        out += "<rect" + std::string(extra) + " x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(height) + "\" fill=\"" + kColours[colour] + "\"/>\n";
    }

    // Appends the opening tag: picture size, font and white space kept as it is.
    void header() {
        std::string w = std::to_string(cols * kCellWidth), h = std::to_string(rows * kCellHeight);
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
               "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"monospace\" font-size=\"" +
               std::to_string(kFontSize) + "\" xml:space=\"preserve\">\n";
    }

    // Appends one rectangle for every run of cells of one background colour in a row.
    void paint_backgrounds(int row) {
        for (int start = 0, end; start < cols; start = end) {
            for (end = start + 1; end < cols && background(row, end) == background(row, start);)
                ++end;
            rect(start * kCellWidth, row * kCellHeight, (end - start) * kCellWidth, kCellHeight,
                 background(row, start));
        }
    }

    // Appends the characters of cells first to last (exclusive) of a row, blanks trimmed, as
    // one text element stretched to exactly their cells.
    void paint_run(int row, int first, int last) {
        while (first < last && blank(ch(row, first))) ++first;
        while (last > first && blank(ch(row, last - 1))) --last;
        if (first == last) return;
        out += "<text x=\"" + std::to_string(first * kCellWidth) + "\" y=\"" +
               std::to_string(row * kCellHeight + kBaseline) + "\" textLength=\"" +
               std::to_string((last - first) * kCellWidth) +
               "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
               kColours[foreground(row, first)] + "\">";
        for (int col = first; col < last; ++col) append_char(out, ch(row, col));
        out += "</text>\n";
    }

    // Appends one text element for every run of cells of one foreground colour in a row.
    void paint_text(int row) {
        for (int start = 0, end; start < cols; start = end) {
            for (end = start + 1; end < cols && foreground(row, end) == foreground(row, start);)
                ++end;
            paint_run(row, start, end);
        }
    }

    // Appends the cursor, in the foreground colour of its cell, over the pixel rows of its
    // scan lines (8 scan lines to a cell when the last is below 8, else 16); a shape whose
    // first line lies below its last is drawn as the bottom two lines.
    void paint_cursor() {
        int16_t col, row, first, last, attr;
        cursor(&col, &row, &first, &last, &attr);
        if (attr != 0 || col < 0 || row < 0 || col >= cols || row >= rows) return;
        int lines = last < 8 ? 8 : 16;
        if (first > last || first < 0 || last >= lines) first = last = lines - 1;
        int scale = kCellHeight / lines;
        rect(col * kCellWidth, row * kCellHeight + first * scale, kCellWidth,
             (last - first + 1) * scale, foreground(row, col), " id=\"cursor\"");
    }

    // Builds the whole picture.
    void paint() {
        header();
        for (int row = 0; row < rows; ++row) paint_backgrounds(row);
        for (int row = 0; row < rows; ++row) paint_text(row);
        paint_cursor();
        out += "</svg>\n";
    }
};

// Writes `text` to a new file at `path`; false when it cannot be opened, written or closed.
bool write_file(const char *path, const std::string &text) {
    std::FILE *file = std::fopen(path, "wb");
    if (!file) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

}  // namespace ts::platform::memory

extern "C" int16_t ts_mem_save_svg(const char *path) {
    namespace mem = ts::platform::memory;
    if (!mem::in_use() || !path) return TS_BAD_PARAMS;
    mem::SvgPicture picture{mem::cells(), mem::columns(), mem::rows(), {}};
    picture.paint();
    return mem::write_file(path, picture.out) ? 0 : TS_BAD_PARAMS;
}
