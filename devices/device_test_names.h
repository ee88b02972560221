// For the device library's tests: lists of devices compared as their names,
// so a failure shows which devices differ.
#pragma once

#include <string>
#include <vector>

#include "devices/device.h"

namespace fusekit::devices {

// The names of devices, in their order.
std::vector<std::string> device_names(const std::vector<const device*>& devices);

}  // namespace fusekit::devices
