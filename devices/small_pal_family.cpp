// The 20-pin PALs with 16 rows and no enable terms: PAL10L8, PAL12L6,
// PAL14L4 and PAL16L2 (active low), PAL10H8 to PAL16H2 (active high), PAL10P8
// to PAL16P2 (a polarity fuse per output after the array, in the order of the
// cells, 0 active low), and the PAL16C1, whose one sum of 16 rows drives pin
// 16 and its complement on pin 15.
//
// The four sizes differ in how many pins feed the array: 10, 12, 14 or 16
// inputs, and so 20 to 32 columns; each added pair of inputs is a pair of
// pins taken from the outputs' side (19 and 12, then 18 and 13, then 17 and
// 14), whose outputs go with them. Every output is always driven and none is
// read back.
//
// A JEDEC file names no device: the L part stands for a file of its size
// (320, 384, 448 or 512 fuses), the H part (and the PAL16C1) being named in a
// warning; a P part's size (328, 390, 452, 514) is its own.
#include "devices/small_pal_shape.h"

namespace fusekit::devices {

// The sizes are built with the parts, when the list is first asked for: as
// tables at file scope they could still be unbuilt when another file's
// static initialisation asks for the devices.
const device_family& small_pal_family()
{
    static const device_family family = [] {
        const small_pal_size size_10 = {
            .rows = 16,
            .pins = "IIIIIIIIIPIOOOOOOOOP",
            .array_inputs = {2, 1, 3, 4, 5, 6, 7, 8, 9, 11},
            .out_pins = {19, 18, 17, 16, 15, 14, 13, 12},
            .rows_per_cell = {2, 2, 2, 2, 2, 2, 2, 2},
        };
        const small_pal_size size_12 = {
            .rows = 16,
            .pins = "IIIIIIIIIPIIOOOOOOIP",
            .array_inputs = {2, 1, 3, 19, 4, 5, 6, 7, 8, 12, 9, 11},
            .out_pins = {18, 17, 16, 15, 14, 13},
            .rows_per_cell = {4, 2, 2, 2, 2, 4},
        };
        const small_pal_size size_14 = {
            .rows = 16,
            .pins = "IIIIIIIIIPIIIOOOOIIP",
            .array_inputs = {2, 1, 3, 19, 4, 18, 5, 6, 7, 13, 8, 12, 9, 11},
            .out_pins = {17, 16, 15, 14},
            .rows_per_cell = {4, 4, 4, 4},
        };
        const small_pal_size size_16 = {
            .rows = 16,
            .pins = "IIIIIIIIIPIIIIOOIIIP",
            .array_inputs = {2, 1, 3, 19, 4, 18, 5, 17, 6, 14, 7, 13, 8, 12, 9, 11},
            .out_pins = {16, 15},
            .rows_per_cell = {8, 8},
        };
        // The PAL16C1: the PAL16H2's array, with one sum of all 16 rows on
        // pin 16 and its complement on pin 15.
        small_pal_size size_16c1 = size_16;
        size_16c1.out_pins = {16};
        size_16c1.rows_per_cell = {16};
        size_16c1.complement_pins = {15};
        return small_pals(
            {
                {.name = "PAL10L8", .size = &size_10, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL12L6", .size = &size_12, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL14L4", .size = &size_14, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL16L2", .size = &size_16, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL10H8", .size = &size_10, .polarity = FIXED_HIGH},
                {.name = "PAL12H6", .size = &size_12, .polarity = FIXED_HIGH},
                {.name = "PAL14H4", .size = &size_14, .polarity = FIXED_HIGH},
                {.name = "PAL16H2", .size = &size_16, .polarity = FIXED_HIGH},
                {.name = "PAL10P8", .size = &size_10, .polarity = BY_FUSE, .default_for_count = true},
                {.name = "PAL12P6", .size = &size_12, .polarity = BY_FUSE, .default_for_count = true},
                {.name = "PAL14P4", .size = &size_14, .polarity = BY_FUSE, .default_for_count = true},
                {.name = "PAL16P2", .size = &size_16, .polarity = BY_FUSE, .default_for_count = true},
                {.name = "PAL16C1", .size = &size_16c1, .polarity = FIXED_HIGH},
            },
            "GAL16V8");
    }();
    return family;
}

}  // namespace fusekit::devices
