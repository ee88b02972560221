// A programmable logic device as data: its pins, its fuse array and the cells
// that drive its outputs. Every device the kit knows is one `device` value;
// the decoder, the JEDEC layout, the replacement writer and the proof of
// equivalence all walk these descriptions, so no code asks a device's name.
//
// How to add a device. A part of a kind the kit has (another size of small
// PAL, another GAL under another name) is a line in its family's table, in the
// family's file (pal16_family.cpp and the like). A part of a new kind is a new
// family file that returns its descriptions (listed_family in device_build.h),
// written with the named fields below (designated initializers: `{.pin = 19,
// .first_row = 0, ...}`; what a field leaves out takes the default written
// here), and a line in device_families.def. The list checks every description
// when it is first built (device_check.h), and the kit's build checks them
// all: a fuse out of range or described twice, a column that reads nothing, a
// row no cell owns, a cell whose configuration lacks what it needs all stop
// every program with a message that names the device and the field. Then run
// the peer tests, which compare the kit's equations of random designs with
// jedutil's view of them.
//
// Fuses are numbered as JEDEC files and device programmers number them. The
// AND array comes first in every device: row r, column c is fuse
// r * columns + c, unless the device lays its rows out in row_runs (an FPLA,
// whose rows each carry their OR fuses after the AND fuses). Columns come in
// pairs: column 2i is array input i true, column 2i + 1 the same input
// complemented. A fuse value 0 (intact) keeps
// the literal in the row's product; 1 (blown) removes it. A row with every
// fuse intact is always false; one with every fuse blown is always true.
//
// A device with architecture fuses that change what its pins are (a GAL's
// SYN and AC0) has one `device_mode` for each legal setting of them; the mode
// whose `selects` all hold is the one in effect, and a setting that selects
// none is reserved. A device without such fuses has one mode with no selects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fusekit::devices {

// What a pin is in one mode of a device.
enum pin_role {
    PIN_INPUT,   // a dedicated input of the array
    PIN_OUTPUT,  // driven by a cell, not read back by the array
    PIN_IO,      // driven by a cell and read back (its pin or its register)
    PIN_CLOCK,   // the registers' clock (may also feed the array)
    PIN_OE,      // the outputs' common output enable, active low
    PIN_POWER,   // VCC or GND
};

// One fuse set to one value: a mode's selection, a default of a writer.
struct fuse_setting {
    int fuse = 0;
    int value = 0;
};

// What a cell is, as fixed by the device or chosen by a cell's config fuses.
enum cell_kind {
    CELL_COMBINATIONAL,  // the pin follows the sum of the cell's terms
    CELL_REGISTERED,     // a D register takes the sum at the clock's edge
    CELL_XOR_REGISTERED, // a D register takes the XOR of two sums
};

// Whether a cell of this kind holds its sum in a register.
inline bool is_register(cell_kind kind)
{
    return kind != CELL_COMBINATIONAL;
}

// When a cell drives its pin.
enum enable_kind {
    ENABLE_ALWAYS,  // always driven
    ENABLE_NEVER,   // never driven: the pin is an input
    ENABLE_TERM,    // while the cell's enable term holds
    ENABLE_OE_PIN,  // while the PIN_OE pin is low
    ENABLE_TERM_AND_OE_PIN,  // while the enable term holds and the PIN_OE pin is low
};

// Whether a cell enabled so has an enable term of its own.
inline bool enable_has_term(enable_kind enable)
{
    return enable == ENABLE_TERM || enable == ENABLE_TERM_AND_OE_PIN;
}

// Whether the PIN_OE pin takes part in a cell's enable.
inline bool enable_reads_oe_pin(enable_kind enable)
{
    return enable == ENABLE_OE_PIN || enable == ENABLE_TERM_AND_OE_PIN;
}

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
    // The register's complement output /Q, where Q took the sum, whatever the
    // polarity: the level the pin shows when the cell is active low, its
    // complement when active high (a 22V10, whose polarity follows the register).
    FEEDBACK_REGISTER_QBAR,
    // The register's output Q, where Q took the sum, whatever the polarity:
    // the level the pin shows when the cell is active high, its complement
    // when active low (an 18CV8). A combinational cell read back so keeps a
    // register beside its output, clocked as a registered cell's would be.
    FEEDBACK_REGISTER_Q,
    // The cell's sum itself, before the polarity, whatever the pin does (an
    // 18CV8's combinational feedback).
    FEEDBACK_SUM,
};

// What clocks a cell's register.
enum clock_kind {
    CLOCK_PIN,   // the rising edge of the mode's PIN_CLOCK pin
    CLOCK_TERM,  // the rising edge of the cell's own clock term
};

// Where a register's reset or preset comes from. A reset clears the register
// at once (asynchronously). The device's shared preset row sets the registers
// at the clock's edge (synchronously); a cell's own preset term sets its
// register at once.
enum control_kind {
    CONTROL_SHARED,  // the device's shared row (reset_row, preset_row), if it has one
    CONTROL_TERM,    // a term of the cell's own
    CONTROL_NONE,    // none, whatever the device shares
};

