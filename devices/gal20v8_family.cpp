// The GAL20V8 and the PALCE20V8, which share one fuse layout: 64 rows of 40
// columns, then for the cells on pins 22 down to 15 their XOR (polarity) fuses
// at 2560, the 64 signature fuses at 2568, the AC1 fuses at 2632, one
// product-term-disable (PTD) fuse per row at 2640 and the mode fuses SYN at
// 2704 and AC0 at 2705.
//
// In simple mode pins 18 and 19 are not read back, their columns reading
// pins 1 and 13: as inputs (AC1 1) they are nothing, neither driven nor read.
// The array reads pins 1 and 13 and the other six cells' pins. Complex mode
// is a PAL20L8's pins, registered mode a PAL20R8's, with pin 13 the output
// enable.
#include "devices/gal_v8_shape.h"

namespace fusekit::devices {

// The GAL20V8 stands for a file of 2706 fuses; the PALCE20V8 reads the same.
const device_family& gal20v8_family()
{
    static const device_family family = gal_v8_parts(
        {
            .columns = 40,
            .top_pin = 22,
            .simple = {"IIIIIIIIIIIPIIBBBOOBBBIP",
                       {2, 1, 3, 23, 4, 22, 5, 21, 6, 20, 7, 17, 8, 16, 9, 15, 10, 14, 11, 13}},
            .complex = {"IIIIIIIIIIIPIIOBBBBBBOIP",
                        {2, 1, 3, 23, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 14, 11, 13}},
            .registered = {"CIIIIIIIIIIPEIBBBBBBBBIP",
                           {2, 23, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 14}},
            .simple_unread_input = {.enable = ENABLE_NEVER, .feedback = FEEDBACK_NONE},
            .xor_first = 2560,
            .signature_first = 2568,
            .ac1_first = 2632,
            .ptd_first = 2640,
            .syn = 2704,
            .ac0 = 2705,
            .replacement = "GAL20V8",
        },
        {"GAL20V8", "PALCE20V8", "ATF20V10"});
    return family;
}

}  // namespace fusekit::devices
