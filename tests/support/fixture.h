// Test fixtures and helpers shared by every test program: a fresh library on a memory
// screen per test, capture of standard output, input fed to standard input, and printers of
// the memory screen as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tessella_platform.h"

namespace ts::test {

// Every test starts from a library as loaded, on an 80 x 25 colour memory screen.
class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// Captures what is written to file descriptor 1 while it lives.
class StdoutCapture {
  public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;
    // Everything written so far; stops the capture.
    std::string finish();

  private:
    int saved_fd_ = -1;
    int file_fd_ = -1;
    std::string text_;
};

// Makes `input` the whole of standard input while it lives (an empty string: end of input).
class StdinFeed {
  public:
    explicit StdinFeed(const std::string &input);
    ~StdinFeed();
    StdinFeed(const StdinFeed &) = delete;
    StdinFeed &operator=(const StdinFeed &) = delete;
    // How many bytes of the input have not been read yet.
    long unread() const;

  private:
    int saved_fd_ = -1;
    long size_ = 0;
};

// The characters of one screen row (1-based) of the memory platform, byte for byte.
std::string screen_row(int row);

// The whole memory screen as text: one line per row, character 0 shown as '.', then a block of
// attributes in hexadecimal and a cursor line. Used to make failures readable.
std::string screen_dump();

// Cell (1-based column and row) of the memory screen: character and attribute.
uint8_t screen_char(int col, int row);
uint8_t screen_attr(int col, int row);

}  // namespace ts::test
