// The 18CV8: eight macrocells, each of which its four fuses make a register
// or a combinational output, active high or low, read back from the
// register, from the sum or from the pin.
//
// The file has 74 rows of 36 columns: rows 0 to 63 the cells' sums, eight
// rows each from pin 19 down; rows 64 to 71 the cells' enable terms in the
// same order; row 72 the synchronous preset and row 73 the asynchronous reset
// of every register.
//
// After the array four fuses per cell from pin 19, A to D. A 0 makes the
// output active high, 1 active low, applied after the register. B 0 makes it
// combinational, 1 a register clocked by pin 1. C and D choose what the array
// reads back: 0 0 the register's Q (a combinational cell keeps a register
// for it, clocked by pin 1), 1 0 the sum itself, 1 1 the pin; 0 1 is
// reserved. Pin 1 is the clock and also an input of the array, and so is
// pin 11.
#include "devices/device_build.h"

namespace fusekit::devices {

namespace {

constexpr int COLUMNS = 36;
constexpr int ENABLE_ROWS_FIRST = 64;
constexpr int PRESET_ROW = 72;
constexpr int RESET_ROW = 73;
constexpr int CELL_FUSES_FIRST = 74 * COLUMNS;  // 2664

// The configurations by the value of B, C and D (bit 0 B, bit 1 C, bit 2 D).
std::vector<cell_config> cv8_configs()
{
    auto cell = [](cell_kind kind, feedback_kind feedback) {
        return cell_config{.kind = kind, .enable = ENABLE_TERM, .feedback = feedback};
    };
    return {
        cell(CELL_COMBINATIONAL, FEEDBACK_REGISTER_Q),  // C 0, D 0
        cell(CELL_REGISTERED, FEEDBACK_REGISTER_Q),
        cell(CELL_COMBINATIONAL, FEEDBACK_SUM),  // C 1, D 0
        cell(CELL_REGISTERED, FEEDBACK_SUM),
        reserved_config(),  // C 0, D 1
        reserved_config(),
        cell(CELL_COMBINATIONAL, FEEDBACK_PIN),  // C 1, D 1
        cell(CELL_REGISTERED, FEEDBACK_PIN),
    };
}

device cv8()
{
    device part = {
        .name = "18CV8",
        .pin_count = 20,
        .fuse_count = CELL_FUSES_FIRST + 32,
        .rows = 74,
        .columns = COLUMNS,
        .reset_row = RESET_ROW,
        .preset_row = PRESET_ROW,
        .modes = {{
            .pins = pin_roles("CIIIIIIIIPIBBBBBBBBP"),
            .array_inputs = {1, 11, 2, 19, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 12},
        }},
        .default_for_count = true,
    };
    for (int k = 0; k < 8; ++k) {
        int a = CELL_FUSES_FIRST + 4 * k;
        for (const char* name : {"A", "B", "C", "D"})
            part.fields.push_back({.name = name, .first = a++, .count = 1});
        a -= 4;
        part.modes[0].cells.push_back({
            .pin = 19 - k,
            .first_row = 8 * k,
            .rows = 8,
            .config_fuses = {a + 1, a + 2, a + 3},
            .configs = cv8_configs(),
            .polarity_fuse = a,
            .polarity_if_0 = ACTIVE_HIGH,
            .enable_row = ENABLE_ROWS_FIRST + k,
        });
    }
    return part;
}

}  // namespace

const device_family& cv8_family()
{
    static const device_family family = listed_family({cv8()});
    return family;
}

}  // namespace fusekit::devices
