/*
 * Forks a child that becomes valgrind, collects its standard output through a pipe, and takes the
 * count from a temporary file that callgrind fills. A failed set-up step or run yields -1. The
 * path helpers resolve the running executable, so a benchmark can run itself again as the counted
 * program.
 */
#include "callgrind.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {

namespace {

// Reads a descriptor to its end.
std::string drain(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
    return text;
}

// The "summary:" line of a callgrind output file: the instructions collected.
long summary_of(const std::string &path) {
    // Stays -1 without a summary line; with several, the last one wins.
    long instructions = -1;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("summary: ", 0) == 0) instructions = std::atol(line.c_str() + 9);
    return instructions;
}

}  // namespace

std::string self_path() {
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink writes no terminator, so the length comes from n.
    return n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
}

std::string self_directory() {
    std::string self = self_path();
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(".") : self.substr(0, slash);
}

long callgrind_instructions(const std::string &program, const std::vector<std::string> &args,
                            const std::string &toggle, std::string *output) {
    char out[] = "/tmp/tessella-callgrind-XXXXXX";
    int out_fd = mkstemp(out);
    if (out_fd < 0) return -1;
    // Only the unique name is needed: callgrind gets the path, not the descriptor.
    close(out_fd);
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        std::remove(out);
        return -1;
    }
    std::vector<std::string> argv_text = {"valgrind", "--tool=callgrind", "--quiet",
                                          "--collect-atstart=no", "--toggle-collect=" + toggle,
                                          std::string("--callgrind-out-file=") + out, program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fds[1], 1);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        std::vector<char *> argv;
        for (std::string &a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("valgrind", argv.data());
        // _exit leaves the stdio buffers copied from the parent unflushed; 127 is non-zero, so the
        // parent returns -1.
        _exit(127);
    }
    // While the parent held this write end, drain would never see end of file.
    close(pipe_fds[1]);
    // Drained before waitpid, since a child blocked on a full pipe would never exit.
    std::string text = pid > 0 ? drain(pipe_fds[0]) : std::string();
    close(pipe_fds[0]);
    int status = 0;
    bool ok = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0;
    long instructions = ok ? summary_of(out) : -1;
    std::remove(out);
    if (output) *output = text;
    return instructions;
}

}  // namespace bench
