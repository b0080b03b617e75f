// The bytes on their way to the terminal: the sink that gathers short pieces in front of a
// string, fixed capabilities put with one store, and the output that writes both in order.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal_output.h"

namespace t = ts::platform::terminal;

namespace {

// Pieces of every size around the sink's room and a word, put in the ways the sink takes
// them; the string ends up with all of them in order.
TEST(TerminalSink, KeepsEveryPieceInOrderWhateverItsSize) {
    enum class Way { byte, view, room, string };
    const struct {
        Way way;
        size_t length;
    } pieces[] = {
        {Way::byte, 1},     {Way::view, 7},   {Way::view, 8},    {Way::view, 9},
        {Way::room, 30},    {Way::view, 255}, {Way::string, 5},  {Way::view, 256},
        {Way::view, 257},   {Way::byte, 1},   {Way::room, 256},  {Way::view, 1000},
        {Way::string, 300}, {Way::view, 0},   {Way::room, 1},
    };
    std::string out = "before:", want = "before:";
    {
        t::Sink sink(out);
        char next = 'a';
        for (const auto &p : pieces) {
            std::string text;
            for (size_t i = 0; i < p.length; ++i, next = next == 'z' ? 'a' : static_cast<char>(next + 1))
                text += next;
            want += text;
            switch (p.way) {
                case Way::byte: sink.put(text[0]); break;
                case Way::view: sink.put(text); break;
                case Way::room: {
                    char *at = sink.room(p.length);
                    for (char c : text) *at++ = c;
                    sink.advance(at);
                    break;
                }
                case Way::string: sink.string() += text; break;
            }
            ASSERT_EQ(want.size(), sink.size());
        }
    }  // the sink hands the rest to the string when it goes
    EXPECT_EQ(want, out);
}

// Snippets of up to a word are put with one store; longer ones as they are.
TEST(TerminalSink, SnippetsPutTheirTextWhateverItsLength) {
    for (size_t length : {0u, 1u, 3u, 7u, 8u, 9u, 40u, 300u}) {
        std::string text;
        for (size_t i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
        t::Snippet snippet;
        snippet.set(text);
        EXPECT_EQ(length == 0, snippet.empty());
        EXPECT_EQ(length, snippet.size());
        std::string out;
        {
            t::Sink sink(out);
            sink.put('<');
            snippet.put(sink);
            snippet.put(sink);
            sink.put('>');
        }
        EXPECT_EQ("<" + text + text + ">", out) << length;
    }
}

std::string drain(int fd) {
    std::string got;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    return got;
}

// What was buffered goes first, then the sink's bytes, whether or not they reached the
// buffer before; sent() counts them all and nothing is written twice.
TEST(TerminalOutput, FlushingASinkWritesWhatWasBufferedFirst) {
    const struct {
        const char *name, *buffered;
        size_t sink_bytes;
    } cases[] = {
        {"nothing buffered", "", 5},
        {"something buffered", "abc", 5},
        {"nothing at all", "", 0},
        {"more than the sink's room", "", 600},
        {"buffered, and more than the room", "xy", 600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int pipe_fds[2];
        ASSERT_EQ(0, ::pipe(pipe_fds));
        ASSERT_EQ(0, ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK));
        t::Output out;
        out.set_fd(pipe_fds[1]);
        out.put(c.buffered);
        std::string from_sink;
        for (size_t i = 0; i < c.sink_bytes; ++i) from_sink += static_cast<char>('0' + i % 10);
        {
            t::Sink sink(out.buffer());
            sink.put(from_sink);
            out.flush(sink);
        }
        EXPECT_TRUE(out.empty());
        out.flush();  // nothing left to write again
        std::string want = c.buffered + from_sink;
        EXPECT_EQ(want, drain(pipe_fds[0]));
        EXPECT_EQ(want.size(), out.sent());
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
    }
}

}  // namespace
