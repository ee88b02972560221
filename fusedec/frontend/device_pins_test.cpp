// Which macro bodies name which pins of a device, and which draw a warning.
#include "fusedec/frontend/device_pins.h"

#include <gtest/gtest.h>
#include <string>

#include "devices/device_test_names.h"
#include "fusedec/frontend/fuse_device.h"
#include "tests/captured_stdout.h"

using fusekit::devices::named_device;

namespace {

// A row with pin 0 expects every pin to keep its number, whether or not a warning is due.
struct body_case {
    const char* body;
    int16_t kind;
    int pin;              // the pin named, 0 none
    const char* message;  // the warning's text, "" none
};

// The callback takes no device argument, so the one in effect has to be set through the global
// fuse_device before each case runs.
class device_pin_body : public ::testing::TestWithParam<body_case> {
protected:
    void SetUp() override { fuse_device = &named_device("PAL16R4"); }
    void TearDown() override
    {
        // The names outlive a case, and the first name given to a pin stays, so one left here
        // could spoil the next case.
        free_pin_names();
        fuse_device = nullptr;
    }
};

TEST_P(device_pin_body, NamesThePinItsBodyGivesOrWarns)
{
    const body_case& c = GetParam();
    start_capture();
    device_pin_callback("SIG", c.body, c.kind);
    std::string printed = end_capture();
    // No printer is installed, so report_msg writes its own line form; "(0)" is the empty src_name
    // followed by src_line 0.
    const std::string warning = *c.message ? "*Warning* (0): " + std::string(c.message) + "\n\a" : "";
    EXPECT_EQ(warning, printed);
    // Checking all 20 pins also catches a name that lands on the wrong one: for "03", pin 3 must
    // read SIG and pin 4 still "4".
    for (int pin = 1; pin <= 20; ++pin)
        EXPECT_EQ(pin == c.pin ? "SIG" : std::to_string(pin), pin_name(pin)) << "pin " << pin;
}

// Leading blanks, a plus sign and leading zeros are accepted, but anything after the digits makes
// the body no pin number. "-1" is reported as 65535, its value modulo 65536. "5>x" draws no
// warning, unlike "5>3".
INSTANTIATE_TEST_SUITE_P(
    Bodies, device_pin_body,
    ::testing::Values(body_case{"19", 0, 19, ""}, body_case{"1", 0, 1, ""},  // the clock is a pin like any
                      body_case{"11", 0, 11, ""},                              // and so is the output enable
                      body_case{"+3", 0, 3, ""}, body_case{"03", 0, 3, ""}, body_case{" 3", 0, 3, ""},
                      body_case{"0", 0, 0, ""}, body_case{"0x3", 0, 0, ""}, body_case{"3 ", 0, 0, ""},
                      body_case{"CLK", 0, 0, ""}, body_case{"", 0, 0, ""},
                      body_case{"19", 1, 0, ""},  // function-like
                      body_case{"10", 0, 0, "'SIG' names pin 10, a power pin of the PAL16R4"},
                      body_case{"20", 0, 0, "'SIG' names pin 20, a power pin of the PAL16R4"},
                      body_case{"21", 0, 0, "'SIG' names pin 21, but the PAL16R4 has 20 pins"},
                      body_case{"-1", 0, 0, "'SIG' names pin 65535, but the PAL16R4 has 20 pins"},
                      body_case{"5>3", 0, 0,
                                "'SIG' is 5>3 in the array's numbering; name a pin of the PAL16R4 by its number"},
                      body_case{">3", 0, 0,
                                "'SIG' is >3 in the array's numbering; name a pin of the PAL16R4 by its number"},
                      body_case{"3>", 0, 0,
                                "'SIG' is 3> in the array's numbering; name a pin of the PAL16R4 by its number"},
                      body_case{"5>x", 0, 0, ""}));

// The first macro to name a pin gives its name; an empty name names none.
TEST(DevicePins, TheFirstNameStays)
{
    fuse_device = &named_device("GAL16V8");
    device_pin_callback("", "2", 0);
    EXPECT_EQ("2", pin_name(2));
    // The empty name left pin 2 free, so A can still take it.
    device_pin_callback("A", "2", 0);
    device_pin_callback("B", "2", 0);
    EXPECT_EQ("A", pin_name(2));
    // Freeing brings the number back and leaves no name for later tests.
    free_pin_names();
    EXPECT_EQ("2", pin_name(2));
    fuse_device = nullptr;
}

}  // namespace
