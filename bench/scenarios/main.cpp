// tessella-scenarios: the six scenarios on Tessella and on ncurses + panel, each library and
// scenario in a child process of its own. For each it reports the bytes sent to the
// terminal, the CPU instructions (callgrind) and CPU time of the measured part, and the cells
// that changed from screen to screen; it replays both streams into libvterm and checks the
// final screens against each other and against the picture the scenario should show.
//
//   tessella-scenarios [--mode utf8|acs|both] [--quick] [--no-callgrind] [--svg FILE]
//                      [--goals FILE]
//
// The table goes to standard output, the goals' verdicts to the --goals file. --quick
// checks the pictures only (no callgrind, no cell counts): the CI run. The ncurses side runs
// in the child programs built beside this one (see program_of).
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../common/callgrind.h"
#include "picture.h"
#include "report.h"
#include "scenarios.h"

namespace bench {

namespace {

constexpr const char *kLibraryNames[2] = {"tessella", "ncurses"};

std::string read_all(int fd) {
    std::string bytes;
    char chunk[65536];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd, chunk, sizeof chunk, at)) > 0; at += n)
        bytes.append(chunk, static_cast<size_t>(n));
    return bytes;
}

// The program that runs a library's side: this one for Tessella; for ncurses the child
// program built against the library of the mode, ncursesw for UTF-8, the narrow ncurses
// (cheaper in the C locale) for the alternate character set.
std::string program_of(Library lib, bool utf8) {
    if (lib == kTessella) return self_path();
    return self_directory() + (utf8 ? "/tessella-scenarios-ncursesw" : "/tessella-scenarios-ncurses");
}

// The arguments of a child run (see child_main).
std::vector<std::string> child_args(Library lib, Scenario s, bool utf8, int data, int report, bool record) {
    return {"--child", std::to_string(lib), std::to_string(static_cast<int>(s)), utf8 ? "1" : "0",
            std::to_string(data), std::to_string(report), record ? "1" : "0"};
}

