// The GAL18V10: ten cells as a 22V10's, in a 20-pin package. 96 rows of 36
// columns: row 0 resets every register at once, row 95 presets them at the
// clock, and between them the cells on pins 19 down to 11 and then 9 each own
// an enable term and 8 rows for their sum, 10 for pins 15 and 14. After the
// array each cell has S0 then S1, cell by cell from pin 19: S1 0 makes the
// cell a register clocked by pin 1, read back from its /Q, S1 1 a
// combinational output read back from its pin; S0 0 active low, S0 1 active
// high. A 64-fuse signature (UES) ends the map. Pin 1 is the clock and also
// an input of the array. Every register is reset (Q 0) at power-up.
//
// It names no replacement: a GAL16V8 has no cells on pins 9 and 11, and its
// registers are enabled by pin 11, not by terms.
#include "devices/device_build.h"

namespace fusekit::devices {

namespace {

constexpr int ARRAY_ROWS = 96;
constexpr int COLUMNS = 36;
constexpr int CELL_FUSES_FIRST = ARRAY_ROWS * COLUMNS;  // 3456
constexpr int SIGNATURE_FIRST = CELL_FUSES_FIRST + 20;  // 3476

std::vector<output_cell> gal18v10_cells()
{
    return v10_cells({19, 18, 17, 16, 15, 14, 13, 12, 11, 9}, {8, 8, 8, 8, 10, 10, 8, 8, 8, 8}, CELL_FUSES_FIRST);
}

}  // namespace

const device_family& gal18v10_family()
{
    static const device_family family = listed_family({{
        .name = "GAL18V10",
        .pin_count = 20,
        .fuse_count = SIGNATURE_FIRST + 64,
        .rows = ARRAY_ROWS,
        .columns = COLUMNS,
        .reset_row = 0,
        .preset_row = ARRAY_ROWS - 1,
        .fields = {{.name = "S0/S1", .first = CELL_FUSES_FIRST, .count = 20},
                   {.name = "signature", .first = SIGNATURE_FIRST, .count = 64, .kind = FIELD_SIGNATURE}},
        .modes = {{
            .pins = pin_roles("CIIIIIIIBPBBBBBBBBBP"),
            .array_inputs = {1, 19, 2, 18, 3, 17, 4, 16, 5, 15, 6, 14, 7, 13, 8, 12, 11, 9},
            .cells = gal18v10_cells(),
        }},
        .default_for_count = true,
        .power_up_reset = true,
    }});
    return family;
}

}  // namespace fusekit::devices
