// One run of fuseasm's work: the equations read, fitted to the device and
// proven, as the text of a JEDEC file.
#pragma once

#include <string>

#include "devices/device.h"
#include "fuseasm/equation_lines.h"
#include "problem/problem.h"

namespace fusekit::fuseasm {

// The file of the equations the preprocessor gave back, for dev, its fuses
// proven to do what the equations say: a JEDEC file, or with packed MAME's
// packed fuse file. False, with the problem at the line at fault (its file
// where that is not the equations' own), when there is none.
bool assemble(const equation_lines& read, const devices::device& dev, bool packed, std::string* file, problem* error);

}  // namespace fusekit::fuseasm
