// The choices that every writer of a device's fuses makes alike, so that a
// design assembled for a GAL and a PAL's replacement GAL come out the same:
// the order in which a device's modes are tried, and which enable of a cell
// does what another cell's enable does.
#pragma once

#include <vector>

#include "devices/device.h"

namespace fusekit::devices {

// The settings of a cell's config fuse that a design may choose (those the
// device leaves undefined left out), by the fuse's value.
std::vector<int> cell_settings(const output_cell& cell);

// The modes of dev, simplest first: those whose cells are only always or
// never driven, then those with enable terms, then those with registers, in
// the order of the description among equals. The first mode that holds a
// design is the one written.
std::vector<const device_mode*> modes_simplest_first(const device& dev);

// Whether a cell enabled as target (target_oe the pin of its mode's output
// enable, or 0) drives its pin when one enabled as wanted (wanted_oe
// likewise) does: the same enable, an enable term that is always true in
// place of an output always driven, or an enable term in place of one that
// the output-enable pin gates (the pin's complement then joins the term).
bool enable_fits(enable_kind target, int target_oe, enable_kind wanted, int wanted_oe);

}  // namespace fusekit::devices
