// The design builder over every device the kit knows: random fuses, printed
// by fusedec, read back and built again, must do the same on every pin and
// print the same; the mode and cell forms the builder picks follow the
// lines; designs a device cannot hold, and text that is no design, are
// refused with a message that says why; and a header names pins as fusedec
// takes the names.
#include "devices/device_test_names.h"
#include "devices/logic_states.h"
#include "tests/design_builder.h"
#include "tests/design_fixtures.h"

#include <gtest/gtest.h>
#include <sstream>
#include <set>
#include <random>
#include <string>
#include <vector>

#include "tests/jedutil_view.h"
#include "tests/program_runner.h"
#include "devices/test_checks.h"

using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_driving;
using fusekit::devices::cell_logic;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::enable_value;
using fusekit::devices::level_after_reset;
using fusekit::devices::logic_read;
using fusekit::devices::MAX_DEVICE_PINS;
using fusekit::devices::named_device;
using fusekit::devices::next_state;
using fusekit::devices::output_value;
using fusekit::devices::reset_value;
using fusekit::devices::state_set;

using fusekit::fitter::pin_names;

namespace {

const std::string FUSEDEC = FUSEDEC_PATH;

// What fusedec prints of the fuses, with no header.
std::string fusedec_equations(const device& dev, const std::vector<uint8_t>& fuses, const scratch_dir& dir)
{
    dir.write("design.jed", device_jedec(dev, fuses));
    // The program runs inside dir, which is why the bare name design.jed is enough. The name is
    // the same at each call, so one directory serves one run at a time.
    run_result run = run_program(FUSEDEC, {"--device=" + dev.name, "design.jed"}, dir.path());
    // EXPECT rather than ASSERT: the ASSERT macros need a function that returns void. After a
    // failed run the text is still returned, and the caller's comparison goes on with whatever was
    // printed.
    EXPECT_EQ(0, run.status) << run.output;
    return run.output;
}

// Where two logics of one device differ in what a pin shows, whether it is
// driven, what a register takes at the clock or what a reset leaves in it,
// in random states of every pin and register; "" when they agree on every
// pin. A pin that a cell of only one of them drives must never be driven
// there.
std::string behaviour_difference(const device_logic& a, const device_logic& b, std::mt19937& rng)
{
    bool any_register = false;
    // Each bit position of the 64-bit words is one state of the whole device, so 8 rounds try 8 *
    // 64 = 512 random states. Agreement is therefore strong evidence and not a proof.
    for (int round = 0; round < 8; ++round) {
        state_set states;
        for (int pin = 1; pin <= MAX_DEVICE_PINS; ++pin) {
            // The generator yields 32 bits a call, so two calls fill a word. The first is widened
            // before the shift, because shifting a 32-bit value by 32 is undefined.
            states.pins[pin] = (uint64_t{rng()} << 32) | rng();
            states.registers[pin] = (uint64_t{rng()} << 32) | rng();
        }
        for (int pin = 1; pin <= a.dev->pin_count; ++pin) {
            const std::string which = "pin " + std::to_string(pin);
            bool complemented = false;
            const cell_logic* left = cell_driving(a, pin, &complemented);
            const cell_logic* right = cell_driving(b, pin, &complemented);
            // A missing cell counts as undriven in all 64 states. A cell whose enable comes out as
            // 0 thus agrees with no cell at all, which happens when a rebuilt design leaves an
            // unused output out.
            uint64_t enabled = left ? enable_value(a, *left, states) : 0;
            if (enabled != (right ? enable_value(b, *right, states) : 0))
                return which + " is driven otherwise";
            // The enables were found equal above, so where one cell is missing the other is
            // undriven in these states and there is nothing more to compare. The test also guards
            // the dereferences below.
            if (!left || !right)
                continue;
            // Levels count only where the pin is driven: with enabled ending in 0110, a difference
            // in the lowest bit is ignored. One mask does for both sides, since unequal enables
            // have already returned.
            if ((output_value(a, *left, states) & enabled) != (output_value(b, *right, states) & enabled))
                return which + " shows otherwise";
            bool registered = left->kind != CELL_COMBINATIONAL;
            if (registered != (right->kind != CELL_COMBINATIONAL))
                return which + " is a register in one only";
            // A cell can drive a second pin that shows its complement. Taking the register at the
            // cell's own pin compares it once and names it by that pin.
            if (registered && pin == left->pin) {
                any_register = true;
                // Not masked by enabled: a register takes its next value while its pin is undriven
                // too, and other products may read it.
                if (next_state(a, *left, states) != next_state(b, *right, states))
                    return "register " + std::to_string(pin) + " takes otherwise";
                // The level a reset leaves takes no states: it belongs to the cell's form. When a
                // reset happens does depend on the states, and is compared after the loop over the
                // pins.
                if (level_after_reset(*left) != level_after_reset(*right))
                    return "register " + std::to_string(pin) + " is reset otherwise";
            }
        }
        // any_register keeps this comparison away from devices without a register. It is set in
        // the loop above, so the test has to follow that loop.
        if (any_register && reset_value(a, states) != reset_value(b, states))
            return "the reset differs";
    }
    return "";
}

// The lines of a text, each once, in order.
std::set<std::string> line_set(const std::string& text)
{
    // A set forgets order and repetition, and all empty lines become one entry: "19 = 1", "", "18
    // = 2", "" gives three members.
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

// The parameter is a pointer, so the devices themselves are not copied and must outlive the tests.
class DesignOfDevice : public ::testing::TestWithParam<const device*> {};

// In the mode the builder picks, and in the mode of the fuses named.
TEST_P(DesignOfDevice, RandomFusesRebuiltFromWhatFusedecPrintsDoTheSame)
{
    const device& dev = *GetParam();
    // The seed comes from the name alone, so a device meets the same fuses on every run and a
    // failure can be repeated. PAL16L8 gives 7919 + 7 * 37 + 56 = 8234 (56 is the character '8');
    // PAL16R8, as long and with the same last character, shares that seed.
    std::mt19937 rng(7919 + static_cast<unsigned>(dev.name.size() * 37 + dev.name.back()));
    scratch_dir dir;
    for (const device_mode& mode : dev.modes) {
        // A trial runs fusedec once on the original fuses and once after each of the two builds,
        // so a mode costs 6 * 3 = 18 runs when all builds succeed. Raising the count lengthens the
        // test accordingly.
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<uint8_t> fuses = random_design(dev, mode, false, 0, rng);
            device_logic original;
            // ASSERT, because without the original's logic there is nothing to compare with; it
            // ends the test for this device.
            ASSERT_TRUE(logic_read(dev, fuses, &original));
            const std::string text = fusedec_equations(dev, fuses, dir);
            // The empty name leaves the mode to the fitter, which may pick another one than the
            // fuses came from. Where the device's only mode has itself an empty name, as on the
            // PAL16L8, both passes ask for the same thing.
            for (const std::string& asked : {std::string(), mode.name}) {
                SCOPED_TRACE(dev.name + " mode " + mode.name + ", built in " + (asked.empty() ? "any" : asked) +
                             "\n" + text);
                std::vector<uint8_t> rebuilt_fuses;
                fusekit::problem why;
                // A refusal is recorded and the loop goes on, so the other mode and the remaining
                // trials are still tried. The fuses of a failed build are not looked at.
                if (!build_design(dev, text, {}, asked, &rebuilt_fuses, &why)) {
                    ADD_FAILURE() << problem_text(why);
                    continue;
                }
                device_logic rebuilt;
                ASSERT_TRUE(logic_read(dev, rebuilt_fuses, &rebuilt));
                // The generator runs on from the fuses and the earlier comparisons, so this one
                // meets fresh states. Adding a draw anywhere changes all the fuses and states that
                // follow for the device.
                EXPECT_EQ("", behaviour_difference(original, rebuilt, rng));
                // The terms of an OR array may come back in other rows, and
                // a term written twice takes one: there the lines compare as
                // a set.
                if (dev.or_array.terms > 0)
                    EXPECT_EQ(line_set(text), line_set(fusedec_equations(dev, rebuilt_fuses, dir)));
                else
                    EXPECT_EQ(text, fusedec_equations(dev, rebuilt_fuses, dir));
            }
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and no name twice, so a
// device name must keep to that. The wider of the two device lists is used here.
INSTANTIATE_TEST_SUITE_P(Devices, DesignOfDevice, ::testing::ValuesIn(devices_assembled_from_equations()),
                         [](const ::testing::TestParamInfo<const device*>& info) { return info.param->name; });

// A design, its pins named by a header, built and printed by fusedec: the
// comments and empty lines of the notation, names and numbers, true and
// false; the mode and the cell forms the builder picks, an exact form where
// the device has one and an equivalent one where it has none; pins given no
// line left undriven, so that a pin read only is an input.
TEST(DesignBuilder, BuildsWhatTheLinesSay)
{
    // An empty mode is the name of the single mode of a part such as the PAL16L8. In the first
    // case ~18 = false still counts as a line for pin 18, so the pin prints as enabled, while pin
    // 17, given no line, prints as cs = false. In simple mode the GAL16V8's pin 16 has no such
    // form: left out of the design, it prints as ~16 = false.
    const struct {
        const char* what;
        const char* device;
        const char* header;
        const char* design;
        const char* mode;     // the mode the builder must pick
        const char* printed;  // what fusedec then prints, the include line aside
    } cases[] = {
        {"a PAL16L8, comments and a pin read only", "PAL16L8", "#define A 1\n#define Y 19 /* out */\n#define E 13\n",
         "# a comment\n#include \"pins.h\"\n\n#\nY cs = ~E\n~Y = A ~3\n   # indented\n~Y = true\n\n~18 = false\n", "",
         "Y cs = ~E\n~Y = A ~3\n~Y = true\n\n18 cs = true\n~18 = false\n\n17 cs = false\n\n16 cs = false\n\n"
         "15 cs = false\n\n14 cs = false\n\nE cs = false\n\n12 cs = false\n\n"},
        {"no enable line on a cell with an enable term", "PAL16L8", "", "~19 = 1\n12 cs = false\n~12 = 2\n", "",
         "19 cs = true\n~19 = 1\n\n18 cs = false\n\n17 cs = false\n\n16 cs = false\n\n15 cs = false\n\n"
         "14 cs = false\n\n13 cs = false\n\n12 cs = false\n~12 = 2\n\n"},
        {"a GAL16V8 always driven: simple mode, pins 15 and 16 outputs", "GAL16V8", "", "19 = 2\n~15 = 3\n", "simple",
         "19 = 2\n\n18 cs = false\n\n17 cs = false\n\n~16 = false\n\n~15 = 3\n\n14 cs = false\n\n"
         "13 cs = false\n\n12 cs = false\n\n"},
        {"an enable term: complex mode, the output without one always enabled", "GAL16V8", "",
         "19 cs = 2\n~19 = 1\n18 = 3\n", "complex",
         "19 cs = 2\n~19 = 1\n\n18 cs = true\n18 = 3\n\n17 cs = false\n\n16 cs = false\n\n15 cs = false\n\n"
         "14 cs = false\n\n13 cs = false\n\n12 cs = false\n\n"},
        {"an enable of true: complex mode", "GAL16V8", "", "19 cs = true\n~19 = 2\n", "complex",
         "19 cs = true\n~19 = 2\n\n18 cs = false\n\n17 cs = false\n\n16 cs = false\n\n15 cs = false\n\n"
         "14 cs = false\n\n13 cs = false\n\n12 cs = false\n\n"},
        {"a register: registered mode", "GAL16V8", "", "17 cs = ~11\n17 := 2 17\n16 cs = 3\n~16 = 17\n",
         "registered",
         "19 cs = false\n\n18 cs = false\n\n17 cs = ~11\n17 := 2 17\n\n16 cs = 3\n~16 = 17\n\n15 cs = false\n\n"
         "14 cs = false\n\n13 cs = false\n\n12 cs = false\n\n"},
        {"the shared rows of a 22V10 and an XOR-free register", "PAL22V10", "",
         "23 cs = 2\n~23 := 3\n~23 ar = 4 ~5\n~23 sp := 6\n22 cs = 2\n22 := ~23\n22 ar = 4 ~5\n22 sp := 6\n", "",
         "23 cs = 2\n~23 := 3\n~23 ar = 4 ~5\n~23 sp := 6\n\n22 cs = 2\n22 := ~23\n22 ar = 4 ~5\n22 sp := 6\n\n"
         "21 cs = false\n\n20 cs = false\n\n19 cs = false\n\n18 cs = false\n\n17 cs = false\n\n16 cs = false\n\n"
         "15 cs = false\n\n14 cs = false\n\n"},
        {"the lines of a complement pin alone", "PAL16C1", "", "~15 = 1\n~15 = ~2 3\n", "",
         "16 = 1\n16 = ~2 3\n~15 = 1\n~15 = ~2 3\n\n"},
    };
    for (const auto& one : cases) {
        // The cases share the checks below, so a failure's line number would not tell them apart;
        // the trace adds the case's description.
        SCOPED_TRACE(one.what);
        const device& dev = named_device(one.device);
        std::vector<uint8_t> fuses;
        fusekit::problem why;
        // The empty mode leaves the choice to the fitter; naming one here would make the later
        // check of the mode's name pointless.
        if (!build_design(dev, one.design, read_pin_names(one.header), "", &fuses, &why)) {
            ADD_FAILURE() << problem_text(why);
            continue;
        }
        device_logic logic;
        ASSERT_TRUE(logic_read(dev, fuses, &logic));
        EXPECT_EQ(one.mode, logic.mode->name);
        scratch_dir dir;
        // The header is written even when it is empty, but the run is told of it only when it has
        // text.
        dir.write("pins.h", one.header);
        dir.write("design.jed", device_jedec(dev, fuses));
        std::vector<std::string> args = {std::string("--device=") + one.device, "design.jed"};
        // The header word must stand after the options and before the map, as fusedec takes only
        // the first word left as a header: --device=PAL16L8, -pins.h, design.jed.
        if (*one.header)
            args.insert(args.begin() + 1, "-pins.h");
        run_result run = run_program(FUSEDEC, args, dir.path());
        // The whole output is compared, so the enable lines of the outputs the design leaves out
        // are checked as well. With a header, the include line and an empty line come first.
        EXPECT_EQ(std::string(*one.header ? "#include \"pins.h\"\n\n" : "") + one.printed, run.output);
    }
}

// The same design, printed, read back: without its comments, fusedec's text.
TEST(DesignBuilder, WithoutCommentsIsWhatFusedecPrints)
{
    // Three comment lines, one of them indented, against an #include line that also begins with
    // '#' and has to stay, as the empty lines do.
    const std::string text = "# first\n#include \"pins.h\"\n\n# the output\n19 cs = 2\n  #  indented\n~19 = 1\n\n";
    EXPECT_EQ("#include \"pins.h\"\n\n19 cs = 2\n~19 = 1\n\n", without_comments(text));
    // The starting value shows whether the call sets the name. The same variable then goes through
    // a text without an #include line, which must replace "pins.h" by the empty string and still
    // succeed.
    std::string header = "none";
    fusekit::problem why;
    EXPECT_TRUE(included_header(text, &header, &why));
    EXPECT_EQ("pins.h", header);
    EXPECT_TRUE(included_header("19 cs = 2\n", &header, &why));
    EXPECT_EQ("", header);
    // A name without quotes is a failure with a problem, unlike a text with no #include line at
    // all.
    EXPECT_FALSE(included_header("#include pins.h\n", &header, &why));
    EXPECT_EQ("line 1: write the header as #include \"NAME\"", problem_text(why));
}

// The message of a refusal, or "built".
std::string refusal(const char* device, const pin_names& names, const std::string& text, const char* mode = "")
{
    std::vector<uint8_t> fuses;
    fusekit::problem why;
    // Success comes back as a text too, so a table can hold designs that must be accepted beside
    // those that must be refused, all checked by one comparison.
    return build_design(named_device(device), text, names, mode, &fuses, &why) ? "built" : problem_text(why);
}

// The error is the whole message, line number included, or "built" for a design the device takes;
// what is shown only when a row fails.
struct refused_case {
    const char* what;
    const char* design;
    const char* error;
};

// The limits of a combinational part. Messages call a pin by its name where names has one and by
// its number otherwise, as with pin 10.
TEST(DesignBuilder, RefusesWhatTheDeviceCannotHold)
{
    const pin_names names = {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 11}, {"E", 13}, {"X", 12}, {"Y", 18}, {"Z", 19}};
    // Z = A B fits an active low cell as ~Z = ~A or ~B, two terms. The large sums are true when an
    // odd number of A, B, C and E is: no two of their 8 terms merge, and the complement needs 8 as
    // well, one more than the 7 the cell has. The eight terms of the minimized case hold both A
    // and ~A, so they shrink to true.
    const refused_case cases[] = {
        {"a pin past the device's", "~Z = 21\n", "line 1: the PAL16L8 has no pin 21"},
        {"a power pin as an output", "~10 = A\n", "line 1: pin 10 is a power pin of the PAL16L8"},
        {"a power pin in a product", "Z cs = 20\n~Z = A\n", "line 1: pin 20 is a power pin of the PAL16L8"},
        {"an input pin as an output", "~B = A\n", "line 1: B (pin 2) is not an output of the PAL16L8"},
        {"the other polarity, complemented", "Z = A B\n", "built"},
        {"the other polarity, its complement too large", "Z = A ~B ~C ~E\nZ = ~A B ~C ~E\nZ = ~A ~B C ~E\nZ = ~A ~B ~C E\nZ = A B C ~E\nZ = A B ~C E\nZ = A ~B C E\nZ = ~A B C E\n",
         "line 1: Z is active high and the cell active low: the complement of its sum needs 8 terms, and the "
         "PAL16L8's cell on pin 19 has room for 7"},
        {"a register on a combinational part", "~Z := A\n",
         "line 1: Z: the PAL16L8's cell on pin 19 is combinational"},
        {"too many terms, minimized", "~Y = A\n~Y = B\n~Y = C\n~Y = D\n~Y = E\n~Y = ~A\n~Y = ~B\n~Y = ~C\n",
         "built"},
        {"too many terms at the fewest", "~Y = A ~B ~C ~E\n~Y = ~A B ~C ~E\n~Y = ~A ~B C ~E\n~Y = ~A ~B ~C E\n~Y = A B C ~E\n~Y = A B ~C E\n~Y = A ~B C E\n~Y = ~A B C E\n",
         "line 1: Y needs 8 terms (8 as written), and the PAL16L8's cell on pin 18 has room for 7"},
        {"an output the array does not read back", "~Z = A\n~Y = Z\n",
         "line 1: Z: the PAL16L8's cell on pin 19 is not read back by the array"},
        {"an input the array does not read", "~Y = Z\n",
         "line 1: Z (pin 19) is read as an input, and the PAL16L8's cell on pin 19 is not read back from its pin"},
    };
    // EXPECT lets the remaining rows run after a mismatch, so one run shows all messages that a
    // change has altered.
    for (const refused_case& one : cases)
        EXPECT_EQ(one.error, refusal("PAL16L8", names, one.design)) << one.what;
}

// On this part the clock pin and the output enable pin go straight to the registers and outputs,
// so neither is a signal a product or an enable term could use.
TEST(DesignBuilder, RefusesWhatARegisteredPartCannotHold)
{
    const pin_names names = {{"CLK", 1}, {"A", 2}, {"OE_N", 11}, {"Q", 17}, {"R", 18}};
    const refused_case cases[] = {
        {"an enable term", "Q cs = A\n~Q := A\n", "line 1: Q: the PAL16R8's cell on pin 17 has no enable term"},
        {"no enable line", "~Q := A\n",
         "line 1: Q: the PAL16R8's cell on pin 17 is driven while OE_N (pin 11) is low: write Q cs = ~OE_N"},
        {"always driven", "Q cs = true\n~Q := A\n",
         "line 1: Q: the PAL16R8's cell on pin 17 is driven while OE_N (pin 11) is low"},
        {"a combinational output", "Q cs = ~OE_N\n~Q = A\n", "line 1: Q: the PAL16R8's cell on pin 17 is registered"},
        {"a register pin read as an input", "Q cs = ~OE_N\n~Q := R\n",
         "line 2: R (pin 18) is read as an input, and the PAL16R8's cell on pin 18 is not read back from its pin"},
        {"the clock in a product", "Q cs = ~OE_N\n~Q := CLK\n",
         "line 2: CLK (pin 1) is not read by the PAL16R8's array"},
        {"an XOR register", "Q cs = ~OE_N\n~Q := A\n~Q xor := Q\n",
         "line 1: Q: the PAL16R8's cell on pin 17 has no XOR register"},
        {"a reset the part lacks", "Q cs = ~OE_N\n~Q := A\n~Q ar = A\n",
         "line 3: the PAL16R8 has no asynchronous reset (ar)"},
        {"a preset the part lacks", "Q cs = ~OE_N\n~Q := A\n~Q sp := A\n",
         "line 3: the PAL16R8 has no synchronous preset (sp)"},
    };
    for (const refused_case& one : cases)
        EXPECT_EQ(one.error, refusal("PAL16R8", names, one.design)) << one.what;
}

// Rows shared by every register, and a pin that shows another's complement,
// take lines that agree.
TEST(DesignBuilder, RefusesLinesThatDisagreeWhereTheDeviceSharesARow)
{
    const struct {
        const char* what;
        const char* device;
        const char* design;
        const char* error;
    } cases[] = {
        {"two resets", "PAL22V10", "23 cs = true\n~23 := 2\n~23 ar = 3\n22 cs = true\n~22 := 2\n~22 ar = 4\n",
         "line 6: 22 ar differs from line 3: the PAL22V10's registers share one asynchronous reset"},
        {"a register without the reset", "PAL22V10", "23 cs = true\n~23 := 2\n~23 ar = 3\n22 cs = true\n~22 := 2\n",
         "line 4: 22 has no ar line, and the PAL22V10's registers share the asynchronous reset of line 3"},
        {"two presets", "PAL22V10", "23 cs = true\n~23 := 2\n~23 sp := 3\n22 cs = true\n~22 := 2\n~22 sp := ~3\n",
         "line 6: 22 sp differs from line 3: the PAL22V10's registers share one synchronous preset"},
        {"a complement of other terms", "PAL16C1", "16 = 1\n~15 = 2\n",
         "line 2: pin 15 shows the complement of pin 16: its lines are those of 16 with the other ~"},
        {"a complement of the same polarity", "PAL16C1", "16 = 1\n15 = 1\n",
         "line 2: pin 15 shows the complement of pin 16: its lines are those of 16 with the other ~"},
    };
    // No names are given, so the designs and the messages speak of pins by number.
    for (const auto& one : cases)
        EXPECT_EQ(one.error, refusal(one.device, {}, one.design)) << one.what;
}

// A device of several modes names each mode's reason; a mode asked for is
// the only one tried.
TEST(DesignBuilder, NamesTheReasonOfEveryModeThatFails)
{
    // Q has to be a register, which rules out simple and complex mode on pin 17, and its product
    // reads the clock pin, which rules out registered mode. The reasons come in the order of the
    // device's modes, joined by semicolons.
    const pin_names names = {{"CLK", 1}, {"A", 2}, {"OE_N", 11}, {"Q", 17}, {"Y", 18}};
    EXPECT_EQ("no mode of the GAL16V8 holds the design: line 1: Q: the GAL16V8's cell on pin 17 is "
              "combinational in simple mode; line 1: Q: the GAL16V8's cell on pin 17 is combinational in "
              "complex mode; line 2: CLK (pin 1) is not read by the GAL16V8's array in registered mode",
              refusal("GAL16V8", names, "Q cs = ~OE_N\n~Q := A CLK\n"));
    // With a mode asked for there is one reason and no opening about all modes. The last check
    // below builds this same design in complex mode, so the refusal is due to the mode and not to
    // the lines.
    EXPECT_EQ("line 1: Y: the GAL16V8's cell on pin 18 has no enable term in simple mode",
              refusal("GAL16V8", names, "Y cs = A\n~Y = A\n", "simple"));
    // An unknown mode is refused with the list of those the device has, whatever the design says.
    EXPECT_EQ("the GAL16V8 has no mode 'fast': its modes are simple, complex and registered",
              refusal("GAL16V8", names, "~Y = A\n", "fast"));
    EXPECT_EQ("built", refusal("GAL16V8", names, "Y cs = A\n~Y = A\n", "complex"));
}

// These faults belong to the text, not to the part. The PAL16L8 has neither registers nor resets,
// yet a second ar line is reported as given twice, because the text is read to its end before the
// fitter looks at the device.
TEST(DesignBuilder, RefusesTextThatIsNoDesign)
{
    // Where two lines contradict each other, the later one is reported and the message names the
    // earlier. A pin number is taken only in its plain form: 1 is a pin, 02 is an unknown name.
    const refused_case cases[] = {
        {"no operator", "fuse 3\n", "line 1: no '=' or ':=' in 'fuse 3'"},
        {"nothing after the operator", "19 =\n", "line 1: nothing after the '='"},
        {"an unknown name", "19 = W\n", "line 1: no pin is named W"},
        {"a number that is no pin", "02 = 1\n", "line 1: no pin is named 02"},
        {"a sum on one line", "19 = 1 + 2\n", "line 1: one term a line: each term of a sum is a line of its own"},
        {"a comment after a term", "19 = 1 # one\n", "line 1: a comment takes a line of its own"},
        {"true among literals", "19 = 1 true\n", "line 1: true stands alone after the '='"},
        {"a tilde alone", "19 = 1 ~\n", "line 1: '~' names no pin"},
        {"a literal twice", "19 = 1 ~1\n", "line 1: 1 is in one product twice"},
        {"an active low enable", "~19 cs = 1\n", "line 1: write an enable as 19 cs = ..."},
        {"a clocked enable", "19 cs := 1\n", "line 1: write an enable as 19 cs = ..."},
        {"an enable twice", "19 cs = 1\n19 cs = 2\n", "line 2: 19 cs is given twice"},
        {"an XOR sum of '='", "19 xor = 1\n", "line 1: write an XOR register's second sum as 19 xor := ..."},
        {"a clocked reset", "~19 ar := 1\n", "line 1: write a reset as ~19 ar = ..."},
        {"a preset of '='", "19 sp = 1\n", "line 1: write a preset as 19 sp := ..."},
        {"a reset twice", "19 ar = 1\n19 ar = 2\n", "line 2: 19 ar is given twice"},
        {"two polarities", "~19 = 1\n19 = 2\n",
         "line 2: 19 here, and ~19 on line 1: the lines of a pin share its polarity"},
        {"a register after '='", "19 = 1\n19 := 2\n",
         "line 2: 19 is combinational on line 1: only a register takes ':=', 'ck', 'ar', 'ap' or 'sp'"},
        {"a reset of a combinational output", "19 = 1\n19 ar = 2\n",
         "line 2: 19 is combinational on line 1: only a register takes ':=', 'ck', 'ar', 'ap' or 'sp'"},
        {"'=' after a register", "19 := 1\n19 = 2\n", "line 2: 19 is a register on line 1: write its terms with ':='"},
        {"a directive", "#define X 3\n", "line 1: '#define' is no comment: a comment line is '#' and a blank, then the text"},
        {"two headers", "#include \"a.h\"\n#include \"b.h\"\n", "line 2: a second #include line (the first is line 1)"},
        {"a header unquoted", "#include a.h\n", "line 1: write the header as #include \"NAME\""},
    };
    for (const refused_case& one : cases)
        EXPECT_EQ(one.error, refusal("PAL16L8", {}, one.design)) << one.what;
}

// The names fusedec takes from a header with a device in effect.
TEST(DesignBuilder, ReadsPinNamesAsFusedecTakesThem)
{
    // Comments nest here, unlike in standard C: the one after C ends at the second closing mark
    // and leaves 5 as the body. A body counts only as a lone pin number, so 3 + 1, 0, an empty
    // body and a macro with a parameter give no name. A pin keeps one name, the first by character
    // code: B comes before B2, and both before b.
    const struct {
        const char* what;
        const char* header;
        pin_names names;
    } cases[] = {
        {"plain definitions", "#define CLK 1\n#  define  EN\t2\n", {{"CLK", 1}, {"EN", 2}}},
        {"comments", "/* #define A 3 */\n#define B 4 // the B\n#define C /* of /* nested */ comments */ 5\n",
         {{"B", 4}, {"C", 5}}},
        {"a guard, a function and other bodies", "#ifndef H\n#define H\n#define F(x) 3\n#define G 3 + 1\n#define Z 0\n",
         {}},
        {"the last definition, and #undef", "#define A 3\n#define A 4\n#define B 5\n#undef B\n", {{"A", 4}}},
        {"the first name in ascending order", "#define b 6\n#define B2 6\n#define B 6\n", {{"B", 6}}},
    };
    // The maps are compared whole, so a name too many fails a case just as a missing one does.
    for (const auto& one : cases)
        EXPECT_EQ(one.names, read_pin_names(one.header)) << one.what;
}

}  // namespace
