// The fuses of a design for the tests, through the product's fitter
// (fitter/fit.h), with its faults as the text "line N: what"; and the files
// the tests give the programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device.h"
#include "tests/design_text.h"

// The fuses (JEDEC values, 0 intact) of dev that do what the design says,
// in the mode named, or in the mode the fitter chooses when mode is "".
// Throws std::invalid_argument with fault_text of the fitter's fault.
std::vector<uint8_t> build_design(const device& dev, const design& plan, const std::string& mode = "");

// The JEDEC file of the fuses, in the layout jedconv writes for dev.
std::string device_jedec(const device& dev, const std::vector<uint8_t>& fuses);

// The fuse map of the fuses: one byte a fuse, 1 intact and 0 blown.
std::string device_map(const std::vector<uint8_t>& fuses);

// The devices whose lines every reader of the tests takes (the comparison
// with jedutil's view among them): not those with a cell's own clock, reset
// or preset terms, a register beside a combinational output, a sum read
// back, or a registered output read back from its pin (a PAL20RA10, an
// 18CV8).
std::vector<const device*> devices_built_from_equations();

// The devices whose every configuration the fitter assembles from the lines
// fusedec writes: those above, and those with a cell's own clock, reset or
// preset terms or a registered output read back from its pin (a PAL20RA10).
std::vector<const device*> devices_assembled_from_equations();
