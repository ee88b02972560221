// The fields of each part of a device description as one tuple, for the
// comparisons: fields_of gives every field, logic_fields_of those that
// change what a device's fuses do (not its name, its fields outside the
// logic, its fuse counts or which device replaces it). Each binds every
// field of its struct by name, so a field added to a struct and not placed
// here stops the build.
#pragma once

#include <tuple>

#include "devices/device.h"

namespace fusekit::devices {

inline auto fields_of(const fuse_setting& s)
{
    const auto& [fuse, value] = s;
    return std::tie(fuse, value);
}

inline auto fields_of(const cell_config& c)
{
    const auto& [kind, enable, feedback, clock, reset, preset, bypass, xor_split, reserved, term_order] = c;
    return std::tie(kind, enable, feedback, clock, reset, preset, bypass, xor_split, reserved, term_order);
}

inline auto fields_of(const output_cell& c)
{
    const auto& [pin, first_row, rows, config_fuses, configs, polarity_fuse, fixed_polarity, polarity_if_0,
                 complement_pin, enable_row, or_output] = c;
    return std::tie(pin, first_row, rows, config_fuses, configs, polarity_fuse, fixed_polarity, polarity_if_0,
                    complement_pin, enable_row, or_output);
}

inline auto fields_of(const or_array_layout& o)
{
    const auto& [first_row, terms, outputs, first_fuse, term_step, output_step] = o;
    return std::tie(first_row, terms, outputs, first_fuse, term_step, output_step);
}

inline auto fields_of(const row_run& r)
{
    const auto& [rows, first_fuse, fuse_step] = r;
    return std::tie(rows, first_fuse, fuse_step);
}

inline auto fields_of(const fuse_field& f)
{
    const auto& [name, first, count, kind] = f;
    return std::tie(name, first, count, kind);
}

inline auto fields_of(const device_mode& m)
{
    const auto& [name, selects, pins, array_inputs, cells] = m;
    return std::tie(name, selects, pins, array_inputs, cells);
}

// A mode's logic: all but its name.
inline auto logic_fields_of(const device_mode& m)
{
    const auto& [name, selects, pins, array_inputs, cells] = m;
    (void)name;
    return std::tie(selects, pins, array_inputs, cells);
}

// A device's logic: its pins, its arrays, the rows it shares, its state at
// power-up and its modes' logic. The modes are compared apart (their names
// left out).
inline auto logic_fields_of(const device& d)
{
    const auto& [name, pin_count, fuse_count, rows, columns, row_disable_first, reset_row, preset_row, row_runs,
                 or_array, fields, other_fuse_counts, foreign_fields, modes, default_for_count, replacement,
                 power_up_reset] = d;
    (void)name, (void)fuse_count, (void)fields, (void)other_fuse_counts, (void)foreign_fields, (void)modes,
        (void)default_for_count, (void)replacement;
    return std::tie(pin_count, rows, columns, row_disable_first, reset_row, preset_row, row_runs, or_array,
                    power_up_reset);
}

}  // namespace fusekit::devices