// When a register is left out, its pin following the sum as a combinational
// cell's does.
enum bypass_kind {
    BYPASS_NEVER,
    // Where the cell's own reset and preset terms both always hold (every
    // fuse of both blown): no register state could last, so the register is
    // taken out of the path.
    BYPASS_BY_RESET_AND_PRESET,
};

// The terms a cell can own beside its sum, each one row of the cell.
enum cell_term {
    TERM_ENABLE,  // with ENABLE_TERM or ENABLE_TERM_AND_OE_PIN
    TERM_CLOCK,   // with CLOCK_TERM
    TERM_RESET,   // with reset CONTROL_TERM
    TERM_PRESET,  // with preset CONTROL_TERM
};

// One configuration of a cell. The cell's own terms that the configuration
// has take the cell's first rows, in the order of term_order; the rows after
// them form the sum (and, with an OR array, the terms the array joins in).
struct cell_config {
    cell_kind kind = CELL_COMBINATIONAL;
    enable_kind enable = ENABLE_ALWAYS;
    feedback_kind feedback = FEEDBACK_NONE;
    // The register's clock, reset and preset (registered kinds only).
    clock_kind clock = CLOCK_PIN;
    control_kind reset = CONTROL_SHARED;
    control_kind preset = CONTROL_SHARED;
    bypass_kind bypass = BYPASS_NEVER;
    // Rows of the cell's first that feed the second sum of an XOR register
    // (CELL_XOR_REGISTERED only): rows [xor_split, rows) form the second sum.
    int xor_split = 0;
    // A setting the device's documentation leaves undefined (a GAL16V8's AC1
    // 0 in complex mode): fuses that choose it are an error, not a cell.
    bool reserved = false;
    std::vector<cell_term> term_order = {TERM_ENABLE, TERM_CLOCK, TERM_RESET, TERM_PRESET};
};

// One output cell (a macrocell, an OLMC): the rows it owns and how it drives
// its pin.
struct output_cell {
    int pin = 0;
    int first_row = 0;  // the cell's rows are first_row .. first_row + rows - 1
    int rows = 0;
    // The fuses that choose the configuration: configs[v], where bit i of v
    // is the value of config_fuses[i] (a GAL's AC1, a 22V10's S1). With no
    // config fuses, configs holds the one configuration.
    std::vector<int> config_fuses = {};
    std::vector<cell_config> configs = {};
    // The polarity: fixed when polarity_fuse is -1, else chosen by the fuse
    // (a GAL's XOR, a 22V10's S0, a PAL16P8's polarity fuse, an FPLA's
    // complement fuse in its OR array): fuse value 0 gives polarity_if_0 and
    // 1 the other one.
    int polarity_fuse = -1;
    polarity fixed_polarity = ACTIVE_LOW;
    polarity polarity_if_0 = ACTIVE_LOW;
    // A second pin driven with the complement of the first (PAL16C1), or 0.
    int complement_pin = 0;
    // The row of the cell's enable term where it lies apart from the cell's
    // rows (an 18CV8's, after every sum; an FPLA's), or -1: then the enable
    // term, where a configuration has one, is one of the cell's own rows.
    int enable_row = -1;
    // The output of the device's OR array whose joined terms the sum takes
    // in, or -1 when the sum is the cell's own rows alone.
    int or_output = -1;
};

// One setting of a device's mode fuses.
struct device_mode {
    std::string name = "";                  // "simple", "complex", "registered"; "" when only one
    std::vector<fuse_setting> selects = {};  // the fuse values that select this mode
    std::vector<pin_role> pins = {};         // pins[p - 1] is the role of pin p
    std::vector<int> array_inputs = {};      // the pin that array input i reads
    std::vector<output_cell> cells = {};     // in the order of their rows
};

// A programmable OR array (an FPLA's): rows of the AND array that are shared
// terms, each joined to any of the outputs by a fuse. The fuse that joins
// term t (row first_row + t) to output o is
// first_fuse + t * term_step + o * output_step; intact (0) joins them.
struct or_array_layout {
    int first_row = 0;
    int terms = 0;  // 0: the device has no OR array
    int outputs = 0;
    int first_fuse = 0;
    int term_step = 0;
    int output_step = 0;
};

// A run of consecutive rows of the AND array laid out alike: row i of the
// run (i from 0) has its column c at fuse first_fuse + i * fuse_step + c.
struct row_run {
    int rows = 0;
    int first_fuse = 0;
    int fuse_step = 0;
};

// What the fuses of a field are for.
enum field_kind {
    FIELD_SETTINGS,   // read by the logic: polarity, configuration, mode, row-disable, OR-array fuses
    FIELD_SIGNATURE,  // the user's data (a GAL's UES): no logic, kept by a replacement
    FIELD_SECURITY,   // a security fuse: no logic, never carried over
    FIELD_UNREAD,     // fuses the logic does not read (an ATF22V10's power-down)
};

