// The L lines of a device's JEDEC file as the kit writes it: one for each
// row of the AND array, then one for each field of fuses after it (for the
// GAL16V8 its XOR bits, signature, AC1 bits, PTD bits, SYN and AC0), and a
// line of its own for any run of fuses no field names.
#pragma once

#include <vector>

#include "devices/device.h"
#include "jedec/jedec_write.h"

namespace fusekit::devices {

std::vector<fusekit::jedec::jedec_line> device_lines(const device& dev);

}  // namespace fusekit::devices
