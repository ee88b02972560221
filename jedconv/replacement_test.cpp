// The replacement writer: a PAL16L8 becomes the GAL16V8 file jedconv has
// always written, fuse for fuse; every device's designs become a GAL16V8 in
// the mode their cells call for, which the proof finds equal; and what a
// target cannot do is refused with the pin and the reason. The targets need
// not be GALs: the writer is the same for any two descriptions.
#include "jedconv/replacement.h"

#include <functional>
#include <gtest/gtest.h>

#include <random>

#include "devices/device_test_names.h"
#include "devices/equivalence.h"
#include "devices/test_device_cases.h"
#include "devices/test_fuses.h"

using fusekit::devices::all_devices;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::CLOCK_TERM;
using fusekit::devices::CONTROL_TERM;
using fusekit::devices::device;
using fusekit::devices::device_case;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::difference_text;
using fusekit::devices::ENABLE_TERM_AND_OE_PIN;
using fusekit::devices::FEEDBACK_REGISTER_Q;
using fusekit::devices::find_device;
using fusekit::devices::first_difference;
using fusekit::devices::gal16v8_cases;
using fusekit::devices::literal;
using fusekit::devices::logic_difference;
using fusekit::devices::logic_of;
using fusekit::devices::mode_fuses;
using fusekit::devices::named_device;
using fusekit::devices::NO_DIFFERENCE;
using fusekit::devices::output_cell;
using fusekit::devices::PIN_OE;
using fusekit::devices::product;
using fusekit::devices::put_cell;
using fusekit::devices::put_row;
using fusekit::devices::random_fuses;
using fusekit::devices::set_cell;

