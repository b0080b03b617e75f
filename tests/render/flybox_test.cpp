// The exploding box wn_flybox: the frames it draws on the way from one rectangle to another,
// each shown for delay / 50 ms and erased before the next, the screen as it was afterwards
// under the video method (saved blocks) and under the ANSI method (a picture composed off
// screen), and a failed save that leaves its frame on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "core/heap.h"
#include "platform/memory_backend.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/records.h"
#include "support/screens.h"
#include "support/window_checks.h"

namespace {

namespace memory = ts::platform::memory;
using ts::test::Picture;

// A box as k_drawbox takes it: the frame's top-left cell, then the interior size.
struct Frame {
    int col, row, rows, cols;
};

constexpr uint8_t kFg = 14, kBg = 1, kBoxAttr = 0x1E;  // default colour tables

// `p` with the full box `f` drawn over it in `set` and `attr`.
Picture with_box(Picture p, const Frame &f, const char *set, uint8_t attr) {
    auto ch = [set](int i) { return static_cast<uint8_t>(set[i]); };
    int right = f.col + f.cols + 1, bottom = f.row + f.rows + 1;
    for (int c = f.col + 1; c < right; ++c) {
        p.put(c, f.row, ch(4), attr);
        p.put(c, bottom, ch(4), attr);
    }
    for (int r = f.row + 1; r < bottom; ++r) {
        p.put(f.col, r, ch(5), attr);
        p.put(right, r, ch(5), attr);
    }
    p.put(f.col, f.row, ch(0), attr);
    p.put(right, f.row, ch(1), attr);
    p.put(f.col, bottom, ch(3), attr);
    p.put(right, bottom, ch(2), attr);
    return p;
}

// While it lives, every sleep first records the displayed screen: under the video method
// each recorded picture is one frame of the animation as it was shown.
class FrameRecorder {
  public:
    // Keeps the last `keep` frames only (0: all of them).
    explicit FrameRecorder(size_t keep = 0) {
        keep_ = keep;
        pictures_ = &frames;
        backend_ = memory::backend();
        sleep_ = backend_.dos_sleep;
        backend_.dos_sleep = &record;
        ts::platform::select(backend_);
    }
    ~FrameRecorder() {
        ts::platform::select(memory::backend());
        pictures_ = nullptr;
    }
    FrameRecorder(const FrameRecorder &) = delete;
    FrameRecorder &operator=(const FrameRecorder &) = delete;

    std::vector<Picture> frames;

  private:
    static void record(uint32_t ms) {
        if (keep_ && pictures_->size() == keep_) pictures_->erase(pictures_->begin());
        pictures_->push_back(Picture::of(memory::cells()));
        sleep_(ms);
    }
    static inline size_t keep_ = 0;
    static inline std::vector<Picture> *pictures_ = nullptr;
    static inline void (*sleep_)(uint32_t) = nullptr;
    ts::platform::Backend backend_{};
};

// The example path: from a 1 x 1 interior at (40, 12) to 10 x 30 at (20, 5) in 4 steps, and
// the same way back; then one whose every quantity moves by a fraction. The end rectangle
// itself is never drawn.
struct Path {
    const char *what;
    Frame from, to;
    std::vector<Frame> frames;
};

const Path kPaths[] = {
    {"growing",
     {40, 12, 1, 1},
     {20, 5, 10, 30},
     {{40, 12, 1, 1}, {35, 10, 3, 8}, {30, 8, 5, 15}, {25, 6, 7, 22}}},
    {"shrinking",
     {20, 5, 10, 30},
     {40, 12, 1, 1},
     {{20, 5, 10, 30}, {25, 6, 7, 22}, {30, 8, 5, 15}, {35, 10, 3, 8}}},
    {"in steps of a cell and a half", {10, 3, 2, 4}, {13, 6, 5, 9}, {{10, 3, 2, 4}, {11, 4, 3, 6}}},
};

void flybox(const Path &p, uint16_t delay = 100) {
    wn_flybox(static_cast<int16_t>(p.from.col), static_cast<int16_t>(p.from.row),
              static_cast<int16_t>(p.from.rows), static_cast<int16_t>(p.from.cols),
              static_cast<int16_t>(p.to.col), static_cast<int16_t>(p.to.row),
              static_cast<int16_t>(p.to.rows), static_cast<int16_t>(p.to.cols),
              static_cast<uint16_t>(p.frames.size()), delay, box1, kFg, kBg);
}

// The characters a terminal shows after the runs of method-3 output were printed over `grid`.
struct Terminal {
    explicit Terminal(const Picture &start) : grid(start) {}
    void print(const ts::test::AnsiRun &run) {
        int col = run.col, row = run.row;
        for (char c : run.text) {
            grid.put(col, row, static_cast<uint8_t>(c), 0);
            if (++col > physical_columns) {
                col = 1;
                ++row;
            }
        }
    }
    // Row by row, character 0 shown as the blank the ANSI output prints for it.
    static std::string chars(const Picture &p) {
        std::string out;
        for (int row = 1; row <= physical_rows; ++row) {
            for (int col = 1; col <= physical_columns; ++col)
                out += p.ch(col, row) == 0 ? ' ' : static_cast<char>(p.ch(col, row));
            out += '\n';
        }
        return out;
    }
    Picture grid;
};

class Flybox : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        // Two windows under the path of the box, so that the screen under it is not blank.
        open_filled({10, 3, 12, 40}, 'a', 0x1F);
        open_filled({30, 10, 8, 30}, 'b', 0x2E);
    }

    static void open_filled(const Frame &f, uint8_t ch, uint8_t attr) {
        int16_t h = wn_createw(static_cast<int16_t>(f.rows), static_cast<int16_t>(f.cols),
                               static_cast<int16_t>(f.col), static_cast<int16_t>(f.row), 1, 1,
                               static_cast<int16_t>(f.rows), static_cast<int16_t>(f.cols), 0, 5,
                               "name", nullptr);
        ASSERT_GE(h, 0);
        ASSERT_EQ(0, wn_openw(h));
        ts::test::fill_tile(h, 0, ch, attr);
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, physical_columns, physical_rows);
    }

    // What a full recomposition gives (the display shows it already).
    static Picture composed() {
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, physical_columns, physical_rows);
        return Picture::of(alt_scr);
    }
};

