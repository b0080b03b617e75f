// The scenarios on Tessella: the terminal backend writes to the output file as it would to a
// terminal of type xterm-256color, 80 x 25. Every exported call that changes the screen
// presents when it returns: that is one update.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/terminal_backend.h"
#include "scenarios.h"
#include "tessella_platform.h"

namespace bench {

namespace {

// Colour numbers as Tessella takes them. Colour 0 is remapped to white on blue, so that
// the rows teletype output scrolls in match; black is reached through colour 8.
constexpr int kFgText = 7, kBgText = 1, kFgBlack = 8, kBgCyan = 3;
constexpr uint8_t kFrameAttr = 0x1F;  // bright white on blue

// What the scenario steps share. `pad` stays -1 until prepare_pad creates the window, and the
// titles are kept here so that the pointers given to wn_createw outlive open_windows.
struct Tess {
    Recorder *rec = nullptr;
    char titles[kWindows][16] = {};
    int16_t pad = -1;
};

void start(int fd, bool utf8) {
    ts::platform::terminal::Options o;
    // Input comes from the null device, so a read finds end of file and no keystroke can disturb
    // the run.
    o.in_fd = open("/dev/null", O_RDONLY);
    o.out_fd = fd;
    o.term = "xterm-256color";
    o.utf8 = utf8 ? 1 : 0;
    o.signals = false;
    o.cols = kCols;
    o.rows = kRows;
    ts::platform::terminal::start(o);
    ts::platform::select(ts::platform::terminal::backend());
    wn_init();
    error_flag = 0;
    default_box = box1;
    scroll_bars_on = thumbwheels_on = 0;
    active_attr = inactive_attr = kFrameAttr;
    // Number 0 now maps to 7 on 1, so attribute(0, 0) gives 1 * 16 + 7 = 0x17, the same as
    // ordinary text. Foreground 8 takes over the entry for black.
    ibm_fcolor_table[0] = kFgText;
    ibm_bcolor_table[0] = kBgText;
    ibm_fcolor_table[kFgBlack] = 0;
    wn_hidecur();
}

// Creates and fills each window before opening it. Handles are not stored: later steps use the
// creation index as the handle, so this must run first and in this order.
void open_windows(Tess &t) {
    for (int i = 0; i < kWindows; ++i) {
        title(i, t.titles[i]);
        bool zooms = i == kWindows - 1;
        // The shared coordinates count from 0 and these calls from 1, hence the added ones: window
        // 0's frame at (2, 1) is passed as (3, 2).
        int16_t w = wn_createw(zooms ? kZoomRows : kInnerRows, zooms ? kZoomCols : kInnerCols,
                               static_cast<int16_t>(frame_col(i) + 1),
                               static_cast<int16_t>(frame_row(i) + 1), 1, 1, kInnerRows,
                               kInnerCols, 0, 5, t.titles[i], nullptr);
        // The ten lines of 30 characters cover the whole virtual screen of the other windows, but
        // only a corner of this one's 23 rows of 78, so the rest is given its colours here.
        if (zooms) vs_clrvs(w, 0, kFgText, kBgText);
        for (int j = 0; j < kInnerRows; ++j) {
            char text[kInnerCols + 1];
            line(i, j, text);
            vs_puts(w, 0, 1, static_cast<int16_t>(j + 1), kInnerCols, kFgText, kBgText, text);
        }
        wn_openw(w);
        t.rec->update();
    }
}

// Forty steps left and forty back, 80 updates, leave the window where it began: from column 46 to
// 6 and back to 46.
void drag(Tess &t) {
    for (int dx : {-1, 1})
        for (int k = 0; k < kDragSteps; ++k) {
            wn_movew(kWindows - 1, static_cast<int16_t>(dx), 0);
            t.rec->update();
        }
}

// The windows were opened in the order 0 to 11, so each call raises the one then at the bottom,
// and every round ends with the stack in its starting order.
void raise(Tess &t) {
    for (int round = 0; round < kRaiseRounds; ++round)
        for (int16_t i = 0; i < kWindows; ++i) {
            wn_openw(i);
            t.rec->update();
        }
}

void type_chars(Tess &t) {
    const char *text = typed_text();
    // The second element stays zero and ends the string; only the first changes from one character
    // to the next.
    char one[2] = {0, 0};
    for (int n = 0; n < kTextLength; ++n) {
        one[0] = text[n];
        vs_format(kTypeWindow, 0, kFgText, kBgText, one);
        t.rec->update();
    }
}

void type_lines(Tess &t) {
    const char *text = typed_text();
    // Large enough for the whole text as a single line with its terminator.
    char line_text[kTextLength + 1];
    for (int n = 0; n < kTextLength;) {
        int k = 0;
        while (n < kTextLength) {
            char c = text[n++];
            line_text[k++] = c;
            // The newline is stored before the loop stops, so it is sent with its line. A last
            // piece without a newline still goes out, as its own update.
            if (c == '\n') break;
        }
        line_text[k] = '\0';
        vs_format(kTypeWindow, 0, kFgText, kBgText, line_text);
        t.rec->update();
    }
}

void prepare_pad(Tess &t) {
    t.pad = wn_createw(kPadRows, kPadCols, kPadFrameCol + 1, kPadFrameRow + 1, 1, 1,
                       kPadInnerRows, kPadInnerCols, 0, 5, kPadTitle, nullptr);
    char run[kPadCols + 1];
    for (int r = 0; r < kPadRows; ++r) {
        // Writes each row as runs of one colour, since a vs_puts call takes a single colour pair.
        // The first cell of a run always matches itself, so every pass advances c.
        for (int c = 0; c < kPadCols;) {
            bool cyan = pad_cyan(r, c);
            int k = 0, from = c;
            while (c < kPadCols && pad_cyan(r, c) == cyan) run[k++] = pad_char(r, c++);
            run[k] = '\0';
            vs_puts(t.pad, 0, static_cast<int16_t>(from + 1), static_cast<int16_t>(r + 1),
                    static_cast<int16_t>(k), cyan ? kFgBlack : kFgText, cyan ? kBgCyan : kBgText,
                    run);
        }
    }
    wn_openw(t.pad);
}

void scroll_pad(Tess &t) {
    for (int k = 0; k < kPadSteps; ++k) {
        wn_scrollvs(t.pad, 0, 0, 1);
        t.rec->update();
    }
}

void zoom(Tess &t) {
    // Each call switches between zoomed and restored, so the even count of 20 leaves the window
    // restored.
    for (int k = 0; k < 2 * kZoomRounds; ++k) {
        wn_zoomw();
        t.rec->update();
    }
}

}  // namespace

void run_tessella(Scenario s, bool utf8, Recorder &recorder) noexcept {
    static Tess t;
    t.rec = &recorder;
    start(recorder.fd, utf8);
    if (s != Scenario::open) {
        bool record = recorder.record;
        // Opening the windows is set-up here, so its update calls must not be recorded. The
        // caller's setting is put back afterwards, as it may have been false.
        recorder.record = false;
        open_windows(t);
        recorder.record = record;
    }
    if (s == Scenario::type_chars || s == Scenario::type_lines) {
        // Typing starts from an empty window with the cursor at its first cell, which is set up
        // before the measured part.
        vs_clrvs(kTypeWindow, 0, kFgText, kBgText);
        vs_locatecur(kTypeWindow, 0, 1, 1);
    }
    if (s == Scenario::scroll) prepare_pad(t);
    void (*work)(Tess &) = nullptr;
    switch (s) {
        case Scenario::open: work = open_windows; break;
        case Scenario::drag: work = drag; break;
        case Scenario::raise: work = raise; break;
        case Scenario::type_chars: work = type_chars; break;
        case Scenario::type_lines: work = type_lines; break;
        case Scenario::scroll: work = scroll_pad; break;
        case Scenario::zoom: work = zoom; break;
    }
    // The lambda must convert to the plain function pointer Work, so it cannot capture `work`; a
    // static variable can be used without a capture.
    static void (*chosen)(Tess &) = nullptr;
    chosen = work;
    recorder.begin();
    bench_measured_region([](void *c) { chosen(*static_cast<Tess *>(c)); }, &t);
    recorder.end();
    // Comes after recorder.end(), so the shutdown stays outside the measured part.
    ts_reset();
}

}  // namespace bench
