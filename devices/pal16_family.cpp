// The 20-pin PALs with 64 rows of 32 columns: the PAL16L8, PAL16R4, PAL16R6
// and PAL16R8, and the same parts with a polarity fuse per output (PAL16P8,
// PAL16RP4, PAL16RP6, PAL16RP8).
//
// Eight cells of eight rows each drive pins 19 down to 12. A combinatorial
// cell's first row is its enable term; a registered cell uses all eight rows
// for its sum, takes the sum at the rising edge of pin 1 and drives its pin
// while pin 11 is low. The registered cells sit in the middle (pins 14-17,
// 13-18 or all). The array reads the eight input pins and the feedback of the
// I/O pins, each pin's pair of columns interleaved with the others; column
// pairs 1 and 15 read pins 1 and 11 on the combinatorial parts and the
// feedback of pins 19 and 12 on the registered ones, whose pins 1 and 11 are
// the clock and the output enable.
//
// A JEDEC file names no device: one of 2048 fuses stands for the PAL16L8 and
// one of 2056 for the PAL16P8, the combinatorial parts, the registered parts
// of the same size being named in a warning.
#include "devices/device_build.h"

namespace {

constexpr int ARRAY_FUSES = 64 * 32;

// One part of the family: how many of its cells are registered, and whether
// each cell's polarity is chosen by a fuse (fuse 2048 + cell, 0 active low)
// or fixed active low.
device pal16_64_rows(const char* name, int registered, bool polarity_fuses, bool default_for_count)
{
    device part;
    part.name = name;
    part.pin_count = 20;
    part.fuse_count = ARRAY_FUSES + (polarity_fuses ? 8 : 0);
    part.rows = 64;
    part.columns = 32;
    if (polarity_fuses)
        part.fields.push_back({"polarity", ARRAY_FUSES, 8});
    part.default_for_count = default_for_count;

    device_mode mode;
    if (registered == 0) {
        mode.pins = pin_roles("IIIIIIIIIPIOBBBBBBOP");
        mode.array_inputs = {2, 1, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 11};
    } else {
        mode.pins = pin_roles("CIIIIIIIIPEBBBBBBBBP");
        mode.array_inputs = {2, 19, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 12};
    }
    int first_registered = (8 - registered) / 2;
    for (int i = 0; i < 8; ++i) {
        int pin = 19 - i;
        cell_config how;
        if (i >= first_registered && i < first_registered + registered)
            how = config(CELL_REGISTERED, ENABLE_OE_PIN, FEEDBACK_REGISTER);
        else if (registered == 0 && (pin == 19 || pin == 12))
            how = config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_NONE);
        else
            how = config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_PIN);
        output_cell cell = fixed_cell(pin, 8 * i, 8, how, ACTIVE_LOW);
        if (polarity_fuses) {
            cell.polarity_fuse = ARRAY_FUSES + i;
            cell.polarity_if_0 = ACTIVE_LOW;
        }
        mode.cells.push_back(cell);
    }
    part.modes.push_back(mode);
    return part;
}

}  // namespace

const std::vector<device>& pal16_family()
{
    static const std::vector<device> parts = {
        pal16_64_rows("PAL16L8", 0, false, true),
        pal16_64_rows("PAL16R4", 4, false, false),
        pal16_64_rows("PAL16R6", 6, false, false),
        pal16_64_rows("PAL16R8", 8, false, false),
        pal16_64_rows("PAL16P8", 0, true, true),
        pal16_64_rows("PAL16RP4", 4, true, false),
        pal16_64_rows("PAL16RP6", 6, true, false),
        pal16_64_rows("PAL16RP8", 8, true, false),
    };
    return parts;
}
