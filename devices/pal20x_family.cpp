// The 24-pin PALs with 40 rows of 40 columns and ten outputs: the PAL20L10,
// and the PAL20X4, PAL20X8 and PAL20X10 with XOR registers.
//
// Ten cells of four rows each drive pins 23 down to 14. A combinatorial
// cell's first row is its enable term and its other three rows its sum. An
// XOR register takes, at the rising edge of pin 1, the XOR of two sums of two
// rows each (the cell's first two rows and its last two) and drives its pin
// while pin 13 is low. The registers sit in the middle (pins 17-20, 15-22 or
// all). The array reads the ten input pins 2-11 and the feedback of the I/O
// pins, interleaved; the PAL20L10 also reads pins 1 and 13 and does not read
// back pins 14 and 23, and the registered parts read the feedback of pins 14
// and 23 instead of pins 1 and 13, which are their clock and output enable.
#include "devices/device_build.h"

namespace {

// One part of the family: how many of its cells are XOR registers.
device pal20_40_rows(const char* name, int registered, bool default_for_count)
{
    device part;
    part.name = name;
    part.pin_count = 24;
    part.rows = 40;
    part.columns = 40;
    part.fuse_count = part.rows * part.columns;
    part.default_for_count = default_for_count;

    device_mode mode;
    if (registered == 0) {
        mode.pins = pin_roles("IIIIIIIIIIIPIOBBBBBBBBOP");
        mode.array_inputs = {2, 1, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 13};
    } else {
        mode.pins = pin_roles("CIIIIIIIIIIPEBBBBBBBBBBP");
        mode.array_inputs = {2, 23, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 14};
    }
    int first_registered = (10 - registered) / 2;
    for (int i = 0; i < 10; ++i) {
        int pin = 23 - i;
        cell_config how;
        if (i >= first_registered && i < first_registered + registered) {
            how = config(CELL_XOR_REGISTERED, ENABLE_OE_PIN, FEEDBACK_REGISTER);
            how.xor_split = 2;
        } else if (registered == 0 && (pin == 23 || pin == 14)) {
            how = config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_NONE);
        } else {
            how = config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_PIN);
        }
        mode.cells.push_back(fixed_cell(pin, 4 * i, 4, how, ACTIVE_LOW));
    }
    part.modes.push_back(mode);
    return part;
}

}  // namespace

const std::vector<device>& pal20x_family()
{
    static const std::vector<device> parts = {
        pal20_40_rows("PAL20L10", 0, true),
        pal20_40_rows("PAL20X4", 4, false),
        pal20_40_rows("PAL20X8", 8, false),
        pal20_40_rows("PAL20X10", 10, false),
    };
    return parts;
}
