// Designs written as readable equations for a named device, and the fuses
// that make a device do what they say. The builder walks the device's
// description: it picks the mode and the configuration of each cell that the
// equations need, takes the columns of each literal from what the array
// inputs read, and fills the rows of each cell. No code here knows a device.
// The tests and the example generator use it; it is not a user tool.
//
// A design's text, one statement a line, "#" starting a comment:
//   device PAL16R8            the device, as find_device knows it
//   pin 2 RST_N               names pin 2; every name used must be a pin's
//   Y = A ~B + C              a combinational output: pin Y is high while
//                             the sum holds; "~Y = ..." makes it low then
//   ~Q := D                   a registered output: at the clock's edge the
//                             register takes the sum, and pin Q then shows
//                             its complement (without "~", the sum itself)
//   Q := A :+: B              an XOR register takes the XOR of two sums
//   Y.oe = ~OE_N              the cell's enable term: one product, or
//                             "false" for a register whose pin is never
//                             driven and which only the array reads
//   AR = ~RESET_N             the registers' shared asynchronous reset and
//   SP = ...                  synchronous preset, where the device has them
// A product is literals separated by blanks, "~" for a complement, or "true"
// for the product with no literal; a sum is products separated by "+", or
// "false" for none. A line that starts with "+" or ":+:" goes on with the
// equation before it. A literal names a pin: the level on the pin, or, where
// the pin is a registered output, the level the pin shows of its register.
// An output with no ".oe" line is always enabled; a pin the design gives no
// equation is left undriven where the device lets it be, so an I/O pin named
// in literals only is an input.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/device_logic.h"

struct design_literal {
    std::string name;
    bool complemented = false;
};

// The AND of its literals; with none, always true.
struct design_product {
    std::vector<design_literal> literals;
};

// The OR of its products; with none, never true.
using design_sum = std::vector<design_product>;

struct design_output {
    std::string name;
    int line = 0;             // where its equation is, for messages
    bool active_low = false;  // written "~Y": the pin shows the complement
    bool registered = false;  // ":=" rather than "="
    design_sum sum;
    bool has_xor = false;     // "A :+: B": the register takes sum XOR xor_sum
    design_sum xor_sum;
    bool has_enable = false;  // a ".oe" line was given
    int enable_line = 0;
    design_sum enable;        // one product, or none: never driven (a buried register)
};

struct design_pin {
    int pin;
    std::string name;
};

// One shared row of the registers (AR, SP), when given.
struct design_row {
    bool given = false;
    int line = 0;
    design_product term;
};

struct design {
    std::string device_name;
    std::vector<design_pin> pins;         // in the order given
    std::vector<design_output> outputs;   // in the order given
    design_row reset;                     // AR
    design_row preset;                    // SP
};

// A design's text read into its parts. Throws std::invalid_argument with
// "line N: what" for a statement it cannot read.
design parse_design(const std::string& text);

// The fuses (JEDEC values, 0 intact) of the design's device that do what the
// design says. Throws std::invalid_argument for a design the device cannot
// hold: an unknown device or name, a pin that is no output, too many
// products, a polarity the pin does not have, a pin the array cannot read.
std::vector<uint8_t> build_design(const design& plan);

// What a device's logic does, as a design under the names of pins: an output
// for each cell that drives its pin, where the pin is named or a row of the
// cell can be true, and for each register never driven that a row reads; each sum's products those rows that can be true, in row
// order, each literal once. A pin with no name is called "PIN<n>".
design decode_design(const device_logic& logic, const std::vector<design_pin>& pins);

// The design's equations in one canonical text: the outputs by ascending pin,
// each as one equation line and its ".oe" line, then AR and SP; the literals
// of each product by ascending pin. Two designs that give the same text do the
// same thing on the same pins.
std::string design_text(const design& plan);

// The JEDEC file of a design's text, in the layout jedconv writes for its
// device. Throws std::invalid_argument.
std::string design_jedec(const std::string& text);
