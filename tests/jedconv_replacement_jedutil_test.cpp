// jedconv -g against a peer, MAME's jedutil, run as a program: for every
// device jedutil knows, in every mode of a GAL, random designs go to the
// device's JEDEC file and through jedconv -g to its replacement's file (a
// GAL16V8, GAL20V8 or GAL22V10); what jedutil -view shows of the GAL must
// implement the same logic as what it shows
// of the source, pin by pin and state by state: the same pins driven in the
// same states, the same levels while driven, the same registers taking the
// same levels. Truth tables are compared, not text: the GAL's columns, rows
// and polarity fuses differ from the source's. Skipped where jedutil is not
// installed.
#include "devices/device_test_names.h"
#include "devices/test_device_cases.h"
#include "devices/test_fuses.h"
#include "jedec/fuse_map.h"
#include "tests/jedutil_peer.h"
#include "tests/jedutil_view.h"
#include "tests/program_runner.h"
#include "devices/test_checks.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using fusekit::devices::cell_logic;
using fusekit::devices::device;
using fusekit::devices::device_case;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::every_device_case;
using fusekit::devices::logic_read;
using fusekit::devices::named_device;
using fusekit::devices::put_row;
using fusekit::devices::randomly_configured;
using fusekit::devices::variable;
using fusekit::devices::VARIABLE_PIN;
using fusekit::jedec::map_of_fuses;

