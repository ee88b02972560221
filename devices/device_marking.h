// Device names as printed on the chip. A marking is a device's name with a
// maker's prefix before it and the grade, speed, power, package and
// temperature fields of the maker's part number after it:
//   TIBPAL16R4-25CN   AmPAL16R8   PAL16L8A-2CN   GAL16V8B-25LP
//   PALCE16V8H-25PC/4   ATF22V10CQZ-20PU   N82S153AN
// The device is the one whose name the marking holds once the prefix and
// the fields are taken away. A marking never stands for a device of another
// family than the name it holds (a GAL16V8 stays a GAL16V8, never a
// PALCE16V8), nor for a device whose name merely begins the same way (the
// fields never begin with a digit, so PAL20L10 is not PAL20L1 and a field).
#pragma once

#include <string>
#include <vector>

#include "devices/device.h"

namespace fusekit::devices {

struct marking_match {
    // The device the marking stands for, or null.
    const device* dev = nullptr;
    // Whether the marking is the device's name itself, in any letter case.
    bool exact = false;
    // Without a device: the known devices whose names come nearest to the
    // marking with its fields taken away (a letter or two away), in the order
    // of the list; empty when none is near. When two makers' prefixes read
    // the marking as different devices, those devices.
    std::vector<const device*> nearest;
};

// Matches marking against the devices given, or against every device.
marking_match match_marking(const std::string& marking, const std::vector<const device*>& devices);
marking_match match_marking(const std::string& marking);

}  // namespace fusekit::devices
