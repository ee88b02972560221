// A design in the kit's notation, the one fusedec prints of a device: one
// term a line,
//   [~]PIN [PART] OP RIGHT
// PART none (a term of the sum), "cs" (the enable), "xor" (a term of an XOR
// register's second sum), "ck" (a register's own clock term), "ar" (the
// asynchronous reset), "ap" (a register's own asynchronous preset) or "sp"
// (the synchronous preset); OP "=" or ":=" ("cs", "ck", "ar" and "ap" take
// "=", "xor" and "sp" ":="); RIGHT "true", "false", or literals, each a pin
// or "~" and a pin, the pin's name followed by ".pin", ".q" or ".sum" where
// the literal reads that of it. A pin written "NAME.q" on the left gives a
// line of the register beside a combinational output (":=" for its terms). The lines of a pin say what its cell is: ":=" a register, "=" a
// combinational output, "~" active low; no "cs" line an output always
// driven, "cs = false" one never driven. A pin is its number, or a name the
// reader is given.
//
// The reader takes one line at a time with the place it comes from, so a
// program can hand it the lines a preprocessor gives back; each line is
// checked against the earlier lines of its pin.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "devices/device_logic.h"
#include "problem/problem.h"

namespace fusekit::fitter {

// Pin numbers by name.
using pin_names = std::map<std::string, int>;

// Where a line was read: the file and the line in it.
struct source_place {
    std::string file;
    int line = 0;
};

// A design that cannot be read or fitted is a problem at the place of the
// line at fault: its file and line (a line of 0, and no file, when the
// fault is of the whole design). Fills *error (when given) and returns
// false, for `return failed_at(...)`.
bool failed_at(problem* error, const source_place& at, std::string what);

// What a literal reads of its pin: as the pin's lines make it (the register
// of a registered output, else the level on the pin), or, by the word after
// the pin's name, the level on the pin ("NAME.pin"), the register beside a
// combinational output ("NAME.q") or the sum before its polarity ("NAME.sum").
enum literal_form {
    LITERAL_PLAIN,
    LITERAL_PIN,
    LITERAL_Q,
    LITERAL_SUM,
};

struct design_literal {
    int pin;
    bool complemented;
    literal_form form = LITERAL_PLAIN;
};

// What a literal of the form reads of its pin, where a plain literal reads
// the register when registered is true and the level on the pin otherwise.
devices::variable_kind literal_reads(literal_form form, bool registered);

// The right side of one line, and where it was written.
struct design_term {
    source_place at;
    devices::product_kind kind = devices::PRODUCT_FALSE;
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
    source_place at;               // its first line
    output_kind kind = OUTPUT_UNSAID;
    bool active_low = false;       // "~" before the pin, on every line but cs
    bool has_enable = false;
    design_term enable;            // the cs line
    std::vector<design_term> sum;  // the terms that can hold, in order
    bool has_xor = false;          // any "xor" line, "false" among them
    std::vector<design_term> xor_sum;
    bool has_reset = false;
    design_term reset;
    bool has_preset = false;       // "sp": the synchronous preset the registers share
    design_term preset;
    bool has_clock = false;        // "ck": a clock term of the register's own
    design_term clock;
    bool has_async_preset = false; // "ap": a preset term of the register's own
    design_term async_preset;
    // "NAME.q" lines: the register beside a combinational output, which takes
    // the output's sum at the clock; its clock, reset and preset lines are
    // the fields above.
    bool has_q = false;
    std::vector<design_term> q_sum;
};

struct design {
    pin_names names;                     // the names messages give pins
    std::vector<design_output> outputs;  // in the order of their first lines
};

// The reader's state: the design so far, where each pin's lines began, and
// the names a line may use for pins (none: numbers only).
struct design_reader {
    design plan;
    pin_names lookup;
    std::map<int, size_t> output_of_pin;
    std::map<int, source_place> polarity_at;  // the first line that gave a pin's polarity
    std::map<int, source_place> kind_at;      // the first line that made a pin's kind
};

// Reads one line of equations (not empty, no comment) into read.plan; false
// for a line it cannot read and for a line that contradicts an earlier line
// of its pin.
bool read_design_line(design_reader& read, const std::string& text, const source_place& at, problem* error);

// Calls visit with every term of an output's lines until it returns false;
// false when it did.
template <typename Visit>
bool for_each_term(const design_output& out, Visit visit)
{
    if (out.has_enable && !visit(out.enable))
        return false;
    for (const std::vector<design_term>* terms : {&out.sum, &out.xor_sum, &out.q_sum})
        for (const design_term& term : *terms)
            if (!visit(term))
                return false;
    return (!out.has_reset || visit(out.reset)) && (!out.has_preset || visit(out.preset)) &&
           (!out.has_clock || visit(out.clock)) && (!out.has_async_preset || visit(out.async_preset));
}

// "RAS_N (pin 23)", or "pin 23" for a pin with no name: for messages.
std::string pin_text(const design& plan, int pin);

// The word a line writes for the pin: its name, or its number.
std::string pin_word(const design& plan, int pin);

// "line 4", or "line 4 of other.h" when earlier is not in here's file.
std::string line_text(const source_place& earlier, const source_place& here);

}  // namespace fusekit::fitter
