// Small helpers the device descriptions are built with, so that a family of
// parts that differ only in data is written as one shape and a table.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "devices/device.h"

namespace fusekit::devices {

// A family of devices as the list reads it (device_families.def): the names
// of its parts, in the list's order, known before any part is built, and the
// description of part i. The list builds a part the first time a lookup or
// the whole list needs it, so that a program that names one device builds
// that description alone.
struct device_family {
    std::vector<std::string> names;
    std::function<device(size_t)> part;
};

// A family whose descriptions are written out whole: they are built with the
// family, and the list takes a copy of each.
device_family listed_family(const std::vector<device>& parts);

// The roles of a device's pins from one letter per pin, pin 1 first:
// I input, O output, B I/O (driven and read back), C clock, E output enable,
// P power. "IIIIIIIIIPIOBBBBBBOP" is the PAL16L8.
std::vector<pin_role> pin_roles(const std::string& letters);

// The pins of a device or of one of its modes, one letter per pin as
// pin_roles reads them, and the pin each column pair of the array reads.
struct pinout {
    const char* pins = "";
    std::vector<int> array_inputs = {};
};

// A mode of those pins and columns, with no name, selects or cells yet.
device_mode mode_of(const pinout& pins);

// The configuration the documentation leaves undefined.
cell_config reserved_config();

// A register with terms of its own, as a PAL20RA10's cell: an enable term
// that the output enable pin gates too, then its preset, reset and clock
// terms in its first rows; where reset and preset both hold, the register is
// left out and the pin follows the sum. Read back from its pin.
cell_config own_terms_register();

// What the array reads back of a cell's pin in a mode whose column pairs read
// array_inputs: the pin where it is one of them, else nothing.
feedback_kind pin_feedback(const std::vector<int>& array_inputs, int pin);

// Gives each cell of a one-mode device a polarity fuse, one after the array
// per cell in the cells' order, 0 active low; the fuse count grows by them.
void add_polarity_fuses(device& part);

// The cells of a device, one per pin of out_pins with the row counts of
// rows_per_cell, their rows in that order from row 0; every cell is made by
// make(pin, first_row, rows, index of the cell).
template <typename Make>
std::vector<output_cell> cells_in_row_order(const std::vector<int>& out_pins,
                                            const std::vector<int>& rows_per_cell, Make make)
{
    std::vector<output_cell> cells;
    int first_row = 0;
    for (size_t i = 0; i < out_pins.size(); ++i) {
        cells.push_back(make(out_pins[i], first_row, rows_per_cell[i], static_cast<int>(i)));
        first_row += rows_per_cell[i];
    }
    return cells;
}

// The ten cells of a 22V10's kind (a 22V10, a GAL18V10): cell i on pins[i]
// owns an enable term and then sum_rows[i] rows, the cells' rows one after
// the other from row 1 (row 0 being the shared reset); after the array each
// cell has S0 then S1, from cells_first: S1 0 a register clocked by the clock
// pin, read back from its /Q, S1 1 a combinational output read back from its
// pin; S0 0 active low, S0 1 active high.
std::vector<output_cell> v10_cells(const std::vector<int>& pins, const std::vector<int>& sum_rows, int cells_first);

}  // namespace fusekit::devices
