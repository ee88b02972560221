// How a chip was wired to a ROM reader: which of its pins sit on the
// reader's address lines and which on its data lines, and the cells of the
// device that then drive the data pins. A chip read out this way shows the
// combinational logic of those cells, one word per address.
#pragma once

#include <string>
#include <vector>

#include "devices/device.h"

struct rom_wiring {
    std::vector<int> address_pins;  // the pin on address line i, from A0 up
    std::vector<int> data_pins;     // the pin on data line i, from D0 up
};

// Reads "A0,A1,...:D0,D1,...": each pin a number, or a name a header gave
// (pin_names). Returns "" or what is wrong with the text, naming the word.
std::string parse_rom_wiring(const char* text, rom_wiring* wiring);

// What a data pin's cell can be when the chip is read as a ROM.
struct rom_cell {
    int pin = 0;
    const fusekit::devices::output_cell* cell = nullptr;
    const fusekit::devices::cell_config* config = nullptr;  // a combinational configuration
    int sum_rows = 0;                     // the rows its sum may take
    bool polarity_by_fuse = false;        // the sum may be shown either way
    fusekit::devices::polarity fixed = fusekit::devices::ACTIVE_LOW;  // the polarity when it may not
};

struct rom_plan {
    const fusekit::devices::device* dev = nullptr;
    const fusekit::devices::device_mode* mode = nullptr;  // the mode whose cells read the wiring
    std::vector<rom_cell> cells;        // for each data pin, in wiring order
};

// Checks the wiring against the device: pins it has, none a power pin, none
// twice, no more address lines than a reading can have; then finds the first
// mode whose array reads every address pin and in which every data pin has a
// combinational cell (with an enable term where enables_needed). Returns ""
// and fills *plan, or the reason no mode fits, naming the pin.
std::string plan_rom_reading(const fusekit::devices::device& dev, const rom_wiring& wiring, bool enables_needed,
                             rom_plan* plan);

// The most address lines a reading may have: a 24-pin part with one data pin.
constexpr int ROM_MAX_ADDRESS_LINES = 22;
