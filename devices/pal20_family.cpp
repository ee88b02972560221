// The 24-pin PALs with 64 rows of 40 columns: the PAL20L8, PAL20R4, PAL20R6
// and PAL20R8, the PAL16L8 family's shape with four more inputs.
//
// Eight cells of eight rows each drive pins 22 down to 15. A combinatorial
// cell's first row is its enable term; a registered cell uses all eight rows
// for its sum, takes the sum at the rising edge of pin 1 and drives its pin
// while pin 13 is low. The registered cells sit in the middle (pins 17-20,
// 16-21 or all). The array reads the ten input pins 2-11 and the feedback of
// the I/O pins, interleaved; the PAL20L8 also reads pins 1, 13, 14 and 23 and
// does not read back pins 15 and 22, and the registered parts read pins 14
// and 23 and the feedback of pins 15 and 22 instead of pins 1 and 13, which
// are their clock and output enable.
#include "devices/device_build.h"

namespace {

// One part of the family: how many of its cells are registered.
device pal20_64_rows(const char* name, int registered, bool default_for_count)
{
    device part;
    part.name = name;
    part.pin_count = 24;
    part.rows = 64;
    part.columns = 40;
    part.fuse_count = part.rows * part.columns;
    part.default_for_count = default_for_count;

    device_mode mode;
    if (registered == 0) {
        mode.pins = pin_roles("IIIIIIIIIIIPIIOBBBBBBOIP");
        mode.array_inputs = {2, 1, 3, 23, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 14, 11, 13};
    } else {
        mode.pins = pin_roles("CIIIIIIIIIIPEIBBBBBBBBIP");
        mode.array_inputs = {2, 23, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 14};
    }
    int first_registered = (8 - registered) / 2;
    for (int i = 0; i < 8; ++i) {
        int pin = 22 - i;
        cell_config how;
        if (i >= first_registered && i < first_registered + registered)
            how = config(CELL_REGISTERED, ENABLE_OE_PIN, FEEDBACK_REGISTER);
        else if (registered == 0 && (pin == 22 || pin == 15))
            how = config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_NONE);
        else
            how = config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_PIN);
        mode.cells.push_back(fixed_cell(pin, 8 * i, 8, how, ACTIVE_LOW));
    }
    part.modes.push_back(mode);
    return part;
}

}  // namespace

const std::vector<device>& pal20_family()
{
    static const std::vector<device> parts = {
        pal20_64_rows("PAL20L8", 0, true),
        pal20_64_rows("PAL20R4", 4, false),
        pal20_64_rows("PAL20R6", 6, false),
        pal20_64_rows("PAL20R8", 8, false),
    };
    return parts;
}
