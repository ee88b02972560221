// The names of the devices as a program's --help lists them: in groups,
// each group's names wrapped to the terminal's width, as many lines as the
// list of devices takes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "devices/device.h"

namespace fusekit::devices {

// The label of the group a device is listed in: "20 pins", "GAL16V8".
using device_group = std::string (*)(const device&);

// "20 pins", "24 pins": devices grouped by their pin count.
std::string pin_count_group(const device& one);

// One group per label, in the order the devices first show each label, the
// names in their order within it, the labels padded to one width:
//   "  20 pins: PAL16L8* PAL16R4 PAL16R6"
//   "           PAL16R8"
// Each line ends in "\n" and holds at most width characters (a single name
// that is longer stands on a line alone). "*" marks a device that a JEDEC
// file of its fuse count is read as when no device is named.
std::string device_name_lines(const std::vector<const device*>& devices, size_t width, device_group group);

}  // namespace fusekit::devices
