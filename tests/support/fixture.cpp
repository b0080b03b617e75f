/*
 * Gives each test a freshly reset library on a memory screen, swaps the process's standard streams
 * for temporary files, and reads the memory screen back as text. The redirections work on
 * descriptors 0 and 1, so the stdio buffers above them must be flushed or purged at each switch.
 * Both put the saved descriptor back on destruction.
 */
#include "fixture.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/memory_backend.h"

namespace ts::test {

void LibraryTest::SetUp() {
    ts_reset();
    ASSERT_EQ(0, ts_use_memory(80, 25, 5));
}

void LibraryTest::TearDown() { ts_reset(); }

namespace {

int temporary_file() {
    char name[] = "/tmp/tessella-test-XXXXXX";
    int fd = mkstemp(name);
    // The name goes at once, but the file lives on while a descriptor is open, so nothing remains
    // even after a crash.
    if (fd >= 0) unlink(name);
    return fd;
}

}  // namespace

StdoutCapture::StdoutCapture() {
    // Sends out text buffered earlier, which would otherwise land in the capture.
    std::fflush(stdout);
    saved_fd_ = dup(1);
    file_fd_ = temporary_file();
    dup2(file_fd_, 1);
}

std::string StdoutCapture::finish() {
    // A second call, such as the destructor's after an explicit one, just returns the kept text.
    if (saved_fd_ < 0) return text_;
    std::fflush(stdout);
    dup2(saved_fd_, 1);
    close(saved_fd_);
    saved_fd_ = -1;
    // Descriptor 1 shared this file's offset, so it stands at the end of the output until rewound.
    lseek(file_fd_, 0, SEEK_SET);
    char chunk[4096];
    for (ssize_t n; (n = read(file_fd_, chunk, sizeof chunk)) > 0;)
        text_.append(chunk, static_cast<size_t>(n));
    close(file_fd_);
    file_fd_ = -1;
    return text_;
}

StdoutCapture::~StdoutCapture() { finish(); }

StdinFeed::StdinFeed(const std::string &input) : size_(static_cast<long>(input.size())) {
    int fd = temporary_file();
    if (!input.empty() && write(fd, input.data(), input.size()) < 0) std::abort();
    lseek(fd, 0, SEEK_SET);
    // Drops input buffered from the former source, which would be read before the new input.
    __fpurge(stdin);
    saved_fd_ = dup(0);
    dup2(fd, 0);
    close(fd);
    std::clearerr(stdin);
}

long StdinFeed::unread() const {
    // What the descriptor has not delivered plus what stdio has buffered but not handed out.
    long pos = lseek(0, 0, SEEK_CUR);
    // Uses glibc's buffer pointers. If stdio fetched all 10 bytes and handed out 4, this is 10 -
    // 10 + 6 = 6.
    long buffered = static_cast<long>(stdin->_IO_read_end - stdin->_IO_read_ptr);
    return size_ - pos + buffered;
}

StdinFeed::~StdinFeed() {
    __fpurge(stdin);
    dup2(saved_fd_, 0);
    close(saved_fd_);
    // Clears an end-of-file mark left by the fed input, so later reads try the restored source.
    std::clearerr(stdin);
}

uint8_t screen_char(int col, int row) {
    namespace mem = ts::platform::memory;
    // On 80 columns, cell (3, 2) is at byte 164. Nothing checks the range; callers must stay on
    // the screen.
    size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(mem::columns()) +
                 static_cast<size_t>(col - 1)) * 2;
    return ts_mem_cells()[at];
}

uint8_t screen_attr(int col, int row) {
    namespace mem = ts::platform::memory;
    size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(mem::columns()) +
                 static_cast<size_t>(col - 1)) * 2;
    return ts_mem_cells()[at + 1];
}

std::string screen_row(int row) {
    std::string text;
    for (int col = 1; col <= ts::platform::memory::columns(); ++col)
        text += static_cast<char>(screen_char(col, row));
    return text;
}

std::string screen_dump() {
    namespace mem = ts::platform::memory;
    static const char hex[] = "0123456789abcdef";
    std::string text = "characters:\n";
    for (int row = 1; row <= mem::rows(); ++row) {
        for (int col = 1; col <= mem::columns(); ++col) {
            uint8_t c = screen_char(col, row);
            text += c == 0 ? '.' : (c < 0x20 || c >= 0x7F) ? '?' : static_cast<char>(c);
        }
        text += '\n';
    }
    text += "attributes:\n";
    for (int row = 1; row <= mem::rows(); ++row) {
        for (int col = 1; col <= mem::columns(); ++col) {
            uint8_t a = screen_attr(col, row);
            text += hex[a >> 4];
            text += hex[a & 15];
        }
        text += '\n';
    }
    int16_t c, r, first, last, attr;
    ts_mem_cursor(&c, &r, &first, &last, &attr);
    text += "cursor: col " + std::to_string(c) + " row " + std::to_string(r) + " lines " +
            std::to_string(first) + "-" + std::to_string(last) +
            (attr == 0 ? " shown" : " hidden") + "\n";
    return text;
}

}  // namespace ts::test
