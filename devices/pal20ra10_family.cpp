// The PAL20RA10: ten registers, each with a clock, a reset and a preset of
// its own, in 80 rows of 40 columns.
//
// The cells drive pins 23 down to 14 and own eight rows each, in this order:
// the output-enable term, the preset term, the reset term, the clock term,
// then four rows for the sum. A register takes its sum at the rising edge of
// its clock term; its preset and reset terms set and clear it at once, and
// where both always hold the register is bypassed: the pin follows the sum.
// A cell drives its pin while its enable term holds and pin 13 (/OE) is low.
// After the array a polarity fuse per cell, in the cells' order, 0 active
// low. The array reads pins 2 to 11 and every I/O pin from the pin; pin 1
// (/PL) preloads the registers from the pins, which is no logic of the fuses.
#include "devices/device_build.h"

namespace fusekit::devices {

namespace {

constexpr int ROWS = 80;
constexpr int COLUMNS = 40;

std::vector<output_cell> pal20ra10_cells()
{
    std::vector<output_cell> cells;
    for (int i = 0; i < 10; ++i)
        cells.push_back({
            .pin = 23 - i,
            .first_row = 8 * i,
            .rows = 8,
            .configs = {own_terms_register()},
            .polarity_fuse = ROWS * COLUMNS + i,
            .polarity_if_0 = ACTIVE_LOW,
        });
    return cells;
}

}  // namespace

const device_family& pal20ra10_family()
{
    static const device_family family = listed_family({{
        .name = "PAL20RA10",
        .pin_count = 24,
        .fuse_count = ROWS * COLUMNS + 10,
        .rows = ROWS,
        .columns = COLUMNS,
        .fields = {{.name = "polarity", .first = ROWS * COLUMNS, .count = 10}},
        .modes = {{
            .pins = pin_roles("IIIIIIIIIIIPEBBBBBBBBBBP"),
            .array_inputs = {2, 23, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 14},
            .cells = pal20ra10_cells(),
        }},
        .default_for_count = true,
    }});
    return family;
}

}  // namespace fusekit::devices
