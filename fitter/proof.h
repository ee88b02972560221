// The proof that fuses do what a design says: the logic the design's lines
// put in effect, built as the logic of the device it was fitted to, and
// compared with what the fuses put in effect, exactly, by the comparison
// jedconv's replacements and --compare use (devices/equivalence.h).
//
// A literal names the level on a pin, or the register of a pin whose lines
// make it one; the clock and the output enable pin are the device's. A pin
// the design gives no line, and the sum of a pin given only an enable, say
// nothing: they are taken as the fuses have them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device_logic.h"
#include "devices/equivalence.h"
#include "fitter/design.h"
#include "problem/problem.h"

namespace fusekit::fitter {

// The logic of the design on the device whose fuses' logic fitted is (read
// from the fuses fit_design wrote). The result points into plan's device
// and fitted's mode.
devices::device_logic design_logic(const design& plan, const devices::device_logic& fitted);

// Reads the fuses of dev back and compares their logic with the design's:
// *difference NO_DIFFERENCE when they do the same, else the first place
// they differ. False when the fuses cannot be read at all.
bool prove_fit(const devices::device& dev, const design& plan, const std::vector<uint8_t>& fuses,
               devices::logic_difference* difference, problem* error);

}  // namespace fusekit::fitter
