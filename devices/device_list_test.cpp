// The device list: lookups by name and by fuse count, and how the
// descriptions' files of other sizes line up with their trailing fields.
#include "devices/device.h"
#include "devices/device_words.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fusekit::devices {

namespace {

// The list as another file's static initialisation sees it: this file's
// statics are built before those of the device library, which links after
// it, so the list must not lean on tables built at file scope there.
const std::vector<const device*>& LIST_BUILT_BEFORE_MAIN = all_devices();

TEST(DeviceList, IsWholeWhenFirstAskedForBeforeMain)
{
    ASSERT_FALSE(LIST_BUILT_BEFORE_MAIN.empty());
    for (const device* one : LIST_BUILT_BEFORE_MAIN) {
        ASSERT_FALSE(one->modes.empty()) << one->name;
        for (const device_mode& mode : one->modes) {
            EXPECT_EQ(static_cast<size_t>(one->columns / 2), mode.array_inputs.size()) << one->name;
            EXPECT_EQ(static_cast<size_t>(one->pin_count), mode.pins.size()) << one->name;
            EXPECT_FALSE(mode.cells.empty()) << one->name;
        }
    }
}

TEST(DeviceList, FindsADeviceByNameInAnyLetterCase)
{
    const struct {
        const char* asked;
        const char* found;  // null: none
    } cases[] = {
        {"PAL16L8", "PAL16L8"},   {"pal16r4", "PAL16R4"},     {"Gal16V8", "GAL16V8"},
        {"palce16v8", "PALCE16V8"}, {"PAL16RP6", "PAL16RP6"}, {"pal16c1", "PAL16C1"},
        {"pal20x10", "PAL20X10"}, {"atf22v10", "ATF22V10"},   {"PALce20V8", "PALCE20V8"},
        {"PAL16L9", nullptr},     {"", nullptr},              {"PAL16L8 ", nullptr},
        {"PAL16", nullptr},
    };
    for (const auto& c : cases) {
        const device* found = find_device(c.asked);
        if (c.found == nullptr) {
            EXPECT_EQ(nullptr, found) << c.asked;
        } else {
            EXPECT_TRUE(found && found->name == c.found) << c.asked;
        }
    }
}

TEST(DeviceList, ListsTheDevicesOfAFuseCountWithTheDefaultFirst)
{
    const std::map<int, std::vector<std::string>> cases = {
        {320, {"PAL10L8", "PAL10H8"}},
        {328, {"PAL10P8"}},
        {384, {"PAL12L6", "PAL12H6"}},
        {390, {"PAL12P6"}},
        {448, {"PAL14L4", "PAL14H4"}},
        {452, {"PAL14P4"}},
        {512, {"PAL16L2", "PAL16H2", "PAL16C1"}},
        {514, {"PAL16P2"}},
        {2048, {"PAL16L8", "PAL16R4", "PAL16R6", "PAL16R8"}},
        {2056, {"PAL16P8", "PAL16RP4", "PAL16RP6", "PAL16RP8"}},
        {2194, {"GAL16V8", "PALCE16V8", "ATF16V8"}},
        {480, {"PAL12L10", "PAL12H10"}},
        {560, {"PAL14L8", "PAL14H8"}},
        {640, {"PAL16L6", "PAL20L2", "PAL16H6", "PAL20C1"}},
        {720, {"PAL18L4", "PAL18H4"}},
        {1600, {"PAL20L10", "PAL20X4", "PAL20X8", "PAL20X10"}},
        {2560, {"PAL20L8", "PAL20R4", "PAL20R6", "PAL20R8"}},
        {2706, {"GAL20V8", "PALCE20V8", "ATF20V10"}},
        {5828, {"PAL22V10", "PALCE22V10", "GAL22V10", "ATF22V10"}},
        {5892, {"GAL22V10", "PAL22V10", "PALCE22V10", "ATF22V10"}},
        {5893, {"ATF22V10", "PAL22V10", "PALCE22V10", "GAL22V10"}},
        {2047, {}},
        {5894, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, names_of(devices_with_fuse_count(c.first))) << c.first;
}

TEST(DeviceList, NamesAreUniqueWhateverTheLetterCase)
{
    for (const device* one : all_devices())
        EXPECT_EQ(one, find_device(one->name)) << one->name;
}

// A device that reads files of other sizes reads them where its family's
// trailing fields end: a shorter file stops after one of its own fields, a
// longer one after one of the fields it lacks, which follow its own fuses
// in order. Each such size is another device's own, so some device has
// every trailing field that a file can carry.
TEST(DeviceDescriptions, ReadOtherFileSizesWhereTrailingFieldsEnd)
{
    std::set<int> own_counts;
    for (const device* one : all_devices())
        own_counts.insert(one->fuse_count);
    for (const device* one : all_devices()) {
        SCOPED_TRACE(one->name);
        std::set<int> ends;
        for (const fuse_field& field : one->fields)
            ends.insert(field.first + field.count);
        int next = one->fuse_count;
        for (const fuse_field& field : one->foreign_fields) {
            EXPECT_EQ(next, field.first) << field.name;
            EXPECT_GT(field.count, 0) << field.name;
            next = field.first + field.count;
            ends.insert(next);
        }
        for (int count : one->other_fuse_counts) {
            EXPECT_NE(one->fuse_count, count);
            EXPECT_TRUE(ends.count(count)) << count << " ends no field";
            EXPECT_TRUE(own_counts.count(count)) << count << " is no device's own";
        }
        if (!one->foreign_fields.empty()) {
            EXPECT_NE(one->other_fuse_counts.end(),
                      std::find(one->other_fuse_counts.begin(), one->other_fuse_counts.end(), next))
                << "a file that carries every field it lacks";
        }
    }
}

}  // namespace

}  // namespace fusekit::devices
