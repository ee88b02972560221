// The 20-pin PALs with 64 rows of 32 columns: the PAL16L8, PAL16R4, PAL16R6
// and PAL16R8, and the same parts with a polarity fuse per output (PAL16P8,
// PAL16RP4, PAL16RP6, PAL16RP8).
//
// Eight cells of eight rows each drive pins 19 down to 12. A combinational
// cell's first row is its enable term; a registered cell uses all eight rows
// for its sum, takes the sum at the rising edge of pin 1 and drives its pin
// while pin 11 is low. The registered cells sit in the middle (pins 14-17,
// 13-18 or all). The array reads the eight input pins and the feedback of the
// I/O pins, each pin's pair of columns interleaved with the others; column
// pairs 1 and 15 read pins 1 and 11 on the combinational parts and the
// feedback of pins 19 and 12 on the registered ones, whose pins 1 and 11 are
// the clock and the output enable. The polarity fuses, where there are, sit
// at 2048 in the order of the cells, 0 active low.
//
// A JEDEC file names no device: one of 2048 fuses stands for the PAL16L8 and
// one of 2056 for the PAL16P8, the combinational parts, the registered parts
// of the same size being named in a warning.
#include "devices/pal_shape.h"

namespace fusekit::devices {

const device_family& pal16_family()
{
    static const device_family family = pal_parts(
        {
            .rows = 64,
            .columns = 32,
            .top_pin = 19,
            .rows_per_cell = 8,
            .combinational = {"IIIIIIIIIPIOBBBBBBOP", {2, 1, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 11}},
            .registered = {"CIIIIIIIIPEBBBBBBBBP", {2, 19, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 12}},
            .register_config = {.kind = CELL_REGISTERED, .enable = ENABLE_OE_PIN, .feedback = FEEDBACK_REGISTER},
        },
        {
            {.name = "PAL16L8", .default_for_count = true, .replacement = "GAL16V8"},
            {.name = "PAL16R4", .registers = 4, .replacement = "GAL16V8"},
            {.name = "PAL16R6", .registers = 6, .replacement = "GAL16V8"},
            {.name = "PAL16R8", .registers = 8, .replacement = "GAL16V8"},
            {.name = "PAL16P8", .polarity_fuses = true, .default_for_count = true, .replacement = "GAL16V8"},
            {.name = "PAL16RP4", .registers = 4, .polarity_fuses = true, .replacement = "GAL16V8"},
            {.name = "PAL16RP6", .registers = 6, .polarity_fuses = true, .replacement = "GAL16V8"},
            {.name = "PAL16RP8", .registers = 8, .polarity_fuses = true, .replacement = "GAL16V8"},
        });
    return family;
}

}  // namespace fusekit::devices
