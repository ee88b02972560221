// The example designs shipped in examples/: each has its equations in the
// kit's notation with comments (X.eqn), a header naming its pins by physical
// pin (X.h) and its JEDEC file (X.jed). fusedec must print of the JEDEC file
// exactly the equations, their comments aside; the build's fuseasm must have
// made the committed JEDEC file from them, byte for byte; jedutil must show the same equations
// (skipped where jedutil is absent). Then each design, run on the model as a
// board would run it, must do what its comments say.
#include "devices/device_logic.h"
#include "devices/device_test_names.h"
#include "devices/logic_states.h"
#include "jedec/jedec_read.h"
#include "tests/design_builder.h"
#include "tests/jedutil_view.h"
#include "tests/program_runner.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_driving;
using fusekit::devices::cell_logic;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::enable_value;
using fusekit::devices::level_after_reset;
using fusekit::devices::MAX_DEVICE_PINS;
using fusekit::devices::named_device;
using fusekit::devices::next_state;
using fusekit::devices::output_value;
using fusekit::devices::read_device_logic;
using fusekit::devices::reset_value;
using fusekit::devices::state_set;

using fusekit::problem;
using fusekit::problem_text;
using fusekit::jedec::jedec_fuses;
using fusekit::jedec::read_jedec;
using fusekit::fitter::design;

namespace {

struct example_case {
    const char* name;
    const char* device;
};

const example_case EXAMPLES[] = {
    {"counter", "PAL16R4"},     {"decoder_pal16l8", "PAL16L8"}, {"stepper_pal16r8", "PAL16R8"},
    {"glue_pal20l8", "PAL20L8"}, {"dram_pal22v10", "PAL22V10"},
};

// GoogleTest finds this by argument-dependent lookup when it prints a test's parameter. Without it
// a listing or a failure would show the raw bytes of the struct, pointers included.
void PrintTo(const example_case& c, std::ostream* os)
{
    *os << c.name;
}

std::string example_path(const std::string& name, const std::string& extension)
{
    // SOURCE_DIR must be a macro that expands to a string literal, since the preprocessor's
    // neighbour "/examples/" is joined to it at compile time.
    return SOURCE_DIR "/examples/" + name + extension;
}

// An example's design, read with the names of its header, and the logic its
// committed JEDEC file puts in effect.
struct loaded_example {
    // Kept with its comments; the fusedec test strips them before it compares.
    std::string text;
    // Its names map pin names to pin numbers, and the board uses it to understand the strings of
    // the tests.
    design plan;
    // Points to the description find_device returned; nothing here deletes it.
    const device* dev = nullptr;
    std::vector<uint8_t> fuses;
    device_logic logic;
};

// Reads the example; "" on success, else what failed.
std::string load_example(const std::string& name, loaded_example* out)
{
    const example_case* found = nullptr;
    for (const example_case& one : EXAMPLES)
        if (one.name == name)
            found = &one;
    if (!found)
        return name + " is no example";
    out->dev = &named_device(found->device);
    out->text = read_file(example_path(name, ".eqn"));
    std::string header;
    fusekit::problem why;
    if (!included_header(out->text, &header, &why) ||
        !read_design(out->text, read_pin_names(read_file(example_path(name, ".h"))), &out->plan, &why))
        return name + ".eqn: " + problem_text(why);
    if (header != name + ".h")
        return name + ".eqn includes '" + header + "', not its own header";
    jedec_fuses file;
    problem error;
    if (!read_jedec(read_file(example_path(name, ".jed")), &file, &error))
        return name + ".jed: " + problem_text(error);
    out->fuses = file.fuses;
    if (!read_device_logic(*out->dev, file.fuses, &out->logic, &error))
        return name + ".jed: " + error.what;
    return "";
}

// GoogleTest makes a new fixture for each test, so each has its own loaded example and its own
// scratch folder, and files written by one test are not seen by another.
class Example : public ::testing::TestWithParam<example_case> {
protected:
    void SetUp() override
    {
        std::string error = load_example(GetParam().name, &example);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on
        // dev, fuses and logic being filled.
        ASSERT_EQ("", error);
    }

