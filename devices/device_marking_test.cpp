// Markings as printed on chips, matched to the devices they mark; and the
// near names offered for one that marks none.
#include "devices/device_marking.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "devices/device_words.h"

namespace fusekit::devices {

namespace {

struct marking_case {
    const char* marking;
    const char* device;  // null: none
};

std::string name_of(const device* one)
{
    return one ? one->name : "(none)";
}

TEST(DeviceMarking, ReadsTheMakersPartNumbers)
{
    const marking_case cases[] = {
        {"PAL16R4ACN", "PAL16R4"},          // MMI: grade A, commercial, plastic
        {"TIBPAL16R4-25CN", "PAL16R4"},     // TI bipolar, 25 ns
        {"PAL16L8A-2CN", "PAL16L8"},        // MMI half power
        {"AmPAL16R8", "PAL16R8"},
        {"AMPAL16R8APC", "PAL16R8"},
        {"GAL16V8B-25LP", "GAL16V8"},       // Lattice: low power, plastic
        {"gal16v8d-15lpi", "GAL16V8"},
        {"PALCE16V8H-25", "PALCE16V8"},
        {"PALCE16V8H-25PC/4", "PALCE16V8"},
        {"AmPALCE22V10H-15PC", "PALCE22V10"},
        {"ATF22V10C", "ATF22V10"},
        {"ATF22V10CQZ-20PU", "ATF22V10"},
        {"TIBPAL22V10ACNT", "PAL22V10"},
        {"TICPAL22V10Z-25CN", "PAL22V10"},
        {"PALC22V10-25PC", "PAL22V10"},     // Cypress CMOS
        {"PLUS16R8D-7N", "PAL16R8"},        // Philips
        {"MMIPAL20L8ACNS", "PAL20L8"},
        {"PAL16R4AMJ/883B", "PAL16R4"},
        {"PAL12L10CN", "PAL12L10"},
        {"PAL20L10ACN", "PAL20L10"},
        {"PAL16R4 ACN", "PAL16R4"},         // as printed on two lines
        // A marking never stands for another device, nor another family's.
        {"PAL16R6ACN", "PAL16R6"},
        {"GAL16V8B", "GAL16V8"},
        {"GAL20V8B-15LP", "GAL20V8"},
        {"PAL16V8", nullptr},
        {"TIBGAL16V8", nullptr},            // TI's prefix stands before PALs only
        {"PAL16R41", nullptr},              // a field never begins with a digit
        {"PAL20L1", nullptr},
        {"PAL16R4ACN-", nullptr},
        {"PAL16R4-", nullptr},
        {"PAL16R4-1234", nullptr},
        {"PAL16R4ABCDEFGHI", nullptr},
        {"PAL16R4/", nullptr},
        {"16R4", nullptr},
        {"", nullptr},
    };
    for (const marking_case& c : cases) {
        marking_match match = match_marking(c.marking);
        EXPECT_EQ(c.device ? c.device : "(none)", name_of(match.dev)) << c.marking;
        EXPECT_FALSE(match.exact) << c.marking;
    }
}

TEST(DeviceMarking, TheNameItselfIsExactInAnyLetterCase)
{
    for (const char* name : {"PAL16R4", "pal16r4", "PALCE16V8", "Gal22v10"}) {
        marking_match match = match_marking(name);
        ASSERT_NE(nullptr, match.dev) << name;
        EXPECT_TRUE(match.exact) << name;
    }
}

// Whatever the device, its name with a maker's fields reads as that device
// and no other: the rules hold for every name the list has.
TEST(DeviceMarking, EveryDeviceReadsAsItselfWithTheFields)
{
    const char* const fields[] = {"", "A", "ACN", "-25CN", "A-2CN", "B-25LP", "H-15PC/4", "CQZ-20PU", "AMJ/883B"};
    for (const device* one : all_devices())
        for (const char* field : fields) {
            std::string marking = one->name + field;
            EXPECT_EQ(one->name, name_of(match_marking(marking).dev)) << marking;
            if (one->name.compare(0, 3, "PAL") == 0 && one->name.compare(0, 5, "PALCE") != 0) {
                EXPECT_EQ(one->name, name_of(match_marking("TIB" + marking).dev)) << marking;
                EXPECT_EQ(one->name, name_of(match_marking("Am" + marking).dev)) << marking;
            }
        }
}

// Devices to come: the matching knows families by the names in the list.
TEST(DeviceMarking, ReadsFamiliesTheListGainsLater)
{
    std::deque<device> store;
    std::vector<const device*> list;
    for (const char* name : {"PAL20R4", "PAL20RA10", "GAL18V10", "ATF16V8", "GAL16V8", "82S153", "PLS153"}) {
        store.emplace_back();
        store.back().name = name;
        list.push_back(&store.back());
    }
    const marking_case cases[] = {
        {"PAL20RA10-20CN", "PAL20RA10"}, {"TIBPAL20RA10-20CN", "PAL20RA10"}, {"GAL18V10B-20LP", "GAL18V10"},
        {"ATF16V8B-15PC", "ATF16V8"},    {"ATF16V8BQL-15PU", "ATF16V8"},      {"N82S153N", "82S153"},
        {"N82S153AN", "82S153"},          {"82S153", "82S153"},               {"PLS153AN", "PLS153"},
        {"PLUS153BN", "PLS153"},          {"PAL20RA1", nullptr},              {"PAL20R", nullptr},
        {"N82S15", nullptr},
    };
    for (const marking_case& c : cases)
        EXPECT_EQ(c.device ? c.device : "(none)", name_of(match_marking(c.marking, list).dev)) << c.marking;
}

TEST(DeviceMarking, OffersTheNearestNamesForOneThatMarksNone)
{
    const struct {
        std::string marking;
        std::vector<std::string> nearest;
    } cases[] = {
        {"PAL16R5", {"PAL16R4", "PAL16R6", "PAL16R8"}},
        {"TIBPAL16R5-25CN", {"PAL16R4", "PAL16R6", "PAL16R8"}},
        {"PAL61R4", {"PAL16R4"}},
        {"GAL16V9B-25LP", {"GAL16V8"}},
        {"PAL22V1O", {"PAL22V10"}},
        {"16R4", {"PAL16R4"}},
        {"16V8", {"GAL16V8", "PALCE16V8", "ATF16V8"}},
        {"PAL16V8", {"PAL16L8", "PAL16R8", "PAL16P8", "GAL16V8"}},
        {"XYZZY", {}},
        {"", {}},
        {std::string(5000, 'P'), {}},
    };
    for (const auto& c : cases) {
        marking_match match = match_marking(c.marking);
        EXPECT_EQ(nullptr, match.dev) << c.marking;
        EXPECT_EQ(c.nearest, names_of(match.nearest)) << c.marking;
    }
}

// What a program is told of a name on its command line: the device, the
// warning that a marking was read as it, or the unknown name's text.
TEST(DeviceNamed, SaysWhatAMarkingWasReadAsAndRefusesNoDevice)
{
    const struct {
        const char* name;
        const char* device;   // null: none
        const char* warning;  // "": none
    } cases[] = {
        {"pal16r4", "PAL16R4", ""},
        {"TIBPAL16R4-25CN", "PAL16R4", "device 'TIBPAL16R4-25CN' read as PAL16R4"},
        {"PAL16R5", nullptr, ""},
    };
    for (const auto& c : cases) {
        const device* dev = find_device("PAL16L8");
        problems warnings;
        problem error;
        bool known = device_named(c.name, &dev, &warnings, &error);
        EXPECT_EQ(c.device != nullptr, known) << c.name;
        EXPECT_EQ(c.device ? c.device : "(none)", name_of(dev)) << c.name;
        std::string warned = warnings.empty() ? "" : warnings[0].what;
        EXPECT_EQ(c.warning, warned) << c.name;
        EXPECT_LE(warnings.size(), 1u) << c.name;
        if (!known) {
            EXPECT_EQ(unknown_device_text(c.name, match_marking(c.name)), error.what) << c.name;
        }
    }
}

}  // namespace

}  // namespace fusekit::devices
