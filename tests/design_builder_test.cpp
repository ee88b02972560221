// The design builder over every device the kit knows: random fuses read as a
// design, written as text, read and built again, must give the same design
// and do the same on every pin; and designs a device cannot hold, or text
// that is no design, are refused with a message that says why.
#include "tests/design_builder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Random fuses for a mode of dev: rows of a few literals, now and then a row
// never true or always true, random fuses after the array but the mode's
// selects and no reserved cell setting, nine rows in ten enabled.
std::vector<uint8_t> random_fuses(const device& dev, const device_mode& mode, std::mt19937& rng)
{
    std::vector<uint8_t> fuses(static_cast<size_t>(dev.fuse_count));
    for (int row = 0; row < dev.rows; ++row) {
        int style = static_cast<int>(rng() % 100);
        for (int pair = 0; pair < dev.columns / 2; ++pair) {
            size_t at = static_cast<size_t>(row * dev.columns + 2 * pair);
            int pick = static_cast<int>(rng() % 8);
            fuses[at] = style < 6 ? 0 : style < 12 ? 1 : pick != 0;
            fuses[at + 1] = style < 6 ? 0 : style < 12 ? 1 : pick != 1;
        }
    }
    for (int fuse = dev.rows * dev.columns; fuse < dev.fuse_count; ++fuse)
        fuses[static_cast<size_t>(fuse)] = rng() % 2;
    if (dev.row_disable_first >= 0)
        for (int row = 0; row < dev.rows; ++row)
            fuses[static_cast<size_t>(dev.row_disable_first + row)] = rng() % 10 != 0;
    for (const fuse_setting& setting : mode.selects)
        fuses[static_cast<size_t>(setting.fuse)] = static_cast<uint8_t>(setting.value);
    for (const output_cell& cell : mode.cells)
        if (cell.config_fuse >= 0 && cell.configs[fuses[static_cast<size_t>(cell.config_fuse)]].reserved)
            fuses[static_cast<size_t>(cell.config_fuse)] ^= 1;
    return fuses;
}

// "device X" and a "pin N PN" line for every pin that is not power.
std::string pins_header(const device& dev, const device_mode& mode, std::vector<design_pin>* pins)
{
    std::string text = "device " + dev.name + "\n";
    for (int pin = 1; pin <= dev.pin_count; ++pin) {
        if (mode.pins[static_cast<size_t>(pin - 1)] == PIN_POWER)
            continue;
        pins->push_back({pin, "P" + std::to_string(pin)});
        text += "pin " + std::to_string(pin) + " P" + std::to_string(pin) + "\n";
    }
    return text;
}

// Where two logics differ on what a pin shows, whether it is driven, what a
// register takes at the clock or what a reset does, in random states of
// every pin and register; "" when they agree on every pin of shown.
std::string behaviour_difference(const device_logic& a, const device_logic& b, const design& shown, std::mt19937& rng)
{
    for (int round = 0; round < 8; ++round) {
        state_set states;
        for (int pin = 1; pin <= MAX_DEVICE_PINS; ++pin) {
            states.pins[pin] = (uint64_t{rng()} << 32) | rng();
            states.registers[pin] = (uint64_t{rng()} << 32) | rng();
        }
        for (const design_output& out : shown.outputs) {
            int pin = std::stoi(out.name.substr(1));
            bool complemented = false;
            const cell_logic* left = cell_driving(a, pin, &complemented);
            const cell_logic* right = cell_driving(b, pin, &complemented);
            if (!left || !right)
                return "no cell drives pin " + std::to_string(pin);
            uint64_t enabled = enable_value(a, *left, states);
            if (enabled != enable_value(b, *right, states))
                return "pin " + std::to_string(pin) + " is driven otherwise";
            if ((output_value(a, *left, states) & enabled) != (output_value(b, *right, states) & enabled))
                return "pin " + std::to_string(pin) + " shows otherwise";
            if (out.registered && next_state(a, *left, states) != next_state(b, *right, states))
                return "register " + std::to_string(pin) + " takes otherwise";
        }
        if (reset_value(a, states) != reset_value(b, states))
            return "the reset differs";
    }
    return "";
}

class DesignOfDevice : public ::testing::TestWithParam<const device*> {};

