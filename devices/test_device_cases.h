// The devices and modes the tests of the GAL replacement run through, taken
// from the device list, with the mode of the GAL each one's replacement is
// in, for the tests of the writer and of jedconv -g to share one list.
#pragma once

#include <string>
#include <vector>

#include "devices/device.h"
#include "devices/device_test_names.h"

namespace fusekit::devices {

struct device_case {
    std::string device;
    std::string mode;      // of the design, "" for a device of one mode
    std::string gal_mode;  // the mode of the GAL written; "" where it depends on the design
};

// The mode of the GAL that a design of the source's mode is written in, as
// a user expects it: registers call for registered mode, enable terms for
// complex mode, outputs always driven for simple mode. A part of several
// modes (a GAL itself) has designs that fit a simpler mode than their own,
// and a target of one mode (a 22V10) has no mode to name.
inline std::string expected_gal_mode(const device& source, const device_mode& mode, const device& gal)
{
    if (gal.modes.size() == 1)
        return "";
    bool registers = false, enable_terms = false;
    for (const output_cell& cell : mode.cells)
        for (const cell_config& how : cell.configs)
            if (!how.reserved) {
                registers = registers || how.kind != CELL_COMBINATIONAL;
                enable_terms = enable_terms || how.enable != ENABLE_ALWAYS;
            }
    std::string wanted = registers ? "registered" : enable_terms ? "complex" : "simple";
    if (source.modes.size() > 1 && wanted != "simple")
        return "";
    return wanted;
}

// Every mode of every device whose replacement is named replacement ("" for
// every device that has one), in the order of the device list.
inline std::vector<device_case> replacement_cases(const std::string& replacement = "")
{
    std::vector<device_case> cases;
    for (const device* one : all_devices()) {
        if (one->replacement.empty() || (!replacement.empty() && one->replacement != replacement))
            continue;
        const device& gal = named_device(one->replacement);
        for (const device_mode& mode : one->modes)
            cases.push_back({one->name, mode.name, expected_gal_mode(*one, mode, gal)});
    }
    return cases;
}

// The devices a GAL16V8 replaces.
inline std::vector<device_case> gal16v8_cases()
{
    return replacement_cases("GAL16V8");
}

// Every device with a replacement.
inline std::vector<device_case> every_device_case()
{
    return replacement_cases();
}

}  // namespace fusekit::devices
