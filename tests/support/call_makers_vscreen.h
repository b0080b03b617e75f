// The call makers of operations 73 to 101 of the call-sequence generator
// (tests/support/call_sequence.h), virtual screens: writing, filling, scrolling, thumbwheels
// and the line editors. Each draws its arguments from the session's bytes in a fixed order and
// makes its call, so that the same bytes always give the same calls.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/heap.h"
#include "call_maker.h"
#include "call_session.h"
#include "tessella.h"
#include "tessella_platform.h"
#include "vscreen/editor_heap.h"

// The call's text becomes the name the traces and failure messages show.
#define CALL(expr) (r.name = #expr, r.result = (expr), r.code = true)
#define DO(expr) (r.name = #expr, static_cast<void>(expr))

namespace ts::calls {

// Text of a format from the input: literal bytes (a percent sign doubled) and then conversions
// of the arguments int, string, int, string in that order, as many of them as the input says,
// each with the flags, width and precision its conversion allows. An unsigned conversion is
// given its value made non-negative, so that the int passed is also that unsigned value.
template <typename Input>
std::string printf_format(Session<Input> &s, int &first, int &second) {
    // The index is drawn modulo 7, the length of this list, so a conversion added here needs that
    // number changed too.
    static constexpr char kIntegers[] = {'d', 'i', 'u', 'x', 'X', 'o', 'c'};
    std::string format;
    // Appends up to 40 bytes of input that print as themselves: the text 5% goes in as 5%%, so it
    // cannot start a conversion that has no argument.
    auto literal = [&] {
        std::string text = s.in_.ConsumeRandomLengthString(40);
        for (char c : text) {
            // The format is passed on through c_str(), so a zero byte would end it early and cut
            // off the conversions after it.
            if (c == '\0') continue;
            format += c;
            if (c == '%') format += '%';
        }
    };
    // Adds a field width or none: a byte below 100 adds nothing, 130 gives 10, and 230 or more
    // draws a second byte and multiplies it by 4, so 200 gives 800 and the largest width is 1020.
    auto width = [&] {
        uint8_t b = s.byte();
        if (b < 100) return;
        format += std::to_string(b < 230 ? b % 40 : s.byte() * 4);
    };
    // Writes everything after the percent sign, which the loop below has already added. The value
    // is a reference because the choice of conversion may change it.
    auto integer = [&](int &value) {
        char conversion = kIntegers[s.byte() % 7];
        // One byte holds the choices as bits, and the parts are appended in the order printf
        // demands: flags, width, precision, conversion. For d with flags 35 (1 + 2 + 32), a width
        // byte of 130 and a precision byte of 42, the text is -+10.12d.
        uint8_t flags = s.byte();
        bool is_char = conversion == 'c', is_signed = conversion == 'd' || conversion == 'i';
        if (flags & 1) format += '-';
        if (!is_char && is_signed && (flags & 2)) format += '+';
        if (!is_char && is_signed && (flags & 4)) format += ' ';
        if (!is_char && !is_signed && (flags & 8)) format += '#';
        if (!is_char && (flags & 16)) format += '0';
        width();
        if (!is_char && (flags & 32)) format += "." + std::to_string(s.byte() % 30);
        format += conversion;
        // Clearing the top bit turns -1 into 2147483647. This changes the caller's variable, so
        // the format must be built before the arguments are passed.
        if (!is_signed && !is_char) value &= 0x7FFFFFFF;
    };
    // Unlike the integer helper, this one writes its own percent sign. The precision, when
    // present, is 0 to 255 and limits how many bytes of the string are printed.
    auto string = [&] {
        format += s.byte() & 1 ? "%-" : "%";
        width();
        if (s.byte() & 1) format += "." + std::to_string(s.byte());
        format += 's';
    };
    // From 0 to 4 conversions, never more than the four arguments supplied. Fewer are fine, since
    // printf ignores arguments left over.
    int conversions = s.byte() % 5;
    literal();
    for (int k = 0; k < conversions; ++k) {
        // Even positions take the integers and odd ones the strings: k = 0 uses first, k = 2 uses
        // second, and k = 1 and 3 are strings. This must match the order i, str, j, str2 in
        // operation 78.
        if (k % 2 == 0) {
            format += '%';
            integer(k == 0 ? first : second);
        } else {
            string();
        }
        literal();
    }
    return format;
}

// Inserts or deletes rows or columns of a region of a virtual screen.
template <typename Input>
void shift_rows_or_columns(Session<Input> &s, Result &r, int op) {
    // Declarators in one declaration are evaluated from left to right, which fixes the order of
    // the draws. All nine values are drawn before op is looked at, so the four operations read
    // their input alike.
    int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(), c = s.num(), d = s.num();
    int16_t n = s.num(), f = s.colour(), g = s.colour();
    // Each call is written out because CALL records its text: the name then shows the function
    // itself. The op values tested must agree with the table entries that point here; any other
    // value would make no call.
    if (op == 81) CALL(vs_insrow(w, t, a, b, c, d, n, f, g));
    if (op == 82) CALL(vs_delrow(w, t, a, b, c, d, n, f, g));
    if (op == 83) CALL(vs_inscolumn(w, t, a, b, c, d, n, f, g));
    if (op == 84) CALL(vs_delcolumn(w, t, a, b, c, d, n, f, g));
}

// Clears a virtual screen, or the part of it before or after its cursor.
template <typename Input>
void clear_part(Session<Input> &s, Result &r, int op) {
    // The four clearing calls share one argument list, so the draws are common and only the
    // function differs by op.
    int16_t w = s.window(), t = s.tile(), f = s.colour(), g = s.colour();
    if (op == 85) CALL(vs_clrvs(w, t, f, g));
    if (op == 86) CALL(vs_clreol(w, t, f, g));
    if (op == 87) CALL(vs_clrbol(w, t, f, g));
    if (op == 88) CALL(vs_clrtoend(w, t, f, g));
}

// The entries run in order of number, 73 + 29 - 1 = 101, and the size in the return type must
// follow any change. Entries 81 to 88 share two functions, which tell their operations apart by
// the op they are given.
template <typename Input>
constexpr std::array<CallMaker<Input>, 29> virtual_screen_calls() {
    using S = Session<Input>;
    return {{
        {73, "vs_putc", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(), f = s.colour(), b = s.colour();
            // Mostly a character from 0 to 255; 16 of the 256 byte values draw any number instead,
            // so values outside a byte are tried too.
            int16_t ch = s.byte() < 240 ? s.byte() : s.num();
            CALL(vs_putc(w, t, c, rw, f, b, ch));
        }},
        {74, "vs_puts", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num(), n = s.num(), f = s.colour(), b = s.colour();
            const char *str = s.text(true);
            CALL(vs_puts(w, t, c, rw, n, f, b, str));
        }},
        {75, "vs_putscenter", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            const char *str = s.text(true);
            int16_t f = s.colour(), b = s.colour(), rw = s.num();
            CALL(vs_putscenter(w, t, str, f, b, rw));
        }},
        {76, "wn_putslist", [](S &s, Result &r, int) {
            r.name = "wn_putslist";
            std::vector<const char *> list;
            int n = s.byte() % 30;
            for (int i = 0; i < n; ++i) list.push_back(s.text(false));
            // The null pointer marks the end of the list, so a list of no strings still has one
            // element. It must be added before data() is taken, as growth can move the elements.
            list.push_back(nullptr);
            int16_t f = s.colour(), b = s.colour(), x = s.num(), y = s.num(), fr = static_cast<int16_t>(s.byte() % 7);
            const char *n1 = s.text(true), *n2 = s.text(true);
            // The list is built even when null is passed in its place, so the draws before this
            // point do not depend on that choice.
            CALL(wn_putslist(s.byte() < 10 ? nullptr : list.data(), f, b, x, y, fr, n1, n2));
        }},
        {77, "vs_format", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), f = s.colour(), b = s.colour();
            const char *str = s.text(true);
            CALL(vs_format(w, t, f, b, str));
        }},
        {78, "vs_printf", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), f = s.colour(), b = s.colour();
            const char *str = s.text(false);
            // Drawn for every case, also those that do not print it, so the bytes used up to the
            // switch are the same whichever case follows.
            int i = s.in_.template ConsumeIntegral<int>();
            switch (s.byte() % 6) {
                // The text goes in as an argument and not as the format, so percent signs in it
                // are printed and not taken as conversions.
                case 0: CALL(vs_printf(w, t, f, b, "%s", str)); break;
                case 1: CALL(vs_printf(w, t, f, b, "%d\t%c\n%s\r", i, 'x', str)); break;
                // An int needs at most 11 characters, so the width pads it to 600, and at least
                // 601 characters come out before the text starts.
                case 2: CALL(vs_printf(w, t, f, b, "%600d|%s", i, str)); break;
                case 3: CALL(vs_printf(w, t, f, b, "\t\t\t\t\t\t\t\t\t\t\t\t%s\t", str)); break;
                // The braces are required: without them the jump to the default case would cross
                // the initialisation of format, which C++ rejects.
                case 4: {
                    // A format of the input's own, whose conversions match the arguments given:
                    // a format that does not match its arguments is undefined in C.
                    const char *str2 = s.text(false);
                    int j = s.in_.template ConsumeIntegral<int>();
                    // This may clear the sign bit of i and j, so it has to come before the call
                    // that passes them.
                    std::string format = printf_format(s, i, j);
                    // The three assignments do by hand what CALL does, with a name that reads
                    // format instead of format.c_str().
                    r.name = "vs_printf(w, t, f, b, format, i, str, j, str2)";
                    r.result = vs_printf(w, t, f, b, format.c_str(), i, str, j, str2);
                    r.code = true;
                    break;
                }
                default: CALL(vs_printf(w, t, f, b, "")); break;
            }
        }},
        {79, "vs_fillchar", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(), c = s.num(), d = s.num();
            int16_t ch = s.num(), f = s.colour(), g = s.colour();
            CALL(vs_fillchar(w, t, a, b, c, d, ch, f, g));
        }},
        {80, "vs_fillattr", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num(), c = s.num(), d = s.num();
            int16_t f = s.colour(), g = s.colour();
            CALL(vs_fillattr(w, t, a, b, c, d, f, g));
        }},
        {81, "vs_insrow", shift_rows_or_columns<Input>},
        {82, "vs_delrow", shift_rows_or_columns<Input>},
        {83, "vs_inscolumn", shift_rows_or_columns<Input>},
        {84, "vs_delcolumn", shift_rows_or_columns<Input>},
        {85, "vs_clrvs", clear_part<Input>},
        {86, "vs_clreol", clear_part<Input>},
        {87, "vs_clrbol", clear_part<Input>},
        {88, "vs_clrtoend", clear_part<Input>},
        {89, "vs_drawbox", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), x = s.num(), y = s.num(), rw = s.num(), c = s.num();
            // Mostly a type from 0 to 6, and for 56 of the 256 byte values any number, so types
            // out of that range are tried as well.
            int16_t type = s.byte() < 200 ? static_cast<int16_t>(s.byte() % 7) : s.num();
            const char *b = s.box_set(true);
            int16_t f = s.colour(), g = s.colour();
            CALL(vs_drawbox(w, t, x, y, rw, c, type, b, f, g));
        }},
        {90, "wn_locatevs", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num();
            CALL(wn_locatevs(w, t, c, rw));
        }},
        {91, "wn_scrollvs", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num();
            CALL(wn_scrollvs(w, t, c, rw));
        }},
        {92, "vs_locatecur", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), c = s.num(), rw = s.num();
            CALL(vs_locatecur(w, t, c, rw));
        }},
        {93, "wn_togthumb", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), f = s.byte() < 200 ? static_cast<int16_t>(s.byte() % 4) : s.num();
            CALL(wn_togthumb(w, t, f));
        }},
        {94, "wn_movetwabs", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num();
            CALL(wn_movetwabs(w, t, a, b));
        }},
        {95, "wn_movetwrel", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            // The fractions are drawn into variables first, so that a always takes the earlier
            // input.
            double a = s.fraction(), b = s.fraction();
            CALL(wn_movetwrel(w, t, a, b));
        }},
        {96, "wn_locatetwabs", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), a = s.num(), b = s.num();
            CALL(wn_locatetwabs(w, t, a, b));
        }},
        {97, "wn_locatetwrel", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            double a = s.fraction(), b = s.fraction();
            CALL(wn_locatetwrel(w, t, a, b));
        }},
        {98, "wn_sync_tw_to_vs", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(wn_sync_tw_to_vs(w, t));
        }},
        {99, "wn_sync_vs_to_tw", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile();
            CALL(wn_sync_vs_to_tw(w, t));
        }},
        {100, "vs_gets", [](S &s, Result &r, int) {
            int16_t w = s.window(), t = s.tile(), sc = static_cast<int16_t>(s.byte() % 3);
            int16_t f = s.colour(), g = s.colour();
            // Mostly 0 to 99, otherwise any number, negative ones included. A max of 99 asks for a
            // buffer of 100 bytes; a negative max is passed on as it is, with a buffer of one
            // byte.
            int16_t max = s.byte() < 220 ? static_cast<int16_t>(s.byte() % 100) : s.num();
            // The buffer has max + 1 bytes, as the caller must give; or none at all.
            char *buffer = s.byte() < 15 ? nullptr
                                         : reinterpret_cast<char *>(s.scratch(static_cast<size_t>(max < 0 ? 0 : max) + 1));
            // The keys have to be queued before the call, since the editor runs to its end inside
            // it.
            s.queue_keys();
            CALL(vs_gets(w, t, sc, buffer, f, g, max));
        }},
        {101, "wn_edlin", [](S &s, Result &r, int op) {
            int16_t w = s.window(), t = s.tile();
            int16_t first = s.byte() < 200 ? 0 : static_cast<int16_t>(s.byte());
            int16_t width = s.num(), max = s.num(), pos = s.num(), c = s.num(), rw = s.num();
            int16_t f = s.colour(), g = s.colour();
            const uint16_t *keys = s.key_table();
            // The caller's string is a block of the standard heap, or null.
            char *text = nullptr;
            if (s.byte() >= 30) {
                std::string t0 = s.in_.ConsumeRandomLengthString(150);
                // The block must come from malloc because it is released with std::free below. The
                // extra byte holds the terminating zero, which the copy takes from c_str().
                text = static_cast<char *>(std::malloc(t0.size() + 1));
                std::memcpy(text, t0.c_str(), t0.size() + 1);
            }
            // Withholds the address of the string, not the string itself: text may still own a
            // block, which is freed below as usual.
            bool no_pointer = s.byte() < 15;
            s.queue_keys();
            if (s.byte() < 60) s.queue_mouse();
            // Keeps the address from before the edit, as the call can change text through its
            // pointer.
            char *given = text;
            CALL(wn_edlin(w, t, no_pointer ? nullptr : &text, first, width, max, pos, c, rw, f, g, keys));
            // On a failure the caller keeps its own string.
            if (r.result < 0 && text != given) fault("wn_edlin", op, "a failed edit replaced the string");
            // Frees what text points to now, which after a replacement is no longer the block in
            // given. When no string was made text is null, which free accepts.
            std::free(text);
        }},
    }};
}

}  // namespace ts::calls

#undef CALL
#undef DO
