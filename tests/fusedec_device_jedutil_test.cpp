// fusedec's equations of every device against a peer, MAME's jedutil, run as
// a program: for random designs of every mode of every device, the logic
// that fusedec prints of a JEDEC file, read back from its own notation, must
// be what jedutil -view shows of the same file (per output pin: registered
// or not, polarity, enable, the products of each sum; the shared reset and
// preset). The lines are read as fusedec(1) defines them, knowing nothing of
// the device but which pin is its output enable: a literal names a pin's
// level, or the register of a pin whose lines are ":=" ones. Skipped where
// jedutil is not installed.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "tests/device_terms.h"
#include "tests/jedutil_peer.h"
#include "tests/jedutil_view.h"
#include "tests/program_runner.h"

namespace {

const std::string FUSEDEC = FUSEDEC_PATH;

product_text literals_of(const term_line& line, const std::set<int>& registers)
{
    product_text literals;
    for (const auto& [pin, complemented] : line.literals) {
        variable v = {registers.count(pin) != 0 ? VARIABLE_REGISTER : VARIABLE_PIN, pin};
        literals.insert((complemented ? "/" : "") + variable_text(v));
    }
    return literals;
}

// What fusedec's lines say a viewer must show. Like jedutil, pins never
// driven and terms without a literal are left out; the enable of the output
// enable pin oe_pin ("cs = ~11") is jedutil's "OE".
shown_equations fusedec_equations(const std::string& text, int oe_pin)
{
    const std::vector<term_line> lines = read_term_lines(text);
    std::set<int> registers;
    for (const term_line& line : lines)
        if ((line.part.empty() || line.part == "xor") && line.clocked)
            registers.insert(line.pin);
    shown_equations equations;
    std::set<int> never_driven;
    for (const term_line& line : lines) {
        shown_output& shown = equations.outputs[line.pin];
        if (line.part == "cs") {
            if (line.kind == PRODUCT_FALSE)
                never_driven.insert(line.pin);
            else if (line.kind == PRODUCT_TRUE)
                shown.enable = "vcc";
            else if (line.literals.size() == 1 && line.literals[0].first == oe_pin && line.literals[0].second)
                shown.enable = "OE";
            else
                shown.enable = literals_text(literals_of(line, registers));
            continue;
        }
        if (line.kind != PRODUCT_TERM)
            continue;
        product_text product = literals_of(line, registers);
        if (line.part == "ar")
            equations.reset.insert(product);
        else if (line.part == "sp")
            equations.preset.insert(product);
        else
            (line.part == "xor" ? shown.xor_products : shown.products).insert(product);
    }
    for (const term_line& line : lines) {
        shown_output& shown = equations.outputs[line.pin];
        if (line.part != "cs") {
            shown.registered = registers.count(line.pin) != 0;
            shown.active_high = !line.active_low;
        }
    }
    for (auto output = equations.outputs.begin(); output != equations.outputs.end();) {
        shown_output& shown = output->second;
        if (shown.enable.empty() && never_driven.count(output->first) == 0)
            shown.enable = "vcc";  // no cs line: always driven
        // With no product in its first sum, jedutil shows an XOR register's
        // second sum as its only one.
        if (shown.products.empty())
            std::swap(shown.products, shown.xor_products);
        output = never_driven.count(output->first) != 0 ? equations.outputs.erase(output) : std::next(output);
    }
    return equations;
}

const int DESIGNS_PER_MODE = 6;

std::vector<std::string> device_names()
{
    std::vector<std::string> names;
    for (const device* one : all_devices())
        names.push_back(one->name);
    return names;
}

class FusedecWithJedutil : public ::testing::TestWithParam<std::string> {};

TEST_P(FusedecWithJedutil, EquationsShowWhatJedutilShows)
{
    const std::string jedutil = find_jedutil();
    if (jedutil.empty())
        GTEST_SKIP() << JEDUTIL_MISSING;
    scratch_dir dir;
    if (!jedutil_knows(jedutil, GetParam(), dir.path()))
        GTEST_SKIP() << "jedutil does not know the " << GetParam();
    const device& dev = *find_device(GetParam());
    std::mt19937 rng(4711 + static_cast<unsigned>(GetParam().size() * 977 + GetParam().back()));
    for (const device_mode& mode : dev.modes) {
        for (int design = 0; design < DESIGNS_PER_MODE; ++design) {
            const std::vector<uint8_t> fuses = peer_design(dev, mode, rng);
            device_logic logic;
            ASSERT_EQ("", read_device_logic(dev, fuses, &logic));
            dir.write("design.jed", jedec_text(fuses));
            run_result view = run_program(jedutil, {"-view", "design.jed", dev.name}, dir.path());
            ASSERT_EQ(0, view.status) << view.output << view.errors;
            run_result run = run_program(FUSEDEC, {"--device=" + dev.name, "design.jed"}, dir.path());
            ASSERT_EQ(0, run.status) << run.output;
            std::string unread;
            std::string seen = shown_text(jedutil_equations(view.output, registers_read_inverted(logic), &unread));
            EXPECT_EQ("", unread);
            EXPECT_EQ(seen, shown_text(fusedec_equations(run.output, logic.oe_pin)))
                << "mode " << mode.name << "\nfusedec:\n" << run.output << "jedutil:\n" << view.output;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, FusedecWithJedutil, ::testing::ValuesIn(device_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
