// For the tests: devices and modes looked up by name, where a name no device
// or mode has fails the test that gives it, naming the name, rather than
// crashing the test program on a null device.
#pragma once

#include <stdexcept>
#include <string>

#include "devices/device.h"

namespace fusekit::devices {

// Thrown, once the failure is recorded, to end a test that named a device
// or mode that does not exist; gtest takes it as the end of the test.
struct unknown_test_name : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The device of that name; a name no device has fails the test with
// "no device is named 'NAME'" and ends it.
const device& named_device(const std::string& name);

// The mode of dev of that name ("" for a device of one mode); a name dev has
// no mode of fails the test with "the GAL16V8 has no mode 'NAME'" and ends it.
const device_mode& named_mode(const device& dev, const std::string& name);

}  // namespace fusekit::devices
