// Equality of the description's parts. Each function binds every field of
// its struct by name, so a field added to a struct and forgotten here stops
// the build instead of going uncompared.
#include "devices/device_fields.h"

#include <algorithm>
#include <cassert>

namespace fusekit::devices {

// Compares the parts of a device description and turns that description into fuse and row numbers.
// config_index picks the configuration a cell's fuses select. rows_of then uses has_term, and
// through it has_register, to deal the cell's rows out to control terms and the sum. row_fuse and
// row_step place a row among the fuses. The functions keep no state, so callers pass in the fuses
// and description each time.
bool operator==(const fuse_setting& a, const fuse_setting& b)
{
    return fields_of(a) == fields_of(b);
}

bool operator==(const cell_config& a, const cell_config& b)
{
    return fields_of(a) == fields_of(b);
}

bool operator!=(const cell_config& a, const cell_config& b)
{
    return !(a == b);
}

bool operator==(const output_cell& a, const output_cell& b)
{
    return fields_of(a) == fields_of(b);
}

bool operator!=(const output_cell& a, const output_cell& b)
{
    return !(a == b);
}

bool operator==(const device_mode& a, const device_mode& b)
{
    return fields_of(a) == fields_of(b);
}

bool operator==(const or_array_layout& a, const or_array_layout& b)
{
    return fields_of(a) == fields_of(b);
}

bool operator==(const row_run& a, const row_run& b)
{
    return fields_of(a) == fields_of(b);
}

bool operator==(const fuse_field& a, const fuse_field& b)
{
    return fields_of(a) == fields_of(b);
}

// Config fuse i supplies bit i, so the first listed is the least significant: two fuses reading 0
// and 1 give index 2. The order of config_fuses must therefore match the order of configs.
int config_index(const output_cell& cell, const std::vector<uint8_t>& fuses)
{
    int index = 0;
    for (size_t i = 0; i < cell.config_fuses.size(); ++i)
        if (fuses[static_cast<size_t>(cell.config_fuses[i])] != 0)
            index |= 1 << i;
    // Every value of the config fuses has its configuration, reserved or not.
    assert(static_cast<size_t>(index) < cell.configs.size());
    return index;
}

// The inverse of config_index: index 2 over two fuses writes 0, then 1. Bits of index beyond the
// last config fuse are dropped.
void set_config_index(const output_cell& cell, int index, std::vector<uint8_t>* fuses)
{
    for (size_t i = 0; i < cell.config_fuses.size(); ++i)
        (*fuses)[static_cast<size_t>(cell.config_fuses[i])] = static_cast<uint8_t>((index >> i) & 1);
}

std::vector<uint8_t> blank_fuses(const device& dev, const device_mode& mode)
{
    std::vector<uint8_t> fuses(static_cast<size_t>(dev.fuse_count), 0);
    for (const fuse_setting& setting : mode.selects)
        fuses[static_cast<size_t>(setting.fuse)] = static_cast<uint8_t>(setting.value);
    // read_device_logic takes a 0 here as a disabled row, so these fuses start at 1 to keep the
    // rows in use.
    if (dev.row_disable_first >= 0)
        std::fill_n(fuses.begin() + dev.row_disable_first, dev.rows, 1);
    return fuses;
}

// The result points into dev.fields, so it lasts only as long as that vector is unchanged.
const fuse_field* field_of(const device& dev, int fuse)
{
    for (const fuse_field& field : dev.fields)
        if (fuse >= field.first && fuse < field.first + field.count)
            return &field;
    return nullptr;
}

int or_array_fuse(const or_array_layout& array, int t, int o)
{
    return array.first_fuse + t * array.term_step + o * array.output_step;
}

int row_fuse(const device& dev, int row)
{
    assert(row >= 0 && row < dev.rows);
    if (dev.row_runs.empty())
        return row * dev.columns;
    int first = 0;
    // Runs follow one another in row order, and first is the row where the current run begins.
    // With runs of 8 and 2 rows, the second at fuse 400 with step 50, row 9 gives 400 + (9 - 8) *
    // 50 = 450.
    for (const row_run& run : dev.row_runs) {
        if (row < first + run.rows)
            return run.first_fuse + (row - first) * run.fuse_step;
        first += run.rows;
    }
    assert(!"the row runs cover every row");
    return -1;
}

int row_step(const device& dev, int row)
{
    int first = 0;
    for (const row_run& run : dev.row_runs) {
        if (row < first + run.rows)
            return run.fuse_step;
        first += run.rows;
    }
    return dev.columns;
}

bool has_register(const cell_config& how)
{
    // A combinational cell still counts when its feedback reads the register, because its clock,
    // reset and preset then matter.
    return how.kind != CELL_COMBINATIONAL || how.feedback == FEEDBACK_REGISTER_Q;
}

// Pins are numbered from 1, so 0 can mean that no pin has the role. The lowest such pin wins.
int pin_with_role(const device_mode& mode, pin_role role)
{
    for (size_t p = 0; p < mode.pins.size(); ++p)
        if (mode.pins[p] == role)
            return static_cast<int>(p) + 1;
    return 0;
}

bool has_term(const cell_config& how, cell_term term)
{
    bool registered = has_register(how);
    switch (term) {
    case TERM_ENABLE: return enable_has_term(how.enable);
    case TERM_CLOCK: return registered && how.clock == CLOCK_TERM;
    case TERM_RESET: return registered && how.reset == CONTROL_TERM;
    case TERM_PRESET: return registered && how.preset == CONTROL_TERM;
    }
    return false;
}

cell_rows rows_of(const output_cell& cell, const cell_config& how)
{
    cell_rows rows;
    rows.first_sum = cell.first_row;
    if (cell.enable_row >= 0 && has_term(how, TERM_ENABLE))
        rows.enable = cell.enable_row;
    for (cell_term term : how.term_order) {
        // A term the configuration doesn't use takes no row, nor does an enable with a row of its
        // own.
        if (!has_term(how, term) || (term == TERM_ENABLE && cell.enable_row >= 0))
            continue;
        // Control terms take rows from the front in term_order, and the sum starts after them.
        // With first_row 10 and enable then clock in use, enable gets 10, clock 11 and first_sum
        // ends at 12.
        int row = rows.first_sum++;
        switch (term) {
        case TERM_ENABLE: rows.enable = row; break;
        case TERM_CLOCK: rows.clock = row; break;
        case TERM_RESET: rows.reset = row; break;
        case TERM_PRESET: rows.preset = row; break;
        }
    }
    return rows;
}

}  // namespace fusekit::devices
