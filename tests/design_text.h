// Designs written in the kit's notation, the one fusedec prints of a device
// (fusedec(1), "Equations of a device"): one term a line,
//   [~]PIN [PART] OP RIGHT
// PART none (a term of the sum), "cs" (the enable), "xor" (a term of an XOR
// register's second sum), "ar" (the asynchronous reset) or "sp" (the
// synchronous preset); OP "=" or ":=" ("cs" and "ar" take "=", "xor" and
// "sp" ":="); RIGHT "true", "false", or literals, each a pin or "~" and a
// pin. The lines of a pin say what its cell is: ":=" a register, "=" a
// combinational output, "~" active low; no "cs" line an output always
// driven, "cs = false" one never driven. A pin is its number or a name from
// the pin header (#define NAME PIN).
//
// What fusedec prints is a design, so a test can take it back to fuses
// (design_builder.h) without running fuseasm: the lines are read by the
// product's reader (fitter/design.h). Beside them a test's design may hold
// comment lines, "#" and a blank (or "#" alone) or "//" at the start of the
// line, and empty lines; its "#include" line names the pin header.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fitter/design.h"
#include "problem/problem.h"

// The pins a header names, as fusedec takes them with a device in effect:
// the object-like macros still defined at its end whose body is a pin
// number, visited in ascending order of their names, the first to name a pin
// giving it its name. Comments (/* */ and //) are passed over; conditionals
// and #include are not followed, so the header is read as one flat list.
fusekit::fitter::pin_names read_pin_names(const std::string& header);

// Sets *name to the header that text's "#include" line names, or "" when it
// has none; false for an "#include" line that names none.
bool included_header(const std::string& text, std::string* name, fusekit::problem* error);

// Reads a design, naming pins by names; false, with the problem at its line
// (so problem_text gives "line N: what"), for a line it cannot read and for
// lines of one pin that contradict each other.
bool read_design(const std::string& text, const fusekit::fitter::pin_names& names, fusekit::fitter::design* plan,
                 fusekit::problem* error);

// The lines of the text that are not comment lines, as they are: what
// fusedec prints of the design when the text is in fusedec's own order.
std::string without_comments(const std::string& text);
