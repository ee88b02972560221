// The GAL16V8 and the PALCE16V8, which share one fuse layout: 64 rows of 32
// columns, then for the cells on pins 19 down to 12 their XOR (polarity) fuses
// at 2048, the 64 signature fuses at 2056, the AC1 fuses at 2120, one
// product-term-disable (PTD) fuse per row at 2128 and the mode fuses SYN at
// 2192 and AC0 at 2193.
//
// SYN and AC0 choose the mode, and with it what the pins are and which pin
// each column pair reads:
//   simple (SYN 1, AC0 0): every cell is a combinatorial output of eight rows
//     that is always driven (AC1 0) or never (AC1 1: the pin is an input);
//     pins 15 and 16 are always outputs and are not read back; the array
//     reads pins 1 and 11 and the other six cells' pins.
//   complex (SYN 1, AC0 1): as a PAL16L8, each cell with an enable term;
//     AC1 must be 1 (AC1 0 is undefined in this mode).
//   registered (SYN 0, AC0 1): as a PAL16R8 where AC1 is 0, a registered
//     cell clocked by pin 1 and enabled by pin 11 low; where AC1 is 1, a
//     combinatorial cell with an enable term, read back from its pin.
// SYN 0 with AC0 0 is reserved. XOR 0 makes a cell active low, 1 active high.
// A PTD fuse 0 removes its row from the sums.
#include "devices/device_build.h"

namespace {

constexpr int XOR_FIRST = 2048;
constexpr int SIGNATURE_FIRST = 2056;
constexpr int AC1_FIRST = 2120;
constexpr int PTD_FIRST = 2128;
constexpr int SYN = 2192;
constexpr int AC0 = 2193;

// A cell on pin 19 - i with its configurations for AC1 0 and AC1 1.
output_cell olmc(int i, cell_config ac1_0, cell_config ac1_1)
{
    output_cell cell = fixed_cell(19 - i, 8 * i, 8, ac1_0, ACTIVE_LOW);
    cell.config_fuse = AC1_FIRST + i;
    cell.configs[1] = ac1_1;
    cell.polarity_fuse = XOR_FIRST + i;
    cell.polarity_if_0 = ACTIVE_LOW;
    return cell;
}

device_mode simple_mode()
{
    device_mode mode;
    mode.name = "simple";
    mode.selects = {{SYN, 1}, {AC0, 0}};
    mode.pins = pin_roles("IIIIIIIIIPIBBBOOBBBP");
    mode.array_inputs = {2, 1, 3, 19, 4, 18, 5, 17, 6, 14, 7, 13, 8, 12, 9, 11};
    for (int i = 0; i < 8; ++i) {
        int pin = 19 - i;
        cell_config output = config(CELL_COMBINATIONAL, ENABLE_ALWAYS, FEEDBACK_PIN);
        cell_config input = config(CELL_COMBINATIONAL, ENABLE_NEVER, FEEDBACK_PIN);
        if (pin == 15 || pin == 16) {
            // Always outputs, whatever AC1 says, and not read back.
            output.feedback = FEEDBACK_NONE;
            input = output;
        }
        mode.cells.push_back(olmc(i, output, input));
    }
    return mode;
}

device_mode complex_mode()
{
    device_mode mode;
    mode.name = "complex";
    mode.selects = {{SYN, 1}, {AC0, 1}};
    mode.pins = pin_roles("IIIIIIIIIPIOBBBBBBOP");
    mode.array_inputs = {2, 1, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 11};
    for (int i = 0; i < 8; ++i) {
        int pin = 19 - i;
        feedback_kind feedback = pin == 19 || pin == 12 ? FEEDBACK_NONE : FEEDBACK_PIN;
        mode.cells.push_back(olmc(i, reserved_config(), config(CELL_COMBINATIONAL, ENABLE_TERM, feedback)));
    }
    return mode;
}

device_mode registered_mode()
{
    device_mode mode;
    mode.name = "registered";
    mode.selects = {{SYN, 0}, {AC0, 1}};
    mode.pins = pin_roles("CIIIIIIIIPEBBBBBBBBP");
    mode.array_inputs = {2, 19, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 12};
    for (int i = 0; i < 8; ++i)
        mode.cells.push_back(olmc(i, config(CELL_REGISTERED, ENABLE_OE_PIN, FEEDBACK_REGISTER),
                                  config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_PIN)));
    return mode;
}

device gal16v8_layout(const char* name)
{
    device part;
    part.name = name;
    part.pin_count = 20;
    part.fuse_count = 2194;
    part.rows = 64;
    part.columns = 32;
    part.row_disable_first = PTD_FIRST;
    part.fields = {{"XOR", XOR_FIRST, 8},  {"signature", SIGNATURE_FIRST, 64},
                   {"AC1", AC1_FIRST, 8},  {"PTD", PTD_FIRST, 64},
                   {"SYN", SYN, 1},        {"AC0", AC0, 1}};
    part.modes = {simple_mode(), complex_mode(), registered_mode()};
    return part;
}

}  // namespace

// The GAL16V8 stands for a file of 2194 fuses; the PALCE16V8 reads the same.
const std::vector<device>& gal16v8_family()
{
    static const std::vector<device> parts = [] {
        std::vector<device> list = {gal16v8_layout("GAL16V8"), gal16v8_layout("PALCE16V8")};
        list[0].default_for_count = true;
        return list;
    }();
    return parts;
}
