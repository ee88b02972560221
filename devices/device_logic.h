// The logic that a device's fuses put in effect, in terms that do not depend
// on the device: what each output pin shows and when it is driven, and what
// each register takes at the clock, as sums of products of canonical
// variables. The decoder prints it; the proof that two fuse maps (of two
// devices, say a PAL16R4 and a GAL16V8) do the same compares it.
//
// Fuses are JEDEC values: 0 intact (the literal is in its row), anything else
// blown. A canonical variable is the level of a pin (an input, or an I/O pin
// read back from its pin) or the state of a register, expressed as the level
// its pin shows while driven. So a PAL16R4 and a GAL16V8 in registered mode
// whose cells do the same thing read the same variables and give the same
// sums, whatever the columns and the feedback paths of each device.
//
// Reading the logic:
//   device_logic logic;
//   problem error;
//   if (!read_device_logic(*find_device("GAL16V8"), fuses, &logic, &error)) ...
//   for (const cell_logic& cell : logic.cells) ... logic.rows[r] ...
// Evaluating it, 64 states at a time (bit s of every word is state s):
//   state_set states;  level_of(states, {VARIABLE_PIN, 2}) = 0xAAAA...;
//   uint64_t shown = output_value(logic, logic.cells[0], states);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device.h"
#include "problem/problem.h"

namespace fusekit::devices {

// A signal the array reads, named the same way on every device.
enum variable_kind {
    VARIABLE_PIN,       // the level on a pin
    VARIABLE_REGISTER,  // the register of a pin's cell, as the level the pin shows when driven
    // The sum of a pin's cell before its polarity, where the array reads it
    // (FEEDBACK_SUM). It is a function of the other variables; the model
    // reads it as a variable of its own, as the array does.
    VARIABLE_SUM,
};

struct variable {
    variable_kind kind;
    int pin;  // 1 .. the device's pin count
};
bool operator==(const variable& a, const variable& b);
bool operator!=(const variable& a, const variable& b);
bool operator<(const variable& a, const variable& b);  // pins first, each kind by pin

// "pin 2", "register 14", "sum 17": for messages and test output.
std::string variable_text(const variable& v);

// A literal of a product: the variable, or its complement.
struct literal {
    variable var;
    bool complemented;
};
bool operator==(const literal& a, const literal& b);

// A row of the array as the logic reads it.
enum product_kind {
    PRODUCT_FALSE,  // never true: every fuse intact, a variable in both forms, or the row disabled
    PRODUCT_TRUE,   // always true: no literal
    PRODUCT_TERM,   // the AND of its literals
};

struct product {
    product_kind kind = PRODUCT_FALSE;
    // PRODUCT_TERM only: each variable once, in ascending order of variables.
    std::vector<literal> literals;
};
bool operator==(const product& a, const product& b);

// What array input i (column pair 2i, 2i + 1) reads: its true column is the
// variable, or the variable's complement when inverted (a register fed back
// from the other side of its output's inversion).
struct array_input_logic {
    variable var;
    bool inverted;
};

// One output cell in the configuration its fuses choose.
struct cell_logic {
    int pin = 0;
    int complement_pin = 0;  // a second pin showing the complement, or 0
    cell_kind kind = CELL_COMBINATIONAL;
    enable_kind enable = ENABLE_ALWAYS;
    polarity shown = ACTIVE_LOW;  // the polarity in effect
    feedback_kind feedback = FEEDBACK_NONE;  // how the array reads the pin back, if at all
    // The enable term's row with ENABLE_TERM or ENABLE_TERM_AND_OE_PIN, else -1.
    int enable_row = -1;
    // The rows whose OR is the sum (the first sum of an XOR register), in
    // order, the cell's own terms left out: the cell's rows, then the terms
    // of the OR array joined to it (shared_sum); disabled rows stay listed
    // (they are PRODUCT_FALSE in rows).
    std::vector<int> sum_rows = {};
    std::vector<int> xor_rows = {};  // the second sum of CELL_XOR_REGISTERED, else empty
    // A register's clock: the mode's clock pin, or the row of its own clock
    // term (CLOCK_TERM), else -1.
    clock_kind clock = CLOCK_PIN;
    int clock_row = -1;
    // The rows that reset a register at once and preset it, its own terms or
    // the device's shared rows, or -1; a preset from the shared row takes
    // effect at the clock (preset_synchronous).
    int reset_row = -1;
    int preset_row = -1;
    bool preset_synchronous = false;
    // The register is bypassed (kind is then CELL_COMBINATIONAL): its reset
    // and preset terms both always hold.
    bool bypassed = false;
    // Some of the sum's rows are terms of an OR array, which other outputs
    // may share.
    bool shared_sum = false;
};

struct device_logic {
    const device* dev = nullptr;
    const device_mode* mode = nullptr;   // the mode the mode fuses select
    std::vector<array_input_logic> inputs;  // one per array input of the mode
    std::vector<product> rows;           // every row of the array
    std::vector<bool> row_disabled;      // per row: removed by its row-disable fuse
    std::vector<cell_logic> cells;       // the mode's cells, in their order
    int clock_pin = 0;                   // the mode's PIN_CLOCK pin, or 0
    int oe_pin = 0;                      // the mode's PIN_OE pin (active low), or 0
    int reset_row = -1;                  // shared asynchronous reset row, or -1
    int preset_row = -1;                 // shared synchronous preset row, or -1
};

// Reads the logic of dev from its fuses (dev.fuse_count JEDEC values, or as
// many as one of dev.other_fuse_counts: fuses past the device's own are passed
// over, and those a shorter file lacks read as 0) into *logic, which keeps
// pointers into dev. False, *logic then unspecified, with the problem:
//   "PAL16R4 has 2048 fuses, not 2194"
//   "PAL22V10 reads 5828, 5892 or 5893 fuses, not 100" (a device with other counts)
//   "GAL16V8 has SYN 0 and AC0 0, a reserved mode"
//   "GAL16V8 has AC1 0 on pin 19 in complex mode, a reserved setting"
bool read_device_logic(const device& dev, const std::vector<uint8_t>& fuses, device_logic* logic, problem* error);

// The cell that drives pin (its own pin or its complement pin, then
// *complemented is set), or null when no cell drives it.
const cell_logic* cell_driving(const device_logic& logic, int pin, bool* complemented);

// Every variable the logic's values depend on, in ascending order: the
// variables of the rows that some cell uses (the rows of a combinational cell
// that is never driven, by ENABLE_NEVER or an enable row never true, count
// for nothing), the output enable pin when a cell is enabled by it, and the
// register of every registered cell.
std::vector<variable> logic_variables(const device_logic& logic);

// Whether the cell has a register: it is registered, or read back from a
// register beside its combinational output.
bool has_register(const cell_logic& cell);

// The level a register's pin shows after a reset or a preset. A reset clears
// the register (Q 0) and a preset sets it; the pin shows Q when active high
// and /Q when active low.
bool level_after_reset(const cell_logic& cell);
bool level_after_preset(const cell_logic& cell);

}  // namespace fusekit::devices
