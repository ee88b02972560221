// The fuses of a design's text for the tests, through the product's reader
// and fitter (fitter/fit.h); and the files the tests give the programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device.h"
#include "tests/design_text.h"

// The fuses (JEDEC values, 0 intact) of dev that do what the design's text
// says (read as read_design reads it, naming pins by names), in the mode
// named, or in the mode the fitter chooses when mode is "". False where the
// text is not read or not fitted, with the problem of the line at fault
// ("line N: what" as problem_text gives it) or of the whole design.
bool build_design(const fusekit::devices::device& dev, const std::string& text, const fusekit::fitter::pin_names& names,
                  const std::string& mode, std::vector<uint8_t>* fuses, fusekit::problem* error);

// The JEDEC file of the fuses, in the layout jedconv writes for dev.
std::string device_jedec(const fusekit::devices::device& dev, const std::vector<uint8_t>& fuses);

// The fuse map of the fuses: one byte a fuse, 1 intact and 0 blown.
std::string device_map(const std::vector<uint8_t>& fuses);

// The devices whose lines every reader of the tests takes (the comparison
// with jedutil's view among them): not those with a cell's own clock, reset
// or preset terms, a register beside a combinational output, a sum read
// back, or a registered output read back from its pin (a PAL20RA10, an
// 18CV8).
std::vector<const fusekit::devices::device*> devices_built_from_equations();

// The devices whose every configuration the fitter assembles from the lines
// fusedec writes: those above, and those with a cell's own clock, reset or
// preset terms or a registered output read back from its pin (a PAL20RA10).
std::vector<const fusekit::devices::device*> devices_assembled_from_equations();
