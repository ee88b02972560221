// The logic of a device's fuses evaluated over 64 states at a time: the
// tests' reading of what a device does, against which the programs' output
// (equations, Verilog, replacements, proofs) is checked. No program uses it.
#pragma once

#include <cstdint>

#include "devices/device_logic.h"

namespace fusekit::devices {

// The levels of every variable in 64 states at once: bit s of a word is the
// variable's level in state s.
constexpr int MAX_DEVICE_PINS = 32;
struct state_set {
    uint64_t pins[MAX_DEVICE_PINS + 1] = {};       // by pin number
    uint64_t registers[MAX_DEVICE_PINS + 1] = {};  // by the register's pin
    uint64_t sums[MAX_DEVICE_PINS + 1] = {};       // by the sum's pin
};
uint64_t& level_of(state_set& states, const variable& v);
uint64_t level_of(const state_set& states, const variable& v);

// In each of the 64 states (a bit each): whether the product holds, whether
// row r holds, whether the cell's sum holds (for an XOR register, the XOR of
// its two sums).
uint64_t product_value(const product& term, const state_set& states);
uint64_t row_value(const device_logic& logic, int row, const state_set& states);
uint64_t sum_value(const device_logic& logic, const cell_logic& cell, const state_set& states);

// Whether the cell drives its pin: always, never, while its enable row holds,
// while the output enable pin is low, or both of those.
uint64_t enable_value(const device_logic& logic, const cell_logic& cell, const state_set& states);

// The level the cell's pin shows while driven (its complement pin shows the
// complement): a combinational cell's sum through its polarity, a registered
// cell's register.
uint64_t output_value(const device_logic& logic, const cell_logic& cell, const state_set& states);

// A registered cell's register after the clock's edge, as the level its pin
// then shows: the sum through the polarity, or where the shared preset row
// holds the preset state. Not for combinational cells.
uint64_t next_state(const device_logic& logic, const cell_logic& cell, const state_set& states);

// Whether the shared asynchronous reset holds (0 without a reset row).
uint64_t reset_value(const device_logic& logic, const state_set& states);

}  // namespace fusekit::devices
