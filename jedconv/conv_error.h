// What went wrong in a conversion, as jedconv reports it: the text of the
// fault and, for a fault in a JEDEC field, the line the field begins on.
#pragma once

#include <string>

#include "problem/problem.h"

struct conv_error {
    fusekit::line_number line = 0;  // line of the JEDEC field, counted from 1; 0 when there is none
    std::string what;            // the fault, e.g. "L field holds '2', not 0 or 1"
};

// The error text as it follows "jedconv: <file>: ": "line <n>: <what>", or
// <what> alone when the fault has no line.
std::string error_text(const conv_error& error);
