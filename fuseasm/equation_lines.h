// The equations as the header preprocessor gives them back: the #include
// line brings a header's pin names, #define, comments and conditionals work
// as in a header, and every other line comes back with its macros expanded,
// so a name whose body is a pin number is that number.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fitter/design.h"
#include "problem/problem.h"

namespace fusekit::fuseasm {

struct equation_lines {
    std::vector<std::pair<fitter::source_place, std::string>> lines;  // in order, blank lines left out
    // The names messages give pins: for each pin number, the first in
    // ascending order of the object-like macros left defined at the end
    // whose body is that number.
    fitter::pin_names names;
};

// Reads the named file ("-": standard input, named "-" in messages) through
// the preprocessor, whose messages are fuseasm's; false, with the problem
// ("cannot open: No such file or directory"), when the file cannot be opened.
bool read_equation_lines(const char* path, equation_lines* read, problem* error);

}  // namespace fusekit::fuseasm
