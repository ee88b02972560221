// Devices and modes by name, for the tests.
#include "devices/device_test_names.h"

#include <gtest/gtest.h>

namespace fusekit::devices {

// Records the failure where gtest shows it, then ends the test: the caller
// has nothing to go on with.
[[noreturn]] static void fail_on_name(const std::string& text)
{
    ADD_FAILURE() << text;
    throw unknown_test_name(text);
}

const device& named_device(const std::string& name)
{
    const device* found = find_device(name);
    if (!found)
        fail_on_name("no device is named '" + name + "'");
    return *found;
}

const device_mode& named_mode(const device& dev, const std::string& name)
{
    for (const device_mode& mode : dev.modes)
        if (mode.name == name)
            return mode;
    fail_on_name("the " + dev.name + " has no mode '" + name + "'");
}

}  // namespace fusekit::devices
