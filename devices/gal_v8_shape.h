// The shape shared by the GAL16V8 and GAL20V8 (and the PALCE16V8 and
// PALCE20V8 that read their files): 64 rows, eight cells of eight rows, and
// after the array the cells' XOR (polarity) fuses, a 64-fuse signature, the
// cells' AC1 fuses, one product-term-disable (PTD) fuse per row and the mode
// fuses SYN and AC0, all at places a gal_v8_layout gives.
//
// SYN and AC0 choose the mode, and with it what the pins are and which pin
// each column pair reads:
//   simple (SYN 1, AC0 0): every cell is a combinational output that is
//     always driven (AC1 0) or never (AC1 1: the pin is an input); the cells
//     whose pins the array does not read have their own setting for AC1 1.
//   complex (SYN 1, AC0 1): as a PAL16L8 or PAL20L8, each cell with an
//     enable term; AC1 must be 1 (AC1 0 is undefined in this mode).
//   registered (SYN 0, AC0 1): as a PAL16R8 or PAL20R8 where AC1 is 0, a
//     registered cell clocked by pin 1 and enabled by the output-enable pin
//     low; where AC1 is 1, a combinational cell with an enable term, read
//     back from its pin. Every register is reset (Q 0) at power-up.
// SYN 0 with AC0 0 is reserved. XOR 0 makes a cell active low, 1 active high;
// the cells' fuses go from the top pin's cell down. A PTD fuse 0 removes its
// row from the sums. In every mode a cell's pin is read back where the mode's
// array reads it.
#pragma once

#include <string>
#include <vector>

#include "devices/device_build.h"

namespace fusekit::devices {

// Where the parts of one pin count differ.
struct gal_v8_layout {
    int columns = 0;
    int top_pin = 0;  // the cells drive top_pin down to top_pin - 7
    pinout simple = {}, complex = {}, registered = {};
    // A simple-mode cell with AC1 1 whose pin the array does not read.
    cell_config simple_unread_input = {};
    int xor_first = 0, signature_first = 0, ac1_first = 0, ptd_first = 0, syn = 0, ac0 = 0;
    std::string replacement = "";  // the GAL that -g writes for its parts
};

// The family of parts that share a layout, the first of them the default
// for its fuse count, each built when the list asks for it.
device_family gal_v8_parts(const gal_v8_layout& layout, const std::vector<const char*>& names);

}  // namespace fusekit::devices
