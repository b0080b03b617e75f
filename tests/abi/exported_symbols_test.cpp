// The shared library exports exactly the C interface: the 173 functions and 60 variables of
// the library and the ts_ extensions, nothing else. Names not built yet are listed apart; each
// leaves that list when its code lands, so the list is empty once the library is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The names are spelled as nm prints them for C linkage; a function exported with a mangled C++
// name would match none of them. The tables are read into sets, so the order of the entries has no
// effect, but the number of entries here is fixed by an assertion below.
const char *const kFunctions[] = {
    "RetClrSem", "k_checklocw", "k_checkvcoord", "k_copyt", "k_coveredlp", "k_coveredt",
    "k_coveredw", "k_dispcur", "k_drawbordt", "k_drawbordw", "k_drawbox", "k_drawscrollbars",
    "k_fmemcpy", "k_free", "k_freeallt", "k_freeblk", "k_freet", "k_getcoordsrng",
    "k_gethdlt", "k_gethdlw", "k_hidecur", "k_in", "k_invport", "k_malloc",
    "k_out", "k_restoreblk", "k_restorew", "k_saveblk", "k_savew", "k_scrmemcpy",
    "k_scrmemcpyout", "k_setcoordw", "k_showcur", "k_showslp", "k_showst", "k_showsw",
    "k_updatescr", "kb_convertcoords", "kb_getshift", "kb_getxc", "kb_hidemouse", "kb_ismouse",
    "kb_mouseclicks", "kb_mousedst", "kb_mousemickeys", "kb_mousemotion", "kb_mousepressed", "kb_mousereleased",
    "kb_mousestatus", "kb_putmouse", "kb_resetmouse", "kb_setgraphicsicon", "kb_setmousexrange", "kb_setmouseyrange",
    "kb_settextcursor", "kb_showmouse", "v_curshape", "v_cursor_report", "v_fixupega25cursor", "v_fixupega43cursor",
    "v_getchar", "v_getmode", "v_getpage", "v_getwidth", "v_gotoxy", "v_putchar",
    "v_setega25", "v_setega43", "v_setmode", "vs_clrbol", "vs_clreol", "vs_clrtoend",
    "vs_clrvs", "vs_delcolumn", "vs_delrow", "vs_drawbox", "vs_fillattr", "vs_fillchar",
    "vs_format", "vs_gets", "vs_inscolumn", "vs_insrow", "vs_locatecur", "vs_printf",
    "vs_putc", "vs_puts", "vs_putscenter", "wn_actt", "wn_actw", "wn_chgbord",
    "wn_chgbordrng", "wn_chgcolor", "wn_chgcolorrng", "wn_closerng", "wn_closet", "wn_closew",
    "wn_copyt", "wn_copyw", "wn_createt", "wn_createw", "wn_defrost", "wn_delrng",
    "wn_delt", "wn_delw", "wn_draww", "wn_edlin", "wn_errorhandler", "wn_flybox",
    "wn_freeze", "wn_hidecur", "wn_hidew", "wn_init", "wn_isonhbar", "wn_isonhtw",
    "wn_isonlbar", "wn_isonlelb", "wn_isonllc", "wn_isonlrc", "wn_isonnamet", "wn_isonnamew",
    "wn_isonrelb", "wn_isonsbd", "wn_isonsbl", "wn_isonsbr", "wn_isonsbu", "wn_isontile",
    "wn_isonubar", "wn_isonulc", "wn_isonurc", "wn_isonvlbar", "wn_isonvrbar", "wn_isonvs",
    "wn_isonvtw", "wn_isonwdw", "wn_locatetwabs", "wn_locatetwrel", "wn_locatevs", "wn_locatew",
    "wn_moverng", "wn_movetwabs", "wn_movetwrel", "wn_movew", "wn_namet", "wn_namew",
    "wn_openabst", "wn_openrelt", "wn_opent", "wn_openw", "wn_putslist", "wn_redraw",
    "wn_restorescr", "wn_savescr", "wn_scrollvs", "wn_showcur", "wn_sizerng", "wn_sizet",
    "wn_suspendt", "wn_suspendw", "wn_swapt", "wn_swapt2", "wn_swapw", "wn_sync_tw_to_vs",
    "wn_sync_vs_to_tw", "wn_togborder", "wn_togbordrng", "wn_togscroll", "wn_togscrollallt", "wn_togscrollrng",
    "wn_togthumb", "wn_updatet", "wn_updatew", "wn_whereon", "wn_zoomw",
};

const char *const kVariables[] = {
    "wdw", "active_wdw", "first_wdw", "last_wdw", "physical_columns", "physical_rows",
    "default_box", "box0", "box1", "box2", "box3", "box4",
    "active_attr", "inactive_attr", "active_tile_attr", "inactive_tile_attr", "scroll_bars_on", "thumbwheels_on",
    "error_flag", "method", "frozen", "zoomed", "overlay", "cursor_b",
    "cursor_e", "cursor_on", "ega_mlines", "tab_expansion", "ibm_fcolor_table", "ibm_bcolor_table",
    "sbu", "sbd", "sbr", "sbl", "thumbwheels_area", "thumbwheels_char",
    "ansi_fcolor_table", "ansi_bcolor_table", "position_cursor", "change_color", "default_ed_cmds", "mouse_installed",
    "horizontal_mouse_resolution", "vertical_mouse_resolution", "balance1", "curr_scr", "primary_scr", "alt_scr",
    "screen_buffer", "buf", "zoomed_wdw", "zoomed_tile", "vpage", "oldx",
    "oldy", "oldb", "olde", "tssemsys", "snowspeed", "snowfree",
};

