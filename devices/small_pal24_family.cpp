// The 24-pin PALs with 20 rows or fewer and no enable terms: the PAL12L10,
// PAL14L8, PAL16L6, PAL18L4 and PAL20L2 (active low) and the PAL12H10,
// PAL14H8, PAL16H6 and PAL18H4 (active high).
//
// The sizes differ in how many pins feed the array: 12 to 20 inputs, and so
// 24 to 40 columns. Each added pair of inputs is a pair of pins taken from
// the outputs' side (23 and 14, then 22 and 15, then 21 and 16, then 20 and
// 17), whose outputs go with them and whose rows go to the outputs left.
// Every output is always driven and none is read back.
#include "devices/small_pal_shape.h"

namespace fusekit::devices {

// The PAL16L6 and the PAL20L2 both have 640 fuses; the PAL16L6 stands for
// such a file. The sizes are built with the parts, when the list is first
// asked for: as tables at file scope they could still be unbuilt when another
// file's static initialisation asks for the devices.
const device_family& small_pal24_family()
{
    static const device_family family = [] {
        const small_pal_size size_12 = {
            .rows = 20,
            .pins = "IIIIIIIIIIIPIOOOOOOOOOOP",
            .array_inputs = {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13},
            .out_pins = {23, 22, 21, 20, 19, 18, 17, 16, 15, 14},
            .rows_per_cell = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
        };
        const small_pal_size size_14 = {
            .rows = 20,
            .pins = "IIIIIIIIIIIPIIOOOOOOOOIP",
            .array_inputs = {2, 1, 3, 23, 4, 5, 6, 7, 8, 9, 10, 14, 11, 13},
            .out_pins = {22, 21, 20, 19, 18, 17, 16, 15},
            .rows_per_cell = {4, 2, 2, 2, 2, 2, 2, 4},
        };
        const small_pal_size size_16 = {
            .rows = 20,
            .pins = "IIIIIIIIIIIPIIIOOOOOOIIP",
            .array_inputs = {2, 1, 3, 23, 4, 22, 5, 6, 7, 8, 9, 15, 10, 14, 11, 13},
            .out_pins = {21, 20, 19, 18, 17, 16},
            .rows_per_cell = {4, 4, 2, 2, 4, 4},
        };
        const small_pal_size size_18 = {
            .rows = 20,
            .pins = "IIIIIIIIIIIPIIIIOOOOIIIP",
            .array_inputs = {2, 1, 3, 23, 4, 22, 5, 21, 6, 7, 8, 16, 9, 15, 10, 14, 11, 13},
            .out_pins = {20, 19, 18, 17},
            .rows_per_cell = {6, 4, 4, 6},
        };
        const small_pal_size size_20 = {
            .rows = 16,
            .pins = "IIIIIIIIIIIPIIIIIOOIIIIP",
            .array_inputs = {2, 1, 3, 23, 4, 22, 5, 21, 6, 20, 7, 17, 8, 16, 9, 15, 10, 14, 11, 13},
            .out_pins = {19, 18},
            .rows_per_cell = {8, 8},
        };
        return small_pals(
            {
                // Ten outputs: a GAL22V10's cells, not a GAL20V8's eight.
                {.name = "PAL12L10",
                 .size = &size_12,
                 .polarity = FIXED_LOW,
                 .default_for_count = true,
                 .replacement = "GAL22V10"},
                {.name = "PAL14L8", .size = &size_14, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL16L6", .size = &size_16, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL18L4", .size = &size_18, .polarity = FIXED_LOW, .default_for_count = true},
                {.name = "PAL20L2", .size = &size_20, .polarity = FIXED_LOW},
                {.name = "PAL12H10", .size = &size_12, .polarity = FIXED_HIGH, .replacement = "GAL22V10"},
                {.name = "PAL14H8", .size = &size_14, .polarity = FIXED_HIGH},
                {.name = "PAL16H6", .size = &size_16, .polarity = FIXED_HIGH},
                {.name = "PAL18H4", .size = &size_18, .polarity = FIXED_HIGH},
            },
            "GAL20V8");
    }();
    return family;
}

}  // namespace fusekit::devices
