// What the device library checks, as the tests take it: an assertion that
// shows the problem where fuses are not read, and the problem's text to
// compare, of a reading and of a description's check.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device_check.h"
#include "devices/device_logic.h"

namespace fusekit::devices {

// ASSERT_TRUE(logic_read(dev, fuses, &logic)): fails with the problem.
inline ::testing::AssertionResult logic_read(const device& dev, const std::vector<uint8_t>& fuses, device_logic* logic)
{
    problem why;
    if (read_device_logic(dev, fuses, logic, &why))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why.what;
}

// The text of the problem read_device_logic gives, or "" where it reads them.
inline std::string unread_text(const device& dev, const std::vector<uint8_t>& fuses, device_logic* logic)
{
    problem why;
    return read_device_logic(dev, fuses, logic, &why) ? "" : why.what;
}

// The text of the problem check_description finds, or "" for a sound one.
inline std::string description_fault(const device& dev)
{
    problem why;
    return check_description(dev, &why) ? "" : why.what;
}

}  // namespace fusekit::devices
