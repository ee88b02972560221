// The descriptions of the PALs of pal_shape.h from a layout and their parts.
#include "devices/pal_shape.h"

#include <cstring>

// Builds one part by cutting the array into equal cells, from row 0 up and the top pin down;
// pal_parts calls it once per table entry.
static device pal_part_of(const pal_layout& layout, const pal_part& which)
{
    device part;
    part.name = which.name;
    part.rows = layout.rows;
    part.columns = layout.columns;
    part.fuse_count = part.rows * part.columns;
    part.default_for_count = which.default_for_count;

    // A single register is enough to change the pinout of the whole part, combinatorial cells
    // included.
    const pinout& pins = which.registers == 0 ? layout.combinatorial : layout.registered;
    part.pin_count = static_cast<int>(std::strlen(pins.pins));
    device_mode mode = mode_of(pins);
    int cells = layout.rows / layout.rows_per_cell;
    // Centres the registers, so cells and registers must be both even or both odd: the PAL16R4
    // gives (8 - 4) / 2 = 2, cells 2 to 5, pins 17 down to 14.
    int first_registered = (cells - which.registers) / 2;
    for (int i = 0; i < cells; ++i) {
        int pin = layout.top_pin - i;
        bool registered = i >= first_registered && i < first_registered + which.registers;
        cell_config how = registered ? layout.register_config
                                     : config(CELL_COMBINATIONAL, ENABLE_TERM, pin_feedback(mode.array_inputs, pin));
        mode.cells.push_back(fixed_cell(pin, layout.rows_per_cell * i, layout.rows_per_cell, how, ACTIVE_LOW));
    }
    part.modes.push_back(mode);
    if (which.polarity_fuses)
        add_polarity_fuses(part);
    return part;
}

std::vector<device> pal_parts(const pal_layout& layout, const std::vector<pal_part>& parts)
{
    std::vector<device> list;
    for (const pal_part& which : parts)
        list.push_back(pal_part_of(layout, which));
    return list;
}
