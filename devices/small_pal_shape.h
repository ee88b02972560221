// The shape shared by the small PALs, 20- and 24-pin, with no enable terms:
// every output always driven and none read back, each size its own pins,
// columns and share of rows per output. A family of them is a table of sizes
// and parts.
#pragma once

#include <string>
#include <vector>

#include "devices/device_build.h"

namespace fusekit::devices {

// One size: its rows, its pins, the pin each column pair reads, and its
// outputs with their row counts in row order.
struct small_pal_size {
    int rows = 0;
    const char* pins = "";  // one letter per pin, as pin_roles reads them
    std::vector<int> array_inputs = {};
    std::vector<int> out_pins = {};
    std::vector<int> rows_per_cell = {};
    // Per output, a second pin that shows its complement, or 0 (PAL16C1).
    std::vector<int> complement_pins = {};
};

// How the outputs of a part show their sums.
enum output_polarity {
    FIXED_LOW,   // active low
    FIXED_HIGH,  // active high
    BY_FUSE,     // a polarity fuse per output after the array
};

// One part of a size.
struct small_pal_part {
    const char* name = "";
    const small_pal_size* size = nullptr;
    output_polarity polarity = FIXED_LOW;
    bool default_for_count = false;
    std::string replacement = "";  // the GAL that -g writes for it, where the family's does not fit
};

// The family of those parts, in their order, each replaced by its own
// replacement or else the GAL named, each built when the list asks for it.
device_family small_pals(const std::vector<small_pal_part>& parts, const std::string& replacement);

}  // namespace fusekit::devices
