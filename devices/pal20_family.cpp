// The 24-pin PALs with 64 rows of 40 columns: the PAL20L8, PAL20R4, PAL20R6
// and PAL20R8, the PAL16L8 family's shape with four more inputs.
//
// Eight cells of eight rows each drive pins 22 down to 15. A combinational
// cell's first row is its enable term; a registered cell uses all eight rows
// for its sum, takes the sum at the rising edge of pin 1 and drives its pin
// while pin 13 is low. The registered cells sit in the middle (pins 17-20,
// 16-21 or all). The array reads the ten input pins 2-11 and the feedback of
// the I/O pins, interleaved; the PAL20L8 also reads pins 1, 13, 14 and 23 and
// does not read back pins 15 and 22, and the registered parts read pins 14
// and 23 and the feedback of pins 15 and 22 instead of pins 1 and 13, which
// are their clock and output enable.
#include "devices/pal_shape.h"

namespace fusekit::devices {

const device_family& pal20_family()
{
    static const device_family family = pal_parts(
        {
            .rows = 64,
            .columns = 40,
            .top_pin = 22,
            .rows_per_cell = 8,
            .combinational = {"IIIIIIIIIIIPIIOBBBBBBOIP",
                              {2, 1, 3, 23, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 14, 11, 13}},
            .registered = {"CIIIIIIIIIIPEIBBBBBBBBIP",
                           {2, 23, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 14}},
            .register_config = {.kind = CELL_REGISTERED, .enable = ENABLE_OE_PIN, .feedback = FEEDBACK_REGISTER},
        },
        {
            {.name = "PAL20L8", .default_for_count = true, .replacement = "GAL20V8"},
            {.name = "PAL20R4", .registers = 4, .replacement = "GAL20V8"},
            {.name = "PAL20R6", .registers = 6, .replacement = "GAL20V8"},
            {.name = "PAL20R8", .registers = 8, .replacement = "GAL20V8"},
        });
    return family;
}

}  // namespace fusekit::devices
