// vs_puts reads no more of its string than the field's length: a field without a NUL, in a
// block exactly as long as the field, is written whole and nothing past it is read (the
// sanitizer build catches a read beyond the block); a NUL inside the field still ends the
// string, and a length taken as 499 still means up to 499 characters of a terminated string.
#include <cstring>
#include <memory>
#include <string>

#include "char_output_fixture.h"

namespace {

using namespace ts::test::char_output;

// Characters of virtual-screen row `r`, columns from..to; character 0 shows as '.'.
std::string field_text(const tile_rec &tile, int r, int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) {
        uint8_t ch = vs_ch(tile, c, r);
        text += ch == 0 ? '.' : static_cast<char>(ch);
    }
    return text;
}

TEST_F(CharOutput, PutsReadsNoFurtherThanTheFieldLength) {
    int16_t a = open_window(5, 40, 10, 5, 1, 1, 5, 40);
    struct Row {
        const char *name;
        const char *bytes;  // the block, exactly this long, with no NUL after it
        size_t size;
        int16_t length;
        const char *field;  // columns 1..10 of row 2 afterwards
    };
    const Row rows[] = {
        {"a field as long as its block", "abcde", 5, 5, "abcde....."},
        {"a field shorter than its block", "abcde", 5, 3, "abc......."},
        {"a NUL inside the field ends the string", "ab\0de", 5, 5, "ab........"},
        {"a one-byte field", "z", 1, 1, "z........."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        tile_rec &tile = tile_of(a, 0);
        ASSERT_EQ(0, vs_clrvs(a, 0, 7, 0));
        for (int c = 1; c <= 10; ++c) tile.vs[(40 + c - 1) * 2] = 0;
        auto block = std::make_unique<char[]>(row.size);
        std::memcpy(block.get(), row.bytes, row.size);
        EXPECT_EQ(0, vs_puts(a, 0, 1, 2, row.length, 4, 3, block.get()));
        EXPECT_EQ(row.field, field_text(tile, 2, 1, 10));
        // Row 2 is screen row 7 from column 11: the written cells show.
        const auto written = static_cast<size_t>(row.length);
        EXPECT_EQ(std::string(row.field).substr(0, written),
                  shown(7, 11, 10 + static_cast<int>(written)));
    }
}

TEST_F(CharOutput, PutsWithALengthTakenAs499WritesTheWholeTerminatedString) {
    int16_t a = open_window(5, 40, 10, 5, 1, 1, 5, 40);
    const std::string text = "whole string";
    for (int16_t length : {int16_t{-1}, int16_t{INT16_MIN}, int16_t{499}, int16_t{1000}}) {
        SCOPED_TRACE(length);
        tile_rec &tile = tile_of(a, 0);
        ASSERT_EQ(0, vs_clrvs(a, 0, 7, 0));
        // Held in a block no longer than the string and its NUL.
        auto block = std::make_unique<char[]>(text.size() + 1);
        std::memcpy(block.get(), text.c_str(), text.size() + 1);
        EXPECT_EQ(0, vs_puts(a, 0, 1, 2, length, 4, 3, block.get()));
        // 499 cells from (1, 2): the string, then character 0 to the end of the field.
        EXPECT_EQ("whole string" + std::string(28, '.'), field_text(tile, 2, 1, 40));
        EXPECT_EQ(std::string(40, '.'), field_text(tile, 5, 1, 40));
    }
}

}  // namespace
