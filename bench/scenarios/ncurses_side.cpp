// The same scenarios on ncurses 6 with its panel library: newterm on the output file with
// TERM=xterm-256color and 80 x 25, leaveok and a hidden cursor. One update is
// update_panels() and doupdate().
#include <curses.h>
#include <panel.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "scenarios.h"

namespace bench {

namespace {

// Numbering starts at 1 because curses keeps pair 0 for the terminal's default colours.
constexpr short kText = 1, kFrame = 2, kCyanPair = 3, kBackground = 4;

// The panels show the windows in win and pad_win. typing shares its cells with one of those
// windows, while pad is never shown itself: parts of it are copied into pad_win.
struct Curses {
    Recorder *rec = nullptr;
    WINDOW *win[kWindows] = {};
    PANEL *panel[kWindows] = {};
    WINDOW *typing = nullptr;
    WINDOW *pad = nullptr, *pad_win = nullptr;
    PANEL *pad_panel = nullptr;
};

// update_panels() composes the stack into the virtual screen and doupdate() sends what differs
// from the terminal. The recorder reads the file size, so it has to come last.
void update(Curses &c) {
    update_panels();
    doupdate();
    c.rec->update();
}

void start(FILE *out, FILE *in) {
    // The output is a file and cannot be asked for its size, so the environment must give type and
    // size before newterm() reads them.
    setenv("TERM", "xterm-256color", 1);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    newterm("xterm-256color", out, in);
    start_color();
    init_pair(kText, COLOR_WHITE, COLOR_BLUE);
    init_pair(kFrame, kBrightWhite, COLOR_BLUE);
    init_pair(kCyanPair, COLOR_BLACK, COLOR_CYAN);
    init_pair(kBackground, COLOR_WHITE, COLOR_BLACK);
    curs_set(0);
    leaveok(stdscr, TRUE);
    bkgd(COLOR_PAIR(kBackground) | ' ');
    wnoutrefresh(stdscr);
    // Paints the empty background now, ahead of the measured part, so that no scenario pays for
    // the first clearing of the screen.
    doupdate();
}

// The frame as box() draws it, in the frame colour, and the title two cells in.
void frame(WINDOW *w, const char *name) {
    chtype a = COLOR_PAIR(kFrame);
    // Each border character carries the frame's pair itself; the attribute set below affects only
    // the title, which must follow the border because it overwrites part of the top line.
    wborder(w, ACS_VLINE | a, ACS_VLINE | a, ACS_HLINE | a, ACS_HLINE | a, ACS_ULCORNER | a,
            ACS_URCORNER | a, ACS_LLCORNER | a, ACS_LRCORNER | a);
    wattrset(w, COLOR_PAIR(kFrame));
    mvwaddstr(w, 0, 2, name);
    // Back to the text pair, which draw_window() relies on for the lines it writes next.
    wattrset(w, COLOR_PAIR(kText));
}

void draw_window(Curses &c, int i) {
    WINDOW *w = c.win[i];
    werase(w);
    char name[16];
    title(i, name);
    frame(w, name);
    for (int j = 0; j < kInnerRows; ++j) {
        char text[kInnerCols + 1];
        line(i, j, text);
        mvwaddnstr(w, 1 + j, 1, text, kInnerCols);
    }
}

// Both the measured work of the open scenario and the setup of the others. Each new panel goes on
// top, so a higher index covers a lower one.
void open_windows(Curses &c) {
    for (int i = 0; i < kWindows; ++i) {
        WINDOW *w = newwin(kInnerRows + 2, kInnerCols + 2, frame_row(i), frame_col(i));
        leaveok(w, TRUE);
        wbkgd(w, COLOR_PAIR(kText) | ' ');
        c.win[i] = w;
        draw_window(c, i);
        c.panel[i] = new_panel(w);
        update(c);
    }
}

void drag(Curses &c) {
    PANEL *p = c.panel[kWindows - 1];
    int col = frame_col(kWindows - 1), row = frame_row(kWindows - 1);
    // Goes kDragSteps columns left and the same number back, so the window ends where it began and
    // the final picture is that of the opened windows.
    for (int dx : {-1, 1})
        for (int k = 0; k < kDragSteps; ++k) {
            col += dx;
            move_panel(p, row, col);
            update(c);
        }
}

void raise(Curses &c) {
    for (int round = 0; round < kRaiseRounds; ++round)
        for (int i = 0; i < kWindows; ++i) {
            // Raising the panels in index order restores the original stacking by the end of each
            // round, so the final picture does not change.
            top_panel(c.panel[i]);
            update(c);
        }
}

void prepare_typing(Curses &c) {
    // The derived window covers only the interior, so wrapping and scrolling leave the frame
    // alone.
    c.typing = derwin(c.win[kTypeWindow], kInnerRows, kInnerCols, 1, 1);
    // Changes made through the derived window must also mark the parent as changed, since the
    // panel belongs to the parent and would otherwise miss them.
    syncok(c.typing, TRUE);
    scrollok(c.typing, TRUE);
    leaveok(c.typing, TRUE);
    wbkgdset(c.typing, COLOR_PAIR(kText) | ' ');
    wattrset(c.typing, COLOR_PAIR(kText));
    werase(c.typing);
    wmove(c.typing, 0, 0);
    update_panels();
    doupdate();
}

void type_chars(Curses &c) {
    const char *text = typed_text();
    for (int n = 0; n < kTextLength; ++n) {
        waddch(c.typing, static_cast<unsigned char>(text[n]));
        update(c);
    }
}

void type_lines(Curses &c) {
    const char *text = typed_text();
    for (int n = 0; n < kTextLength; ++n) {
        waddch(c.typing, static_cast<unsigned char>(text[n]));
        if (text[n] == '\n') update(c);
    }
    // Shows the text after the last newline, which the loop has not sent yet.
    update(c);
}

void show_pad(Curses &c, int top) {
    // The target's last row and column are inclusive, so this fills exactly the interior. FALSE
    // copies blanks as well; otherwise old characters would show through them.
    copywin(c.pad, c.pad_win, top, 0, 1, 1, kPadInnerRows, kPadInnerCols, FALSE);
}

void prepare_pad(Curses &c) {
    c.pad = newpad(kPadRows, kPadCols);
    for (int r = 0; r < kPadRows; ++r)
        for (int col = 0; col < kPadCols; ++col)
            mvwaddch(c.pad, r, col,
                     static_cast<chtype>(static_cast<unsigned char>(pad_char(r, col))) |
                         COLOR_PAIR(pad_cyan(r, col) ? kCyanPair : kText));
    c.pad_win = newwin(kPadInnerRows + 2, kPadInnerCols + 2, kPadFrameRow, kPadFrameCol);
    leaveok(c.pad_win, TRUE);
    wbkgd(c.pad_win, COLOR_PAIR(kText) | ' ');
    frame(c.pad_win, kPadTitle);
    // The first view is drawn and sent during setup, which is why scroll_pad() starts at 1. It
    // ends with pad row kPadSteps at the top, as expected() assumes.
    show_pad(c, 0);
    c.pad_panel = new_panel(c.pad_win);
    update_panels();
    doupdate();
}

void scroll_pad(Curses &c) {
    for (int k = 1; k <= kPadSteps; ++k) {
        show_pad(c, k);
        update(c);
    }
}

// The panel is hidden while its window changes size, so that what it leaves is repainted.
void place(Curses &c, int row, int col, int rows, int cols) {
    PANEL *p = c.panel[kWindows - 1];
    WINDOW *w = c.win[kWindows - 1];
    hide_panel(p);
    // A window cannot be moved to where it would run off the screen. Growing to 80 x 25 therefore
    // moves to 0, 0 first, and shrinking resizes first, because the full-size window fits nowhere
    // else.
    if (rows > getmaxy(w)) {
        move_panel(p, row, col);
        wresize(w, rows, cols);
    } else {
        wresize(w, rows, cols);
        move_panel(p, row, col);
    }
    replace_panel(p, w);
    // The old frame and text are still laid out for the previous size, so the window is redrawn
    // before it is shown again.
    draw_window(c, kWindows - 1);
    show_panel(p);
    update(c);
}

void zoom(Curses &c) {
    int last = kWindows - 1;
    // Each round makes two updates, full screen and back, and ends with the original place and
    // size.
    for (int k = 0; k < kZoomRounds; ++k) {
        place(c, 0, 0, kRows, kCols);
        place(c, frame_row(last), frame_col(last), kInnerRows + 2, kInnerCols + 2);
    }
}

}  // namespace

void run_ncurses(Scenario s, bool utf8, Recorder &recorder) noexcept {
    static Curses c;
    c.rec = &recorder;
    // Makes ncurses draw lines as Unicode characters instead of switching character sets; it is
    // read at initialization, so it must be set before start().
    if (utf8) setenv("NCURSES_NO_UTF8_ACS", "1", 1);
    // The stream gets a descriptor of its own, and recorder.fd stays available for reading the
    // file size.
    FILE *out = fdopen(dup(recorder.fd), "w");
    FILE *in = fopen("/dev/null", "r");
    start(out, in);
    if (s != Scenario::open) {
        bool record = recorder.record;
        // Opening the windows as setup also goes through update(); with recording off it stores no
        // offsets.
        recorder.record = false;
        open_windows(c);
        recorder.record = record;
    }
    if (s == Scenario::type_chars || s == Scenario::type_lines) prepare_typing(c);
    if (s == Scenario::scroll) prepare_pad(c);
    // Static, so that the lambda below needs no capture and converts to the plain function pointer
    // that bench_measured_region() takes.
    static void (*chosen)(Curses &) = nullptr;
    switch (s) {
        case Scenario::open: chosen = open_windows; break;
        case Scenario::drag: chosen = drag; break;
        case Scenario::raise: chosen = raise; break;
        case Scenario::type_chars: chosen = type_chars; break;
        case Scenario::type_lines: chosen = type_lines; break;
        case Scenario::scroll: chosen = scroll_pad; break;
        case Scenario::zoom: chosen = zoom; break;
    }
    // All setup output is already in the file, so it lies before start: the replay feeds it first
    // but counts no changes for it.
    recorder.begin();
    bench_measured_region([](void *p) { chosen(*static_cast<Curses *>(p)); }, &c);
    recorder.end();
    // Comes after end(), and its bytes lie beyond the last recorded offset, so the replay never
    // sees the screen being restored.
    endwin();
}

}  // namespace bench
