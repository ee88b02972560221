// The checks of a description: a slip planted in a sound description is
// found, and the message names the device and the field.
#include "devices/device_check.h"
#include "devices/device_test_names.h"
#include "devices/test_checks.h"
#include "devices/test_fuses.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fusekit::devices {

namespace {

// Plants faults in copies of the listed devices and compares the exact text that is reported, so
// the wording, the index in a field path and the fault reported first are all held by these tests.
// The first test sends single descriptions through description_fault, where an empty text means
// sound. The second adds one odd device at a time to the full list and sends it through
// check_device_list. Both confirm that the unchanged input passes before a fault is put down to
// the change.
TEST(DeviceCheck, FindsEachSlipAndNamesTheDeviceAndField)
{
    // Indexes count from 0, and the numbers expected follow from the device's layout. In the first
    // case 64 rows of 16 column pairs make 64 * 32 = 2048 fuses, so with a count of 2047 the last
    // fuse, 2047, falls outside. In the third the signature starts at 2056; moved back by one it
    // takes 2055, the last fuse of XOR.
    const struct {
        const char* device_name;
        const char* slip;
        std::function<void(device&)> plant;
        const char* error;
    } cases[] = {
        {"PAL16L8", "a fuse count short of the array", [](device& d) { d.fuse_count = 2047; },
         "PAL16L8: fuse_count: fuse 2047 is outside the device's 2047 fuses"},
        {"PAL16P8", "fuses no field holds", [](device& d) { d.fuse_count += 2; },
         "PAL16P8: fields: fuse 2056 is in no field"},
        {"GAL16V8", "two fields over one fuse", [](device& d) { d.fields[1].first -= 1; },
         "GAL16V8: fields[1]: fuse 2055 is also XOR's"},
        {"GAL16V8", "a polarity fuse in the signature",
         [](device& d) { d.modes[0].cells[3].polarity_fuse = 2060; },
         "GAL16V8: modes[0].cells[3].polarity_fuse: fuse 2060 is in no field of settings"},
        {"GAL16V8", "a fuse read for two things",
         [](device& d) { d.modes[1].cells[2].polarity_fuse = d.modes[1].cells[1].config_fuses[0]; },
         "GAL16V8: modes[1].cells[2].polarity_fuse: fuse 2121 is also pin 18's config fuse"},
        {"GAL16V8", "a field of settings nothing reads", [](device& d) { d.fields[1].kind = FIELD_SETTINGS; },
         "GAL16V8: fields[1]: fuse 2056 of signature is read by nothing, and the field is one of settings"},
        {"PAL16L8", "a row no cell owns", [](device& d) { d.modes[0].cells[7].rows = 7; },
         "PAL16L8: modes[0].cells: row 63 belongs to no cell"},
        {"PAL16L8", "a row two cells own", [](device& d) { d.modes[0].cells[1].first_row = 7; },
         "PAL16L8: modes[0].cells[1].rows: row 7 is also pin 19's"},
        {"PAL16L8", "rows past the array", [](device& d) { d.modes[0].cells[7].rows = 9; },
         "PAL16L8: modes[0].cells[7].rows: rows 56 to 64 are not all within the array's 64 rows"},
        {"PAL16L8", "a column pair short", [](device& d) { d.modes[0].array_inputs.pop_back(); },
         "PAL16L8: modes[0].array_inputs: 15 pins for 16 column pairs"},
        {"PAL16L8", "a column that reads a power pin", [](device& d) { d.modes[0].array_inputs[1] = 10; },
         "PAL16L8: modes[0].array_inputs[1]: pin 10 carries no signal for the array"},
        {"PAL16L8", "a pin read twice", [](device& d) { d.modes[0].array_inputs[1] = 2; },
         "PAL16L8: modes[0].array_inputs[1]: pin 2 is read by two column pairs"},
        {"PAL16L8", "an I/O pin not read back", [](device& d) { d.modes[0].array_inputs[3] = 1; },
         "PAL16L8: modes[0].array_inputs[3]: pin 1 is read by two column pairs"},
        {"PAL16L8", "a register clocked by a pin the mode lacks",
         [](device& d) { d.modes[0].cells[1].configs[0] = named_device("PAL16R8").modes[0].cells[1].configs[0]; },
         "PAL16L8: modes[0].cells[1].configs[0]: the register's clock is a pin, and the mode has no clock pin"},
        {"PAL16L8", "an enable by a pin the mode lacks",
         [](device& d) { d.modes[0].cells[0].configs[0].enable = ENABLE_OE_PIN; },
         "PAL16L8: modes[0].cells[0].configs[0]: the enable is the output-enable pin, and the mode has none"},
        {"GAL16V8", "a config fuse without its configuration",
         [](device& d) { d.modes[2].cells[4].configs.pop_back(); },
         "GAL16V8: modes[2].cells[4].configs: 1 configurations for 1 config fuses"},
        {"PAL20X4", "an XOR split that empties a sum",
         [](device& d) { d.modes[0].cells[3].configs[0].xor_split = 4; },
         "PAL20X4: modes[0].cells[3].configs[0]: xor_split 4 leaves a sum of the XOR without rows"},
        {"PAL16L8", "own terms that leave no sum",
         [](device& d) {
             d.modes[0].cells[0].rows = 1;
             d.modes[0].cells[1].first_row = 1;
             // Cell 1 takes over the seven rows given up: it had rows 8 to 15 and now has 1 to 15.
             // Left at 8 rows it would end at row 8, and rows 9 to 15 would belong to no cell,
             // which is a fault of its own.
             d.modes[0].cells[1].rows = 15;
         },
         "PAL16L8: modes[0].cells[0].configs[0]: no row is left for its sum"},
        {"GAL16V8", "two modes one setting selects", [](device& d) { d.modes[1].selects = d.modes[0].selects; },
         "GAL16V8: modes[0].selects: the fuses that select it also select modes[1]"},
        {"PAL22V10", "a shared row a cell owns too", [](device& d) { d.reset_row = 1; },
         "PAL22V10: modes[0].cells[0].rows: row 1 is also the shared reset's"},
        {"PAL16L8", "a pin without a role", [](device& d) { d.modes[0].pins.pop_back(); },
         "PAL16L8: modes[0].pins: 19 roles for 20 pins"},
        {"PAL16L8", "an output without a cell", [](device& d) { d.modes[0].cells[0].pin = 11; },
         "PAL16L8: modes[0].cells[0].pin: pin 11 is not an output or I/O pin"},
        {"PAL16C1", "a complement on an input", [](device& d) { d.modes[0].cells[0].complement_pin = 14; },
         "PAL16C1: modes[0].cells[0].complement_pin: pin 14 is not an output"},
        {"PAL16L8", "a bypass without own reset and preset terms",
         [](device& d) {
             d.modes[0].cells[0].configs[0].kind = CELL_REGISTERED;
             d.modes[0].cells[0].configs[0].bypass = BYPASS_BY_RESET_AND_PRESET;
         },
         "PAL16L8: modes[0].cells[0].configs[0]: a register's pin is not an I/O pin, read back"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one slip from adding to the next and leaves the listed
        // device as it was.
        device planted = named_device(c.device_name);
        // The untouched copy must pass, so that the fault below can only come from the planted
        // slip.
        EXPECT_EQ("", description_fault(planted)) << c.slip;
        c.plant(planted);
        EXPECT_EQ(c.error, description_fault(planted)) << c.slip;
    }
}

// Over a list: names unique in any letter case, one default for each fuse
// count, and a replacement that the list has, for the same socket.
TEST(DeviceCheck, FindsFaultsOfTheListAsAWhole)
{
    // Only the letter case differs from PAL16R4, which stays in the list, so a comparison of exact
    // names would let this one through.
    device twin = named_device("PAL16R4");
    twin.name = "pal16r4";
    device second_default = named_device("PAL16R4");
    // The new name gets the copy past the check for duplicate names, so that the second default is
    // what is reported.
    second_default.name = "PAL16R4X";
    // One device of 2048 fuses is the default already, so this makes two.
    second_default.default_for_count = true;
    device unknown = named_device("PAL16R6");
    unknown.name = "PAL16R6X";
    unknown.replacement = "GAL16V9";
    device wrong_socket = named_device("PAL16R6");
    wrong_socket.name = "PAL16R6Y";
    // This device is in the list, so the replacement is found and the fault lies in its socket: 24
    // pins against the PAL16R6's 20.
    wrong_socket.replacement = "GAL22V10";
    const struct {
        const device* planted;
        const char* error;
    } cases[] = {
        {&twin, "pal16r4: name: another device has the name"},
        {&second_default, "default_for_count: 2 devices of 2048 fuses are the default"},
        {&unknown, "PAL16R6X: replacement: no device GAL16V9"},
        {&wrong_socket, "PAL16R6Y: replacement: GAL22V10 fits another socket"},
    };
    problem why;
    EXPECT_TRUE(check_device_list(all_devices(), &why)) << why.what;
    for (const auto& c : cases) {
        // Each case extends its own copy of the list, so just one planted device is in it at a
        // time. The list holds pointers, which is why the devices above must outlive the loop.
        std::vector<const device*> list = all_devices();
        list.push_back(c.planted);
        EXPECT_FALSE(check_device_list(list, &why));
        EXPECT_EQ(c.error, why.what);
    }
}

}  // namespace

}  // namespace fusekit::devices
