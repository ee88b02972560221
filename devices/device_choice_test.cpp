// Which device a bare fuse count stands for, which others it leaves open, and
// that the comparison of logic sees every field that changes what fuses do.
#include "devices/device_choice.h"
#include "devices/device_test_names.h"
#include "devices/device_words.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fusekit::devices {

namespace {

// Checks the choice of a device by fuse count, the refusal of counts and the comparison of logic,
// against the real device list and altered copies of its devices. The names expected depend on
// that list: its defaults help decide the device chosen, and its order decides the order of the
// others. A new device that shares a count but has different logic therefore has to be entered in
// the first table.
TEST(DeviceChoice, AFuseCountStandsForItsDefaultAndNamesTheOtherLogic)
{
    const struct {
        size_t count;
        const char* chosen;  // null: no device reads the count
        // In list order, since the vectors are compared whole. Empty means that no device reads
        // the count with other logic, not that a single device reads it: 5828 is read by both the
        // PAL22V10 and the GAL22V10.
        std::vector<std::string> others;
    } cases[] = {
        {2048, "PAL16L8", {"PAL16R4", "PAL16R6", "PAL16R8"}},
        {2056, "PAL16P8", {"PAL16RP4", "PAL16RP6", "PAL16RP8"}},
        {320, "PAL10L8", {"PAL10H8"}},
        {512, "PAL16L2", {"PAL16H2", "PAL16C1"}},
        {328, "PAL10P8", {}},
        {640, "PAL16L6", {"PAL20L2", "PAL16H6", "PAL20C1"}},
        {1600, "PAL20L10", {"PAL20X4", "PAL20X8", "PAL20X10"}},
        {2560, "PAL20L8", {"PAL20R4", "PAL20R6", "PAL20R8"}},
        // The same layout under two names: nothing to choose.
        {2194, "GAL16V8", {}},
        {2706, "GAL20V8", {}},
        // The 22V10s share their logic; each count has its own default.
        {5828, "PAL22V10", {}},
        {5892, "GAL22V10", {}},
        {5893, "ATF22V10", {}},
        {5894, nullptr, {}},
        {2047, nullptr, {}},
        {0, nullptr, {}},
    };
    for (const auto& c : cases) {
        const device* chosen = device_for_count(c.count);
        // Without a device there is nothing to compare the others with, and the lines below would
        // dereference null.
        if (!c.chosen) {
            EXPECT_EQ(nullptr, chosen) << c.count;
            continue;
        }
        // ASSERT ends the test here, where EXPECT would go on to read the name through a null
        // pointer.
        ASSERT_NE(nullptr, chosen) << c.count;
        EXPECT_EQ(c.chosen, chosen->name) << c.count;
        EXPECT_EQ(c.others, names_of(other_readings(*chosen, c.count))) << c.count;
    }
}

TEST(DeviceChoice, ADeviceReadsItsOwnCountAndItsOtherCounts)
{
    device part = named_device("PAL16L8");
    // Made-up counts on a copy show that the answer comes from the description alone, whatever the
    // list holds.
    part.other_fuse_counts = {2100, 2200};
    EXPECT_TRUE(device_reads_count(part, 2048));
    EXPECT_TRUE(device_reads_count(part, 2100));
    EXPECT_TRUE(device_reads_count(part, 2200));
    EXPECT_FALSE(device_reads_count(part, 2056));
    EXPECT_FALSE(device_reads_count(part, 0));
    // A count past an int's range is not the count it would wrap to.
    if (sizeof(size_t) > 4) {
        // 2 to the 32nd plus 2048 is 4294969344; its low 32 bits are 2048, so a comparison after
        // narrowing to int would accept it.
        EXPECT_FALSE(device_reads_count(part, (size_t{1} << 32) + 2048));
        EXPECT_FALSE(device_reads_count(part, (size_t{1} << 32) + 2100));
    }
}

// The one refusal of a file's fuse count names every count the device reads,
// its own first; without a device, any device's count is taken.
TEST(DeviceChoice, AFileCountIsTakenWhereTheDeviceReadsIt)
{
    // count decides and digits is only quoted, so 2048 written as 002048 is taken, and 05000 is
    // refused with its leading zero. In the last case the two differ, and the message shows
    // 99999999999.
    const struct {
        const char* named;  // null: no device named
        size_t count;
        const char* digits;
        const char* refusal;  // empty: taken
    } cases[] = {
        {"PAL16R4", 2048, "2048", ""},
        {"PAL16R4", 2194, "2194", "fuse count 2194 is not the PAL16R4's 2048"},
        {"PAL16R4", 2048, "002048", ""},
        {"GAL22V10", 5828, "5828", ""},
        {"GAL22V10", 5893, "5893", ""},
        {"GAL22V10", 5000, "05000", "fuse count 05000 is not the GAL22V10's 5892, 5828 or 5893"},
        {nullptr, 2194, "2194", ""},
        {nullptr, 5893, "5893", ""},
        {nullptr, 2047, "2047", "fuse count 2047 fits no device"},
        {nullptr, 100000000, "99999999999", "fuse count 99999999999 fits no device"},
    };
    for (const auto& c : cases) {
        const device* named = c.named ? &named_device(c.named) : nullptr;
        // New for each case, so that an empty text after a taken count shows that no refusal was
        // written.
        problem refusal;
        bool taken = fuse_count_readable(named, c.count, c.digits, &refusal);
        EXPECT_EQ(!*c.refusal, taken) << c.digits;
        EXPECT_EQ(c.refusal, refusal.what) << c.digits;
    }
    // A caller that needs no message may pass null and still gets false.
    EXPECT_FALSE(fuse_count_readable(&named_device("PAL16L8"), 1, "1", nullptr));
}

// A device is its own logic under another name and other fields; any change
// to what its fuses do makes it another.
TEST(DeviceChoice, SameLogicSeesEveryFieldThatChangesWhatFusesDo)
{
    const device& gal = named_device("GAL16V8");
    // Each change marked false has to differ from the value the GAL16V8 has, or the copy would
    // stay equal and the case would fail. Names, a signature field and the fuse count are the
    // changes that leave the logic the same.
    const struct {
        const char* what;
        std::function<void(device&)> change;
        bool same;
    } cases[] = {
        {"another name", [](device& d) { d.name = "OTHER"; }, true},
        {"another signature field", [](device& d) { d.fields[1].count = 32; }, true},
        {"another mode name", [](device& d) { d.modes[0].name = "plain"; }, true},
        {"more fuses", [](device& d) { d.fuse_count += 64; }, true},
        {"pin count", [](device& d) { d.pin_count = 24; }, false},
        {"rows", [](device& d) { d.rows = 63; }, false},
        {"columns", [](device& d) { d.columns = 30; }, false},
        {"row disable fuses", [](device& d) { d.row_disable_first = -1; }, false},
        {"a reset row", [](device& d) { d.reset_row = 0; }, false},
        {"a preset row", [](device& d) { d.preset_row = 63; }, false},
        {"a mode less", [](device& d) { d.modes.pop_back(); }, false},
        {"a select", [](device& d) { d.modes[0].selects[0].value = 0; }, false},
        {"a select's fuse", [](device& d) { d.modes[0].selects[0].fuse = 2000; }, false},
        {"a pin's role", [](device& d) { d.modes[1].pins[0] = PIN_CLOCK; }, false},
        {"two columns swapped", [](device& d) { std::swap(d.modes[2].array_inputs[0], d.modes[2].array_inputs[1]); }, false},
        {"a cell's pin", [](device& d) { d.modes[0].cells[0].pin = 18; }, false},
        {"a cell's rows", [](device& d) { d.modes[0].cells[0].rows = 7; }, false},
        {"a cell's first row", [](device& d) { d.modes[0].cells[1].first_row = 9; }, false},
        {"a config fuse", [](device& d) { d.modes[0].cells[0].config_fuses = {}; }, false},
        {"a config's kind", [](device& d) { d.modes[2].cells[0].configs[0].kind = CELL_XOR_REGISTERED; }, false},
        {"a config's enable", [](device& d) { d.modes[2].cells[0].configs[1].enable = ENABLE_ALWAYS; }, false},
        {"a config's feedback", [](device& d) { d.modes[1].cells[3].configs[1].feedback = FEEDBACK_NONE; }, false},
        {"a config's XOR split", [](device& d) { d.modes[2].cells[0].configs[0].xor_split = 4; }, false},
        {"a config made reserved", [](device& d) { d.modes[0].cells[0].configs[1].reserved = true; }, false},
        {"a polarity fuse", [](device& d) { d.modes[0].cells[0].polarity_fuse = -1; }, false},
        {"the polarity of fuse 0", [](device& d) { d.modes[0].cells[0].polarity_if_0 = ACTIVE_HIGH; }, false},
        {"a fixed polarity", [](device& d) { d.modes[0].cells[0].fixed_polarity = ACTIVE_HIGH; }, false},
        {"a complement pin", [](device& d) { d.modes[0].cells[0].complement_pin = 18; }, false},
        {"a cell less", [](device& d) { d.modes[0].cells.pop_back(); }, false},
    };
    for (const auto& c : cases) {
        device changed = gal;
        c.change(changed);
        EXPECT_EQ(c.same, same_logic(gal, changed)) << c.what;
        // Asked both ways round, so the copy with a mode or a cell less is once the first argument
        // and once the second.
        EXPECT_EQ(c.same, same_logic(changed, gal)) << c.what;
    }
    EXPECT_TRUE(same_logic(gal, named_device("PALCE16V8")));
    // Both have 2048 fuses, so an equal count does not make the logic equal.
    EXPECT_FALSE(same_logic(named_device("PAL16L8"), named_device("PAL16R4")));
}

}  // namespace

}  // namespace fusekit::devices