bool wait_ok(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Run {
    bool ok = false;
    std::string stream;
    std::unique_ptr<Recorder> rec = std::make_unique<Recorder>();
};

// One native run in a child process: a fork of this program for Tessella, the ncurses
// child program for ncurses.
Run run_native(Library lib, Scenario s, bool utf8) {
    Run run;
    int data = memfd_create("scenario-output", 0), report = memfd_create("scenario-report", 0);
    std::string program = program_of(lib, utf8);
    std::vector<std::string> args = child_args(lib, s, utf8, data, report, true);
    pid_t pid = fork();
    if (pid == 0) {
        if (lib == kTessella) _exit(run_child(run_tessella, s, utf8, data, report, true));
        std::vector<char *> argv = {program.data()};
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    run.ok = wait_ok(pid);
    run.stream = read_all(data);
    std::string r = read_all(report);
    if (r.size() == sizeof(Recorder)) std::memcpy(run.rec.get(), r.data(), sizeof(Recorder));
    else run.ok = false;
    close(data);
    close(report);
    return run;
}

// The instructions of the measured part, counted by callgrind in a child run under it; -1
// when valgrind is not there or failed.
long run_callgrind(Library lib, Scenario s, bool utf8) {
    int data = memfd_create("scenario-output", 0), report = memfd_create("scenario-report", 0);
    long instructions = callgrind_instructions(program_of(lib, utf8),
                                               child_args(lib, s, utf8, data, report, false),
                                               "bench_measured_region");
    close(data);
    close(report);
    return instructions;
}

struct Options {
    bool modes[2] = {true, true};  // UTF-8, alternate character set
    bool quick = false, callgrind = true;
    std::string svg, goals;
};

Options parse(int argc, char **argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--quick") o.quick = true, o.callgrind = false;
        else if (a == "--no-callgrind") o.callgrind = false;
        else if (a == "--svg" && i + 1 < argc) o.svg = argv[++i];
        else if (a == "--goals" && i + 1 < argc) o.goals = argv[++i];
        else if (a == "--mode" && i + 1 < argc) {
            std::string m = argv[++i];
            o.modes[0] = m != "acs";
            o.modes[1] = m != "utf8";
        } else {
            std::fprintf(stderr, "usage: %s [--mode utf8|acs|both] [--quick] [--no-callgrind] [--svg FILE] [--goals FILE]\n", argv[0]);
            std::exit(2);
        }
    }
    return o;
}

// --dump LIB SCENARIO UTF8 UPDATE: the bytes of one update, escapes spelled out.
int dump(char **argv) {
    Run run = run_native(static_cast<Library>(std::atoi(argv[2])),
                         static_cast<Scenario>(std::atoi(argv[3])), std::atoi(argv[4]) != 0);
    const Recorder &r = *run.rec;
    auto u = static_cast<size_t>(std::atol(argv[5]));
    if (!run.ok || u >= r.updates) return 1;
    long from = u ? r.ends[u - 1] : r.start;
    for (long i = from; i < r.ends[u]; ++i) {
        auto c = static_cast<unsigned char>(run.stream[static_cast<size_t>(i)]);
        if (c == 0x1B) std::printf("\\e");
        else if (c < 0x20 || c == 0x7F) std::printf("\\x%02x", c);
        else std::putchar(c);
    }
    std::printf("\n%ld bytes\n", r.ends[u] - from);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child_main(argc, argv, run_tessella);
    if (argc == 6 && std::strcmp(argv[1], "--dump") == 0) return dump(argv);
    Options o = parse(argc, argv);
    std::vector<Row> rows;
    bool pictures_ok = true;
    for (int m = 0; m < 2; ++m) {
        if (!o.modes[m]) continue;
        bool utf8 = m == 0;
        for (int si = 0; si < kScenarios; ++si) {
            auto s = static_cast<Scenario>(si);
            Row row;
            row.utf8 = utf8;
            row.scenario = si;
            Picture finals[2];
            for (int lib = 0; lib < 2; ++lib) {
                Run run = run_native(static_cast<Library>(lib), s, utf8);
                Figures &f = row.lib[lib];
                if (!run.ok) {
                    row.problem = std::string(kLibraryNames[lib]) + " run failed";
                    continue;
                }
                const Recorder &r = *run.rec;
                f.bytes = r.updates ? r.ends[r.updates - 1] - r.start : 0;
                f.updates = static_cast<long>(r.updates);
                f.cpu_ns = r.cpu_ns;
                Replay rp = replay(run.stream, r.start, r.ends, r.updates, utf8, !o.quick);
                f.cells = o.quick ? -1 : rp.changed_cells;
                finals[lib] = rp.final_screen;
                if (o.callgrind) f.instructions = run_callgrind(static_cast<Library>(lib), s, utf8);
                std::string d = difference(expected(s), rp.final_screen);
                if (!d.empty() && row.problem.empty())
                    row.problem = std::string(kLibraryNames[lib]) + ": " + d;
            }
            if (row.problem.empty()) {
                Picture want = expected(s);
                for (size_t i = 0; i < want.size(); ++i)
                    if (want[i].ch == kEitherBlankOrLine) finals[0][i] = finals[1][i];
                std::string d = difference(finals[1], finals[0]);
                if (!d.empty()) row.problem = "tessella against ncurses: " + d;
            }
            if (!row.problem.empty()) pictures_ok = false;
            rows.push_back(row);
            print_row(stderr, row);
        }
    }
    print_table(stdout, rows);
    if (!o.svg.empty()) write_svg(o.svg, rows);
    if (!o.goals.empty()) {
        FILE *g = std::fopen(o.goals.c_str(), "w");
        if (!g) return 1;
        print_goals(g, rows);
        std::fclose(g);
    }
    return pictures_ok ? 0 : 1;
}

}  // namespace bench

int main(int argc, char **argv) { return bench::main(argc, argv); }
