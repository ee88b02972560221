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
// What fusedec prints is a design, so a test or an example can take it back
// to fuses (design_builder.h). Beside it a design may hold comment lines,
// "#" and a blank (or "#" alone) at the start of the line, and empty lines;
// its "#include" line names the pin header.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/device_logic.h"

// Pin numbers by name.
using pin_names = std::map<std::string, int>;

// The pins a header names, as fusedec takes them with a device in effect:
// the object-like macros still defined at its end whose body is a pin
// number, visited in ascending order of their names, the first to name a pin
// giving it its name. Comments (/* */ and //) are passed over; conditionals
// and #include are not followed, so the header is read as one flat list.
pin_names read_pin_names(const std::string& header);

struct design_literal {
    int pin;
    bool complemented;
};

// The right side of one line, and where it was written.
struct design_term {
    int line = 0;
    product_kind kind = PRODUCT_FALSE;
    std::vector<design_literal> literals;  // PRODUCT_TERM only, as written
};

// What the lines of a pin say its cell is.
enum output_kind {
    OUTPUT_UNSAID,         // only a cs line: the pin's sum is not given
    OUTPUT_COMBINATIONAL,  // "=" terms
    OUTPUT_REGISTERED,     // ":=" terms, or a reset or preset
};

// Every line of one pin.
struct design_output {
    int pin = 0;
    int line = 0;                  // its first line
    output_kind kind = OUTPUT_UNSAID;
    bool active_low = false;       // "~" before the pin, on every line but cs
    bool has_enable = false;
    design_term enable;            // the cs line
    std::vector<design_term> sum;  // the terms that can hold, in order
    bool has_xor = false;          // any "xor" line, "false" among them
    std::vector<design_term> xor_sum;
    bool has_reset = false;
    design_term reset;
    bool has_preset = false;
    design_term preset;
};

struct design {
    std::string header;                  // named by the #include line, or ""
    pin_names names;                     // the names the lines were read with
    std::vector<design_output> outputs;  // in the order of their first lines
};

// The header that text's "#include" line names, or "" when it has none.
std::string included_header(const std::string& text);

// Reads a design, naming pins by names. Throws std::invalid_argument with
// "line N: what" for a line it cannot read, and for lines of one pin that
// contradict each other.
design read_design(const std::string& text, const pin_names& names = {});

// "RAS_N (pin 23)", or "pin 23" for a pin with no name: for messages.
std::string pin_text(const design& plan, int pin);

// The word a line writes for the pin: its name, or its number.
std::string pin_word(const design& plan, int pin);

// The lines of the text that are not comment lines, as they are: what
// fusedec prints of the design when the text is in fusedec's own order.
std::string without_comments(const std::string& text);