TEST_F(Flybox, NoStepsDrawsNothingAndDoesNotSleep) {
    for (uint8_t m : {uint8_t{1}, uint8_t{3}}) {
        SCOPED_TRACE("method " + std::to_string(m));
        const Picture shown = Picture::of_display();
        ts::test::paint(alt_scr, '~', 0x70);
        method = m;
        ts::test::StdoutCapture out;
        wn_flybox(40, 12, 1, 1, 20, 5, 10, 30, 0, 500, box1, kFg, kBg);
        EXPECT_EQ("", out.finish());
        method = 1;
        EXPECT_EQ(0u, ts_mem_sleeps());
        EXPECT_EQ(0u, ts_mem_slept());
        EXPECT_EQ(shown.text(), Picture::of_display().text());
        EXPECT_EQ(Picture('~', 0x70).text(), Picture::of(alt_scr).text());  // nothing composed
    }
}

// Many steps across the whole 16-bit range: the sum of 13,776 single-precision steps of the
// interior width from -32768 toward 32767 is 32768.9, past the end value and beyond 16 bits,
// whose conversion to 16 bits is undefined (the float-cast sanitizer of the fuzz build reports
// it). The last frame is drawn with the width held at 32767, and the screen is left as it was.
TEST_F(Flybox, ManyStepsAcrossTheWholeRangeStayWithin16Bits) {
    const Picture before = Picture::of_display();
    k_drawbox(1, 1, 3, 32767, 5, box1, kFg, kBg);
    const Picture widest = Picture::of_display();
    composed();
    ASSERT_EQ(before.text(), Picture::of_display().text());
    std::vector<Picture> frames;
    {
        FrameRecorder recorder(1);
        wn_flybox(1, 1, 3, -32768, 1, 1, 3, 32767, 13777, 0, box1, kFg, kBg);
        frames = recorder.frames;
    }
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(widest.text(), frames[0].text());
    EXPECT_EQ(before.text(), Picture::of_display().text());
}

TEST_F(Flybox, VideoMethodShowsEachFrameAloneAndRestoresTheScreen) {
    for (const Path &p : kPaths) {
        SCOPED_TRACE(p.what);
        const Picture before = Picture::of_display();
        uint16_t sleeps = ts_mem_sleeps();
        std::vector<Picture> frames;
        {
            FrameRecorder recorder;
            flybox(p);
            frames = recorder.frames;
        }
        ASSERT_EQ(p.frames.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            // The frame alone: the one before it was erased first.
            EXPECT_EQ(with_box(before, p.frames[i], box1, kBoxAttr).text(), frames[i].text());
        }
        EXPECT_EQ(before.text(), Picture::of_display().text());
        EXPECT_EQ(sleeps + p.frames.size(), ts_mem_sleeps());
    }
}

