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
#include <stdexcept>
#include <string>
#include <vector>

#include "fitter/design.h"

// The pins a header names, as fusedec takes them with a device in effect:
// the object-like macros still defined at its end whose body is a pin
// number, visited in ascending order of their names, the first to name a pin
// giving it its name. Comments (/* */ and //) are passed over; conditionals
// and #include are not followed, so the header is read as one flat list.
pin_names read_pin_names(const std::string& header);

// The header that text's "#include" line names, or "" when it has none.
std::string included_header(const std::string& text);

// Reads a design, naming pins by names. Throws std::invalid_argument with
// "line N: what" for a line it cannot read, and for lines of one pin that
// contradict each other.
design read_design(const std::string& text, const pin_names& names = {});

// "line N: what", or what alone for a fault of no line: the text a test
// compares.
std::string fault_text(const design_error& fault);

// The lines of the text that are not comment lines, as they are: what
// fusedec prints of the design when the text is in fusedec's own order.
std::string without_comments(const std::string& text);
