// How the kit's libraries say what went wrong. A problem is the text of a
// fault and, where the fault lies in an input, the file and line it lies on.
//
// One convention holds in every library: a function that can fail returns
// bool, true when it did its work, and fills the problem it is given when it
// returns false (so `return failed(error, "...");`). What does not stop the
// work but a reader should know, a warning, is a problem too, added to the
// list the caller passes. Programs turn problems into their own messages at
// their edge; no library prints one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fusekit {

// A line of an input, counted from 1; 0 where a problem has no line. A text
// has at most one line more than it has bytes, so 64 bits count the lines of
// any input the kit can hold.
using line_number = std::uint64_t;

struct problem {
    std::string what;      // the fault, e.g. "L field holds '2', not 0 or 1"
    std::string file;      // the input it lies in, where the caller's file is not the one
    line_number line = 0;  // the line it lies on; 0 where it has none
};

using problems = std::vector<problem>;

// Fills *error (when given) and returns false, for `return failed(...)`.
bool failed(problem* error, std::string what, line_number line = 0);

// The problem as a message shows it: "<file>:<line>: <what>", "line <n>:
// <what>" without a file, or <what> alone when it has no line.
std::string problem_text(const problem& p);

}  // namespace fusekit
