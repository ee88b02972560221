// The device list: lookups by name and by fuse count, and checks that every
// description in it is whole and consistent (every fuse described once,
// every pin's role matching its cells and columns, modes that exclude each
// other), so a description with a slip fails here before it meets a file.
#include "devices/device.h"
#include "devices/device_test_names.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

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
        {2194, {"GAL16V8", "PALCE16V8"}},
        {480, {"PAL12L10", "PAL12H10"}},
        {560, {"PAL14L8", "PAL14H8"}},
        {640, {"PAL16L6", "PAL20L2", "PAL16H6"}},
        {720, {"PAL18L4", "PAL18H4"}},
        {1600, {"PAL20L10", "PAL20X4", "PAL20X8", "PAL20X10"}},
        {2560, {"PAL20L8", "PAL20R4", "PAL20R6", "PAL20R8"}},
        {2706, {"GAL20V8", "PALCE20V8"}},
        {5828, {"PAL22V10", "PALCE22V10", "GAL22V10", "ATF22V10"}},
        {5892, {"GAL22V10", "PAL22V10", "PALCE22V10", "ATF22V10"}},
        {5893, {"ATF22V10", "PAL22V10", "PALCE22V10", "GAL22V10"}},
        {2047, {}},
        {5894, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, device_names(devices_with_fuse_count(c.first))) << c.first;
}

TEST(DeviceList, EveryFuseCountHasOneDefault)
{
    std::map<int, int> defaults;
    for (const device* one : all_devices())
        defaults[one->fuse_count] += one->default_for_count ? 1 : 0;
    for (const auto& count : defaults)
        EXPECT_EQ(1, count.second) << "fuse count " << count.first;
}

TEST(DeviceList, NamesAreUniqueWhateverTheLetterCase)
{
    for (const device* one : all_devices())
        EXPECT_EQ(one, find_device(one->name)) << one->name;
}

