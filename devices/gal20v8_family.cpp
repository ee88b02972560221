// The GAL20V8 and the PALCE20V8, which share one fuse layout: 64 rows of 40
// columns, then for the cells on pins 22 down to 15 their XOR (polarity) fuses
// at 2560, the 64 signature fuses at 2568, the AC1 fuses at 2632, one
// product-term-disable (PTD) fuse per row at 2640 and the mode fuses SYN at
// 2704 and AC0 at 2705.
//
// SYN and AC0 choose the mode, and with it what the pins are and which pin
// each column pair reads:
//   simple (SYN 1, AC0 0): every cell is a combinatorial output of eight rows
//     that is always driven (AC1 0) or never (AC1 1: the pin is an input);
//     pins 18 and 19 are not read back, so as inputs they are unused; the
//     array reads pins 1 and 13 and the other six cells' pins.
//   complex (SYN 1, AC0 1): as a PAL20L8, each cell with an enable term;
//     AC1 must be 1 (AC1 0 is undefined in this mode).
//   registered (SYN 0, AC0 1): as a PAL20R8 where AC1 is 0, a registered
//     cell clocked by pin 1 and enabled by pin 13 low; where AC1 is 1, a
//     combinatorial cell with an enable term, read back from its pin.
// SYN 0 with AC0 0 is reserved. XOR 0 makes a cell active low, 1 active high.
// A PTD fuse 0 removes its row from the sums.
#include "devices/device_build.h"

namespace {

constexpr int XOR_FIRST = 2560;
constexpr int SIGNATURE_FIRST = 2568;
constexpr int AC1_FIRST = 2632;
constexpr int PTD_FIRST = 2640;
constexpr int SYN = 2704;
constexpr int AC0 = 2705;

// A cell on pin 22 - i with its configurations for AC1 0 and AC1 1.
output_cell olmc(int i, cell_config ac1_0, cell_config ac1_1)
{
    output_cell cell = fixed_cell(22 - i, 8 * i, 8, ac1_0, ACTIVE_LOW);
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
    mode.pins = pin_roles("IIIIIIIIIIIPIIBBBOOBBBIP");
    mode.array_inputs = {2, 1, 3, 23, 4, 22, 5, 21, 6, 20, 7, 17, 8, 16, 9, 15, 10, 14, 11, 13};
    for (int i = 0; i < 8; ++i) {
        int pin = 22 - i;
        cell_config output = config(CELL_COMBINATIONAL, ENABLE_ALWAYS, FEEDBACK_PIN);
        cell_config input = config(CELL_COMBINATIONAL, ENABLE_NEVER, FEEDBACK_PIN);
        if (pin == 18 || pin == 19) {
            // Not read back, their columns reading pins 1 and 13: as inputs
            // (AC1 1) they are nothing, neither driven nor read.
            output.feedback = FEEDBACK_NONE;
            input.feedback = FEEDBACK_NONE;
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
    mode.pins = pin_roles("IIIIIIIIIIIPIIOBBBBBBOIP");
    mode.array_inputs = {2, 1, 3, 23, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 14, 11, 13};
    for (int i = 0; i < 8; ++i) {
        int pin = 22 - i;
        feedback_kind feedback = pin == 22 || pin == 15 ? FEEDBACK_NONE : FEEDBACK_PIN;
        mode.cells.push_back(olmc(i, reserved_config(), config(CELL_COMBINATIONAL, ENABLE_TERM, feedback)));
    }
    return mode;
}

device_mode registered_mode()
{
    device_mode mode;
    mode.name = "registered";
    mode.selects = {{SYN, 0}, {AC0, 1}};
    mode.pins = pin_roles("CIIIIIIIIIIPEIBBBBBBBBIP");
    mode.array_inputs = {2, 23, 3, 22, 4, 21, 5, 20, 6, 19, 7, 18, 8, 17, 9, 16, 10, 15, 11, 14};
    for (int i = 0; i < 8; ++i)
        mode.cells.push_back(olmc(i, config(CELL_REGISTERED, ENABLE_OE_PIN, FEEDBACK_REGISTER),
                                  config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_PIN)));
    return mode;
}

device gal20v8_layout(const char* name)
{
    device part;
    part.name = name;
    part.pin_count = 24;
    part.fuse_count = 2706;
    part.rows = 64;
    part.columns = 40;
    part.row_disable_first = PTD_FIRST;
    part.fields = {{"XOR", XOR_FIRST, 8},  {"signature", SIGNATURE_FIRST, 64},
                   {"AC1", AC1_FIRST, 8},  {"PTD", PTD_FIRST, 64},
                   {"SYN", SYN, 1},        {"AC0", AC0, 1}};
    part.modes = {simple_mode(), complex_mode(), registered_mode()};
    return part;
}

}  // namespace

// The GAL20V8 stands for a file of 2706 fuses; the PALCE20V8 reads the same.
const std::vector<device>& gal20v8_family()
{
    static const std::vector<device> parts = [] {
        std::vector<device> list = {gal20v8_layout("GAL20V8"), gal20v8_layout("PALCE20V8")};
        list[0].default_for_count = true;
        return list;
    }();
    return parts;
}
