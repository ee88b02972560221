// The 24-pin PALs with 40 rows of 40 columns and ten outputs: the PAL20L10,
// and the PAL20X4, PAL20X8 and PAL20X10 with XOR registers.
//
// Ten cells of four rows each drive pins 23 down to 14. A combinational
// cell's first row is its enable term and its other three rows its sum. An
// XOR register takes, at the rising edge of pin 1, the XOR of two sums of two
// rows each (the cell's first two rows and its last two) and drives its pin
// while pin 13 is low. The registers sit in the middle (pins 17-20, 15-22 or
// all). The array reads the ten input pins 2-11 and the feedback of the I/O
// pins, interleaved; the PAL20L10 also reads pins 1 and 13 and does not read
// back pins 14 and 23, and the registered parts read the feedback of pins 14
// and 23 instead of pins 1 and 13, which are their clock and output enable.
#include "devices/pal_shape.h"

namespace fusekit::devices {

const device_family& pal20x_family()
{
    static const device_family family = pal_parts(
        {
            .rows = 40,
            .columns = 40,
            .top_pin = 23,
            .rows_per_cell = 4,
            .combinational = {"IIIIIIIIIIIPIOBBBBBBBBOP",
                              {2, 1, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 13}},
            .registered = {"CIIIIIIIIIIPEBBBBBBBBBBP",
                           {2, 23, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 14}},
            // An XOR register whose second sum is the cell's last two rows.
            .register_config = {.kind = CELL_XOR_REGISTERED,
                                .enable = ENABLE_OE_PIN,
                                .feedback = FEEDBACK_REGISTER,
                                .xor_split = 2},
        },
        {
            // A GAL22V10 has cells on all ten outputs; no GAL has an XOR register.
            {.name = "PAL20L10", .default_for_count = true, .replacement = "GAL22V10"},
            {.name = "PAL20X4", .registers = 4},
            {.name = "PAL20X8", .registers = 8},
            {.name = "PAL20X10", .registers = 10},
        });
    return family;
}

}  // namespace fusekit::devices
