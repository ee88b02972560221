// The checks that make a description whole and consistent, run over every
// description when the kit is built (check_devices): a slip in a description
// stops the build with a message naming the device and the field, before the
// description meets a file. Where assertions are on, the programs check each
// family again when they first build it.
#pragma once

#include <string>
#include <vector>

#include "devices/device.h"
#include "problem/problem.h"

namespace fusekit::devices {

// Whether the description is whole and consistent; where it is not, the
// problem says what is wrong with it, naming the device and the field:
//   "PAL16L8: modes[0].cells[2].rows: row 64 is past the array's 64 rows"
// It checks that every fuse lies in the device's fuse count and is the AND
// array's, the OR array's or one field's, each read for one thing in a mode;
// that every column pair reads a pin that carries a signal; that every row
// has one owner (a cell, a shared row, the OR array); that every mode names
// every pin's role, has a cell for every driven pin and a configuration for
// every setting of its cells' config fuses, each with what it needs (a clock,
// an output-enable pin, rows for its sum and its own terms); and that no
// setting of the mode fuses selects two modes.
bool check_description(const device& dev, problem* error);

// Whether every description of the list is sound and the list as a whole is
// (names unique whatever their letter case, one default per fuse count, a
// replacement that is in the list); the problem is the first fault found.
bool check_device_list(const std::vector<const device*>& devices, problem* error);

// The checks of the list as a whole alone, for a list whose descriptions
// have each been checked already.
bool check_whole_list(const std::vector<const device*>& devices, problem* error);

}  // namespace fusekit::devices
