// Devices named in messages: names joined into a list, and the one text
// every program gives for a name that is no device.
#pragma once

#include <string>
#include <vector>

#include "devices/device_marking.h"
#include "problem/problem.h"

namespace fusekit::devices {

// "A, B and C" (or "A, B or C" for last_joint "or"): words joined for a message.
std::string word_list(const std::vector<std::string>& words, const char* last_joint);

// The names of the devices, in their order.
std::vector<std::string> names_of(const std::vector<const device*>& devices);

// "unknown device 'NAME'; the known devices are A, B and C", with
// " (did you mean D or E?)" before the semicolon where the match found
// devices near the name.
std::string unknown_device_text(const std::string& name, const marking_match& match);

// The device a command line names, by its name in any letter case or by a
// chip's marking, in *dev. True, with the warning
//   "device 'TIBPAL16R4-25CN' read as PAL16R4"
// added to *warnings where a marking was read; false, with *dev null and
// *error the unknown_device_text of the name.
bool device_named(const std::string& name, const device** dev, problems* warnings, problem* error);

}  // namespace fusekit::devices