// No assertion fixes the length of this table. A newly exported ts_ function has to be added here,
// or it is reported as extra; a name added here before its code exists is reported as missing.
const char *const kExtensions[] = {
    "ts_use_terminal", "ts_use_memory", "ts_reset", "ts_mem_cells", "ts_mem_cursor", "ts_mem_key",
    "ts_mem_mouse", "ts_mem_set_mouse", "ts_mem_set_shift", "ts_mem_set_protected", "ts_mem_clock", "ts_mem_slept",
    "ts_mem_sleeps", "ts_mem_pointer", "ts_mem_sem_created", "ts_mem_sem_cleared", "ts_mem_underflows", "ts_mem_save_svg", "ts_terminal_fit_screen", "ts_terminal_utf8_ansi", "ts_terminal_sync_updates", "ts_key_waiting", "ts_platform_in_use",
    "ts_terminal_job_control", "ts_utf8_to_cp437",
    "ts_resize_events", "ts_resize_screen", "ts_mem_resize",
    "ts_mouse_wheel", "ts_mouse_wheel_wakes", "ts_mem_wheel", "ts_mouse_last_position",
};

// Functions of the interface whose code has not landed yet: none any more.
const std::vector<std::string> kNotYetBuilt = {};

// Counts the entries at compile time. This catches a lost comma: two neighbouring string literals
// would silently join into one name, and the count would fall to 172. A misspelled name keeps the
// count and shows up only in the tests below.
static_assert(std::size(kFunctions) == 173);
static_assert(std::size(kVariables) == 60);

// The defined dynamic symbols of the shared library, as nm lists them.
std::set<std::string> exported_symbols() {
    std::set<std::string> names;
    // The -D option reads the dynamic symbol table, the one other programs link against, and
    // --defined-only drops the symbols the library merely imports, such as those of the C library.
    std::string command = std::string("nm -D --defined-only ") + TESSELLA_SO_PATH;
    FILE *pipe = popen(command.c_str(), "r");
    // An empty set stands for failure. A missing nm ends the same way, since the shell then starts
    // but prints no symbols on the pipe.
    if (!pipe) return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // A line has the form address, type letter, name, so the name is what follows the last
        // space: "0000000000001139 T k_free" gives "k_free", still with its line end.
        size_t space = text.find_last_of(' ');
        if (space == std::string::npos) continue;
        std::string name = text.substr(space + 1);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        // A versioned symbol is listed with its version after an at sign; cutting at the first one
        // turns "k_free@@V1" into "k_free", which the tables can match.
        size_t at = name.find('@');
        if (at != std::string::npos) name.resize(at);
        if (!name.empty()) names.insert(name);
    }
    // A stream from popen has to be closed with pclose, which also waits for the child process to
    // end.
    pclose(pipe);
    return names;
}

// Joins the three tables and takes away the names still listed as unbuilt. While that list is
// empty, the result is the full interface.
std::set<std::string> expected_symbols() {
    std::set<std::string> names;
    for (const char *name : kFunctions) names.insert(name);
    for (const char *name : kVariables) names.insert(name);
    for (const char *name : kExtensions) names.insert(name);
    for (const std::string &name : kNotYetBuilt) names.erase(name);
    return names;
}

// Checks one direction only: what is exported must be in a table. The allowed set keeps unbuilt
// names too, so a name exported early passes here and is left to the test of kNotYetBuilt.
TEST(ExportedSymbols, NothingOutsideTheInterfaceIsExported) {
    std::set<std::string> allowed(std::begin(kFunctions), std::end(kFunctions));
    allowed.insert(std::begin(kVariables), std::end(kVariables));
    allowed.insert(std::begin(kExtensions), std::end(kExtensions));
    std::set<std::string> exported = exported_symbols();
    // Without this stop an empty set would let the loop below pass without having compared
    // anything.
    ASSERT_FALSE(exported.empty()) << "could not read the symbols of " << TESSELLA_SO_PATH;
    for (const std::string &name : exported) EXPECT_TRUE(allowed.count(name)) << "extra: " << name;
}

// The opposite direction: a name in the tables must be exported. It needs no guard against an
// empty set, because every expected name would then be reported as missing.
TEST(ExportedSymbols, EveryBuiltNameIsExported) {
    std::set<std::string> exported = exported_symbols();
    for (const std::string &name : expected_symbols())
        EXPECT_TRUE(exported.count(name)) << "missing: " << name;
}

// Keeps kNotYetBuilt honest by failing once a listed name appears in the library. With the list
// empty the loop has no turns and the test passes.
TEST(ExportedSymbols, NamesStillToBuildAreNotExportedAsStandIns) {
    std::set<std::string> exported = exported_symbols();
    for (const std::string &name : kNotYetBuilt)
        EXPECT_FALSE(exported.count(name)) << name << " is exported: take it off kNotYetBuilt";
}

TEST(ModuleDescription, TheLibraryCarriesItsDescription) {
    std::ifstream file(TESSELLA_SO_PATH, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function named bytes instead of reading the file.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The terminator is appended as a separate character because a string built from a literal
    // stops at its first zero byte. With it the match must end there, so a longer text that merely
    // begins this way does not count. A file that cannot be opened leaves bytes empty and fails
    // here.
    EXPECT_NE(std::string::npos, bytes.find(std::string("Tessella v 1.5 DLL") + '\0'));
}

}  // namespace
