// The shape shared by the PALs whose cells all own the same number of rows,
// with an enable term where they are combinational and registers in the
// middle (the PAL16L8 and PAL16R4 to PAL16R8, their 24-pin PAL20 and PAL20X
// cousins): a family of them is one pal_layout and a table of parts.
#pragma once

#include <string>
#include <vector>

#include "devices/device_build.h"

namespace fusekit::devices {

// What the parts of a family share. The cells drive top_pin, top_pin - 1 and
// so on down, each owning rows_per_cell rows in that order from row 0. A
// combinational cell's first row is its enable term; a registered cell uses
// every row for its sum (or, as an XOR register, two sums), takes it at the
// rising edge of pin 1 and drives its pin while the output-enable pin is low.
// Every cell's pin is read back where its pinout's array reads it.
struct pal_layout {
    int rows = 0;
    int columns = 0;
    int top_pin = 0;
    int rows_per_cell = 0;
    pinout combinational = {};  // the parts without registers
    pinout registered = {};     // the parts with registers: a clock and an output enable
    cell_config register_config = {};  // what a registered cell is
};

// One part of a family.
struct pal_part {
    const char* name = "";
    int registers = 0;             // how many of the cells, in the middle, are registered
    bool polarity_fuses = false;   // a polarity fuse per cell after the array, else active low
    bool default_for_count = false;
    std::string replacement = "";  // the GAL that -g writes for it, if any
};

// The family of those parts, in their order, each built when the list asks
// for it.
device_family pal_parts(const pal_layout& layout, const std::vector<pal_part>& parts);

}  // namespace fusekit::devices