namespace fusekit::jedconv {

namespace {

std::vector<uint8_t> slice(const std::vector<uint8_t>& fuses, size_t first, size_t count)
{
    return std::vector<uint8_t>(fuses.begin() + static_cast<long>(first),
                                fuses.begin() + static_cast<long>(first + count));
}

// What write_replacement says: "" when it wrote the target's fuses, else
// why the target cannot take the source's place.
std::string why_not(const device_logic& source, const std::vector<uint8_t>& fuses, const device& target,
                    std::vector<uint8_t>* written)
{
    problem error;
    if (write_replacement(source, fuses, target, written, &error))
        return "";
    return error.what.empty() ? "refused without a reason" : error.what;
}

TEST(Replacement, Pal16l8IsTheSameArrayInComplexMode)
{
    // A pattern with rows of every kind, never-true rows among them.
    std::vector<uint8_t> pal(2048);
    for (size_t i = 0; i < pal.size(); ++i)
        pal[i] = static_cast<uint8_t>((i * 5 + i / 32) % 3 == 0);
    std::vector<uint8_t> gal;
    ASSERT_EQ("", why_not(logic_of(named_device("PAL16L8"), pal), pal, named_device("GAL16V8"), &gal));
    ASSERT_EQ(2194u, gal.size());
    EXPECT_EQ(pal, slice(gal, 0, 2048));
    EXPECT_EQ(std::vector<uint8_t>(8, 0), slice(gal, 2048, 8)) << "XOR";
    EXPECT_EQ(std::vector<uint8_t>(64, 0), slice(gal, 2056, 64)) << "signature";
    EXPECT_EQ(std::vector<uint8_t>(8, 1), slice(gal, 2120, 8)) << "AC1";
    EXPECT_EQ(std::vector<uint8_t>(64, 1), slice(gal, 2128, 64)) << "PTD";
    EXPECT_EQ(1, gal[2192]) << "SYN";
    EXPECT_EQ(1, gal[2193]) << "AC0";
}

class ReplacementOfEveryDevice : public ::testing::TestWithParam<device_case> {};

std::string mode_of(const device& gal, const std::vector<uint8_t>& fuses)
{
    return logic_of(gal, fuses).mode->name;
}

TEST_P(ReplacementOfEveryDevice, IsInTheModeItsCellsNeedAndDoesTheSame)
{
    const device_case& c = GetParam();
    const device& source = named_device(c.device);
    const device& target = named_device(source.replacement);
    const device_mode* mode = &named_mode(source, c.mode);
    std::mt19937 random(static_cast<unsigned>(c.device.size() * 977 + c.mode.size()));
    for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> fuses = random_fuses(source, *mode, random);
        device_logic logic = logic_of(source, fuses);
        std::vector<uint8_t> written;
        std::string why = why_not(logic, fuses, target, &written);
        ASSERT_EQ("", why) << c.device << " round " << round;
        logic_difference d = first_difference(logic, logic_of(target, written));
        EXPECT_EQ(NO_DIFFERENCE, d.kind) << c.device << " round " << round << ": " << difference_text(d, "source", "GAL");
        if (!c.gal_mode.empty()) {
            EXPECT_EQ(c.gal_mode, mode_of(target, written)) << c.device << " round " << round;
        }
        // What a programmer expects of the fuses no design sets.
        EXPECT_EQ(std::vector<uint8_t>(64, 0), slice(written, 2056, 64)) << "signature";
        EXPECT_EQ(std::vector<uint8_t>(64, 1), slice(written, 2128, 64)) << "PTD";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ReplacementOfEveryDevice,
    ::testing::ValuesIn(gal16v8_cases()),
    [](const ::testing::TestParamInfo<device_case>& info) {
        return info.param.device + (info.param.mode.empty() ? "" : "_" + info.param.mode);
    });

// Two devices that are not a PAL and its GAL: the writer reads only their
// descriptions, so any target whose cells can do what the source's do takes
// the design (an always-driven output gets an enable term that always holds).
TEST(Replacement, AnyTargetWhoseCellsCanTakesTheDesign)
{
    struct pair {
        const char* source;
        const char* target;
    };
    std::mt19937 random(5);
    for (const pair& p : {pair{"PAL10L8", "PAL16L8"}, pair{"PAL10H8", "PAL16P8"}, pair{"PAL16L8", "PAL16P8"},
                          pair{"PAL16R6", "PAL16RP6"}, pair{"PAL16R8", "GAL16V8"}}) {
        const device& source = named_device(p.source);
        const device& target = named_device(p.target);
        for (int round = 0; round < 10; ++round) {
            std::vector<uint8_t> fuses = random_fuses(source, source.modes[0], random);
            device_logic logic = logic_of(source, fuses);
            std::vector<uint8_t> written;
            ASSERT_EQ("", why_not(logic, fuses, target, &written)) << p.source << " to " << p.target;
            logic_difference d = first_difference(logic, logic_of(target, written));
            EXPECT_EQ(NO_DIFFERENCE, d.kind) << p.source << " to " << p.target << ": "
                                             << difference_text(d, p.source, p.target);
        }
    }
}

TEST(Replacement, EveryDevicesReplacementIsAKnownDeviceOfItsPinCount)
{
    for (const device* dev : all_devices()) {
        if (dev->replacement.empty())
            continue;
        const device* target = find_device(dev->replacement);
        ASSERT_NE(nullptr, target) << dev->name << ": " << dev->replacement;
        EXPECT_EQ(dev->pin_count, target->pin_count) << dev->name;
    }
}

TEST(Replacement, RowsThatNeverHoldMakeRoomInASmallerCell)
{
    // A PAL16C1's 16 rows, 8 of them live and 8 never true, interleaved.
    const device& c1 = named_device("PAL16C1");
    std::vector<uint8_t> fuses = mode_fuses(c1, "");
    for (int row = 0; row < 16; ++row)
        put_row(c1, &fuses, row, row % 2 ? "false" : std::to_string(2 + row / 2) + " ~19");
    device_logic logic = logic_of(c1, fuses);
    std::vector<uint8_t> written;
    ASSERT_EQ("", why_not(logic, fuses, named_device("GAL16V8"), &written));
    EXPECT_EQ(NO_DIFFERENCE, first_difference(logic, logic_of(named_device("GAL16V8"), written)).kind);

    put_row(c1, &fuses, 1, "12");
    EXPECT_EQ("pin 16 needs 9 product terms, and a GAL16V8 cell holds 8 in simple mode",
              why_not(logic_of(c1, fuses), fuses, named_device("GAL16V8"), &written));
    EXPECT_TRUE(written.empty());
}

struct refusal_case {
    const char* what;
    std::string source;
    std::string mode;
    std::vector<std::pair<int, int>> settings;                 // pin, config fuse (polarity 0)
    std::vector<std::pair<int, std::string>> first_sum_rows;  // pin, its first sum row
    std::string target;
    std::string why;
    std::string pin_19_enable = "";  // the enable row of a cell on pin 19 that has one
};

class ReplacementRefuses : public ::testing::TestWithParam<refusal_case> {};

TEST_P(ReplacementRefuses, SaysWhichPinAndWhy)
{
    const refusal_case& c = GetParam();
    const device& source = named_device(c.source);
    std::vector<uint8_t> fuses = mode_fuses(source, c.mode);
    for (const auto& setting : c.settings)
        set_cell(source, &fuses, setting.first, setting.second, 0);
    for (const auto& row : c.first_sum_rows)
        put_cell(source, &fuses, row.first, "", {row.second});
    if (!c.pin_19_enable.empty())
        put_cell(source, &fuses, 19, c.pin_19_enable, {});
    std::vector<uint8_t> written;
    EXPECT_EQ(c.why, why_not(logic_of(source, fuses), fuses, named_device(c.target), &written)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ReplacementRefuses,
    ::testing::Values(
        refusal_case{"a register where the target has none", "GAL16V8", "registered", {{14, 0}}, {}, "PAL16L8",
                     "pin 12 is registered, which no PAL16L8 cell can be"},
        refusal_case{"a column the target's array does not read", "GAL16V8", "simple", {{19, 1}}, {{18, "19"}},
                     "PAL16L8", "pin 18 reads pin 19, which the array of a PAL16L8 does not read"},
        refusal_case{"an output where the target has no cell", "PAL10L8", "", {}, {}, "PAL12L6",
                     "pin 12 is driven, and a PAL12L6 has no cell on it"},
        refusal_case{"an input where the target always drives", "PAL12L6", "", {}, {}, "PAL10L8",
                     "pin 19 is not driven, which a PAL10L8 cell cannot be"},
        refusal_case{"an active-high output on a target of fixed polarity", "PAL10H8", "", {}, {}, "PAL10L8",
                     "pin 19 is active high, which a PAL10L8 cell cannot be"},
        refusal_case{"an enable term where the target's cells are always driven", "PAL16L8", "", {}, {}, "PAL10L8",
                     "pin 19 is enabled by a product term, which a PAL10L8 cell cannot be", "2"},
        refusal_case{"an output enabled in no state where the target has no cell", "PAL16L8", "", {}, {{16, "2"}},
                     "PAL16L2", "pin 16 is not driven, which a PAL16L2 cell cannot be"}));

// What a register of the source does that no GAL22V10 cell can, said from
// the descriptions: copies of the PAL22V10's with the cell on pin 23 given a
// clock term, a reset or preset term of its own, or a register beside a
// combinational output. Its rows: the enable, the own terms, the sum.
TEST(Replacement, RefusesARegisterNoCellOfTheTargetCanBe)
{
    const struct {
        const char* what;
        std::function<void(cell_config&)> change;
        const char* why;  // "" when the replacement is written
    } cases[] = {
        {"a clock term", [](cell_config& how) { how.clock = CLOCK_TERM; },
         "pin 23's register is clocked by a term of its own, which no GAL22V10 cell can be"},
        {"a reset term", [](cell_config& how) { how.reset = CONTROL_TERM; },
         "pin 23's register has a reset term of its own, which no GAL22V10 cell has"},
        {"a preset term", [](cell_config& how) { how.preset = CONTROL_TERM; },
         "pin 23's register has a preset term of its own, which no GAL22V10 cell has"},
        {"a register beside a combinational output",
         [](cell_config& how) {
             how.kind = CELL_COMBINATIONAL;
             how.feedback = FEEDBACK_REGISTER_Q;
         },
         "pin 23 is combinational with a register beside it, which no GAL22V10 cell can be"},
        {"no such register", [](cell_config&) {}, ""},
    };
    for (const auto& c : cases) {
        device source = named_device("PAL22V10");
        output_cell& cell = source.modes[0].cells[0];
        c.change(cell.configs[0]);
        std::vector<uint8_t> fuses = mode_fuses(source, "");
        for (int row = 1; row <= 4; ++row)
            put_row(source, &fuses, row, "2 ~3");  // the enable, the own terms, the sum: each can hold
        std::vector<uint8_t> written;
        EXPECT_EQ(c.why, why_not(logic_of(source, fuses), fuses, named_device("GAL22V10"), &written))
            << c.what;
    }
}

// An enable term that the output-enable pin gates (a PAL20RA10's) becomes a
// GAL22V10 enable term with that pin's complement in it, where the GAL's
// array reads the pin: a PAL20L10 whose pin 13 gates every enable term.
TEST(Replacement, CarriesAnEnableTermGatedByTheOutputEnablePin)
{
    device source = named_device("PAL20L10");
    source.modes[0].pins[12] = PIN_OE;
    for (output_cell& cell : source.modes[0].cells)
        cell.configs[0].enable = ENABLE_TERM_AND_OE_PIN;
    std::mt19937 random(13);
    for (int round = 0; round < 10; ++round) {
        std::vector<uint8_t> fuses = random_fuses(source, source.modes[0], random);
        put_row(source, &fuses, 0, "2");  // pin 23's enable
        device_logic logic = logic_of(source, fuses);
        std::vector<uint8_t> written;
        ASSERT_EQ("", why_not(logic, fuses, named_device("GAL22V10"), &written)) << round;
        device_logic gal = logic_of(named_device("GAL22V10"), written);
        logic_difference d = first_difference(logic, gal);
        EXPECT_EQ(NO_DIFFERENCE, d.kind) << round << ": " << difference_text(d, "source", "GAL");
        EXPECT_EQ("2 ~13", [&] {
            const product& enable = gal.rows[static_cast<size_t>(gal.cells[0].enable_row)];
            std::string text;
            for (const literal& one : enable.literals)
                text += (text.empty() ? "" : " ") + std::string(one.complemented ? "~" : "") +
                        std::to_string(one.var.pin);
            return text;
        }()) << round;
    }
}

// A part whose description names no replacement gets the first GAL of its
// pin count that takes this design's place, or the reason of each GAL.
TEST(Replacement, APartWithoutOneGetsTheFirstGalThatTakesTheDesign)
{
    std::mt19937 random(29);
    device r4 = named_device("PAL16R4");
    r4.replacement = "";
    std::vector<uint8_t> fuses = random_fuses(r4, r4.modes[0], random);
    device_logic logic = logic_of(r4, fuses);
    std::vector<uint8_t> written;
    const device* target = nullptr;
    problem why;
    ASSERT_TRUE(replacement_for_design(logic, fuses, &target, &written, &why)) << why.what;
    ASSERT_NE(nullptr, target);
    EXPECT_EQ("GAL16V8", target->name);
    EXPECT_EQ(NO_DIFFERENCE, first_difference(logic, logic_of(*target, written)).kind);

    const device& x8 = named_device("PAL20X8");
    fuses = random_fuses(x8, x8.modes[0], random);
    EXPECT_FALSE(replacement_for_design(logic_of(x8, fuses), fuses, &target, &written, &why));
    EXPECT_EQ(nullptr, target);
    EXPECT_EQ("a GAL20V8 cannot take its place (pin 15 is an XOR register, which no GAL20V8 cell can be), nor a "
              "GAL22V10 (pin 15 is an XOR register, which no GAL22V10 cell can be)",
              why.what);
    EXPECT_TRUE(written.empty());

    device wide = named_device("PAL16R4");
    wide.pin_count = 28;
    std::vector<uint8_t> blank = mode_fuses(wide, "");
    EXPECT_FALSE(replacement_for_design(logic_of(wide, blank), blank, &target, &written, &why));
    EXPECT_EQ("no device the kit writes has its 28 pins", why.what);
}

}  // namespace

}  // namespace fusekit::jedconv
