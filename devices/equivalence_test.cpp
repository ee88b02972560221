// The proof of equivalence: one design laid into two devices whose columns,
// cells and modes differ is found equal; a change of one fuse is found with
// the first pin, the first state and what each device does there, in the
// words of the message; and random designs are held to the truth table that
// the model's own evaluation gives, state by state.
#include "devices/equivalence.h"

#include <gtest/gtest.h>

#include <random>

#include "devices/device_test_names.h"
#include "devices/logic_states.h"
#include "devices/test_fuses.h"
#include "devices/test_small_devices.h"
#include "devices/test_checks.h"

namespace fusekit::devices {

namespace {

// A cell's settings and rows as a test gives them.
struct cell_design {
    int pin;
    int config;    // the value of its config fuse, where it has one
    int polarity;  // the value of its polarity fuse, where it has one
    std::string enable;  // the enable row; "true" is passed over for a cell without one
    std::vector<std::string> sums;
};

struct side {
    std::string device;
    std::string mode;
    std::vector<cell_design> cells;  // every cell of the mode that the design sets
};

std::vector<uint8_t> fuses_of(const side& s)
{
    const device& dev = named_device(s.device);
    std::vector<uint8_t> fuses = mode_fuses(dev, s.mode);
    for (const cell_design& cell : s.cells)
        set_cell(dev, &fuses, cell.pin, cell.config, cell.polarity);
    for (const cell_design& cell : s.cells) {
        bool has_enable_row = false;
        device_logic logic;
        EXPECT_TRUE(logic_read(dev, fuses, &logic));
        for (const cell_logic& one : logic.cells)
            if (one.pin == cell.pin)
                has_enable_row = one.enable_row >= 0;
        put_cell(dev, &fuses, cell.pin, has_enable_row || cell.enable != "true" ? cell.enable : "", cell.sums);
    }
    return fuses;
}

std::string compared(const side& a, const side& b)
{
    device_logic first = logic_of(named_device(a.device), fuses_of(a));
    device_logic second = logic_of(named_device(b.device), fuses_of(b));
    logic_difference d = first_difference(first, second);
    if (d.kind == NO_DIFFERENCE)
        return "same";
    return difference_text(d, "the " + a.device, "the " + b.device);
}

// A PAL16L8 design: the shipped decoder's first pins and a last one, each
// cell of the GAL16V8 in complex mode set as the PAL16L8's (AC1 1, XOR 0).
std::vector<cell_design> decoder(const std::string& pin_12_row = "~5 ~7", const std::string& pin_19_enable = "~13")
{
    return {
        {19, 1, 0, pin_19_enable, {"~2 ~1 ~5 14"}},
        {17, 1, 0, "true", {"2 ~5 14 ~8", "2 1 ~5 14 8"}},
        {13, 1, 0, "~15", {"~16 7 9 ~11"}},
        {12, 1, 0, "true", {pin_12_row, "~16 7"}},
    };
}

// A PAL16R4 design with every kind of cell; on a GAL16V8 in registered mode
// the registers have AC1 0, the others AC1 1.
std::vector<cell_design> counter(const std::string& pin_15_row = "2 ~r14")
{
    return {
        {19, 1, 0, "~4", {"r17 ~19"}},
        {17, 0, 0, "", {"r17 r16", "~r15"}},
        {16, 0, 0, "", {"3 r16"}},
        {15, 0, 0, "", {pin_15_row}},
        {14, 0, 0, "", {"2 ~r14", "~2 r15"}},
        {12, 1, 0, "true", {"12 ~13", "~9"}},
        {18, 1, 0, "false", {}},
        {13, 1, 0, "false", {}},
    };
}

// A 22V10 design whose pin 17 holds while all 22 array inputs are 1 (pin
// 13 at the given literal) and pin 23 on other rows; every cell
// combinational (S1 1), so each I/O pin is read back from its pin.
std::vector<cell_design> wide_22v10(const std::string& pin_13 = "13")
{
    std::string all;
    for (int pin : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
        all += std::to_string(pin) + " ";
    std::vector<cell_design> cells = {{17, 1, 1, "true", {all + pin_13}}, {23, 1, 0, "~2", {"1 ~13 22", "~14"}}};
    for (int pin : {14, 15, 16, 18, 19, 20, 21, 22})
        cells.push_back({pin, 1, 0, "false", {}});
    return cells;
}

struct compare_case {
    const char* what;
    side first, second;
    std::string result;  // "same", or the difference's text
};

class FirstDifference : public ::testing::TestWithParam<compare_case> {};

TEST_P(FirstDifference, IsFoundAndSaid)
{
    EXPECT_EQ(GetParam().result, compared(GetParam().first, GetParam().second)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    SameLogic, FirstDifference,
    ::testing::Values(
        compare_case{"a PAL16L8 and a GAL16V8 in complex mode", {"PAL16L8", "", decoder()},
                     {"GAL16V8", "complex", decoder()}, "same"},
        compare_case{"a row that the others cover dropped a literal",
                     {"PAL16L8", "", decoder()},
                     {"GAL16V8", "complex",
                      {{17, 1, 0, "true", {"2 ~5 14 ~8", "2 1 ~5 14"}}, decoder()[0], decoder()[2], decoder()[3]}},
                     "same"},
        compare_case{"a PAL16R4 and a GAL16V8 in registered mode", {"PAL16R4", "", counter()},
                     {"GAL16V8", "registered", counter()}, "same"},
        compare_case{"a PAL10L8 and a GAL16V8 in simple mode, other columns",
                     {"PAL10L8", "", {{19, 0, 0, "", {"1 2", "~11"}}, {15, 0, 0, "", {"9 ~8"}}, {12, 0, 0, "", {"3 4 5 6 7"}}}},
                     {"GAL16V8", "simple", {{19, 0, 0, "", {"1 2", "~11"}}, {15, 0, 0, "", {"9 ~8"}}, {12, 0, 0, "", {"3 4 5 6 7"}}}},
                     "same"},
        compare_case{"a PAL16C1's two pins and two GAL16V8 cells of opposite polarity",
                     {"PAL16C1", "", {{16, 0, 0, "", {"2 ~19", "12 13"}}}},
                     {"GAL16V8", "simple",
                      {{16, 0, 1, "", {"2 ~19", "12 13"}}, {15, 0, 0, "", {"2 ~19", "12 13"}}, {19, 1, 0, "", {}},
                       {18, 1, 0, "", {}}, {17, 1, 0, "", {}}, {14, 1, 0, "", {}}, {13, 1, 0, "", {}},
                       {12, 1, 0, "", {}}}},
                     "same"},
        compare_case{"a PAL16RP6's polarity fuses and the GAL16V8's XOR",
                     {"PAL16RP6", "", {{18, 0, 1, "", {"2 r17"}}, {17, 0, 0, "", {"~r18"}}, {19, 0, 1, "3", {"4"}}}},
                     {"GAL16V8", "registered",
                      {{18, 0, 1, "", {"2 r17"}}, {17, 0, 0, "", {"~r18"}}, {19, 1, 1, "3", {"4"}}, {12, 1, 0, "false", {}}}},
                     "same"},
        compare_case{"a PAL20R4 and a GAL20V8 in registered mode",
                     {"PAL20R4", "", {{17, 0, 0, "", {"2 r18", "~r20 14"}}, {22, 1, 0, "~23", {"r17 ~11"}}}},
                     {"GAL20V8", "registered",
                      {{17, 0, 0, "", {"2 r18", "~r20 14"}}, {22, 1, 0, "~23", {"r17 ~11"}}, {18, 0, 0, "", {}},
                       {19, 0, 0, "", {}}, {20, 0, 0, "", {}}, {15, 1, 0, "false", {}}, {16, 1, 0, "false", {}},
                       {21, 1, 0, "false", {}}}},
                     "same"},
        compare_case{"a PAL22V10 and a GAL22V10, a row over all 22 array inputs", {"PAL22V10", "", wide_22v10()},
                     {"GAL22V10", "", wide_22v10()}, "same"}));

INSTANTIATE_TEST_SUITE_P(
    OneFuseApart, FirstDifference,
    ::testing::Values(
        compare_case{"an enable row's literal complemented", {"PAL16L8", "", decoder()},
                     {"GAL16V8", "complex", decoder("~5 ~7", "13")},
                     "pin 19 is driven in the PAL16L8 and not in the GAL16V8 when pin 13=0"},
        compare_case{"a sum row's literal complemented", {"PAL16L8", "", decoder()},
                     {"GAL16V8", "complex", decoder("~5 7")},
                     "pin 12 shows 0 in the PAL16L8 and 1 in the GAL16V8 when pins 5=0 7=0 16=0"},
        compare_case{"a register's row reads the other register's other column", {"PAL16R4", "", counter()},
                     {"GAL16V8", "registered", counter("2 r14")},
                     "register 15 takes 0 in the PAL16R4 and 1 in the GAL16V8 at the clock when pin 2=1 and register "
                     "14=0"},
        compare_case{"a register where a combinational output was",
                     {"PAL16R4", "", {{14, 0, 0, "", {"2"}}}},
                     {"PAL16L8", "", {{14, 0, 0, "~11", {"2"}}, {15, 0, 0, "~11", {"false"}}, {16, 0, 0, "~11", {"false"}},
                                      {17, 0, 0, "~11", {"false"}}}},
                     "pin 14 shows 0 in the PAL16R4 and 1 in the PAL16L8 when pins 2=0 11=0 and register 14=0"},
        compare_case{"an active-high output where an active-low one was", {"PAL16L8", "", decoder()},
                     {"GAL16V8", "complex", [] {
                          std::vector<cell_design> cells = decoder();
                          cells[0].polarity = 1;
                          return cells;
                      }()},
                     "pin 19 shows 1 in the PAL16L8 and 0 in the GAL16V8 when pins 1=0 2=0 5=0 13=0 14=0"},
        // Two states of the 2^22 differ: found exactly, not by a sample.
        compare_case{"a literal of a row over all 22 array inputs complemented", {"PAL22V10", "", wide_22v10()},
                     {"GAL22V10", "", wide_22v10("~13")},
                     "pin 17 shows 0 in the PAL22V10 and 1 in the GAL22V10 when pins 1=1 2=1 3=1 4=1 5=1 6=1 7=1 8=1 "
                     "9=1 10=1 11=1 13=0 14=1 15=1 16=1 17=1 18=1 19=1 20=1 21=1 22=1 23=1"}));

// A device of four pins made up for the registers' shared reset and preset,
// which no 20-pin device has: row 0 resets, row 1 presets, rows 2 and 3 are
// the sum of the register on pin 3, whose polarity fuse is fuse 16.
const device& tiny_registered_device()
{
    static const device tiny = [] {
        device dev;
        dev.name = "TINY";
        dev.pin_count = 4;
        dev.rows = 4;
        dev.columns = 4;
        dev.fuse_count = 17;
        dev.reset_row = 0;
        dev.preset_row = 1;
        device_mode mode;
        mode.pins = {PIN_CLOCK, PIN_INPUT, PIN_IO, PIN_POWER};
        mode.array_inputs = {2, 3};
        mode.cells = {{
            .pin = 3,
            .first_row = 2,
            .rows = 2,
            .configs = {{.kind = CELL_REGISTERED, .enable = ENABLE_ALWAYS, .feedback = FEEDBACK_REGISTER}},
            .polarity_fuse = 16,
            .polarity_if_0 = ACTIVE_LOW,
        }};
        dev.modes = {mode};
        return dev;
    }();
    return tiny;
}

std::string tiny_compared(const std::vector<std::string>& first_rows, int first_polarity,
                          const std::vector<std::string>& second_rows, int second_polarity)
{
    const device& tiny = tiny_registered_device();
    auto logic = [&](const std::vector<std::string>& rows, int polarity) {
        std::vector<uint8_t> fuses = mode_fuses(tiny, "");
        fuses[16] = static_cast<uint8_t>(polarity);
        for (size_t row = 0; row < rows.size(); ++row)
            put_row(tiny, &fuses, static_cast<int>(row), rows[row]);
        return logic_of(tiny, fuses);
    };
    logic_difference d = first_difference(logic(first_rows, first_polarity), logic(second_rows, second_polarity));
    return d.kind == NO_DIFFERENCE ? "same" : difference_text(d, "A", "B");
}

TEST(FirstDifference, SharedResetAndPresetOfTheRegisters)
{
    // Rows: reset, preset, then the register's sum.
    EXPECT_EQ("same", tiny_compared({"2", "~2", "2 r3", "false"}, 0, {"2", "~2", "2 r3", "false"}, 0));
    EXPECT_EQ("register 3 is reset in A and not in B when pin 2=1",
              tiny_compared({"2", "false", "2", "false"}, 0, {"false", "false", "2", "false"}, 0));
    // Opposite polarities whose sums give the same next state: the levels
    // after a reset and after a preset still differ.
    EXPECT_EQ("register 3 is reset to 1 in A and to 0 in B when pin 2=1",
              tiny_compared({"2", "false", "2", "false"}, 0, {"2", "false", "~2", "false"}, 1));
    EXPECT_EQ("register 3 takes 0 in A and 1 in B at the clock when pin 2=1",
              tiny_compared({"false", "2", "2", "false"}, 0, {"false", "2", "~2", "false"}, 1));
    EXPECT_EQ("register 3 takes 1 in A and 0 in B at the clock when pin 2=1",
              tiny_compared({"false", "2", "~2", "false"}, 1, {"false", "false", "~2", "false"}, 1));
}

// The reference: the model's own evaluation, one state at a time, over the
// variables given (lowest first, the first the most significant digit).
struct truth_table {
    const device_logic& a;
    const device_logic& b;

    static const cell_logic* cell_for(const device_logic& logic, int pin)
    {
        for (const cell_logic& cell : logic.cells)
            if (cell.pin == pin || cell.complement_pin == pin)
                return &cell;
        return nullptr;
    }
    static bool is_register(const cell_logic* cell)
    {
        return cell && (cell->kind == CELL_REGISTERED || cell->kind == CELL_XOR_REGISTERED);
    }
    // What each device gives for the question of kind about pin, in state s.
    static int answer(const device_logic& logic, int pin, difference_kind kind, const state_set& s)
    {
        const cell_logic* cell = cell_for(logic, pin);
        switch (kind) {
        case DIFFERENT_ENABLE: return cell ? enable_value(logic, *cell, s) & 1 : 0;
        case DIFFERENT_VALUE: {
            uint64_t shown = output_value(logic, *cell, s);
            return static_cast<int>((cell->pin == pin ? shown : ~shown) & 1);
        }
        case DIFFERENT_NEXT_STATE: return next_state(logic, *cell, s) & 1;
        default: return -1;
        }
    }
    // Whether the devices differ on the question in state s.
    bool differ(int pin, difference_kind kind, const state_set& s) const
    {
        const cell_logic* x = cell_for(a, pin);
        const cell_logic* y = cell_for(b, pin);
        switch (kind) {
        case DIFFERENT_ENABLE: return answer(a, pin, kind, s) != answer(b, pin, kind, s);
        case DIFFERENT_VALUE: return answer(a, pin, DIFFERENT_ENABLE, s) && answer(a, pin, kind, s) != answer(b, pin, kind, s);
        case DIFFERENT_NEXT_STATE: return is_register(x) && is_register(y) && answer(a, pin, kind, s) != answer(b, pin, kind, s);
        default: return false;
        }
    }
    static state_set state_of(const std::vector<variable>& vars, uint64_t n)
    {
        state_set s;
        for (size_t i = 0; i < vars.size(); ++i)
            level_of(s, vars[i]) = (n >> (vars.size() - 1 - i)) & 1 ? ~uint64_t{0} : 0;
        return s;
    }
};

TEST(FirstDifference, RandomDesignsAgreeWithTheModelsEvaluation)
{
    // A PAL16R4 and a GAL16V8 in registered mode, rows drawn over a few
    // variables so the truth table stays small, the second a copy of the
    // first with one literal changed now and then.
    const std::vector<std::string> words = {"2", "~2", "3", "~3", "4", "~4", "r14", "~r14", "r15", "~r15", "13", "~18"};
    std::mt19937 random(1225);
    const device& pal = named_device("PAL16R4");
    const device& gal = named_device("GAL16V8");
    const difference_kind kinds[] = {DIFFERENT_ENABLE, DIFFERENT_VALUE, DIFFERENT_NEXT_STATE};
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<cell_design> design;
        for (int pin = 12; pin <= 19; ++pin) {
            bool registered = pin >= 14 && pin <= 17;
            cell_design cell{pin, registered ? 0 : 1, 0, registered ? "" : "true", {}};
            auto product = [&] {
                std::string text;
                int literals = static_cast<int>(random() % 3);
                for (int i = 0; i < literals; ++i)
                    text += (i ? " " : "") + words[random() % words.size()];
                return literals == 0 ? std::string(random() % 2 ? "true" : "false") : text;
            };
            if (!registered)
                cell.enable = product();
            int rows = static_cast<int>(random() % 3);
            for (int i = 0; i < rows; ++i)
                cell.sums.push_back(product());
            design.push_back(cell);
        }
        std::vector<cell_design> other = design;
        if (round % 2 == 0) {
            // A literal more in one row: the enable row, or the first sum row.
            cell_design& changed = other[random() % other.size()];
            bool in_enable = !changed.enable.empty() && (changed.sums.empty() || random() % 2);
            std::string* row = in_enable ? &changed.enable : changed.sums.empty() ? nullptr : &changed.sums[0];
            std::string word = words[random() % words.size()];
            if (row)
                *row = *row == "true" || *row == "false" ? word : *row + " " + word;
        }
        device_logic a = logic_of(pal, fuses_of({"PAL16R4", "", design}));
        device_logic b = logic_of(gal, fuses_of({"GAL16V8", "registered", other}));
        truth_table table{a, b};
        std::vector<variable> vars = logic_variables(a);
        for (const variable& v : logic_variables(b))
            vars.push_back(v);
        std::sort(vars.begin(), vars.end());
        vars.erase(std::unique(vars.begin(), vars.end()), vars.end());

        logic_difference d = first_difference(a, b);
        // The reference's first difference: pins upward (only the cells'
        // pins can differ), the questions in order.
        int expected_pin = 0;
        difference_kind expected_kind = NO_DIFFERENCE;
        for (int pin = 12; pin <= 19 && expected_pin == 0; ++pin)
            for (difference_kind kind : kinds)
                if (expected_pin == 0)
                    for (uint64_t n = 0; n < (uint64_t{1} << vars.size()) && expected_pin == 0; ++n)
                        if (table.differ(pin, kind, truth_table::state_of(vars, n))) {
                            expected_pin = pin;
                            expected_kind = kind;
                        }
        ASSERT_EQ(expected_kind, d.kind) << "round " << round;
        if (d.kind == NO_DIFFERENCE)
            continue;
        ++found;
        ASSERT_EQ(expected_pin, d.pin) << "round " << round;
        // The state given is the first, over the variables it lists, and
        // each device gives there what the difference says.
        std::vector<variable> listed;
        uint64_t given = 0;
        for (const variable_level& v : d.state) {
            listed.push_back(v.var);
            given = given << 1 | (v.level ? 1 : 0);
        }
        uint64_t first = 0;
        while (!table.differ(d.pin, d.kind, truth_table::state_of(listed, first)))
            ++first;
        EXPECT_EQ(first, given) << "round " << round << ": " << difference_text(d, "A", "B");
        state_set s = truth_table::state_of(listed, given);
        EXPECT_EQ(truth_table::answer(a, d.pin, d.kind, s), d.first) << "round " << round;
        EXPECT_EQ(truth_table::answer(b, d.pin, d.kind, s), d.second) << "round " << round;
    }
    // The rounds hold both outcomes.
    EXPECT_GT(found, 50);
    EXPECT_LT(found, 300);
}

// Two fuse maps of one small description compared: the rows as given, the
// cell on pin 3 in config (the second in second_config, where given; its
// polarity fuse 0); fuses, where given, set to 0 afterwards (an OR
// array's).
std::string small_compared(const device& dev, int config, const std::vector<std::string>& first_rows,
                           const std::vector<std::string>& second_rows, const std::vector<int>& first_zeros = {},
                           const std::vector<int>& second_zeros = {}, int second_config = -1)
{
    auto logic = [&](const std::vector<std::string>& rows, const std::vector<int>& zeros, int config) {
        std::vector<uint8_t> fuses = mode_fuses(dev, "");
        if (dev.or_array.terms > 0)
            std::fill(fuses.begin(), fuses.end(), 1);
        else
            set_cell(dev, &fuses, 3, config, 0);
        for (size_t row = 0; row < rows.size(); ++row)
            put_row(dev, &fuses, static_cast<int>(row), rows[row]);
        for (int fuse : zeros)
            fuses[static_cast<size_t>(fuse)] = 0;
        return logic_of(dev, fuses);
    };
    logic_difference d = first_difference(logic(first_rows, first_zeros, config),
                                          logic(second_rows, second_zeros, second_config < 0 ? config : second_config));
    return d.kind == NO_DIFFERENCE ? "same" : difference_text(d, "A", "B");
}

TEST(FirstDifference, OwnTermsSharedTermsAndMacrocells)
{
    const device& own = own_terms_device();  // rows: enable, preset, reset, clock, sum
    const device& cell = tiny_macrocell_device();  // rows: sum, sum, enable, shared preset, reset
    const device& pla = tiny_fpla();  // three terms, then the enable rows of pins 3 and 4
    const struct {
        const char* what;
        std::string compared;
        const char* said;
    } cases[] = {
        {"own terms alike", small_compared(own, 0, {"1", "2", "~2", "1", "3"}, {"1", "2", "~2", "1", "false", "3"}),
         "same"},
        {"another clock term", small_compared(own, 0, {"1", "2", "~2", "1", "3"}, {"1", "2", "~2", "~1", "3"}),
         "the clock of register 3 is 0 in A and 1 in B when pin 1=0"},
        {"another preset term", small_compared(own, 0, {"1", "2", "~2", "1", "3"}, {"1", "false", "~2", "1", "3"}),
         "register 3 is preset in A and not in B when pin 2=1"},
        {"another reset term", small_compared(own, 0, {"1", "2", "false", "1", "3"}, {"1", "2", "~2", "1", "3"}),
         "register 3 is not reset in A and reset in B when pin 2=0"},
        {"the gated enable", small_compared(own, 0, {"1", "2", "~2", "1", "3"}, {"true", "2", "~2", "1", "3"}),
         "pin 3 is not driven in A and driven in B when pins 1=0 4=0"},
        {"a bypass against a register",
         small_compared(own, 0, {"1", "true", "true", "1", "2"}, {"1", "true", "false", "1", "2"}),
         "pin 3 shows 0 in A and 1 in B when pins 1=1 2=0 4=0 and register 3=1"},
        {"a register beside the output that nothing reads",
         small_compared(cell, 1, {"2", "false", "true"}, {"2", "false", "true"}, {}, {}, 3), "same"},
        {"the buried register's next state",
         small_compared(cell, 1, {"2 r3", "false", "true"}, {"2 ~r3", "false", "true"}),
         "pin 3 shows 0 in A and 1 in B when pin 2=1 and register 3=0"},
        {"a sum read back", small_compared(cell, 2, {"s3", "false", "true"}, {"~s3", "false", "true"}),
         "register 3 takes 0 in A and 1 in B at the clock when sum 3=0"},
        // Pin 4's sum ~2 + ~1 2 from terms 1 and 2, or from term 1 joined
        // twice over and term 0 turned to the same product.
        {"shared terms alike", small_compared(pla, 0, {"1", "~2", "~1 2", "true", "2"}, {"~1 2", "~2", "1", "true", "2"},
                                              {4, 10, 11, 17}, {16, 10, 11, 5}),
         "same"},
        {"a term joined to one output more",
         small_compared(pla, 0, {"1", "~2", "~1 2", "true", "2"}, {"1", "~2", "~1 2", "true", "2"}, {4, 10, 11, 17},
                        {4, 10, 11, 17, 16}),
         "pin 3 shows 1 in A and 0 in B when pins 1=0 2=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.said, c.compared) << c.what;
}

}  // namespace

}  // namespace fusekit::devices
