// The device names of --help: the groups, the default's mark, and where the
// lines wrap.
#include "devices/device_name_lines.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace fusekit::devices {

namespace {

device named(const char* name, int pins, bool default_for_count = false)
{
    device one{};
    one.name = name;
    one.pin_count = pins;
    one.default_for_count = default_for_count;
    return one;
}

TEST(DeviceNameLines, GroupsByPinCountAndWraps)
{
    // Devices of the two pin counts mixed, as no list need keep them apart.
    const device a = named("PAL16L8", 20, true), b = named("PAL16R4", 20), c = named("PAL20L8", 24, true),
                 d = named("GAL16V8", 20, true), e = named("PALCE16V8", 20);
    const std::vector<const device*> devices = {&a, &b, &c, &d, &e};
    const struct {
        size_t width;
        const char* lines;
    } cases[] = {
        {80,
         "  20 pins: PAL16L8* PAL16R4 GAL16V8* PALCE16V8\n"
         "  24 pins: PAL20L8*\n"},
        // Exactly full: "  20 pins: PAL16L8* PAL16R4 GAL16V8*" is 36 wide.
        {36,
         "  20 pins: PAL16L8* PAL16R4 GAL16V8*\n"
         "           PALCE16V8\n"
         "  24 pins: PAL20L8*\n"},
        {35,
         "  20 pins: PAL16L8* PAL16R4\n"
         "           GAL16V8* PALCE16V8\n"
         "  24 pins: PAL20L8*\n"},
        // Too narrow for any two names: one a line, none dropped.
        {5,
         "  20 pins: PAL16L8*\n"
         "           PAL16R4\n"
         "           GAL16V8*\n"
         "           PALCE16V8\n"
         "  24 pins: PAL20L8*\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines, device_name_lines(devices, c.width, pin_count_group)) << "width " << c.width;
}

// Labels of other widths are padded to the longest, so the names of every
// group start in one column.
std::string replacement_group(const device& one)
{
    return one.replacement.empty() ? "none" : one.replacement;
}

TEST(DeviceNameLines, PadsTheLabelsToOneWidth)
{
    device a = named("PAL16L8", 20, true), b = named("PAL20L8", 24, true), c = named("PAL16R4", 20);
    a.replacement = c.replacement = "GAL16V8";
    EXPECT_EQ("  GAL16V8: PAL16L8*\n"
              "           PAL16R4\n"
              "  none:    PAL20L8*\n",
              device_name_lines({&a, &b, &c}, 20, replacement_group));
}

TEST(DeviceNameLines, NoDevicesNoLines)
{
    EXPECT_EQ("", device_name_lines({}, 80, pin_count_group));
}

// The kit's own list: every device once, under its pin count, marked when a
// file of its fuse count is read as it.
TEST(DeviceNameLines, NamesEveryDeviceOfTheKitOnce)
{
    std::istringstream text(device_name_lines(all_devices(), 79, pin_count_group));
    std::map<std::string, std::string> group_of;  // "PAL16L8*" -> "20"
    std::string line, group;
    while (std::getline(text, line)) {
        EXPECT_LE(line.size(), 79u) << line;
        std::istringstream words(line);
        std::string word;
        if (line.compare(0, 3, "   ") != 0) {
            words >> group >> word;
            ASSERT_EQ("pins:", word) << line;
        }
        while (words >> word)
            EXPECT_TRUE(group_of.emplace(word, group).second) << word << " twice";
    }
    EXPECT_EQ(all_devices().size(), group_of.size());
    for (const device* one : all_devices()) {
        const std::string word = one->name + (one->default_for_count ? "*" : "");
        EXPECT_EQ(std::to_string(one->pin_count), group_of[word]) << word;
    }
}

}  // namespace

}  // namespace fusekit::devices
