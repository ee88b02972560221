// The descriptions of the PALs of pal_shape.h from a layout and their parts.
#include "devices/pal_shape.h"

#include <cstring>
#include <utility>

namespace fusekit::devices {

// Builds device descriptions on demand. pal_parts records the part names at once and leaves a
// closure that calls pal_part_of with an index. That picks a pinout by whether the part has
// registers, lays out the cells from the top pin down, then adds any polarity fuses.
static device pal_part_of(const pal_layout& layout, const pal_part& which)
{
    const pinout& pins = which.registers == 0 ? layout.combinational : layout.registered;
    device part = {
        .name = which.name,
        .pin_count = static_cast<int>(std::strlen(pins.pins)),
        .fuse_count = layout.rows * layout.columns,
        .rows = layout.rows,
        .columns = layout.columns,
        .default_for_count = which.default_for_count,
        .replacement = which.replacement,
    };
    // Each piece is built where it stays, not copied.
    device_mode mode = mode_of(pins);
    int cells = layout.rows / layout.rows_per_cell;
    // Centres the registers: 64 rows at 8 per cell make 8 cells, so 4 registers take cells 2 to 5,
    // pins 17 to 14 if top_pin is 19.
    int first_registered = (cells - which.registers) / 2;
    mode.cells.reserve(static_cast<size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        int pin = layout.top_pin - i;
        bool registered = i >= first_registered && i < first_registered + which.registers;
        mode.cells.push_back({
            .pin = pin,
            .first_row = layout.rows_per_cell * i,
            .rows = layout.rows_per_cell,
        });
        if (registered)
            mode.cells.back().configs.push_back(layout.register_config);
        else
            mode.cells.back().configs.push_back(
                {.enable = ENABLE_TERM, .feedback = pin_feedback(mode.array_inputs, pin)});
    }
    part.modes.push_back(std::move(mode));
    if (which.polarity_fuses)
        add_polarity_fuses(part);
    return part;
}

device_family pal_parts(const pal_layout& layout, const std::vector<pal_part>& parts)
{
    device_family family;
    for (const pal_part& which : parts)
        family.names.push_back(which.name);
    // Captures copies, since the caller's arguments may be gone when a part is built; i must be a
    // valid index into parts.
    family.part = [layout, parts](size_t i) { return pal_part_of(layout, parts[i]); };
    return family;
}

}  // namespace fusekit::devices
