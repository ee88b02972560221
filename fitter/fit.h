// The fuses that make a device do what a design says (fitter/design.h): the
// fitter walks the device's description, tries its modes simplest first
// (devices/cell_choice.h, as the replacement writer does), picks the
// configuration of each cell that the design's lines ask for, takes the
// columns of each literal from what the array inputs read, and fills the
// rows. No code here knows a device.
//
// A cell is configured as its pin's lines say: ":=" a register, "=" a
// combinational output, "xor" lines an XOR register, "~" active low; no cs
// line always driven, "cs = false" never driven, "cs = ~PIN" of the output
// enable pin driven while that pin is low, any other cs line an enable term.
// Where the device has no exact form (an always driven output of a cell with
// an enable term), one that does the same is taken, and the first mode that
// needs none such wins. A literal names the level on a pin, or, where the
// pin's cell is a register, that register, as the level its pin shows. A
// pin given no line is left undriven where the device lets it be, so one
// that is named in literals only is an input; its rows are never true.
//
// The terms fill a cell's rows in order: the cs line its enable row, the
// sum the rows after it, the "xor" lines the second sum; the "ar" and "sp"
// lines, which must be the same on every register, the shared rows. Rows
// not filled are never true, and every row-disable fuse keeps its row. The
// lines of a pin that shows the complement of another (a PAL16C1's pin 15)
// are those of the other with the other "~".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device.h"
#include "fitter/design.h"
#include "problem/problem.h"

namespace fusekit::fitter {

// Sets *fuses to the fuses (JEDEC values, 0 intact) of dev that do what the
// design says, in the mode named (its name in dev.modes), or in the mode
// chosen as above when mode is "". False, *fuses untouched, for a design
// the device cannot hold: a pin it lacks or that is no output, a polarity or
// a kind of cell it does not have, too many terms, a literal the array
// cannot read; where one mode is tried the problem is at the line at fault,
// else it gives every mode's reason.
bool fit_design(const devices::device& dev, const design& plan, const std::string& mode, std::vector<uint8_t>* fuses,
                problem* error);

}  // namespace fusekit::fitter
