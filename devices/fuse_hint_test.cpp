// The hint at the device a shared fuse count's fuses look like: designs laid
// into one of the 2048-fuse PALs, read as each of them.
#include "devices/fuse_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/device_test_names.h"
#include "devices/test_fuses.h"

namespace fusekit::devices {

namespace {

std::vector<const device*> pal16_2048()
{
    return {&named_device("PAL16L8"), &named_device("PAL16R4"), &named_device("PAL16R6"), &named_device("PAL16R8")};
}

struct cell_plan {
    int pin;
    std::string enable;  // "" for a register's cell, which has no enable row
    std::vector<std::string> sums;
};

struct hint_case {
    const char* what;
    const char* device;  // the device the design is laid into
    std::vector<cell_plan> cells;
    std::string hint;
};

TEST(FuseHint, NamesTheDevicesTheFusesLookLikeAndWhy)
{
    const hint_case cases[] = {
        {"a PAL16L8 output always driven, on a pin the others register",
         "PAL16L8",
         {{17, "true", {"2 3"}}},
         "the fuses look like a PAL16L8's: as a PAL16R4, PAL16R6 or PAL16R8, the register of pin 17 would take a "
         "term that is always true"},
        {"a PAL16R4's output always driven, on a pin the PAL16R6 and PAL16R8 register",
         "PAL16R4",
         {{18, "true", {"~2"}}, {17, "", {"2 r16", "3"}}},
         "the fuses look like a PAL16L8's or a PAL16R4's: as a PAL16R6 or PAL16R8, the register of pin 18 would "
         "take a term that is always true"},
        {"the registered devices, each by the first of its registers that would",
         "PAL16L8",
         {{19, "true", {"2"}}, {13, "true", {"3"}}, {16, "true", {"4"}}},
         "the fuses look like a PAL16L8's: as a PAL16R4 or PAL16R6, the register of pin 16 would take a term that "
         "is always true; as a PAL16R8, the register of pin 19 would take a term that is always true"},
        {"a register whose first row is unused, read as a PAL16L8's enable",
         "PAL16R8",
         {{16, "", {"false", "2 3"}}},
         "the fuses look like a PAL16R4's, a PAL16R6's or a PAL16R8's: as a PAL16L8, pin 16 would never be driven, "
         "yet its terms are programmed"},
        {"registers in use from their first rows: every reading is a design", "PAL16R8",
         {{16, "", {"2 3", "~4"}}, {15, "", {"r16"}}}, ""},
        {"no fuse programmed", "PAL16L8", {}, ""},
        {"every reading has a cell no design would program",
         "PAL16L8",
         {{15, "true", {"2"}}, {13, "false", {"3"}}},
         ""},
    };
    for (const hint_case& c : cases) {
        const device& dev = named_device(c.device);
        std::vector<uint8_t> fuses = mode_fuses(dev, "");
        for (const cell_plan& cell : c.cells)
            put_cell(dev, &fuses, cell.pin, cell.enable, cell.sums);
        EXPECT_EQ(c.hint, fuse_hint(pal16_2048(), fuses)) << c.what;
    }
}

// Devices that read the fuses alike give no hint among themselves, and one
// that cannot read them tells nothing.
TEST(FuseHint, NeedsReadingsThatDiffer)
{
    const device& l8 = named_device("PAL16L8");
    std::vector<uint8_t> fuses = mode_fuses(l8, "");
    put_cell(l8, &fuses, 17, "true", {"2 3"});
    EXPECT_EQ("", fuse_hint({&l8}, fuses));
    EXPECT_EQ("", fuse_hint({&l8, &named_device("GAL16V8")}, fuses));
    EXPECT_EQ("the fuses look like a PAL16L8's: as a PAL16R8, the register of pin 17 would take a term that is "
              "always true",
              fuse_hint({&l8, &named_device("GAL16V8"), &named_device("PAL16R8")}, fuses));
}

}  // namespace

}  // namespace fusekit::devices
