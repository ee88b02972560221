// The model of a device's fuses: the mode and its errors, each cell's
// configuration and polarity, what the columns read as canonical variables
// (the same for two devices doing the same thing), rows disabled, and the
// values of enables, outputs and registers over every state.
#include "devices/device_logic.h"
#include "devices/device_build.h"
#include "devices/device_check.h"
#include "devices/device_test_names.h"
#include "devices/logic_states.h"
#include "devices/test_small_devices.h"
#include "devices/test_checks.h"
#include "devices/test_fuses.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace fusekit::devices {

namespace {

// A literal as a test writes it: a pin, complemented or not.
struct pin_literal {
    int pin;
    bool complemented;
};

// Fuses with every array fuse intact (every row never true) and every other
// fuse at `others`.
std::vector<uint8_t> blank_fuses(const device& dev, uint8_t others)
{
    std::vector<uint8_t> fuses(static_cast<size_t>(dev.fuse_count), others);
    std::fill(fuses.begin(), fuses.begin() + dev.rows * dev.columns, 0);
    return fuses;
}

// Makes row the product of literals, the columns found from the pins that
// the mode's array inputs read.
void set_row(const device& dev, const device_mode& mode, std::vector<uint8_t>* fuses, int row,
             const std::vector<pin_literal>& literals)
{
    for (int column = 0; column < dev.columns; ++column)
        (*fuses)[static_cast<size_t>(row_fuse(dev, row) + column)] = 1;
    for (const pin_literal& one : literals) {
        bool placed = false;
        for (size_t i = 0; i < mode.array_inputs.size(); ++i) {
            if (mode.array_inputs[i] == one.pin) {
                (*fuses)[static_cast<size_t>(row_fuse(dev, row) + 2 * static_cast<int>(i) + (one.complemented ? 1 : 0))] = 0;
                placed = true;
            }
        }
        if (!placed)
            throw std::runtime_error("no column reads pin " + std::to_string(one.pin));
    }
}

// A GAL16V8's fuses in a mode, every PTD 1, XOR 0, AC1 as given per cell
// (pins 19 down to 12).
std::vector<uint8_t> gal_fuses(int syn, int ac0, const std::vector<int>& ac1)
{
    const device& gal = named_device("GAL16V8");
    std::vector<uint8_t> fuses = blank_fuses(gal, 0);
    fuses[2192] = static_cast<uint8_t>(syn);
    fuses[2193] = static_cast<uint8_t>(ac0);
    for (int i = 0; i < 8; ++i)
        fuses[static_cast<size_t>(2120 + i)] = static_cast<uint8_t>(ac1[static_cast<size_t>(i)]);
    for (int row = 0; row < 64; ++row)
        fuses[static_cast<size_t>(2128 + row)] = 1;
    return fuses;
}

const cell_logic& cell_on(const device_logic& logic, int pin)
{
    for (const cell_logic& cell : logic.cells)
        if (cell.pin == pin)
            return cell;
    throw std::runtime_error("no cell on pin " + std::to_string(pin));
}

// The products of a cell's sum, as text, in row order; always-false rows left out.
std::string sum_text(const device_logic& logic, const cell_logic& cell)
{
    std::string text;
    for (int row : cell.sum_rows) {
        const product& term = logic.rows[static_cast<size_t>(row)];
        if (term.kind == PRODUCT_FALSE)
            continue;
        text += "+";
        if (term.kind == PRODUCT_TRUE)
            text += " true";
        for (const literal& one : term.literals)
            text += std::string(" ") + (one.complemented ? "/" : "") + variable_text(one.var);
    }
    return text;
}

TEST(DeviceLogic, ReportsFusesItCannotRead)
{
    std::vector<int> all_ones(8, 1);
    std::vector<int> one_ac1_0 = {1, 1, 0, 1, 1, 1, 1, 1};
    std::vector<uint8_t> palce = blank_fuses(named_device("PALCE16V8"), 1);
    palce[2192] = 0;
    palce[2193] = 0;
    std::vector<uint8_t> gal20 = blank_fuses(named_device("GAL20V8"), 1);  // complex mode, every AC1 1
    gal20[2704] = 0;
    gal20[2705] = 0;
    std::vector<uint8_t> gal20_ac1 = blank_fuses(named_device("GAL20V8"), 1);
    gal20_ac1[2632] = 0;
    const struct {
        const char* device_name;
        std::vector<uint8_t> fuses;
        const char* error;
    } cases[] = {
        {"GAL16V8", gal_fuses(0, 0, all_ones), "GAL16V8 has SYN 0 and AC0 0, a reserved mode"},
        {"PALCE16V8", palce, "PALCE16V8 has SYN 0 and AC0 0, a reserved mode"},
        {"GAL16V8", gal_fuses(1, 1, one_ac1_0), "GAL16V8 has AC1 0 on pin 17 in complex mode, a reserved setting"},
        {"PAL16R4", gal_fuses(1, 1, all_ones), "PAL16R4 has 2048 fuses, not 2194"},
        {"GAL16V8", std::vector<uint8_t>(2048), "GAL16V8 has 2194 fuses, not 2048"},
        {"PAL10L8", {}, "PAL10L8 has 320 fuses, not 0"},
        {"GAL20V8", gal20, "GAL20V8 has SYN 0 and AC0 0, a reserved mode"},
        {"GAL20V8", gal20_ac1, "GAL20V8 has AC1 0 on pin 22 in complex mode, a reserved setting"},
        {"GAL22V10", std::vector<uint8_t>(5894), "GAL22V10 reads 5892, 5828 or 5893 fuses, not 5894"},
    };
    for (const auto& c : cases) {
        device_logic logic;
        EXPECT_EQ(c.error, unread_text(named_device(c.device_name), c.fuses, &logic));
    }
}

// A device that also reads files of other sizes (as a 22V10 reads files with
// and without a UES): a longer file's extra fuses are passed over, a shorter
// file's missing fuses read as 0; other sizes are refused, naming them all.
TEST(DeviceLogic, ReadsFilesOfTheOtherSizesItLists)
{
    device part = named_device("PAL16P8");
    part.other_fuse_counts = {2048, 2120};
    std::vector<uint8_t> fuses = blank_fuses(part, 1);  // every cell active high
    set_row(part, part.modes[0], &fuses, 8, {});
    set_row(part, part.modes[0], &fuses, 9, {{2, false}});
    const struct {
        size_t size;
        const char* error;
        polarity shown;  // of pin 18
    } cases[] = {
        {2056, "", ACTIVE_HIGH},
        {2120, "", ACTIVE_HIGH},
        {2048, "", ACTIVE_LOW},
        {2047, "PAL16P8 reads 2056, 2048 or 2120 fuses, not 2047", ACTIVE_LOW},
        {2194, "PAL16P8 reads 2056, 2048 or 2120 fuses, not 2194", ACTIVE_LOW},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = fuses;
        file.resize(c.size, 1);
        device_logic logic;
        ASSERT_EQ(c.error, unread_text(part, file, &logic)) << c.size;
        if (*c.error != '\0')
            continue;
        EXPECT_EQ(c.shown, cell_on(logic, 18).shown) << c.size;
        EXPECT_EQ("+ pin 2", sum_text(logic, cell_on(logic, 18))) << c.size;
    }
}

TEST(DeviceLogic, ModeFusesChooseTheModeAndItsCells)
{
    const struct {
        int syn, ac0;
        std::vector<int> ac1;
        const char* mode;
        // Per cell, pins 19 down to 12: C combinational, R registered; then
        // the enable: A always, N never, T term, O the OE pin.
        const char* cells;
    } cases[] = {
        {1, 0, {0, 1, 0, 0, 1, 1, 0, 1}, "simple", "CA CN CA CA CA CN CA CN"},
        {1, 1, {1, 1, 1, 1, 1, 1, 1, 1}, "complex", "CT CT CT CT CT CT CT CT"},
        {0, 1, {0, 1, 0, 0, 1, 1, 0, 0}, "registered", "RO CT RO RO CT CT RO RO"},
    };
    for (const auto& c : cases) {
        device_logic logic;
        ASSERT_TRUE(logic_read(named_device("GAL16V8"), gal_fuses(c.syn, c.ac0, c.ac1), &logic)) << c.mode;
        EXPECT_EQ(c.mode, logic.mode->name);
        std::string cells;
        for (const cell_logic& cell : logic.cells) {
            if (!cells.empty())
                cells += " ";
            cells += cell.kind == CELL_REGISTERED ? "R" : "C";
            cells += "ANTO"[cell.enable];
        }
        EXPECT_EQ(c.cells, cells) << c.mode;
    }
}

// What column pairs read: in simple mode pin 19 is read through the column
// pair that reads pin 18 in complex mode, and a registered cell's pair
// reads its register.
TEST(DeviceLogic, ColumnsReadCanonicalVariables)
{
    const struct {
        const char* device_name;
        std::vector<uint8_t> fuses;
        std::vector<variable> inputs;
    } cases[] = {
        {"PAL16L8", blank_fuses(named_device("PAL16L8"), 0),
         {{VARIABLE_PIN, 2}, {VARIABLE_PIN, 1}, {VARIABLE_PIN, 3}, {VARIABLE_PIN, 18}, {VARIABLE_PIN, 4},
          {VARIABLE_PIN, 17}, {VARIABLE_PIN, 5}, {VARIABLE_PIN, 16}, {VARIABLE_PIN, 6}, {VARIABLE_PIN, 15},
          {VARIABLE_PIN, 7}, {VARIABLE_PIN, 14}, {VARIABLE_PIN, 8}, {VARIABLE_PIN, 13}, {VARIABLE_PIN, 9},
          {VARIABLE_PIN, 11}}},
        {"PAL16R4", blank_fuses(named_device("PAL16R4"), 0),
         {{VARIABLE_PIN, 2}, {VARIABLE_PIN, 19}, {VARIABLE_PIN, 3}, {VARIABLE_PIN, 18}, {VARIABLE_PIN, 4},
          {VARIABLE_REGISTER, 17}, {VARIABLE_PIN, 5}, {VARIABLE_REGISTER, 16}, {VARIABLE_PIN, 6},
          {VARIABLE_REGISTER, 15}, {VARIABLE_PIN, 7}, {VARIABLE_REGISTER, 14}, {VARIABLE_PIN, 8},
          {VARIABLE_PIN, 13}, {VARIABLE_PIN, 9}, {VARIABLE_PIN, 12}}},
        {"GAL16V8", gal_fuses(1, 0, std::vector<int>(8, 0)),
         {{VARIABLE_PIN, 2}, {VARIABLE_PIN, 1}, {VARIABLE_PIN, 3}, {VARIABLE_PIN, 19}, {VARIABLE_PIN, 4},
          {VARIABLE_PIN, 18}, {VARIABLE_PIN, 5}, {VARIABLE_PIN, 17}, {VARIABLE_PIN, 6}, {VARIABLE_PIN, 14},
          {VARIABLE_PIN, 7}, {VARIABLE_PIN, 13}, {VARIABLE_PIN, 8}, {VARIABLE_PIN, 12}, {VARIABLE_PIN, 9},
          {VARIABLE_PIN, 11}}},
        {"GAL16V8", gal_fuses(0, 1, {1, 0, 0, 1, 1, 0, 0, 1}),
         {{VARIABLE_PIN, 2}, {VARIABLE_PIN, 19}, {VARIABLE_PIN, 3}, {VARIABLE_REGISTER, 18}, {VARIABLE_PIN, 4},
          {VARIABLE_REGISTER, 17}, {VARIABLE_PIN, 5}, {VARIABLE_PIN, 16}, {VARIABLE_PIN, 6},
          {VARIABLE_PIN, 15}, {VARIABLE_PIN, 7}, {VARIABLE_REGISTER, 14}, {VARIABLE_PIN, 8},
          {VARIABLE_REGISTER, 13}, {VARIABLE_PIN, 9}, {VARIABLE_PIN, 12}}},
    };
    for (const auto& c : cases) {
        device_logic logic;
        ASSERT_TRUE(logic_read(named_device(c.device_name), c.fuses, &logic));
        std::vector<variable> read;
        for (const array_input_logic& input : logic.inputs) {
            read.push_back(input.var);
            EXPECT_FALSE(input.inverted);
        }
        EXPECT_EQ(c.inputs, read) << c.device_name;
    }
}

// A PAL16L2 and a GAL16V8 in simple mode use different rows for pins 16 and
// 15; with the same products in them, the model gives both the same sums of
// the same variables. Likewise a PAL16R4 and a GAL16V8 in registered mode.
TEST(DeviceLogic, TwoDevicesDoingTheSameThingReadTheSame)
{
    const std::vector<pin_literal> a = {{2, false}, {19, true}}, b = {{11, false}, {12, false}, {1, true}},
                                   c = {{18, false}, {4, true}};
    const device& pal16l2 = named_device("PAL16L2");
    std::vector<uint8_t> l2 = blank_fuses(pal16l2, 0);
    set_row(pal16l2, pal16l2.modes[0], &l2, 0, a);
    set_row(pal16l2, pal16l2.modes[0], &l2, 5, b);
    set_row(pal16l2, pal16l2.modes[0], &l2, 9, c);
    const device& gal = named_device("GAL16V8");
    std::vector<uint8_t> simple = gal_fuses(1, 0, {1, 1, 1, 0, 0, 1, 1, 1});
    set_row(gal, gal.modes[0], &simple, 24, a);
    set_row(gal, gal.modes[0], &simple, 29, b);
    set_row(gal, gal.modes[0], &simple, 33, c);
    set_row(gal, gal.modes[0], &simple, 1, {{5, false}});  // pin 19's, an input here

    const std::vector<pin_literal> r = {{2, false}, {17, false}, {14, true}}, oe = {{3, false}, {13, true}};
    const device& pal16r4 = named_device("PAL16R4");
    std::vector<uint8_t> r4 = blank_fuses(pal16r4, 0);
    set_row(pal16r4, pal16r4.modes[0], &r4, 17, r);
    set_row(pal16r4, pal16r4.modes[0], &r4, 48, oe);
    set_row(pal16r4, pal16r4.modes[0], &r4, 49, r);
    std::vector<uint8_t> registered = gal_fuses(0, 1, {1, 1, 0, 0, 0, 0, 1, 1});
    registered[static_cast<size_t>(2048 + 1)] = 1;  // pin 18 active high: differs
    set_row(gal, gal.modes[2], &registered, 17, r);
    set_row(gal, gal.modes[2], &registered, 48, oe);
    set_row(gal, gal.modes[2], &registered, 49, r);

    const struct {
        const char* first;
        std::vector<uint8_t> first_fuses;
        const char* second;
        std::vector<uint8_t> second_fuses;
        std::vector<int> pins;
    } cases[] = {
        {"PAL16L2", l2, "GAL16V8", simple, {16, 15}},
        {"PAL16R4", r4, "GAL16V8", registered, {19, 17, 16, 15, 14, 13, 12}},
    };
    for (const auto& one : cases) {
        device_logic x, y;
        ASSERT_TRUE(logic_read(named_device(one.first), one.first_fuses, &x));
        ASSERT_TRUE(logic_read(named_device(one.second), one.second_fuses, &y));
        for (int pin : one.pins) {
            const cell_logic &p = cell_on(x, pin), &q = cell_on(y, pin);
            EXPECT_EQ(sum_text(x, p), sum_text(y, q)) << one.first << " pin " << pin;
            EXPECT_EQ(p.kind, q.kind) << pin;
            EXPECT_EQ(p.enable, q.enable) << pin;
            EXPECT_EQ(p.shown, q.shown) << pin;
            if (p.enable_row >= 0) {
                EXPECT_TRUE(x.rows[static_cast<size_t>(p.enable_row)] == y.rows[static_cast<size_t>(q.enable_row)]);
            }
        }
        std::vector<variable> seen = logic_variables(y);
        EXPECT_EQ(logic_variables(x), seen) << one.first;
    }
    device_logic x, y;
    ASSERT_TRUE(logic_read(pal16r4, r4, &x));
    ASSERT_TRUE(logic_read(gal, registered, &y));
    EXPECT_EQ(ACTIVE_LOW, cell_on(x, 18).shown);
    EXPECT_EQ(ACTIVE_HIGH, cell_on(y, 18).shown);
    EXPECT_EQ("+ pin 2 /register 14 register 17", sum_text(x, cell_on(x, 17)));
}

TEST(DeviceLogic, ListsTheVariablesTheLogicReads)
{
    const device& gal = named_device("GAL16V8");
    std::vector<uint8_t> simple = gal_fuses(1, 0, {1, 0, 1, 1, 1, 1, 1, 1});
    set_row(gal, gal.modes[0], &simple, 0, {{5, false}});    // pin 19, never driven
    set_row(gal, gal.modes[0], &simple, 8, {{3, true}, {12, false}});
    set_row(gal, gal.modes[0], &simple, 33, {{1, false}});  // pin 15, always driven
    const device& pal16r4 = named_device("PAL16R4");
    std::vector<uint8_t> r4 = blank_fuses(pal16r4, 0);
    set_row(pal16r4, pal16r4.modes[0], &r4, 0, {});
    set_row(pal16r4, pal16r4.modes[0], &r4, 1, {{6, false}, {16, true}});
    set_row(pal16r4, pal16r4.modes[0], &r4, 9, {{7, false}});  // pin 18's, never enabled
    std::vector<uint8_t> registered = gal_fuses(0, 1, {1, 1, 1, 1, 1, 1, 1, 0});
    set_row(gal, gal.modes[2], &registered, 8, {});
    registered[2128 + 9] = 0;  // a disabled row reads nothing
    set_row(gal, gal.modes[2], &registered, 9, {{3, false}});
    set_row(gal, gal.modes[2], &registered, 10, {{4, false}});

    const struct {
        const char* device_name;
        std::vector<uint8_t> fuses;
        std::vector<variable> read;
    } cases[] = {
        {"GAL16V8", simple, {{VARIABLE_PIN, 1}, {VARIABLE_PIN, 3}, {VARIABLE_PIN, 12}}},
        {"PAL16R4", r4,
         {{VARIABLE_PIN, 6}, {VARIABLE_PIN, 11}, {VARIABLE_REGISTER, 14}, {VARIABLE_REGISTER, 15},
          {VARIABLE_REGISTER, 16}, {VARIABLE_REGISTER, 17}}},
        {"GAL16V8", registered, {{VARIABLE_PIN, 4}, {VARIABLE_PIN, 11}, {VARIABLE_REGISTER, 12}}},
    };
    for (const auto& c : cases) {
        device_logic logic;
        ASSERT_TRUE(logic_read(named_device(c.device_name), c.fuses, &logic));
        EXPECT_EQ(c.read, logic_variables(logic)) << c.device_name;
    }
}

TEST(DeviceLogic, FindsTheCellThatDrivesAPin)
{
    const struct {
        const char* device_name;
        int pin;
        int cell_pin;  // 0: none
        bool complemented;
    } cases[] = {
        {"PAL16C1", 16, 16, false}, {"PAL16C1", 15, 16, true}, {"PAL16C1", 14, 0, false},
        {"PAL12L6", 13, 13, false}, {"PAL12L6", 12, 0, false}, {"PAL16L8", 19, 19, false},
        {"PAL16L8", 1, 0, false},
    };
    for (const auto& c : cases) {
        const device& dev = named_device(c.device_name);
        device_logic logic;
        ASSERT_TRUE(logic_read(dev, blank_fuses(dev, 0), &logic));
        bool complemented = !c.complemented;
        const cell_logic* cell = cell_driving(logic, c.pin, &complemented);
        EXPECT_EQ(c.cell_pin, cell ? cell->pin : 0) << c.device_name << " pin " << c.pin;
        EXPECT_EQ(c.complemented, complemented) << c.device_name << " pin " << c.pin;
    }
}

// Rows: every fuse intact, a variable in both forms, or a disabled row is
// never true; every fuse blown is always true.
TEST(DeviceLogic, ClassifiesRows)
{
    const device& gal = named_device("GAL16V8");
    std::vector<uint8_t> fuses = gal_fuses(1, 1, std::vector<int>(8, 1));
    set_row(gal, gal.modes[1], &fuses, 1, {});
    set_row(gal, gal.modes[1], &fuses, 2, {{2, false}, {2, true}});
    set_row(gal, gal.modes[1], &fuses, 3, {{2, false}, {18, true}});
    set_row(gal, gal.modes[1], &fuses, 4, {{2, false}});
    fuses[2128 + 4] = 0;
    device_logic logic;
    ASSERT_TRUE(logic_read(gal, fuses, &logic));
    const product_kind expected[] = {PRODUCT_FALSE, PRODUCT_TRUE, PRODUCT_FALSE, PRODUCT_TERM, PRODUCT_FALSE};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(expected[row], logic.rows[static_cast<size_t>(row)].kind) << "row " << row;
    EXPECT_EQ((std::vector<bool>{false, false, false, false, true}),
              std::vector<bool>(logic.row_disabled.begin(), logic.row_disabled.begin() + 5));
    std::vector<literal> row3 = {{{VARIABLE_PIN, 2}, false}, {{VARIABLE_PIN, 18}, true}};
    EXPECT_EQ(row3, logic.rows[3].literals);
}

// A product keeps its literals in ascending order of variables, each once,
// whatever order the columns read them in; two columns that read one pin
// give it once when they agree and make the row never true when they do
// not. The array reads pin 3, pin 1, then pin 3 again.
TEST(DeviceLogic, OrdersAndMergesTheLiteralsOfARow)
{
    static const device twice = {
        .name = "TWICE",
        .pin_count = 4,
        .fuse_count = 5 * 6,
        .rows = 5,
        .columns = 6,
        .modes = {{
            .pins = pin_roles("IIBP"),
            .array_inputs = {3, 1, 3},
            .cells = {{.pin = 3, .first_row = 0, .rows = 5, .configs = {{.feedback = FEEDBACK_PIN}}}},
        }},
    };
    const literal p1 = {{VARIABLE_PIN, 1}, false}, not_p1 = {{VARIABLE_PIN, 1}, true};
    const literal p3 = {{VARIABLE_PIN, 3}, false}, not_p3 = {{VARIABLE_PIN, 3}, true};
    const struct {
        std::vector<uint8_t> columns;  // the row's six fuses, 0 intact
        product_kind kind;
        std::vector<literal> literals;
    } rows[] = {
        {{0, 1, 0, 1, 1, 1}, PRODUCT_TERM, {p1, p3}},          // pin 3 before pin 1 in the columns
        {{1, 0, 1, 1, 1, 0}, PRODUCT_TERM, {not_p3}},          // pin 3 complemented twice
        {{0, 1, 1, 0, 0, 1}, PRODUCT_TERM, {not_p1, p3}},      // pin 3 true twice
        {{0, 1, 1, 1, 1, 0}, PRODUCT_FALSE, {}},               // pin 3 true, then complemented
        {{1, 1, 0, 1, 1, 1}, PRODUCT_TERM, {p1}},
    };
    std::vector<uint8_t> fuses;
    for (const auto& row : rows)
        fuses.insert(fuses.end(), row.columns.begin(), row.columns.end());
    device_logic logic;
    ASSERT_TRUE(logic_read(twice, fuses, &logic));
    for (size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(rows[r].kind, logic.rows[r].kind) << "row " << r;
        EXPECT_EQ(rows[r].literals, logic.rows[r].literals) << "row " << r;
    }
}

// 64 states: bit s of pin 2 is s & 1, of pin 3 (s >> 1) & 1, and so on, so
// the states cover every combination of six variables.
state_set counting_states(const std::vector<variable>& vars)
{
    state_set states;
    for (size_t k = 0; k < vars.size(); ++k) {
        uint64_t word = 0;
        for (int s = 0; s < 64; ++s)
            word |= static_cast<uint64_t>((s >> k) & 1) << s;
        level_of(states, vars[k]) = word;
    }
    return states;
}

bool bit(uint64_t word, int s)
{
    return (word >> s) & 1;
}

// A GAL16V8 in registered mode: pin 19 registered, active high, sum p2 p3 +
// /r18; pin 18 registered, active low, sum p2 (its other rows disabled, one
// of them always true); pin 17 combinational, active low, enabled by /p3,
// sum r19.
TEST(DeviceLogic, EvaluatesEnablesOutputsAndNextStates)
{
    const device& gal = named_device("GAL16V8");
    std::vector<uint8_t> fuses = gal_fuses(0, 1, {0, 0, 1, 1, 1, 1, 1, 1});
    fuses[2048] = 1;
    set_row(gal, gal.modes[2], &fuses, 0, {{2, false}, {3, false}});
    set_row(gal, gal.modes[2], &fuses, 5, {{18, true}});
    set_row(gal, gal.modes[2], &fuses, 8, {{2, false}});
    set_row(gal, gal.modes[2], &fuses, 9, {});
    fuses[2128 + 9] = 0;
    set_row(gal, gal.modes[2], &fuses, 16, {{3, true}});
    set_row(gal, gal.modes[2], &fuses, 20, {{19, false}});
    device_logic logic;
    ASSERT_TRUE(logic_read(gal, fuses, &logic));

    std::vector<variable> vars = {{VARIABLE_PIN, 2}, {VARIABLE_PIN, 3}, {VARIABLE_PIN, 11},
                                  {VARIABLE_REGISTER, 18}, {VARIABLE_REGISTER, 19}, {VARIABLE_PIN, 4}};
    state_set states = counting_states(vars);
    const cell_logic &q19 = cell_on(logic, 19), &q18 = cell_on(logic, 18), &o17 = cell_on(logic, 17);
    for (int s = 0; s < 64; ++s) {
        bool p2 = bit(s, 0), p3 = bit(s, 1), p11 = bit(s, 2), r18 = bit(s, 3), r19 = bit(s, 4);
        SCOPED_TRACE("state " + std::to_string(s));
        EXPECT_EQ(p2 && p3, bit(row_value(logic, 0, states), s));
        EXPECT_EQ((p2 && p3) || !r18, bit(sum_value(logic, q19, states), s));
        EXPECT_EQ((p2 && p3) || !r18, bit(next_state(logic, q19, states), s));
        EXPECT_EQ(r19, bit(output_value(logic, q19, states), s));
        EXPECT_EQ(!p11, bit(enable_value(logic, q19, states), s));
        EXPECT_EQ(!p2, bit(next_state(logic, q18, states), s));
        EXPECT_EQ(r18, bit(output_value(logic, q18, states), s));
        EXPECT_EQ(!p3, bit(enable_value(logic, o17, states), s));
        EXPECT_EQ(!r19, bit(output_value(logic, o17, states), s));
        EXPECT_FALSE(bit(reset_value(logic, states), s));
    }
}

// Description shapes no 20-pin part has: feedback from the other side of an
// output's inversion, an XOR of two sums, shared reset and preset rows.
// Copies of the PAL16R8's description with those changes show that the
// model follows them.
TEST(DeviceLogic, FollowsInvertedFeedbackXorSumsAndSharedRows)
{
    device part = named_device("PAL16R8");
    output_cell& cell19 = part.modes[0].cells[0];
    cell19.configs[0].feedback = FEEDBACK_REGISTER_Q;  // Q of an active-low cell: the pin's complement
    output_cell& cell18 = part.modes[0].cells[1];
    cell18.configs[0].feedback = FEEDBACK_REGISTER_QBAR;
    cell18.fixed_polarity = ACTIVE_HIGH;
    output_cell& cell17 = part.modes[0].cells[2];
    cell17.configs[0].kind = CELL_XOR_REGISTERED;
    cell17.configs[0].xor_split = 4;
    output_cell& cell16 = part.modes[0].cells[3];
    cell16.configs[0].feedback = FEEDBACK_REGISTER_QBAR;
    part.reset_row = 63;
    part.preset_row = 62;
    part.modes[0].cells[7].rows = 6;

    std::vector<uint8_t> fuses = blank_fuses(part, 0);
    const device_mode& mode = part.modes[0];
    set_row(part, mode, &fuses, 1, {{19, false}});
    set_row(part, mode, &fuses, 2, {{18, false}});
    set_row(part, mode, &fuses, 3, {{16, false}});
    set_row(part, mode, &fuses, 16, {{2, false}});
    set_row(part, mode, &fuses, 17, {{3, false}});
    set_row(part, mode, &fuses, 21, {{4, false}});
    set_row(part, mode, &fuses, 62, {{5, false}});
    set_row(part, mode, &fuses, 63, {{6, true}});
    device_logic logic;
    ASSERT_TRUE(logic_read(part, fuses, &logic));
    EXPECT_EQ("+ /register 19+ /register 18+ register 16", sum_text(logic, cell_on(logic, 19)));

    std::vector<variable> vars = {{VARIABLE_PIN, 2}, {VARIABLE_PIN, 3}, {VARIABLE_PIN, 4}, {VARIABLE_PIN, 5},
                                  {VARIABLE_PIN, 6}};
    state_set states = counting_states(vars);
    const cell_logic &q17 = cell_on(logic, 17), &q18 = cell_on(logic, 18);
    for (int s = 0; s < 32; ++s) {
        bool p2 = bit(s, 0), p3 = bit(s, 1), p4 = bit(s, 2), p5 = bit(s, 3), p6 = bit(s, 4);
        SCOPED_TRACE("state " + std::to_string(s));
        EXPECT_EQ((p2 || p3) != p4, bit(sum_value(logic, q17, states), s));
        // Active low: the pin shows the complement; a preset sets Q, so the pin shows low.
        EXPECT_EQ(p5 ? false : (p2 || p3) == p4, bit(next_state(logic, q17, states), s));
        EXPECT_EQ(!p6, bit(reset_value(logic, states), s));
    }
    EXPECT_TRUE(level_after_reset(q17));
    EXPECT_FALSE(level_after_preset(q17));
    EXPECT_FALSE(level_after_reset(q18));
    EXPECT_TRUE(level_after_preset(q18));
    EXPECT_EQ((std::vector<variable>{{VARIABLE_PIN, 2}, {VARIABLE_PIN, 3}, {VARIABLE_PIN, 4}, {VARIABLE_PIN, 5},
                                     {VARIABLE_PIN, 6}, {VARIABLE_PIN, 11}, {VARIABLE_REGISTER, 12},
                                     {VARIABLE_REGISTER, 13}, {VARIABLE_REGISTER, 14}, {VARIABLE_REGISTER, 15},
                                     {VARIABLE_REGISTER, 16}, {VARIABLE_REGISTER, 17}, {VARIABLE_REGISTER, 18},
                                     {VARIABLE_REGISTER, 19}}),
              logic_variables(logic));
}

TEST(DeviceLogic, ReadsACellsOwnClockResetPresetAndGatedEnable)
{
    const device& tiny = own_terms_device();
    ASSERT_EQ("", description_fault(tiny));
    std::vector<uint8_t> fuses = blank_fuses(tiny, 0);
    set_row(tiny, tiny.modes[0], &fuses, 0, {{1, false}});
    set_row(tiny, tiny.modes[0], &fuses, 1, {{2, false}});
    set_row(tiny, tiny.modes[0], &fuses, 2, {{2, true}});
    set_row(tiny, tiny.modes[0], &fuses, 3, {{1, true}, {2, false}});
    set_row(tiny, tiny.modes[0], &fuses, 4, {{3, false}});
    device_logic logic;
    ASSERT_TRUE(logic_read(tiny, fuses, &logic));
    const cell_logic& cell = cell_on(logic, 3);
    EXPECT_EQ(CELL_REGISTERED, cell.kind);
    EXPECT_FALSE(cell.bypassed);
    EXPECT_EQ(0, cell.enable_row);
    EXPECT_EQ(1, cell.preset_row);
    EXPECT_EQ(2, cell.reset_row);
    EXPECT_EQ(3, cell.clock_row);
    EXPECT_EQ(CLOCK_TERM, cell.clock);
    EXPECT_FALSE(cell.preset_synchronous);
    EXPECT_EQ((std::vector<int>{4, 5, 6}), cell.sum_rows);
    EXPECT_EQ("+ pin 3", sum_text(logic, cell));
    EXPECT_EQ(4, logic.oe_pin);
    // The enable is the term and the output-enable pin low together; the
    // clock, reset and preset terms count among what the logic reads.
    state_set states = counting_states({{VARIABLE_PIN, 1}, {VARIABLE_PIN, 4}});
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(bit(s, 0) && !bit(s, 1), bit(enable_value(logic, cell, states), s)) << s;
    EXPECT_EQ((std::vector<variable>{{VARIABLE_PIN, 1}, {VARIABLE_PIN, 2}, {VARIABLE_PIN, 3}, {VARIABLE_PIN, 4},
                                     {VARIABLE_REGISTER, 3}}),
              logic_variables(logic));

    // Both the reset and the preset term always true: no register.
    set_row(tiny, tiny.modes[0], &fuses, 1, {});
    set_row(tiny, tiny.modes[0], &fuses, 2, {});
    ASSERT_TRUE(logic_read(tiny, fuses, &logic));
    const cell_logic& bypassed = cell_on(logic, 3);
    EXPECT_EQ(CELL_COMBINATIONAL, bypassed.kind);
    EXPECT_TRUE(bypassed.bypassed);
    EXPECT_EQ(-1, bypassed.reset_row);
    EXPECT_EQ(-1, bypassed.preset_row);
    EXPECT_EQ(-1, bypassed.clock_row);
    // One of them true alone keeps the register.
    set_row(tiny, tiny.modes[0], &fuses, 2, {{2, true}});
    ASSERT_TRUE(logic_read(tiny, fuses, &logic));
    EXPECT_EQ(CELL_REGISTERED, cell_on(logic, 3).kind);
}

TEST(DeviceLogic, ReadsTheSharedTermsOfAnOrArray)
{
    const device& pla = tiny_fpla();
    ASSERT_EQ("", description_fault(pla));
    std::vector<uint8_t> fuses(static_cast<size_t>(pla.fuse_count), 1);  // nothing joined
    set_row(pla, pla.modes[0], &fuses, 0, {{1, false}});
    set_row(pla, pla.modes[0], &fuses, 1, {{2, true}});
    set_row(pla, pla.modes[0], &fuses, 2, {{1, true}, {2, false}});
    set_row(pla, pla.modes[0], &fuses, 3, {});
    set_row(pla, pla.modes[0], &fuses, 4, {{2, false}});
    fuses[4] = 0;       // term 0 to output 0 (pin 3)
    fuses[6 + 4] = 0;   // term 1 to output 0
    fuses[6 + 5] = 0;   // term 1 to output 1 (pin 4): shared
    fuses[12 + 5] = 0;  // term 2 to output 1
    fuses[27] = 0;      // pin 4 active high, pin 3 active low
    device_logic logic;
    ASSERT_TRUE(logic_read(pla, fuses, &logic));
    const cell_logic &a = cell_on(logic, 3), &b = cell_on(logic, 4);
    EXPECT_TRUE(a.shared_sum);
    EXPECT_EQ((std::vector<int>{0, 1}), a.sum_rows);
    EXPECT_EQ((std::vector<int>{1, 2}), b.sum_rows);
    EXPECT_EQ("+ pin 1+ /pin 2", sum_text(logic, a));
    EXPECT_EQ("+ /pin 2+ /pin 1 pin 2", sum_text(logic, b));
    EXPECT_EQ(ACTIVE_LOW, a.shown);
    EXPECT_EQ(ACTIVE_HIGH, b.shown);
    EXPECT_EQ(3, a.enable_row);
    EXPECT_EQ(4, b.enable_row);
    EXPECT_EQ(PRODUCT_TRUE, logic.rows[3].kind);

    // The OR fuses are the OR array's, not the AND array's: a row laid out
    // over them is a slip.
    device overlapping = pla;
    overlapping.row_runs[0].fuse_step = 5;
    EXPECT_EQ("TINYPLA: or_array: fuse 5 is also the AND array's", description_fault(overlapping));
}

// More than one config fuse per cell, as an 18CV8's: the configurations by
// the fuses' values, one reserved, and a register read back as Q (the level
// the pin shows when active high) or the sum itself.
TEST(DeviceLogic, ChoosesAmongConfigurationsOfSeveralFuses)
{
    device part = named_device("PAL16R8");
    part.fields.push_back({.name = "C", .first = 2048, .count = 2});
    part.fuse_count = 2050;
    output_cell& cell = part.modes[0].cells[0];  // pin 19
    cell.config_fuses = {2048, 2049};
    cell_config registered = cell.configs[0];
    cell.configs = {registered, registered, registered, reserved_config()};
    cell.configs[0].feedback = FEEDBACK_REGISTER_Q;
    cell.configs[1].feedback = FEEDBACK_SUM;
    cell.configs[2] = {.enable = ENABLE_OE_PIN, .feedback = FEEDBACK_REGISTER_Q};  // a register beside the output
    ASSERT_EQ("", description_fault(part));

    const struct {
        int c0, c1;
        const char* error;
        cell_kind kind;
        variable read;  // what the column pair of pin 19 reads
        bool inverted;
    } cases[] = {
        {0, 0, "", CELL_REGISTERED, {VARIABLE_REGISTER, 19}, true},
        {1, 0, "", CELL_REGISTERED, {VARIABLE_SUM, 19}, false},
        {0, 1, "", CELL_COMBINATIONAL, {VARIABLE_REGISTER, 19}, true},
        {1, 1, "PAL16R8 has C 1 and C 1 on pin 19, a reserved setting", CELL_COMBINATIONAL, {}, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> fuses = blank_fuses(part, 0);
        fuses[2048] = static_cast<uint8_t>(c.c0);
        fuses[2049] = static_cast<uint8_t>(c.c1);
        device_logic logic;
        ASSERT_EQ(c.error, unread_text(part, fuses, &logic)) << c.c0 << c.c1;
        if (*c.error)
            continue;
        const cell_logic& q19 = cell_on(logic, 19);
        EXPECT_EQ(c.kind, q19.kind);
        EXPECT_TRUE(has_register(q19));
        EXPECT_EQ(c.read, logic.inputs[1].var) << c.c0 << c.c1;
        EXPECT_EQ(c.inverted, logic.inputs[1].inverted) << c.c0 << c.c1;
    }
}

}  // namespace

}  // namespace fusekit::devices
