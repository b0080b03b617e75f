// The error reporter wn_errorhandler with its message and operation-name tables.
#include <array>
#include <cstdio>
#include <string_view>

#include "core/api.h"
#include "core/operations.h"
#include "platform/platform.h"
#include "tessella.h"

namespace ts::core {

namespace {

// Messages by -code, for codes -1 to -12.
constexpr std::array<const char *, 12> kMessages = {
    "Passed bad window handle to",
    "Passed bad tile handle to",
    "Passed bad parameters to",
    "Passed NULL pointer to",
    "Function available only if screen frozen and or screen update method is DMA",
    "No active window to operate on in",
    "No active tile to operate on in",
    "Out of memory in",
    "Can't close last tile in a window in",
    "Exceeded maximum number of allowable windows in",
    "Exceeded maximum number of allowable tiles in",
    "Not enough space in active tile to split in",
};

// Operation names by index, from 1, in the order of Op. Some are abbreviations, printed as
// they stand.
constexpr auto kOperations = std::to_array<const char *>({
    "wn_delt",       "wn_actt",        "wn_updatew",     "wn_updatet",      "wn_closet",
    "wn_openw",      "wn_flybox",      "wn_delw",        "wn_freeze",       "wn_defrost",
    "wn_init",       "wn_suspw",       "wn_actw",        "wn_redraw",       "wn_draww",
    "wn_movew",      "wn_locatew",     "wn_zoomw",       "wn_createw",      "wn_createt",
    "wn_suspt",      "wn_opent",       "wn_scrollvs",    "wn_sizet",        "wn_namew",
    "wn_namet",      "wn_chgbord",     "wn_closew",      "wn_hidew",        "wn_swapt",
    "wn_togborder",  "wn_restorescr",  "wn_savescr",     "wn_locatevs",     "wn_moverng",
    "wn_chgbordrng", "wn_sizerng",     "wn_chgcolor",    "wn_chgcolorrng",  "wn_togbordrng",
    "vs_insrow",     "vs_delcolumn",   "vs_inscolumn",   "vs_delrow",       "vs_fillchar",
    "vs_puts",       "vs_locatecur",   "vs_printf",      "vs_putc",         "vs_gets",
    "vs_fillattr",   "v_smode",        "wn_togscroll",   "wn_togscrollrng", "wn_edlin",
    "wn_copyw",      "wn_copyt",       "wn_swapw",       "wn_openrelt",     "wn_openabst",
});

// The array takes its size from the list, so an operation added to one side only stops the build
// here. Equal sizes cannot reveal two swapped names, which is why the spot checks follow. The
// count is the value of Op::openabst, 60, so an operation placed after it must move
// kOperationCount as well.
static_assert(kOperations.size() == static_cast<size_t>(kOperationCount),
              "one operation name for each Op");

// Op counts from 1 and the array from 0: Op::delt, 1, reads element 0. There is no range check, so
// only a named Op may be passed; a raw index goes through operation_of instead.
constexpr std::string_view name_of(Op op) noexcept {
    return kOperations[static_cast<size_t>(index_of(op) - 1)];
}

// Spot checks that the names still line up with Op where the table changes prefix.
static_assert(name_of(Op::delt) == "wn_delt");
static_assert(name_of(Op::togbordrng) == "wn_togbordrng");
// Togbordrng is 40 and insrow 41, so this pair of checks pins the step from wn_ to vs_ names; a
// name lost or doubled earlier in the list would shift both.
static_assert(name_of(Op::insrow) == "vs_insrow");
static_assert(name_of(Op::fillattr) == "vs_fillattr");
static_assert(name_of(Op::smode) == "v_smode");
static_assert(name_of(Op::togscroll) == "wn_togscroll");
static_assert(name_of(Op::openabst) == "wn_openabst");

constexpr size_t kLineBuffer = 534;  // the reporter's input buffer

// A code or index outside the tables prints a clear fallback instead of reading past them.
void message_of(int16_t code, char *text, size_t size) noexcept {
    // Negated as an int, so that -32768 becomes 32768 instead of overflowing 16 bits. Code -3
    // gives index 3 and reads element 2, "Passed bad parameters to"; zero and positive codes give
    // an index below 1 and take the fallback.
    int index = -static_cast<int>(code);
    if (index >= 1 && index <= static_cast<int>(kMessages.size()))
        std::snprintf(text, size, "%s", kMessages[static_cast<size_t>(index - 1)]);
    else
        std::snprintf(text, size, "Unknown error %d in", code);
}

// Takes a plain number because wn_errorhandler is exported and can be handed a value that is no
// Op: 41 gives "vs_insrow", while 0 or 61 gives "operation 0" or "operation 61".
void operation_of(int16_t index, char *text, size_t size) noexcept {
    if (index >= 1 && index <= static_cast<int>(kOperations.size()))
        std::snprintf(text, size, "%s", kOperations[static_cast<size_t>(index - 1)]);
    else
        std::snprintf(text, size, "operation %d", index);
}

}  // namespace

}  // namespace ts::core

// Joins the two texts into one sentence, so each message must end where an operation name can
// follow: code -4 with index 19 prints "Passed NULL pointer to wn_createw".
extern "C" void wn_errorhandler(int16_t code, int16_t index) {
    TS_ENTRY;
    // A zero flag drops both the message and the wait for input. The caller of fail still gets its
    // code back.
    if (error_flag == 0) return;
    v_gotoxy(0, 0);
    // The longest message has 75 characters and the longest operation text, "operation -32768",
    // has 16, so both fit with their NUL; a longer table entry would be cut short by snprintf.
    char message[96], operation[32];
    ts::core::message_of(code, message, sizeof message);
    ts::core::operation_of(index, operation, sizeof operation);
    ts::platform::print_out("%s %s\n", message, operation);
    ts::platform::print_out("Press Ctrl-C to exit, Enter to continue?");
    char line[ts::core::kLineBuffer];
    // The text read is not used; the call is there to hold the message on the screen until a line
    // has been entered.
    ts::platform::read_line(line, sizeof line);
}
