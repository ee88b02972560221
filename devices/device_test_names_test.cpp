// The tests' lookups by name: a name that is no device's or mode's fails the
// test that gives it, with the name, and ends it before anything is read.
#include "devices/device_test_names.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace fusekit::devices {

namespace {

TEST(NamedDevice, GivesTheDeviceOfTheName)
{
    EXPECT_EQ("PAL16R4", named_device("PAL16R4").name);
    EXPECT_EQ("GAL16V8", named_device("gal16v8").name);
    EXPECT_EQ("registered", named_mode(named_device("GAL16V8"), "registered").name);
    EXPECT_EQ("", named_mode(named_device("PAL16L8"), "").name);
}

// A lookup as a test body makes it: one failure, the name's, and nothing
// after it (a lookup that went on would add a second). The catch stands for
// gtest's own, which ends the test.
void look_up_device(const char* name)
{
    try {
        named_device(name);
        ADD_FAILURE() << "named_device went on past '" << name << "'";
    } catch (const unknown_test_name&) {
    }
}

void look_up_mode(const char* device_name, const char* mode)
{
    try {
        named_mode(named_device(device_name), mode);
        ADD_FAILURE() << "named_mode went on past '" << mode << "'";
    } catch (const unknown_test_name&) {
    }
}

TEST(NamedDevice, AWrongNameFailsTheTestNamingIt)
{
    EXPECT_NONFATAL_FAILURE(look_up_device("PAL16X4"), "no device is named 'PAL16X4'");
    EXPECT_NONFATAL_FAILURE(look_up_device(""), "no device is named ''");
    EXPECT_NONFATAL_FAILURE(look_up_mode("GAL16V8", "registred"), "the GAL16V8 has no mode 'registred'");
    // A device of one mode has only the mode "".
    EXPECT_NONFATAL_FAILURE(look_up_mode("PAL16L8", "simple"), "the PAL16L8 has no mode 'simple'");
}

}  // namespace

}  // namespace fusekit::devices
