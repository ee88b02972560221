// The GAL16V8 and the PALCE16V8, which share one fuse layout: 64 rows of 32
// columns, then for the cells on pins 19 down to 12 their XOR (polarity) fuses
// at 2048, the 64 signature fuses at 2056, the AC1 fuses at 2120, one
// product-term-disable (PTD) fuse per row at 2128 and the mode fuses SYN at
// 2192 and AC0 at 2193.
//
// In simple mode pins 15 and 16 are always outputs, whatever AC1 says, and
// are not read back; the array reads pins 1 and 11 and the other six cells'
// pins. Complex mode is a PAL16L8's pins, registered mode a PAL16R8's, with
// pin 11 the output enable.
#include "devices/gal_v8_shape.h"

namespace fusekit::devices {

// The GAL16V8 stands for a file of 2194 fuses; the PALCE16V8 reads the same.
const device_family& gal16v8_family()
{
    static const device_family family = gal_v8_parts(
        {
            .columns = 32,
            .top_pin = 19,
            .simple = {"IIIIIIIIIPIBBBOOBBBP", {2, 1, 3, 19, 4, 18, 5, 17, 6, 14, 7, 13, 8, 12, 9, 11}},
            .complex = {"IIIIIIIIIPIOBBBBBBOP", {2, 1, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 11}},
            .registered = {"CIIIIIIIIPEBBBBBBBBP", {2, 19, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 12}},
            .simple_unread_input = {.enable = ENABLE_ALWAYS, .feedback = FEEDBACK_NONE},
            .xor_first = 2048,
            .signature_first = 2056,
            .ac1_first = 2120,
            .ptd_first = 2128,
            .syn = 2192,
            .ac0 = 2193,
            .replacement = "GAL16V8",
        },
        {"GAL16V8", "PALCE16V8", "ATF16V8"});
    return family;
}

}  // namespace fusekit::devices
