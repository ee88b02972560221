// The AMPAL18P8: a PAL16P8 whose array also reads pins 19 and 12, so that
// all eight I/O pins are read back and there are eighteen inputs: 72 rows of
// 36 columns, eight cells of nine rows from pin 19 down, each an enable term
// and eight rows for its sum, then a polarity fuse per cell, 0 active low.
//
// It names no replacement: a GAL16V8 reads pins 12 and 19 back only in
// registered mode, where its pins 1 and 11 are the clock and the enable.
#include "devices/pal_shape.h"

namespace fusekit::devices {

const device_family& ampal18p8_family()
{
    static const device_family family = pal_parts(
        {
            .rows = 72,
            .columns = 36,
            .top_pin = 19,
            .rows_per_cell = 9,
            .combinational = {"IIIIIIIIIPIBBBBBBBBP", {2, 1, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 11, 19, 12}},
        },
        {{.name = "AMPAL18P8", .polarity_fuses = true, .default_for_count = true}});
    return family;
}

}  // namespace fusekit::devices