namespace {

const std::string JEDCONV = JEDCONV_PATH;

// A design for jedutil to view: rows of one to three literals over at most
// six of the array's variables, or never true; enable rows may also always
// hold. No sum row always holds and none names a variable twice: jedutil
// leaves such rows out of its view, which then shows other logic.
std::vector<uint8_t> viewable_design(const device& dev, const device_mode& mode, std::mt19937& random)
{
    std::vector<uint8_t> fuses = randomly_configured(dev, mode, random);
    device_logic configured;
    EXPECT_TRUE(logic_read(dev, fuses, &configured));
    auto left_out = PIN_LEFT_OUT.find(dev.name);
    std::vector<std::string> names;
    while (names.size() < 6) {
        const variable& v = configured.inputs[random() % configured.inputs.size()].var;
        if (left_out != PIN_LEFT_OUT.end() && v.kind == VARIABLE_PIN && v.pin == left_out->second)
            continue;
        names.push_back(v.kind == VARIABLE_PIN ? std::to_string(v.pin) : "r" + std::to_string(v.pin));
    }
    for (const cell_logic& cell : configured.cells) {
        auto product = [&] {
            std::set<std::string> used;
            std::string text;
            int literals = 1 + static_cast<int>(random() % 3);
            for (int k = 0; k < literals; ++k) {
                const std::string& name = names[random() % names.size()];
                if (used.insert(name).second)
                    text += (text.empty() ? "" : " ") + std::string(random() % 2 ? "~" : "") + name;
            }
            return text;
        };
        if (cell.enable_row >= 0)
            put_row(dev, &fuses, cell.enable_row, random() % 4 == 0 ? "true" : random() % 5 == 0 ? "false" : product());
        for (size_t i = 0; i < cell.sum_rows.size() && i < 8; ++i)
            if (random() % 4 != 0)
                put_row(dev, &fuses, cell.sum_rows[i], product());
    }
    return fuses;
}

// One of a view's functions of a pin: its products (sets of literals such
// as "/pin 2"), XORed with the second sum, complemented where active low.
struct view_function {
    std::set<product_text> products;
    std::set<product_text> xor_products;
    bool complemented = false;
};

// The state: the level of each literal's variable ("pin 2", "register 17",
// and "OE" for the output enable pin's enable).
using levels = std::map<std::string, bool>;

bool holds(const product_text& literals, const levels& state)
{
    for (const std::string& one : literals) {
        bool complemented = one[0] == '/';
        if (state.at(complemented ? one.substr(1) : one) == complemented)
            return false;
    }
    return true;
}

bool value_of(const view_function& f, const levels& state)
{
    bool sum = false;
    for (const product_text& one : f.products)
        sum = sum || holds(one, state);
    bool second = false;
    for (const product_text& one : f.xor_products)
        second = second || holds(one, state);
    return (sum != second) != f.complemented;
}

// What a view says of a pin: whether it is driven, its enable as a product
// ("vcc" none, "OE" the literal of the enable pin), and its sum.
struct view_pin {
    bool shown = false;
    bool registered = false;
    view_function enable;
    view_function value;
};

view_pin pin_of(const shown_equations& view, int pin)
{
    view_pin p;
    auto found = view.outputs.find(pin);
    if (found == view.outputs.end())
        return p;
    const shown_output& out = found->second;
    p.shown = true;
    p.registered = out.registered;
    product_text enable;
    std::string text = out.enable == "vcc" ? "" : out.enable;
    for (size_t at = 0; !text.empty();) {
        size_t end = text.find(" & ", at);
        enable.insert(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 3;
    }
    p.enable.products = {enable};
    p.value = {out.products, out.xor_products, !out.active_high};
    return p;
}

void add_variables(const view_function& f, std::set<std::string>* names)
{
    for (const auto* sums : {&f.products, &f.xor_products})
        for (const product_text& one : *sums)
            for (const std::string& literal : one)
                names->insert(literal[0] == '/' ? literal.substr(1) : literal);
}

// "" when the two views do the same on every pin in every state, else the
// first pin and state where they do not.
std::string logic_difference(const shown_equations& a, const shown_equations& b, int pins)
{
    for (int pin = 1; pin <= pins; ++pin) {
        view_pin x = pin_of(a, pin);
        view_pin y = pin_of(b, pin);
        if (!x.shown && !y.shown)
            continue;
        std::string at = "pin " + std::to_string(pin) + ": ";
        if (x.shown != y.shown || x.registered != y.registered)
            return at + "shown or registered in one view only";
        std::set<std::string> names;
        for (const view_pin* p : {&x, &y}) {
            add_variables(p->enable, &names);
            add_variables(p->value, &names);
        }
        std::vector<std::string> order(names.begin(), names.end());
        for (uint64_t n = 0; n < (uint64_t{1} << order.size()); ++n) {
            levels state;
            for (size_t i = 0; i < order.size(); ++i)
                state[order[i]] = (n >> i) & 1;
            bool enabled = value_of(x.enable, state);
            if (enabled != value_of(y.enable, state))
                return at + "enable differs";
            bool compared = x.registered || enabled;  // a register's next state shows later
            if (compared && value_of(x.value, state) != value_of(y.value, state))
                return at + "value differs";
        }
    }
    return "";
}

class ReplacementWithJedutil : public ::testing::TestWithParam<device_case> {};

TEST_P(ReplacementWithJedutil, ShowsTheLogicOfTheSource)
{
    std::string jedutil = find_jedutil();
    if (jedutil.empty())
        GTEST_SKIP() << JEDUTIL_MISSING;
    const device& dev = named_device(GetParam().device);
    scratch_dir dir;
    std::mt19937 random(static_cast<unsigned>(dev.name.size() * 7919 + GetParam().mode.size()));
    const device_mode& mode = named_mode(dev, GetParam().mode);
    for (int design = 0; design < 6; ++design) {
        std::vector<uint8_t> fuses = viewable_design(dev, mode, random);
        dir.write("source.bin", map_of_fuses(fuses));
        ASSERT_EQ(0, run_program(JEDCONV, {"--device=" + dev.name, "source.bin", "source.jed"}, dir.path()).status);
        run_result to_gal = run_program(JEDCONV, {"--device=" + dev.name, "-g", "source.jed", "gal.jed"}, dir.path());
        ASSERT_EQ(0, to_gal.status) << to_gal.errors;

        run_result source_view = run_program(jedutil, {"-view", "source.jed", dev.name}, dir.path());
        run_result gal_view = run_program(jedutil, {"-view", "gal.jed", dev.replacement}, dir.path());
        ASSERT_EQ(0, source_view.status) << source_view.output << source_view.errors;
        ASSERT_EQ(0, gal_view.status) << gal_view.output << gal_view.errors;
        std::string unread;
        shown_equations source = jedutil_equations(source_view.output, {}, &unread);
        shown_equations gal = jedutil_equations(gal_view.output, {}, &unread);
        EXPECT_EQ("", unread) << "lines of jedutil's views not read";
        EXPECT_EQ("", logic_difference(source, gal, dev.pin_count))
            << dev.name << " design " << design << "\n" << shown_text(source) << dev.replacement << ":\n"
            << shown_text(gal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ReplacementWithJedutil,
    // Every mode of every device that has a replacement, from the device list.
    ::testing::ValuesIn(every_device_case()),
    [](const ::testing::TestParamInfo<device_case>& info) {
        return info.param.device + (info.param.mode.empty() ? "" : "_" + info.param.mode);
    });

}  // namespace