    loaded_example example;
    scratch_dir dir;
};

// Run in the examples' folder, as the comments of each design show it.
TEST_P(Example, FusedecPrintsTheEquationsButTheirComments)
{
    std::string name = GetParam().name;
    // For the counter the arguments are --device=PAL16R4, -counter.h and counter.jed. The file
    // names carry no folder, so the working directory must be the examples' folder.
    run_result run = run_program(FUSEDEC_PATH, {std::string("--device=") + GetParam().device, "-" + name + ".h", name + ".jed"},
                                 SOURCE_DIR "/examples");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(without_comments(example.text), run.output);
    EXPECT_EQ("", run.errors);
}

// The build assembles each example with fuseasm, in the examples' folder as
// the comments of each design show it; the committed file is that one.
TEST_P(Example, TheCommittedJedecFileIsWhatFuseasmAssembles)
{
    const std::string built = read_file(BUILT_EXAMPLES_DIR "/" + std::string(GetParam().name) + ".jed");
    ASSERT_FALSE(built.empty()) << "the build made no " << GetParam().name << ".jed";
    EXPECT_EQ(read_file(example_path(GetParam().name, ".jed")), built);
}

TEST_P(Example, JedutilShowsTheEquations)
{
    std::string jedutil = find_jedutil();
    if (jedutil.empty())
        GTEST_SKIP() << JEDUTIL_MISSING;
    if (!jedutil_knows(jedutil, example.dev->name, dir.path()))
        GTEST_SKIP() << "jedutil does not know the " << example.dev->name;
    run_result run =
        run_program(jedutil, {"-view", example_path(GetParam().name, ".jed"), example.dev->name}, dir.path());
    ASSERT_EQ(0, run.status) << run.output << run.errors;
    std::string unread;
    shown_equations seen = jedutil_equations(run.output, jedutil_signs_of(example.logic), &unread);
    EXPECT_EQ("", unread);
    EXPECT_EQ(shown_text(design_shown(example.plan, example.logic.oe_pin)), shown_text(seen)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, ::testing::ValuesIn(EXAMPLES),
                         [](const ::testing::TestParamInfo<example_case>& info) { return std::string(info.param.name); });

// An example's device on a board, one state at a time (bit 0 of the model's
// words): the levels the board puts on the pins, the registers, and what
// each pin then shows.
class board {
public:
    explicit board(const std::string& name)
    {
        // A constructor cannot return the message, so it is kept in error. Each test checks that
        // it is "" before it uses the board, as the other methods need a loaded example.
        error = load_example(name, &example);
    }

    // "A15=0 A14=1": levels the board drives on input pins.
    void set(const std::string& levels)
    {
        std::istringstream words(levels);
        std::string word;
        while (words >> word) {
            size_t equals = word.find('=');
            // Pins not named keep their earlier level, and a value other than "1" counts as low.
            // For "A15=0" the equals sign is at index 3, so the name is "A15" and the value "0". A
            // name the header lacks makes at() throw.
            inputs[example.plan.names.at(word.substr(0, equals))] = word.substr(equals + 1) == "1";
        }
        // Settled once after the last word, so the levels of one call change together and no state
        // between them is seen. An empty string changes no level.
        settle();
    }

    // A rising edge of the clock: every register takes its next state at once.
    void clock()
    {
        // The next levels are gathered apart before any is stored, since each must be worked out
        // from the state before the edge. In a count from 01 to 10, storing Q0 first would let Q1
        // see the new Q0.
        std::map<int, bool> next;
        for (const cell_logic& cell : example.logic.cells)
            if (cell.kind != CELL_COMBINATIONAL)
                next[cell.pin] = next_state(example.logic, cell, states) & 1;
        // The one bit is spread over the whole word, all ones or all zeros, so each of the 64
        // states in a word is the same.
        for (const auto& one : next)
            states.registers[one.first] = one.second ? ~uint64_t{0} : 0;
        // The pins must follow the new registers. If the reset is active, this also puts the
        // registers back to their reset levels after the edge.
        settle();
    }

    // "ROM_SEL=0 RAM_LO=1 IO_SOUND=Z": what the named pins show, Z where
    // nothing drives them.
    std::string shown(const std::string& names) const
    {
        std::istringstream words(names);
        std::string name, text;
        while (words >> name) {
            bool complemented = false;
            // Null when no cell drives the pin, which then shows as Z even if the board puts a
            // level on it. For a pin that shows a cell's complement the flag is set, and the level
            // is turned over below: a cell at 1 gives "0".
            const cell_logic* cell = cell_driving(example.logic, example.plan.names.at(name), &complemented);
            std::string level = "Z";
            if (cell && (enable_value(example.logic, *cell, states) & 1))
                level = ((output_value(example.logic, *cell, states) & 1) != complemented) ? "1" : "0";
            text += (text.empty() ? "" : " ") + name + "=" + level;
        }
        return text;
    }

    std::string error;

private:
    // Pins that a cell drives show its level, which the array reads back;
    // the others show what the board puts on them. A combinational output
    // read back by others settles within as many rounds as there are cells.
    void settle()
    {
        // One round more than there are cells, because new inputs reach states at the end of the
        // first round and the equations see them from the second on. With 8 cells that is 9
        // rounds, enough for a change to pass through a chain of all 8.
        for (size_t round = 0; round <= example.logic.cells.size(); ++round) {
            // Each round reads the old states and writes next, so the order of the cells does not
            // matter. The copy carries the registers over unchanged unless the reset acts.
            state_set next = states;
            for (int pin = 1; pin <= example.dev->pin_count; ++pin)
                next.pins[pin] = inputs[pin] ? ~uint64_t{0} : 0;
            // Done after the board's levels are laid down, so that an enabled cell overrides what
            // the board puts on its pin, while a disabled one leaves the board's level to be read
            // back.
            for (const cell_logic& cell : example.logic.cells)
                if (enable_value(example.logic, cell, states) & 1)
                    next.pins[cell.pin] = output_value(example.logic, cell, states);
            // The reset needs no clock: it is read from the pins just worked out, and the
            // registers change within the round. Their pins follow in the next round, which reads
            // the new registers.
            if (reset_value(example.logic, next) & 1)
                for (const cell_logic& cell : example.logic.cells)
                    if (cell.kind != CELL_COMBINATIONAL)
                        next.registers[cell.pin] = level_after_reset(cell) ? ~uint64_t{0} : 0;
            states = next;
        }
    }

    loaded_example example;
    // Indexed by pin number, which starts at 1, hence the extra element. The levels start low and
    // last from one set call to the next.
    bool inputs[MAX_DEVICE_PINS + 1] = {};
    state_set states;
};

// A cycle of a combinational example: the levels on its inputs, and what its
// outputs show.
struct cycle_case {
    const char* what;
    // Applied over the resting levels the test sets first, so a case names just what differs from
    // them.
    const char* inputs;
    const char* outputs;
};

TEST(ExampleOnABoard, CounterCountsClearsAndCarries)
{
    board counter("counter");
    ASSERT_EQ("", counter.error);
    const char* pins = "Q1 Q0 CARRY_N";
    counter.set("OE_N=0 CLR_N=0 EN=0");
    // The clear is tested through a clock edge, after which both bits must be 0.
    counter.clock();
    EXPECT_EQ("Q1=0 Q0=0 CARRY_N=1", counter.shown(pins)) << "cleared";
    counter.set("CLR_N=1 EN=1");
    // Four clocks from 0: 1, 2, 3 and back to 0. CARRY_N is low at 3 alone.
    const char* counts[] = {"Q1=0 Q0=1 CARRY_N=1", "Q1=1 Q0=0 CARRY_N=1", "Q1=1 Q0=1 CARRY_N=0",
                            "Q1=0 Q0=0 CARRY_N=1"};
    for (const char* expected : counts) {
        counter.clock();
        EXPECT_EQ(expected, counter.shown(pins)) << "counting";
    }
    // Counts on to 1 before EN falls, since holding at 0 could not be told from being cleared.
    counter.clock();
    counter.set("EN=0");
    counter.clock();
    EXPECT_EQ("Q1=0 Q0=1 CARRY_N=1", counter.shown(pins)) << "held while EN is low";
    counter.set("OE_N=1");
    // No clock comes between. The two register outputs let go at once, while CARRY_N is still
    // driven.
    EXPECT_EQ("Q1=Z Q0=Z CARRY_N=1", counter.shown(pins)) << "OE_N high";
}

TEST(ExampleOnABoard, Z80DecoderSelectsByAddressAndPort)
{
    const char* selects = "ROM_SEL RAM_LO RAM_HI VIDEO IO_PIA IO_UART IO_SOUND";
    // A select is active at 0. A15 and A14 pick the quarter of memory, so 0 and 1 mean 4000.
    // Several cases differ from another in a single level: the refresh case is the RAM read at
    // 4000 with RFSH_N low, and RAM_LO must rise from 0 to 1.
    const cycle_case cases[] = {
        {"ROM read at 0000", "A15=0 A14=0 MREQ_N=0 RFSH_N=1",
         "ROM_SEL=0 RAM_LO=1 RAM_HI=1 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
        {"ROM switched out", "A15=0 A14=0 MREQ_N=0 RFSH_N=1 ROMDIS=1",
         "ROM_SEL=Z RAM_LO=0 RAM_HI=1 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
        {"RAM at 4000", "A15=0 A14=1 MREQ_N=0 RFSH_N=1",
         "ROM_SEL=1 RAM_LO=0 RAM_HI=1 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
        {"8000 in bank 0", "A15=1 A14=0 MREQ_N=0 RFSH_N=1 BANK=0",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=0 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
        {"8000 in bank 1", "A15=1 A14=0 MREQ_N=0 RFSH_N=1 BANK=1",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=1 VIDEO=0 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
        {"C000 in bank 1", "A15=1 A14=1 MREQ_N=0 RFSH_N=1 BANK=1",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=0 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
        {"refresh", "A15=0 A14=1 MREQ_N=0 RFSH_N=0",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=1 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
        {"PIA port", "IORQ_N=0 M1_N=1 A7=0 A6=0",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=1 VIDEO=1 IO_PIA=0 IO_UART=1 IO_SOUND=Z"},
        {"UART port", "IORQ_N=0 M1_N=1 A7=0 A6=1",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=1 VIDEO=1 IO_PIA=1 IO_UART=0 IO_SOUND=Z"},
        {"sound port written", "IORQ_N=0 M1_N=1 A7=1 A6=0 WR_N=0",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=1 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=0"},
        {"sound port read", "IORQ_N=0 M1_N=1 A7=1 A6=0 WR_N=1",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=1 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
        {"interrupt acknowledge", "IORQ_N=0 M1_N=0 A7=0 A6=0",
         "ROM_SEL=1 RAM_LO=1 RAM_HI=1 VIDEO=1 IO_PIA=1 IO_UART=1 IO_SOUND=Z"},
    };
    for (const cycle_case& one : cases) {
        // A new board for each case, so that no level of an earlier case is left over.
        board z80("decoder_pal16l8");
        ASSERT_EQ("", z80.error);
        z80.set("A15=1 A14=1 MREQ_N=1 IORQ_N=1 WR_N=1 M1_N=1 RFSH_N=1 BANK=0 ROMDIS=0 A7=1 A6=1");
        z80.set(one.inputs);
        EXPECT_EQ(one.outputs, z80.shown(selects)) << one.what;
    }
}

TEST(ExampleOnABoard, GlueOf68000DecodesAndAnswersTheBus)
{
    const char* outputs = "ROM_N RAMU_N RAML_N RAMWE_N IO_N VPA_N DTACK_N BERR_N";
    // Each case from a supervisor data read of both bytes at 000000.
    const cycle_case cases[] = {
        {"RAM read", "", "ROM_N=1 RAMU_N=0 RAML_N=0 RAMWE_N=1 IO_N=1 VPA_N=1 DTACK_N=0 BERR_N=1"},
        {"reset vector read in overlay", "OVERLAY=1",
         "ROM_N=0 RAMU_N=1 RAML_N=1 RAMWE_N=1 IO_N=1 VPA_N=1 DTACK_N=0 BERR_N=1"},
        {"RAM write in overlay", "OVERLAY=1 RW=0",
         "ROM_N=1 RAMU_N=0 RAML_N=0 RAMWE_N=0 IO_N=1 VPA_N=1 DTACK_N=0 BERR_N=1"},
        {"lower byte write", "RW=0 UDS_N=1",
         "ROM_N=1 RAMU_N=1 RAML_N=0 RAMWE_N=0 IO_N=1 VPA_N=1 DTACK_N=0 BERR_N=1"},
        {"ROM read", "A23=1 A22=1 A21=1 A20=1",
         "ROM_N=0 RAMU_N=1 RAML_N=1 RAMWE_N=1 IO_N=1 VPA_N=1 DTACK_N=0 BERR_N=1"},
        {"ROM write", "A23=1 A22=1 A21=1 A20=1 RW=0",
         "ROM_N=1 RAMU_N=1 RAML_N=1 RAMWE_N=1 IO_N=1 VPA_N=1 DTACK_N=1 BERR_N=0"},
        {"peripheral, supervisor data", "A23=1 A22=1 A21=1 A20=1 A19=1",
         "ROM_N=1 RAMU_N=1 RAML_N=1 RAMWE_N=1 IO_N=0 VPA_N=0 DTACK_N=1 BERR_N=1"},
        {"peripheral, user data", "A23=1 A22=1 A21=1 A20=1 A19=1 FC2=0",
         "ROM_N=1 RAMU_N=1 RAML_N=1 RAMWE_N=1 IO_N=1 VPA_N=1 DTACK_N=1 BERR_N=0"},
        {"interrupt acknowledge", "A23=1 A22=1 A21=1 A20=1 A19=1 FC1=1",
         "ROM_N=1 RAMU_N=1 RAML_N=1 RAMWE_N=1 IO_N=1 VPA_N=0 DTACK_N=1 BERR_N=1"},
        {"unmapped", "A21=1", "ROM_N=1 RAMU_N=1 RAML_N=1 RAMWE_N=1 IO_N=1 VPA_N=1 DTACK_N=1 BERR_N=1"},
        {"no address strobe", "AS_N=1",
         "ROM_N=1 RAMU_N=1 RAML_N=1 RAMWE_N=1 IO_N=1 VPA_N=Z DTACK_N=Z BERR_N=Z"},
    };
    for (const cycle_case& one : cases) {
        board cpu("glue_pal20l8");
        ASSERT_EQ("", cpu.error);
        cpu.set("AS_N=0 A23=0 A22=0 A21=0 A20=0 A19=0 FC2=1 FC1=0 FC0=1 RW=1 UDS_N=0 LDS_N=0 OVERLAY=0");
        cpu.set(one.inputs);
        EXPECT_EQ(one.outputs, cpu.shown(outputs)) << one.what;
    }
}

TEST(ExampleOnABoard, StepperTakesAStepEverySixteenClocks)
{
    board printer("stepper_pal16r8");
    ASSERT_EQ("", printer.error);
    const char* phases = "PH1 PH2 PH3 PH4";
    printer.set("OE_N=0 RST_N=0 RUN=0 DIR=1");
    printer.clock();
    EXPECT_EQ("PH1=1 PH2=1 PH3=0 PH4=0 Q0=0 Q1=0 Q2=0 Q3=0", printer.shown("PH1 PH2 PH3 PH4 Q0 Q1 Q2 Q3"));

    printer.set("RST_N=1 RUN=1");
    // Five clocks give binary 0101, so Q0 and Q2 are high: Q0 is the lowest bit. Ten more bring
    // the count to 15, where the phases must not have moved yet.
    for (int i = 0; i < 5; ++i)
        printer.clock();
    EXPECT_EQ("Q0=1 Q1=0 Q2=1 Q3=0", printer.shown("Q0 Q1 Q2 Q3"));
    for (int i = 5; i < 15; ++i)
        printer.clock();
    EXPECT_EQ("Q0=1 Q1=1 Q2=1 Q3=1 PH1=1 PH2=1 PH3=0 PH4=0", printer.shown("Q0 Q1 Q2 Q3 PH1 PH2 PH3 PH4"));

    const char* forward[] = {"PH1=0 PH2=1 PH3=1 PH4=0", "PH1=0 PH2=0 PH3=1 PH4=1", "PH1=1 PH2=0 PH3=0 PH4=1",
                             "PH1=1 PH2=1 PH3=0 PH4=0"};
    auto sixteen_clocks = [&] {
        for (int i = 0; i < 16; ++i)
            printer.clock();
    };
    // The sixteenth clock since the reset, which takes the count from 15 to 0 and makes the first
    // step.
    printer.clock();
    for (const char* expected : forward) {
        // Compares pointers, not text: the first step has been made by the clock before the loop,
        // so the first pass must not run sixteen more. The fourth step brings the phases back to
        // where they began.
        if (expected != forward[0])
            sixteen_clocks();
        EXPECT_EQ(expected, printer.shown(phases)) << "forward";
    }
    // Changed while the count is 0, so a full sixteen clocks pass before the next step. From 1100
    // the phases now run through the forward list in reverse, 1001 and then 0011.
    printer.set("DIR=0");
    const char* backward[] = {"PH1=1 PH2=0 PH3=0 PH4=1", "PH1=0 PH2=0 PH3=1 PH4=1"};
    for (const char* expected : backward) {
        sixteen_clocks();
        EXPECT_EQ(expected, printer.shown(phases)) << "backward";
    }
    printer.set("RUN=0");
    // Forty clocks are more than two full counts: a counter still running would have made two
    // steps and stand at 8, so the check sees both the phases and the count held.
    for (int i = 0; i < 40; ++i)
        printer.clock();
    EXPECT_EQ("PH1=0 PH2=0 PH3=1 PH4=1 Q0=0 Q1=0 Q2=0 Q3=0", printer.shown("PH1 PH2 PH3 PH4 Q0 Q1 Q2 Q3"));
    printer.set("OE_N=1");
    EXPECT_EQ("PH1=Z PH2=Z PH3=Z PH4=Z", printer.shown(phases));
}

TEST(ExampleOnABoard, DramControllerRunsAccessesAndRefreshes)
{
    board memory("dram_pal22v10");
    ASSERT_EQ("", memory.error);
    const char* pins = "RFCYC RAS_N CAS_N MUX DTACK_N RFACK";
    memory.set("RESET_N=0 SEL_N=1 RFREQ=0");
    // Checked before any clock, so the reset must act by itself.
    EXPECT_EQ("RFCYC=0 RAS_N=1 CAS_N=1 MUX=0 DTACK_N=Z RFACK=0", memory.shown(pins)) << "reset";
    memory.set("RESET_N=1");
    memory.clock();
    EXPECT_EQ("RFCYC=0 RAS_N=1 CAS_N=1 MUX=0 DTACK_N=Z RFACK=0", memory.shown(pins)) << "idle";

    struct step {
        const char* inputs;  // set before the clock
        const char* shown;   // after it
    };
    // The steps run on one board and each starts from the state the last one left, so their order
    // matters. In an access RAS_N falls first, MUX rises a clock later and CAS_N falls a clock
    // after that; in a refresh CAS_N falls before RAS_N. SEL_N stays low through the refresh, so
    // the waiting access starts at the last step.
    const step access_then_refresh[] = {
        {"SEL_N=0", "RFCYC=0 RAS_N=0 CAS_N=1 MUX=0 DTACK_N=1 RFACK=0"},
        {"", "RFCYC=0 RAS_N=0 CAS_N=1 MUX=1 DTACK_N=1 RFACK=0"},
        {"", "RFCYC=0 RAS_N=0 CAS_N=0 MUX=1 DTACK_N=0 RFACK=0"},
        {"", "RFCYC=0 RAS_N=0 CAS_N=0 MUX=1 DTACK_N=0 RFACK=0"},
        {"SEL_N=1", "RFCYC=0 RAS_N=1 CAS_N=1 MUX=0 DTACK_N=Z RFACK=0"},
        // A refresh request and an access at once: the refresh goes first.
        {"SEL_N=0 RFREQ=1", "RFCYC=1 RAS_N=1 CAS_N=0 MUX=0 DTACK_N=1 RFACK=0"},
        {"", "RFCYC=1 RAS_N=0 CAS_N=0 MUX=0 DTACK_N=1 RFACK=0"},
        {"", "RFCYC=1 RAS_N=0 CAS_N=1 MUX=0 DTACK_N=1 RFACK=1"},
        {"RFREQ=0", "RFCYC=0 RAS_N=1 CAS_N=1 MUX=0 DTACK_N=1 RFACK=0"},
        {"", "RFCYC=0 RAS_N=0 CAS_N=1 MUX=0 DTACK_N=1 RFACK=0"},
    };
    int clocks = 0;
    for (const step& one : access_then_refresh) {
        memory.set(one.inputs);
        memory.clock();
        EXPECT_EQ(one.shown, memory.shown(pins)) << "after clock " << ++clocks;
    }
    // The last step left RAS_N low. The reset must raise it without a clock, and DTACK_N shows 1
    // rather than Z because SEL_N is still low.
    memory.set("RESET_N=0");
    EXPECT_EQ("RFCYC=0 RAS_N=1 CAS_N=1 MUX=0 DTACK_N=1 RFACK=0", memory.shown(pins)) << "reset in an access";
}

}  // namespace
