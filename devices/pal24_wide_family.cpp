// The 24-pin PALs of the small-PAL shape that have more outputs than the
// others or one sum on two pins: the PAL6L16 and PAL8L14, each output of
// which is one product term (address decoders), and the PAL20C1.
//
// The PAL6L16 reads pins 4 to 9 and drives the other sixteen; the PAL8L14
// reads pins 3 to 10 and drives fourteen. Each output is one row, active low,
// always driven and not read back; the rows run in the order of the pins
// their logic diagrams give (the outside pins first: 1, 23, 2, ...).
//
// The PAL20C1 is the PAL16C1's 24-pin cousin: one sum of all sixteen rows,
// shown active high on pin 19 and its complement on pin 18.
//
// None names a replacement: no GAL the kit writes has cells on sixteen or
// fourteen pins, and a GAL22V10, whose pins 18 and 19 have sixteen rows
// each, would have to read the PAL20C1's inputs on pins 14 to 17 and 20 to
// 23 through cells it leaves undriven.
#include "devices/small_pal_shape.h"

namespace fusekit::devices {

// Each fuse count is its own: 192, 224 and 640 (the PAL20C1 sharing 640 with
// the PAL16L6 and PAL20L2, which stands for such a file).
const device_family& pal24_wide_family()
{
    static const device_family family = [] {
        const small_pal_size size_6 = {
            .rows = 16,
            .pins = "OOOIIIIIIOOPOOOOOOOOOOOP",
            .array_inputs = {4, 5, 6, 7, 8, 9},
            .out_pins = {1, 23, 2, 3, 22, 21, 20, 19, 18, 17, 16, 10, 15, 14, 11, 13},
            .rows_per_cell = std::vector<int>(16, 1),
        };
        const small_pal_size size_8 = {
            .rows = 14,
            .pins = "OOIIIIIIIIOPOOOOOOOOOOOP",
            .array_inputs = {3, 4, 5, 6, 7, 8, 9, 10},
            .out_pins = {1, 23, 2, 22, 21, 20, 19, 18, 17, 16, 15, 14, 11, 13},
            .rows_per_cell = std::vector<int>(14, 1),
        };
        const small_pal_size size_20c = {
            .rows = 16,
            .pins = "IIIIIIIIIIIPIIIIIOOIIIIP",
            .array_inputs = {2, 1, 3, 23, 4, 22, 5, 21, 6, 20, 7, 17, 8, 16, 9, 15, 10, 14, 11, 13},
            .out_pins = {19},
            .rows_per_cell = {16},
            .complement_pins = {18},
        };
        return small_pals(
            {
                {.name = "PAL6L16", .size = &size_6, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL8L14", .size = &size_8, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL20C1", .size = &size_20c, .polarity = FIXED_HIGH},
            },
            "");
    }();
    return family;
}

}  // namespace fusekit::devices
