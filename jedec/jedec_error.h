// What went wrong in reading a JEDEC file: the text of the fault and the line
// of the text it lies on.
#pragma once

#include <cstdint>
#include <string>

// A line of a JEDEC text, counted from 1; 0 where a fault has no line. A
// text has at most one line more than it has bytes, so 64 bits count the
// lines of any file this system can hold without wrapping.
using jedec_line_number = std::uint64_t;

struct jedec_error {
    jedec_line_number line = 0;  // the line the field begins on; 0 when there is none
    std::string what;            // the fault, e.g. "L field holds '2', not 0 or 1"
};

// The error as a message shows it: "line <n>: <what>", or <what> alone when
// the fault has no line.
std::string jedec_error_text(const jedec_error& error);
