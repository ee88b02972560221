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

namespace {

// The PAL16C1: the PAL16H2's array, with one sum of all 16 rows on pin 16.
device pal16c1(const small_pal_size& size_16)
{
    device part = small_pal("PAL16C1", size_16, FIXED_HIGH, false);
    output_cell cell = part.modes[0].cells[0];
    cell.rows = 16;
    cell.complement_pin = 15;
    part.modes[0].cells = {cell};
    return part;
}

}  // namespace

// The sizes are built with the parts, when the list is first asked for: as
// tables at file scope they could still be unbuilt when another file's
// static initialisation asks for the devices.
const std::vector<device>& small_pal_family()
{
    static const std::vector<device> parts = [] {
        const small_pal_size size_10 = {
            16,
            "IIIIIIIIIPIOOOOOOOOP",
            {2, 1, 3, 4, 5, 6, 7, 8, 9, 11},
            {19, 18, 17, 16, 15, 14, 13, 12},
            {2, 2, 2, 2, 2, 2, 2, 2},
        };
        const small_pal_size size_12 = {
            16,
            "IIIIIIIIIPIIOOOOOOIP",
            {2, 1, 3, 19, 4, 5, 6, 7, 8, 12, 9, 11},
            {18, 17, 16, 15, 14, 13},
            {4, 2, 2, 2, 2, 4},
        };
        const small_pal_size size_14 = {
            16,
            "IIIIIIIIIPIIIOOOOIIP",
            {2, 1, 3, 19, 4, 18, 5, 6, 7, 13, 8, 12, 9, 11},
            {17, 16, 15, 14},
            {4, 4, 4, 4},
        };
        const small_pal_size size_16 = {
            16,
            "IIIIIIIIIPIIIIOOIIIP",
            {2, 1, 3, 19, 4, 18, 5, 17, 6, 14, 7, 13, 8, 12, 9, 11},
            {16, 15},
            {8, 8},
        };
        return replaced_by("GAL16V8", {
            small_pal("PAL10L8", size_10, FIXED_LOW, true),
            small_pal("PAL12L6", size_12, FIXED_LOW, true),
            small_pal("PAL14L4", size_14, FIXED_LOW, true),
            small_pal("PAL16L2", size_16, FIXED_LOW, true),
            small_pal("PAL10H8", size_10, FIXED_HIGH, false),
            small_pal("PAL12H6", size_12, FIXED_HIGH, false),
            small_pal("PAL14H4", size_14, FIXED_HIGH, false),
            small_pal("PAL16H2", size_16, FIXED_HIGH, false),
            small_pal("PAL10P8", size_10, BY_FUSE, true),
            small_pal("PAL12P6", size_12, BY_FUSE, true),
            small_pal("PAL14P4", size_14, BY_FUSE, true),
            small_pal("PAL16P2", size_16, BY_FUSE, true),
            pal16c1(size_16),
        });
    }();
    return parts;
}
