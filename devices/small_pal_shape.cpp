// The descriptions of the small PALs of small_pal_shape.h from their sizes.
#include "devices/small_pal_shape.h"

#include <cstring>

// Builds one part from its size, deriving the column and fuse counts from the array inputs and
// giving the output pins their rows in list order.
device small_pal(const char* name, const small_pal_size& size, output_polarity how, bool default_for_count)
{
    device part;
    part.name = name;
    part.pin_count = static_cast<int>(std::strlen(size.pins));
    part.rows = size.rows;
    // Two columns per input: the PAL16L6's 16 inputs make 32, and 20 rows of them 640 fuses.
    part.columns = 2 * static_cast<int>(size.array_inputs.size());
    part.fuse_count = part.rows * part.columns;
    part.default_for_count = default_for_count;

    device_mode mode = mode_of({size.pins, size.array_inputs});
    mode.cells = cells_in_row_order(size.out_pins, size.rows_per_cell, [&](int pin, int first_row, int rows, int) {
        // BY_FUSE also gets ACTIVE_LOW here, before its fuses are added.
        return fixed_cell(pin, first_row, rows, config(CELL_COMBINATIONAL, ENABLE_ALWAYS, FEEDBACK_NONE),
                          how == FIXED_HIGH ? ACTIVE_HIGH : ACTIVE_LOW);
    });
    part.modes.push_back(mode);
    if (how == BY_FUSE)
        add_polarity_fuses(part);
    return part;
}
