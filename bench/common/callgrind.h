// Counting CPU instructions with valgrind's callgrind: a program runs under it with
// collection off at the start and toggled on and off at the entry and exit of one function,
// so that only the calls made inside that function count (library and C library code
// alike; system calls are not instructions of the process).
#pragma once

#include <string>
#include <vector>

namespace bench {

// The path of the running program, and the directory it lives in (the other benchmark
// programs are built beside it).
std::string self_path();
std::string self_directory();

// Runs `program` with `args` under callgrind, collecting only inside the function named
// `toggle` (as callgrind names it, e.g. "bench_flat_measured" or "ts::platform::present()").
// Returns the instructions counted, or -1 when valgrind is missing or the run failed. What
// the program writes to its standard output is left in `output` when given.
long callgrind_instructions(const std::string &program, const std::vector<std::string> &args,
                            const std::string &toggle, std::string *output = nullptr);

}  // namespace bench
