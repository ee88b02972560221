// The descriptions of the small PALs of small_pal_shape.h from their sizes.
#include "devices/small_pal_shape.h"

#include <cstring>

namespace fusekit::devices {

static device small_pal(const small_pal_part& which, const std::string& replacement)
{
    const small_pal_size& size = *which.size;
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
    part.modes.push_back(mode);
    if (which.polarity == BY_FUSE)
        add_polarity_fuses(part);
    return part;
}

std::vector<device> small_pals(const std::vector<small_pal_part>& parts, const std::string& replacement)
{
    std::vector<device> list;
    for (const small_pal_part& which : parts)
        list.push_back(small_pal(which, replacement));
    return list;
}

}  // namespace fusekit::devices
