// The equations as the header preprocessor gives them back: the #include
// line brings a header's pin names, #define, comments and conditionals work
// as in a header, and every other line comes back with its macros expanded,
// so a name whose body is a pin number is that number.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fitter/design.h"

struct equation_lines {
    std::vector<std::pair<fusekit::fitter::source_place, std::string>> lines;  // in order, blank lines left out
    // The names messages give pins: for each pin number, the first in
    // ascending order of the object-like macros left defined at the end
    // whose body is that number.
    fusekit::fitter::pin_names names;
};

// Reads the named file ("-": standard input, named "-" in messages) through
// the preprocessor, whose messages are fuseasm's. 0, or 1 with *what saying
// why the file cannot be opened ("cannot open: No such file or directory").
int read_equation_lines(const char* path, equation_lines* read, std::string* what);