// Every fuse of a device is either in the array or in exactly one field, and
// the fields follow the array in order.
TEST(DeviceDescriptions, DescribeEveryFuseOnce)
{
    for (const device* one : all_devices()) {
        SCOPED_TRACE(one->name);
        int next = one->rows * one->columns;
        for (const fuse_field& field : one->fields) {
            EXPECT_EQ(next, field.first) << field.name;
            EXPECT_GT(field.count, 0) << field.name;
            next = field.first + field.count;
        }
        EXPECT_EQ(one->fuse_count, next);
        EXPECT_EQ(0, one->columns % 2);
    }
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

// Whether a fuse lies in one of the device's fields.
bool in_a_field(const device& one, int fuse)
{
    for (const fuse_field& field : one.fields)
        if (fuse >= field.first && fuse < field.first + field.count)
            return true;
    return false;
}

void check_mode(const device& one, const device_mode& mode)
{
    ASSERT_EQ(static_cast<size_t>(one.pin_count), mode.pins.size());
    ASSERT_EQ(static_cast<size_t>(one.columns / 2), mode.array_inputs.size());
    auto role = [&](int pin) { return mode.pins.at(static_cast<size_t>(pin - 1)); };

    std::map<int, const output_cell*> cell_of_pin;
    std::vector<int> row_owner(static_cast<size_t>(one.rows), 0);
    for (int shared : {one.reset_row, one.preset_row})
        if (shared >= 0)
            row_owner.at(static_cast<size_t>(shared)) = -1;
    for (const output_cell& cell : mode.cells) {
        SCOPED_TRACE("cell on pin " + std::to_string(cell.pin));
        EXPECT_TRUE(role(cell.pin) == PIN_OUTPUT || role(cell.pin) == PIN_IO);
        EXPECT_TRUE(cell_of_pin.emplace(cell.pin, &cell).second) << "two cells drive the pin";
        if (cell.complement_pin != 0) {
            EXPECT_EQ(PIN_OUTPUT, role(cell.complement_pin));
            EXPECT_TRUE(cell_of_pin.emplace(cell.complement_pin, &cell).second);
        }
        ASSERT_GE(cell.first_row, 0);
        ASSERT_LE(cell.first_row + cell.rows, one.rows);
        for (int row = cell.first_row; row < cell.first_row + cell.rows; ++row) {
            EXPECT_EQ(0, row_owner[static_cast<size_t>(row)]) << "row " << row << " has two owners";
            row_owner[static_cast<size_t>(row)] = cell.pin;
        }
        if (cell.config_fuse >= 0) {
            EXPECT_TRUE(in_a_field(one, cell.config_fuse));
        }
        if (cell.polarity_fuse >= 0) {
            EXPECT_TRUE(in_a_field(one, cell.polarity_fuse));
        }
        for (int chosen = 0; chosen < (cell.config_fuse >= 0 ? 2 : 1); ++chosen) {
            const cell_config& how = cell.configs[chosen];
            if (how.reserved)
                continue;
            int sum_rows = cell.rows - (how.enable == ENABLE_TERM ? 1 : 0);
            EXPECT_GE(sum_rows, 1) << "config " << chosen;
            if (how.kind == CELL_XOR_REGISTERED) {
                EXPECT_TRUE(how.xor_split > (how.enable == ENABLE_TERM ? 1 : 0) && how.xor_split < cell.rows);
            }
            if (how.kind != CELL_COMBINATIONAL) {
                EXPECT_EQ(PIN_IO, role(cell.pin)) << "a register is read back";
            }
            if (how.enable == ENABLE_OE_PIN) {
                EXPECT_NE(mode.pins.end(), std::find(mode.pins.begin(), mode.pins.end(), PIN_OE));
            }
        }
    }
    for (size_t row = 0; row < row_owner.size(); ++row)
        EXPECT_NE(0, row_owner[row]) << "row " << row << " belongs to no cell";

    // Every driven pin has a cell, and the array reads only pins that carry
    // a signal: inputs, the clock, and I/O pins whose cell feeds them back.
    for (int pin = 1; pin <= one.pin_count; ++pin)
        if (role(pin) == PIN_OUTPUT || role(pin) == PIN_IO) {
            EXPECT_TRUE(cell_of_pin.count(pin)) << "pin " << pin << " has no cell";
        }
    std::set<int> read;
    for (int pin : mode.array_inputs) {
        SCOPED_TRACE("array input on pin " + std::to_string(pin));
        ASSERT_GE(pin, 1);
        ASSERT_LE(pin, one.pin_count);
        EXPECT_TRUE(read.insert(pin).second) << "read twice";
        pin_role what = role(pin);
        EXPECT_TRUE(what == PIN_INPUT || what == PIN_CLOCK || what == PIN_IO);
        if (what == PIN_IO) {
            const output_cell& cell = *cell_of_pin.at(pin);
            for (int chosen = 0; chosen < (cell.config_fuse >= 0 ? 2 : 1); ++chosen)
                if (!cell.configs[chosen].reserved) {
                    EXPECT_NE(FEEDBACK_NONE, cell.configs[chosen].feedback) << "config " << chosen;
                }
        }
    }
    for (int pin = 1; pin <= one.pin_count; ++pin)
        if (role(pin) == PIN_IO) {
            EXPECT_TRUE(read.count(pin)) << "I/O pin " << pin << " is not read back";
        }
    for (const fuse_setting& setting : mode.selects)
        EXPECT_TRUE(in_a_field(one, setting.fuse));
}

TEST(DeviceDescriptions, ModesAgreeWithTheirPinsCellsAndColumns)
{
    for (const device* one : all_devices()) {
        SCOPED_TRACE(one->name);
        ASSERT_FALSE(one->modes.empty());
        EXPECT_TRUE(one->pin_count == 20 || one->pin_count == 24);
        for (const device_mode& mode : one->modes) {
            SCOPED_TRACE("mode " + mode.name);
            check_mode(*one, mode);
        }
    }
}

// No setting of the mode fuses selects two modes: any two modes differ in
// the value they ask of some fuse.
TEST(DeviceDescriptions, ModesExcludeEachOther)
{
    for (const device* one : all_devices()) {
        SCOPED_TRACE(one->name);
        if (one->modes.size() == 1) {
            EXPECT_TRUE(one->modes[0].selects.empty());
            continue;
        }
        for (size_t a = 0; a < one->modes.size(); ++a) {
            EXPECT_FALSE(one->modes[a].selects.empty());
            for (size_t b = a + 1; b < one->modes.size(); ++b) {
                bool differ = false;
                for (const fuse_setting& x : one->modes[a].selects)
                    for (const fuse_setting& y : one->modes[b].selects)
                        differ = differ || (x.fuse == y.fuse && x.value != y.value);
                EXPECT_TRUE(differ) << one->modes[a].name << " and " << one->modes[b].name;
            }
        }
    }
}

}  // namespace
