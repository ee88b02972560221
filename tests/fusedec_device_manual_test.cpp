// fusedec(1)'s table of devices and their pins against the descriptions, so
// the manual stays exact as devices are added: the table between the marks
// in man/fusedec.1.in must be the one made here from every description. On
// a difference the test prints the table to put there.
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "devices/device.h"
#include "tests/program_runner.h"

using fusekit::devices::all_devices;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::device;
using fusekit::devices::device_mode;
using fusekit::devices::output_cell;
using fusekit::devices::PIN_CLOCK;
using fusekit::devices::PIN_INPUT;
using fusekit::devices::PIN_IO;
using fusekit::devices::PIN_OE;
using fusekit::devices::PIN_OUTPUT;
using fusekit::devices::PIN_POWER;

namespace {

// The letter of a pin in a mode: its role, and for an output or I/O pin
// what its cell makes of it: R always a register, V a register or not as a
// fuse chooses.
char pin_letter(const device_mode& mode, int pin)
{
    switch (mode.pins[static_cast<size_t>(pin - 1)]) {
    case PIN_INPUT: return 'I';
    case PIN_CLOCK: return 'C';
    case PIN_OE: return 'E';
    case PIN_POWER: return 'P';
    case PIN_OUTPUT:
    case PIN_IO: break;
    }
    char letter = mode.pins[static_cast<size_t>(pin - 1)] == PIN_OUTPUT ? 'O' : 'B';
    for (const output_cell& cell : mode.cells) {
        if (cell.pin != pin)
            continue;
        int registered = 0, combinational = 0;
        for (const cell_config& how : cell.configs) {
            if (how.reserved)
                continue;
            (how.kind == CELL_COMBINATIONAL ? combinational : registered) += 1;
        }
        if (registered > 0)
            letter = combinational > 0 ? 'V' : 'R';
    }
    return letter;
}

std::string devices_table()
{
    std::ostringstream table;
    for (const device* one : all_devices()) {
        bool first = true;
        for (const device_mode& mode : one->modes) {
            std::string letters;
            for (int pin = 1; pin <= one->pin_count; ++pin) {
                if (pin > 1 && (pin - 1) % 5 == 0)
                    letters += ' ';
                letters += pin_letter(mode, pin);
            }
            char line[160];
            if (first)
                std::snprintf(line, sizeof line, "%-10s %c %5d  %-10s  %s", one->name.c_str(),
                              one->default_for_count ? '*' : ' ', one->fuse_count, mode.name.c_str(), letters.c_str());
            else
                std::snprintf(line, sizeof line, "%-18s  %-10s  %s", "", mode.name.c_str(), letters.c_str());
            std::string text = line;
            text.erase(text.find_last_not_of(' ') + 1);
            table << text << "\n";
            first = false;
        }
    }
    return table.str();
}

std::string manual_table()
{
    return lines_between(SOURCE_DIR "/man/fusedec.1.in",
                         ".\\\" The table of devices begins here, made by tests/fusedec_device_manual_test.cpp.",
                         ".\\\" The table of devices ends here.");
}

TEST(FusedecManual, TheDeviceTableIsTheDescriptions)
{
    EXPECT_EQ(devices_table(), manual_table()) << "the table for man/fusedec.1.in:\n" << devices_table();
}

}  // namespace