// A named run of fuses outside the array (XOR, signature, AC1, PTD, SYN,
// AC0, S0/S1, UES, ...): one L line each in a JEDEC file the kit writes.
struct fuse_field {
    std::string name = "";
    int first = 0;
    int count = 0;
    field_kind kind = FIELD_SETTINGS;
};

struct device {
    std::string name = "";  // as users and jedutil write it: "PAL16R4"
    int pin_count = 0;
    int fuse_count = 0;     // the JEDEC QF
    int rows = 0;           // rows of the AND array, special rows included
    int columns = 0;        // fuses per row: twice the array inputs
    // A row-disable fuse per row (a GAL's PTD), fuse row_disable_first + r
    // for row r, value 0 removing the row (it reads as always false); -1 if none.
    int row_disable_first = -1;
    // Rows shared by all registers (a 22V10's asynchronous reset and
    // synchronous preset), or -1.
    int reset_row = -1;
    int preset_row = -1;
    // The AND array's rows where they are not row r at r * columns: runs of
    // rows from row 0 that cover every row.
    std::vector<row_run> row_runs = {};
    or_array_layout or_array = {};
    std::vector<fuse_field> fields = {};  // fuses after the array, in order
    // Files of other sizes that this device reads, where devices sharing its
    // array differ only in trailing fields (the 22V10s: a UES of 64 fuses,
    // then an ATF22V10's power-down fuse). A shorter file leaves out trailing
    // fields the device has, which read as 0; a longer one carries fields it
    // lacks, listed in foreign_fields: they mean nothing to this device and
    // are ignored, and one that is set draws a warning.
    std::vector<int> other_fuse_counts = {};
    std::vector<fuse_field> foreign_fields = {};  // in file order, past fuse_count
    std::vector<device_mode> modes = {};          // one, or one per legal mode setting
    // The device a JEDEC file with this fuse count stands for when none is
    // named (one per fuse count).
    bool default_for_count = false;
    // The device `jedconv -g` writes to take this one's place in its socket,
    // by name ("GAL16V8"), or "" when the kit has none for it.
    std::string replacement = "";
    // Whether the data sheet resets every register at power-up (Q 0), as the
    // GALs and the 22V10s do; the bipolar PALs' registers start in no state
    // their data sheets give.
    bool power_up_reset = false;
};

// Equality of every field, the same lists of fields that same_logic
// (device_choice.h) compares a part of.
bool operator==(const fuse_setting& a, const fuse_setting& b);
bool operator==(const cell_config& a, const cell_config& b);
bool operator==(const output_cell& a, const output_cell& b);
bool operator==(const device_mode& a, const device_mode& b);
bool operator==(const or_array_layout& a, const or_array_layout& b);
bool operator==(const row_run& a, const row_run& b);
bool operator==(const fuse_field& a, const fuse_field& b);
bool operator!=(const cell_config& a, const cell_config& b);
bool operator!=(const output_cell& a, const output_cell& b);

// The index in cell.configs of the configuration that the cell's config
// fuses (JEDEC values, any nonzero blown) choose.
int config_index(const output_cell& cell, const std::vector<uint8_t>& fuses);

// Sets the cell's config fuses to choose cell.configs[index].
void set_config_index(const output_cell& cell, int index, std::vector<uint8_t>* fuses);

// The fuses a design in mode starts from: every fuse 0 (every row never
// true) but the mode's selects, and the row-disable fuses 1 (rows in use).
std::vector<uint8_t> blank_fuses(const device& dev, const device_mode& mode);

// The field of dev.fields that holds a fuse, or null where none does.
const fuse_field* field_of(const device& dev, int fuse);

// The OR array's fuse that joins its term t to its output o.
int or_array_fuse(const or_array_layout& array, int t, int o);

// The fuse of the AND array's row, column 0, and the fuses from it to the
// next row's of its run (its columns, and what is laid out with them).
int row_fuse(const device& dev, int row);
int row_step(const device& dev, int row);

// Whether a configuration has a register: a registered cell's, or the one a
// combinational cell is read back from (FEEDBACK_REGISTER_Q).
bool has_register(const cell_config& how);

// The pin (from 1) that has the role in the mode, or 0 where none has it.
int pin_with_role(const device_mode& mode, pin_role role);

// Whether a configuration has a term of its own of that kind.
bool has_term(const cell_config& how, cell_term term);

// Where a cell's rows go in one configuration: its own terms, one row each
// in the order of term_order (-1 for a term it lacks), then the sum from
// first_sum to the cell's end.
struct cell_rows {
    int enable = -1;
    int clock = -1;
    int reset = -1;
    int preset = -1;
    int first_sum = 0;
};
cell_rows rows_of(const output_cell& cell, const cell_config& how);

// Every device the kit knows, in the order the documentation lists them.
const std::vector<const device*>& all_devices();

// The device of that name, letter case ignored, or null.
const device* find_device(const std::string& name);

// The devices that read a file of count fuses: those whose fuse count it is,
// the default first, then those that list it in other_fuse_counts.
std::vector<const device*> devices_with_fuse_count(int count);

}  // namespace fusekit::devices