TEST_P(DesignOfDevice, RandomFusesRebuiltFromTheirEquationsDoTheSame)
{
    const device& dev = *GetParam();
    std::mt19937 rng(7919 + static_cast<unsigned>(dev.name.size() * 37 + dev.name.back()));
    for (const device_mode& mode : dev.modes) {
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<uint8_t> fuses = random_fuses(dev, mode, rng);
            device_logic original;
            ASSERT_EQ("", read_device_logic(dev, fuses, &original));
            std::vector<design_pin> pins;
            std::string text = pins_header(dev, mode, &pins);
            design decoded = decode_design(original, pins);
            text += design_text(decoded);

            std::vector<uint8_t> rebuilt_fuses;
            try {
                rebuilt_fuses = build_design(parse_design(text));
            } catch (const std::invalid_argument& fault) {
                ADD_FAILURE() << dev.name << " " << mode.name << ": " << fault.what() << "\n" << text;
                continue;
            }
            device_logic rebuilt;
            ASSERT_EQ("", read_device_logic(dev, rebuilt_fuses, &rebuilt));
            EXPECT_EQ(design_text(decoded), design_text(decode_design(rebuilt, pins))) << dev.name << " " << mode.name;
            EXPECT_EQ("", behaviour_difference(original, rebuilt, decoded, rng)) << dev.name << " " << mode.name << "\n"
                                                                                 << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DesignOfDevice, ::testing::ValuesIn(all_devices()),
                         [](const ::testing::TestParamInfo<const device*>& info) { return info.param->name; });

struct refused_case {
    const char* what;
    const char* design;
    const char* error;
};

// The designs of the cases below that do not name their own device and pins
// go on after these lines; their first line is line 10 or 7.
const char PAL16L8_PINS[] =
    "device PAL16L8\npin 1 A\npin 2 B\npin 3 C\npin 11 D\npin 13 E\npin 12 X\npin 18 Y\npin 19 Z\n";
const char PAL16R8_PINS[] = "device PAL16R8\npin 1 CLK\npin 2 A\npin 11 OE_N\npin 17 Q\npin 18 R\n";

TEST(DesignBuilder, RefusesWhatTheDeviceCannotHold)
{
    const refused_case cases[] = {
        {"an unknown device", "device PAL99Q9\n", "no device is named PAL99Q9"},
        {"no device", "pin 2 A\n", "the design names no device (device NAME)"},
        {"a pin past the device's", "device PAL16L8\npin 21 A\n", "the PAL16L8 has no pin 21"},
        {"a power pin", "device PAL16L8\npin 10 GND\n", "GND (pin 10) is a power pin of the PAL16L8"},
        {"an unnamed output", "device PAL16L8\nW = true\n", "line 2: no pin is named W"},
        {"an unnamed literal", "~Z = A W\n", "line 10: no pin is named W"},
        {"an input pin as an output", "~B = A\n", "line 10: B (pin 2) is not an output of the PAL16L8"},
        {"the other polarity", "Z = A\n", "line 10: pin 19 of the PAL16L8 is active low: write ~Z"},
        {"a register on a combinational part", "~Z := A\n",
         "line 10: Z: the PAL16L8's cell on pin 19 is combinational"},
        {"too many products", "~Y = A + B + C + D + E + ~A + ~B + ~C\n",
         "line 10: Y has 8 products, and the PAL16L8's cell on pin 18 has room for 7"},
        {"an output the array does not read back", "~Z = A\n~Y = Z\n",
         "line 10: Z: the PAL16L8's cell on pin 19 is not read back by the array"},
        {"an input the array does not read", "~Y = Z\n",
         "Z (pin 19) is read as an input, and the PAL16L8's cell on pin 19 is not read back from its pin"},
        {"a literal twice", "~Y = A ~A\n", "line 10: A is in one product twice"},
        {"a shared reset the part lacks", "AR = A\n", "line 10: the PAL16L8 has no shared asynchronous reset (AR)"},
        {"a shared preset the part lacks", "SP = A\n", "line 10: the PAL16L8 has no shared synchronous preset (SP)"},
    };
    for (const refused_case& one : cases) {
        std::string design = one.design;
        bool whole = design.rfind("device ", 0) == 0 || design.rfind("pin ", 0) == 0;
        std::string text = whole ? design : PAL16L8_PINS + design;
        try {
            build_design(parse_design(text));
            ADD_FAILURE() << one.what << ": built";
        } catch (const std::invalid_argument& fault) {
            EXPECT_EQ(one.error, std::string(fault.what())) << one.what;
        }
    }
}

TEST(DesignBuilder, RefusesWhatARegisteredPartCannotHold)
{
    const refused_case cases[] = {
        {"an enable term", "~Q := A\nQ.oe = A\n", "line 7: Q: the PAL16R8's cell on pin 17 has no enable term"},
        {"a combinational output", "~Q = A\n", "line 7: Q: the PAL16R8's cell on pin 17 is registered"},
        {"a register pin read as an input", "~Q := R\n",
         "R (pin 18) is read as an input, and the PAL16R8's cell on pin 18 is not read back from its pin"},
        {"the clock in a product", "~Q := CLK\n", "line 7: CLK (pin 1) is not read by the PAL16R8's array"},
        {"an XOR register", "~Q := A :+: Q\n", "line 7: Q: the PAL16R8's cell on pin 17 has no XOR register"},
    };
    for (const refused_case& one : cases) {
        try {
            build_design(parse_design(PAL16R8_PINS + std::string(one.design)));
            ADD_FAILURE() << one.what << ": built";
        } catch (const std::invalid_argument& fault) {
            EXPECT_EQ(one.error, std::string(fault.what())) << one.what;
        }
    }
}

// A device of several modes names each mode's reason.
TEST(DesignBuilder, NamesTheReasonOfEveryModeThatFails)
{
    try {
        build_design(parse_design("device GAL16V8\npin 1 CLK\npin 2 A\npin 17 Q\n~Q := A CLK\n"));
        ADD_FAILURE() << "built";
    } catch (const std::invalid_argument& fault) {
        EXPECT_EQ("no mode of the GAL16V8 holds the design: line 5: Q: the GAL16V8's cell on pin 17 is "
                  "combinational in simple mode; line 5: Q: the GAL16V8's cell on pin 17 is combinational in "
                  "complex mode; line 5: CLK (pin 1) is not read by the GAL16V8's array in registered mode",
                  std::string(fault.what()));
    }
}

TEST(DesignBuilder, RefusesTextThatIsNoDesign)
{
    const refused_case cases[] = {
        {"a statement", "device PAL16L8\nfuse 3\n", "line 2: cannot read 'fuse 3'"},
        {"two devices", "device PAL16L8\ndevice PAL16R8\n", "line 2: the device is given twice"},
        {"a pin number", "pin 02 A\n", "line 1: '02' is not a pin number"},
        {"a pin named twice", "pin 2 A\npin 2 B\n", "line 2: pin 2 is named twice"},
        {"a name of two pins", "pin 2 A\npin 3 A\n", "line 2: A names two pins"},
        {"a reserved name", "pin 2 AR\n", "line 1: 'AR' cannot name a pin"},
        {"an equation given twice", "Y = A\n~Y = B\n", "line 2: Y is given twice"},
        {"an enable given twice", "Y.oe = A\nY.oe = B\nY = A\n", "line 2: Y.oe is given twice"},
        {"an enable of two products", "Y = A\nY.oe = A + B\n", "line 2: Y.oe takes one product or false"},
        {"an enable with no equation", "Y.oe = A\n", "line 1: Y.oe is given without an equation for Y"},
        {"a registered enable", "Y.oe := A\n", "line 1: write an enable term as Y.oe = ..."},
        {"an empty product", "Y = A +\n", "line 1: a product with no literal (write true for the product that always holds)"},
        {"a continuation with nothing before it", "+ A\n", "line 1: '+ A' goes on with no equation"},
        {"a literal that is no name", "Y = A ~\n", "line 1: '~' is not a literal"},
        {"an XOR of a combinational output", "Y = A :+: B\n",
         "line 1: only a register takes the XOR of two sums: write Y := ..."},
        {"an output that is no name", "2 = A\n", "line 1: '2' is not an output"},
        {"a shared row given twice", "AR = A\nAR = B\n", "line 2: AR is given twice"},
    };
    for (const refused_case& one : cases) {
        try {
            parse_design(one.design);
            ADD_FAILURE() << one.what << ": read";
        } catch (const std::invalid_argument& fault) {
            EXPECT_EQ(one.error, std::string(fault.what())) << one.what;
        }
    }
}

// Continuation lines, comments, "true" and "false", and an I/O pin named in
// literals only, which is left undriven as an input.
TEST(DesignBuilder, ReadsTheWholeNotation)
{
    std::string text = std::string(PAL16L8_PINS) +
                       "~Y = A ~B   # the first product\n"
                       "   + C\n"
                       "\n"
                       "   + true\n"
                       "Y.oe = ~D E\n"
                       "~X = false\n";
    design plan = parse_design(text);
    std::vector<uint8_t> fuses = build_design(plan);
    device_logic logic;
    ASSERT_EQ("", read_device_logic(*find_device("PAL16L8"), fuses, &logic));
    EXPECT_EQ("~X = false\n~Y = A ~B + C + true\nY.oe = ~D E\n", design_text(decode_design(logic, plan.pins)));
    bool complemented = false;
    const cell_logic* pin_13 = cell_driving(logic, 13, &complemented);
    ASSERT_NE(nullptr, pin_13);
    EXPECT_EQ(PRODUCT_FALSE, logic.rows[static_cast<size_t>(pin_13->enable_row)].kind) << "pin 13 is driven";
}

}  // namespace
