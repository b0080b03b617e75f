// What an operation of the call-sequence generator (tests/support/call_sequence.h) is: its
// number, its name and the function that draws its arguments and makes its call; what the call
// gives back; and how a broken invariant is reported.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ts::calls {

template <typename Input>
class Session;

[[noreturn]] inline void fault(const char *what, int op, const std::string &detail) {
    std::fprintf(stderr, "\n*** invariant broken after op %d (%s): %s\n", op, what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The result of one operation: its result (0 for those that return nothing), whether the
// result is a code of the usual kind (so that an error must have changed nothing), and the
// text of the call made, as the traces and failure messages show it; and whether the call,
// in the state it was made in, may change records before it fails (set by its maker).
struct Result {
    int result = 0;
    bool code = false;
    const char *name = "";
    bool may_change_before_failing = false;
};

// One operation: its number (the byte value that selects it), the name of what it calls and
// the function that draws the arguments from the session and makes the call into `Result`.
// The function is given the operation's number, which the makers shared by several
// operations use to choose their call.
template <typename Input>
struct CallMaker {
    using Make = void (*)(Session<Input> &, Result &, int op);
    int number = -1;
    const char *name = "";
    Make make = nullptr;
};

// The tables of several groups of operations as one table, in the order given.
template <typename Maker, size_t... Sizes>
constexpr std::array<Maker, (Sizes + ...)> joined(const std::array<Maker, Sizes> &...groups) {
    std::array<Maker, (Sizes + ...)> all{};
    size_t next = 0;
    auto append = [&](const auto &group) {
        for (const Maker &m : group) all[next++] = m;
    };
    (append(groups), ...);
    return all;
}

// Whether each entry of `table` has its own index as its number.
template <typename Table>
constexpr bool numbered_by_position(const Table &table) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].number != static_cast<int>(i)) return false;
    return true;
}

}  // namespace ts::calls
