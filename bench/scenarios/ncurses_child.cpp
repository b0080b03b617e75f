// The ncurses side of the scenarios as a program of its own, so that it can be linked
// against either build of ncurses: ncursesw for the UTF-8 mode, the narrow library for the
// alternate character set in the C locale. The driver runs it as
//   tessella-scenarios-ncurses[w] --child 1 SCENARIO UTF8 DATA_FD REPORT_FD RECORD
#include "scenarios.h"

int main(int argc, char **argv) { return bench::child_main(argc, argv, bench::run_ncurses); }
