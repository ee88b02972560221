// The descriptions of the small PALs of small_pal_shape.h from their sizes.
#include "devices/small_pal_shape.h"

#include <cstring>
#include <utility>

namespace fusekit::devices {

// Expands a table of sizes and parts into device descriptions, one at a time. small_pals copies
// each part with its size into a table held by the family's closure, which passes the chosen entry
// to small_pal. There the size gives the array and the cells, and the part gives the polarity and
// replacement.
static device small_pal(const small_pal_part& which, const std::string& replacement)
{
    const small_pal_size& size = *which.size;
    // Each array input takes two columns: 10 inputs and 16 rows give 20 columns and 320 fuses.
    device part = {
        .name = which.name,
        .pin_count = static_cast<int>(std::strlen(size.pins)),
        .fuse_count = size.rows * 2 * static_cast<int>(size.array_inputs.size()),
        .rows = size.rows,
        .columns = 2 * static_cast<int>(size.array_inputs.size()),
        .default_for_count = which.default_for_count,
        .replacement = which.replacement.empty() ? replacement : which.replacement,
    };
    device_mode mode = mode_of({size.pins, size.array_inputs});
    // complement_pins is indexed by cell, so it must be empty or as long as out_pins.
    mode.cells = cells_in_row_order(size.out_pins, size.rows_per_cell, [&](int pin, int first_row, int rows, int i) {
        return output_cell{
            .pin = pin,
            .first_row = first_row,
            .rows = rows,
            .configs = {{.kind = CELL_COMBINATIONAL, .enable = ENABLE_ALWAYS, .feedback = FEEDBACK_NONE}},
            .fixed_polarity = which.polarity == FIXED_HIGH ? ACTIVE_HIGH : ACTIVE_LOW,
            .complement_pin = size.complement_pins.empty() ? 0 : size.complement_pins[static_cast<size_t>(i)],
        };
    });
    part.modes.push_back(std::move(mode));
    if (which.polarity == BY_FUSE)
        add_polarity_fuses(part);
    return part;
}

device_family small_pals(const std::vector<small_pal_part>& parts, const std::string& replacement)
{
    // The family keeps a copy of each part's size: the parts are built after
    // the tables they were given are gone.
    struct sized_part {
        small_pal_part which;
        small_pal_size size;
    };
    std::vector<sized_part> table;
    device_family family;
    for (const small_pal_part& which : parts) {
        table.push_back({which, *which.size});
        family.names.push_back(which.name);
    }
    family.part = [table, replacement](size_t i) {
        // The size pointer is set on a local copy at each call, because copying the closure copies
        // the table too, and a pointer stored earlier would still refer to the old one.
        small_pal_part which = table[i].which;
        which.size = &table[i].size;
        return small_pal(which, replacement);
    };
    return family;
}

}  // namespace fusekit::devices