TEST_F(Flybox, SleepsAFiftiethOfTheDelayPerFrame) {
    const struct {
        uint16_t delay;
        uint32_t ms;
    } cases[] = {{0, 0}, {49, 0}, {50, 1}, {99, 1}, {500, 10}, {65535, 1310}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delay);
        uint32_t slept = ts_mem_slept();
        uint16_t sleeps = ts_mem_sleeps();
        flybox(kPaths[0], c.delay);
        EXPECT_EQ(4u, static_cast<unsigned>(ts_mem_sleeps() - sleeps));
        EXPECT_EQ(4 * c.ms, ts_mem_slept() - slept);
    }
}

TEST_F(Flybox, AnsiMethodErasesFromTheComposedPicture) {
    const Path &p = kPaths[0];
    const Picture picture = composed();
    const Picture shown = Picture::of_display();
    ts::test::paint(alt_scr, '~', 0x70);  // flybox must compose it anew
    method = 3;
    ts::test::StdoutCapture out;
    flybox(p);
    std::string output = out.finish();
    method = 1;
    EXPECT_EQ(picture.text(), Picture::of(alt_scr).text());
    EXPECT_EQ(shown.text(), Picture::of_display().text());
    EXPECT_EQ(0, frozen);
    EXPECT_EQ(4u, ts_mem_sleeps());

    std::vector<ts::test::AnsiRun> runs = ts::test::text_runs(output);
    ASSERT_FALSE(runs.empty());
    // The composition sends one cell; then each frame is drawn a row at a time (the top and
    // bottom rows in one run each, an interior row as its two sides) and erased by sending its
    // rectangle of the composed picture, one row per run.
    EXPECT_EQ(1, runs[0].row);
    EXPECT_EQ(1, runs[0].col);
    EXPECT_EQ(1u, runs[0].text.size());
    Terminal terminal(picture);
    size_t next = 1;
    for (const Frame &f : p.frames) {
        SCOPED_TRACE("frame at " + std::to_string(f.col) + ", " + std::to_string(f.row));
        size_t cells = static_cast<size_t>(2 + f.rows * (f.cols > 0 ? 2 : 1));
        ASSERT_LE(next + cells + static_cast<size_t>(f.rows) + 2, runs.size());
        for (size_t i = 0; i < cells; ++i) terminal.print(runs[next++]);
        EXPECT_EQ(Terminal::chars(with_box(picture, f, box1, kBoxAttr)),
                  Terminal::chars(terminal.grid));
        for (int r = 0; r < f.rows + 2; ++r) {
            const ts::test::AnsiRun &run = runs[next++];
            EXPECT_EQ(f.row + r, run.row);
            EXPECT_EQ(f.col, run.col);
            EXPECT_EQ(static_cast<size_t>(f.cols + 2), run.text.size());
            terminal.print(run);
        }
        EXPECT_EQ(Terminal::chars(picture), Terminal::chars(terminal.grid));
    }
    EXPECT_EQ(runs.size(), next);
}

TEST_F(Flybox, MethodsThatReachNoDisplayComposeOffScreenToo) {
    const Picture picture = composed();
    const Picture shown = Picture::of_display();
    for (uint8_t m : {uint8_t{0}, uint8_t{2}}) {
        SCOPED_TRACE("method " + std::to_string(m));
        ts::test::paint(alt_scr, '~', 0x70);
        uint16_t sleeps = ts_mem_sleeps();
        method = m;
        ts::test::StdoutCapture out;
        flybox(kPaths[0]);
        EXPECT_EQ("", out.finish());
        method = 1;
        EXPECT_EQ(picture.text(), Picture::of(alt_scr).text());
        EXPECT_EQ(shown.text(), Picture::of_display().text());
        EXPECT_EQ(4, ts_mem_sleeps() - sleeps);
    }
}

TEST_F(Flybox, AFrameWhoseSaveFailsIsErasedByRecomposingItsRectangle) {
    const Path &p = kPaths[0];
    // Each frame saves a block record and then its cells: two allocations a frame.
    const struct {
        int32_t allocations_before;
    } cases[] = {{0}, {1}, {2}, {5}, {7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.allocations_before);
        const Picture before = Picture::of_display();
        ts_mem_key(0x1C0D, 0);  // for the allocator's keystroke wait
        ts::core::heap_fail_after(c.allocations_before);
        ts::test::StdoutCapture out;
        flybox(p);
        std::string text = out.finish();
        ts::core::heap_fail_after(-1);
        EXPECT_EQ("Out of memory", text);
        EXPECT_EQ(before.text(), Picture::of_display().text());
        // Put the screen right for the next case.
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, physical_columns, physical_rows);
    }
}

}  // namespace
