// A programmable logic device as data: its pins, its fuse array and the cells
// that drive its outputs. Every device the kit knows is one `device` value;
// the decoder, the JEDEC layout, the replacement writer and the proof of
// equivalence all walk these descriptions, so no code asks a device's name.
//
// Fuses are numbered as JEDEC files and device programmers number them. The
// AND array comes first in every device: row r, column c is fuse
// r * columns + c. Columns come in pairs: column 2i is array input i true,
// column 2i + 1 the same input complemented. A fuse value 0 (intact) keeps
// the literal in the row's product; 1 (blown) removes it. A row with every
// fuse intact is always false; one with every fuse blown is always true.
//
// A device with architecture fuses that change what its pins are (a GAL's
// SYN and AC0) has one `device_mode` for each legal setting of them; the mode
// whose `selects` all hold is the one in effect, and a setting that selects
// none is reserved. A device without such fuses has one mode with no selects.
#pragma once

#include <string>
#include <vector>

// What a pin is in one mode of a device.
enum pin_role {
    PIN_INPUT,   // a dedicated input of the array
    PIN_OUTPUT,  // driven by a cell, not read back by the array
    PIN_IO,      // driven by a cell and read back (its pin or its register)
    PIN_CLOCK,   // the registers' clock (may also feed the array)
    PIN_OE,      // the registered outputs' common output enable, active low
    PIN_POWER,   // VCC or GND
};

// One fuse set to one value: a mode's selection, a default of a writer.
struct fuse_setting {
    int fuse;
    int value;
};

// What a cell is, as fixed by the device or chosen by a cell's config fuse.
enum cell_kind {
    CELL_COMBINATIONAL,  // the pin follows the sum of the cell's terms
    CELL_REGISTERED,     // a D register takes the sum at the clock's edge
    CELL_XOR_REGISTERED, // a D register takes the XOR of two sums
};

// When a cell drives its pin.
enum enable_kind {
    ENABLE_ALWAYS,  // always driven
    ENABLE_NEVER,   // never driven: the pin is an input
    ENABLE_TERM,    // while the cell's first row holds
    ENABLE_OE_PIN,  // while the PIN_OE pin is low
};

// What a cell's pin shows of its sum (or its register) when driven.
enum polarity {
    ACTIVE_LOW,   // low while the sum holds
    ACTIVE_HIGH,  // high while the sum holds
};

// Where the array reads a cell's pin back from.
enum feedback_kind {
    FEEDBACK_NONE,      // the array does not read it
    FEEDBACK_PIN,       // the level on the pin, driven or not
    FEEDBACK_REGISTER,  // the register, as the level the pin shows when driven
    FEEDBACK_REGISTER_INVERTED,  // the register, the complement of that level
    // The register's complement output /Q, where Q took the sum, whatever the
    // polarity: the level the pin shows when the cell is active low, its
    // complement when active high (a 22V10, whose polarity follows the register).
    FEEDBACK_REGISTER_QBAR,
};

// One configuration of a cell.
struct cell_config {
    cell_kind kind;
    enable_kind enable;
    feedback_kind feedback;
    // Rows of the cell's first that feed the second sum of an XOR register
    // (CELL_XOR_REGISTERED only): rows [xor_split, rows) form the second sum.
    int xor_split = 0;
    // A setting the device's documentation leaves undefined (a GAL16V8's AC1
    // 0 in complex mode): fuses that choose it are an error, not a cell.
    bool reserved = false;
};

// One output cell (a macrocell, an OLMC): the rows it owns and how it drives
// its pin.
struct output_cell {
    int pin;
    int first_row;  // the cell's rows are first_row .. first_row + rows - 1
    int rows;       // with ENABLE_TERM the first of them is the enable term
    // The cell's configuration: configs[0] alone when config_fuse is -1,
    // else configs[value of config_fuse] (a GAL's AC1, a 22V10's S1).
    int config_fuse = -1;
    cell_config configs[2];
    // The polarity: fixed when polarity_fuse is -1, else chosen by the fuse
    // (a GAL's XOR, a 22V10's S0, a PAL16P8's polarity fuse): fuse value 0
    // gives polarity_if_0 and 1 the other one.
    int polarity_fuse = -1;
    polarity fixed_polarity = ACTIVE_LOW;
    polarity polarity_if_0 = ACTIVE_LOW;
    // A second pin driven with the complement of the first (PAL16C1), or 0.
    int complement_pin = 0;
};

// One setting of a device's mode fuses.
struct device_mode {
    std::string name;                    // "simple", "complex", "registered"; "" when only one
    std::vector<fuse_setting> selects;   // the fuse values that select this mode
    std::vector<pin_role> pins;          // pins[p - 1] is the role of pin p
    std::vector<int> array_inputs;       // the pin that array input i reads
    std::vector<output_cell> cells;      // in the order of their rows
};

// A named run of fuses outside the array (XOR, signature, AC1, PTD, SYN,
// AC0, S0/S1, UES, ...): one L line each in a JEDEC file the kit writes.
struct fuse_field {
    std::string name;
    int first;
    int count;
};

struct device {
    std::string name;      // as users and jedutil write it: "PAL16R4"
    int pin_count;         // 20 or 24
    int fuse_count;        // the JEDEC QF
    int rows;              // rows of the AND array, special rows included
    int columns;           // fuses per row: twice the array inputs
    // A row-disable fuse per row (a GAL's PTD), fuse row_disable_first + r
    // for row r, value 0 removing the row (it reads as always false); -1 if none.
    int row_disable_first = -1;
    // Rows shared by all registers (a 22V10's asynchronous reset and
    // synchronous preset), or -1.
    int reset_row = -1;
    int preset_row = -1;
    std::vector<fuse_field> fields;     // fuses after the array, in order
    // Files of other sizes that this device reads, where devices sharing its
    // array differ only in trailing fields (the 22V10s: a UES of 64 fuses,
    // then an ATF22V10's power-down fuse). A shorter file leaves out trailing
    // fields the device has, which read as 0; a longer one carries fields it
    // lacks, listed in foreign_fields: they mean nothing to this device and
    // are ignored, and one that is set draws a warning.
    std::vector<int> other_fuse_counts;
    std::vector<fuse_field> foreign_fields;  // in file order, past fuse_count
    std::vector<device_mode> modes;     // one, or one per legal mode setting
    // The device a JEDEC file with this fuse count stands for when none is
    // named (one per fuse count).
    bool default_for_count = false;
    // The device `jedconv -g` writes to take this one's place in its socket,
    // by name ("GAL16V8"), or "" when the kit has none for it.
    std::string replacement;
    // Whether the data sheet resets every register at power-up (Q 0), as the
    // GALs and the 22V10s do; the bipolar PALs' registers start in no state
    // their data sheets give.
    bool power_up_reset = false;
};

// Every device the kit knows, in the order the documentation lists them.
const std::vector<const device*>& all_devices();

// The device of that name, letter case ignored, or null.
const device* find_device(const std::string& name);

// The devices that read a file of count fuses: those whose fuse count it is,
// the default first, then those that list it in other_fuse_counts.
std::vector<const device*> devices_with_fuse_count(int count);
