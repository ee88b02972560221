// The device descriptions against a peer, MAME's jedutil (Debian package
// mame-tools), run as a program. For every device, random designs (random
// rows, random architecture fuses in legal settings, every mode of a GAL)
// go out as JEDEC files; what jedutil -view shows of each (per output pin:
// registered or not, polarity, enable, the set of products, each a set of
// literals) must be what the model reads from the same fuses. And a copy of a
// description with two columns or two cells swapped must disagree with
// jedutil, so the check sees the layout and not only the shape. Skipped where
// jedutil is not installed.
#include "devices/device_logic.h"
#include "devices/device_test_names.h"
#include "tests/jedutil_view.h"
#include "tests/program_runner.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::all_devices;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::cell_logic;
using fusekit::devices::CELL_XOR_REGISTERED;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_OE_PIN;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::literal;
using fusekit::devices::named_device;
using fusekit::devices::output_cell;
using fusekit::devices::product;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::PRODUCT_TRUE;
using fusekit::devices::read_device_logic;
using fusekit::devices::variable_text;

namespace {

product_text model_product(const product& term)
{
    product_text literals;
    for (const literal& one : term.literals)
        literals.insert((one.complemented ? "/" : "") + variable_text(one.var));
    return literals;
}

// What the model says a viewer must show. Like jedutil it leaves out pins
// never driven and products that are constant (never true, or always true:
// no literal to show).
shown_equations model_equations(const device_logic& logic)
{
    shown_equations equations;
    for (const cell_logic& cell : logic.cells) {
        shown_output shown;
        shown.registered = cell.kind != CELL_COMBINATIONAL;
        shown.active_high = cell.shown == ACTIVE_HIGH;
        if (cell.enable == ENABLE_NEVER)
            continue;
        if (cell.enable == ENABLE_TERM) {
            const product& term = logic.rows[static_cast<size_t>(cell.enable_row)];
            if (term.kind == PRODUCT_FALSE)
                continue;
            shown.enable = term.kind == PRODUCT_TRUE ? "vcc" : literals_text(model_product(term));
        } else {
            shown.enable = cell.enable == ENABLE_OE_PIN ? "OE" : "vcc";
        }
        for (int row : cell.sum_rows)
            if (logic.rows[static_cast<size_t>(row)].kind == PRODUCT_TERM)
                shown.products.insert(model_product(logic.rows[static_cast<size_t>(row)]));
        for (int row : cell.xor_rows)
            if (logic.rows[static_cast<size_t>(row)].kind == PRODUCT_TERM)
                shown.xor_products.insert(model_product(logic.rows[static_cast<size_t>(row)]));
        // With no product in its first sum, jedutil shows an XOR register's
        // second sum as its only one.
        if (shown.products.empty())
            std::swap(shown.products, shown.xor_products);
        equations.outputs[cell.pin] = shown;
        if (cell.complement_pin != 0) {
            shown.active_high = !shown.active_high;
            equations.outputs[cell.complement_pin] = shown;
        }
    }
    if (logic.preset_row >= 0 && logic.rows[static_cast<size_t>(logic.preset_row)].kind == PRODUCT_TERM)
        equations.preset.insert(model_product(logic.rows[static_cast<size_t>(logic.preset_row)]));
    if (logic.reset_row >= 0 && logic.rows[static_cast<size_t>(logic.reset_row)].kind == PRODUCT_TERM)
        equations.reset.insert(model_product(logic.rows[static_cast<size_t>(logic.reset_row)]));
    return equations;
}

// What jedutil shows of a device whose view reads the first row alone: that
// row's product as every cell's sum and enable, on an active-low register;
// nothing for a pin when the row is never true.
shown_equations first_row_equations(const device_logic& logic)
{
    shown_equations equations;
    const product& first = logic.rows[0];
    if (first.kind == PRODUCT_FALSE)
        return equations;
    for (const cell_logic& cell : logic.cells) {
        shown_output& shown = equations.outputs[cell.pin];
        shown.registered = true;
        shown.enable = first.kind == PRODUCT_TRUE ? "vcc" : literals_text(model_product(first));
        if (first.kind == PRODUCT_TERM)
            shown.products.insert(model_product(first));
    }
    return equations;
}

// A view that reads the first row alone also names every I/O pin's column
// a register's ("rf14"), where the part reads the pin: its registers read as
// those pins.
shown_equations registers_as_pins(const shown_equations& view)
{
    auto as_pins = [](const product_text& literals) {
        product_text pins;
        for (std::string one : literals) {
            size_t at = one.find("register ");
            pins.insert(at == std::string::npos ? one : one.replace(at, 9, "pin "));
        }
        return pins;
    };
    shown_equations equations = view;
    for (auto& output : equations.outputs) {
        std::set<product_text> products;
        for (const product_text& one : output.second.products)
            products.insert(as_pins(one));
        output.second.products = products;
        std::string& enable = output.second.enable;
        if (enable != "vcc" && enable != "OE") {
            product_text literals;
            for (size_t from = 0, to; from <= enable.size(); from = to + 3) {
                to = std::min(enable.find(" & ", from), enable.size());
                literals.insert(enable.substr(from, to - from));
            }
            enable = literals_text(as_pins(literals));
        }
    }
    return equations;
}

// One design with what jedutil showed of it.
struct viewed_design {
    size_t mode;
    std::vector<uint8_t> fuses;
    std::string view;
};

const int DESIGNS_PER_MODE = 4;

std::vector<std::string> device_names()
{
    std::vector<std::string> names;
    for (const device* one : all_devices())
        names.push_back(one->name);
    return names;
}

class DeviceWithJedutil : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        jedutil = find_jedutil();
        if (jedutil.empty())
            GTEST_SKIP() << JEDUTIL_MISSING;
        if (!jedutil_knows(jedutil, GetParam(), dir.path()))
            GTEST_SKIP() << "jedutil does not know the " << GetParam();
        dev = &named_device(GetParam());
        std::mt19937 rng(20260 + static_cast<unsigned>(GetParam().size() * 131 + GetParam().back()));
        for (size_t mode = 0; mode < dev->modes.size(); ++mode) {
            for (int design = 0; design < DESIGNS_PER_MODE; ++design) {
                viewed_design one = {mode, peer_design(*dev, dev->modes[mode], rng), ""};
                dir.write("design.jed", jedec_text(one.fuses));
                run_result run = run_program(jedutil, {"-view", "design.jed", dev->name}, dir.path());
                ASSERT_EQ(0, run.status) << run.output << run.errors;
                one.view = run.output;
                designs.push_back(one);
            }
        }
    }

    // The model's equations of a design under a description, against
    // jedutil's; "" when they agree, else both renderings.
    static std::string disagreement(const device& description, const viewed_design& design)
    {
        device_logic logic;
        fusekit::problem error;
        if (!read_device_logic(description, design.fuses, &logic, &error))
            return "model: " + error.what + "\n";
        std::string unread;
        shown_equations view = jedutil_equations(design.view, jedutil_signs_of(logic), &unread);
        bool first_row_only = VIEW_READS_FIRST_ROW_ONLY.count(description.name) != 0;
        if (first_row_only)
            view = registers_as_pins(view);
        std::string seen = shown_text(view);
        std::string expected = shown_text(first_row_only ? first_row_equations(logic) : model_equations(logic));
        if (!unread.empty())
            return "jedutil lines not read:\n" + unread;
        return seen == expected ? "" : "model:\n" + expected + "jedutil:\n" + seen;
    }

    std::string jedutil;
    scratch_dir dir;
    const device* dev = nullptr;
    std::vector<viewed_design> designs;
};

TEST_P(DeviceWithJedutil, ModelShowsWhatJedutilShows)
{
    for (const viewed_design& design : designs)
        EXPECT_EQ("", disagreement(*dev, design)) << "mode " << dev->modes[design.mode].name << "\n" << design.view;
}

// Two array inputs swapped (the first column pair and the last that reads
// another pin), or two cells' pins swapped (a single cell's pin and its
// complement pin); and where the device has them, the reset and preset rows
// swapped, every cell's config and polarity fuses swapped, the XOR registers'
// sums split a row early, the row-disable fuses one row off: the description
// is wrong, and the designs of each mode must show it (not every one need:
// two cells that a design leaves undriven and read back from their pins look
// the same swapped).
TEST_P(DeviceWithJedutil, SwappedColumnsOrCellsDisagree)
{
    for (size_t mode = 0; mode < dev->modes.size(); ++mode) {
        const device_mode& original = dev->modes[mode];
        std::vector<std::pair<std::string, device>> wrong;

        device columns = *dev;
        std::vector<int>& inputs = columns.modes[mode].array_inputs;
        size_t other = inputs.size() - 1;
        while (other > 0 && inputs[other] == inputs[0])
            --other;
        std::swap(inputs[0], inputs[other]);
        wrong.emplace_back("columns 0 and " + std::to_string(other) + " swapped", columns);

        device cells = *dev;
        std::vector<output_cell>& list = cells.modes[mode].cells;
        if (list.size() >= 2)
            std::swap(list.front().pin, list.back().pin);
        else
            std::swap(list.front().pin, list.front().complement_pin);
        // A view that reads the first row alone shows every cell alike.
        if (VIEW_READS_FIRST_ROW_ONLY.count(dev->name) == 0)
            wrong.emplace_back("cells swapped", cells);
        if (dev->or_array.terms > 0) {
            device joined = *dev;
            joined.or_array.first_fuse += joined.or_array.output_step;
            wrong.emplace_back("OR fuses read one output off", joined);
        }

        if (dev->reset_row >= 0 && dev->preset_row >= 0) {
            device shared = *dev;
            std::swap(shared.reset_row, shared.preset_row);
            wrong.emplace_back("reset and preset rows swapped", shared);
        }
        device fuses = *dev;
        device split = *dev;
        bool fuses_swapped = false, split_moved = false;
        for (size_t i = 0; i < original.cells.size(); ++i) {
            output_cell& cell = fuses.modes[mode].cells[i];
            if (cell.config_fuses.size() == 1 && cell.polarity_fuse >= 0) {
                std::swap(cell.config_fuses[0], cell.polarity_fuse);
                fuses_swapped = true;
            }
            for (cell_config& how : split.modes[mode].cells[i].configs)
                if (how.kind == CELL_XOR_REGISTERED) {
                    --how.xor_split;
                    split_moved = true;
                }
        }
        if (fuses_swapped)
            wrong.emplace_back("config and polarity fuses swapped", fuses);
        if (split_moved)
            wrong.emplace_back("XOR sums split a row early", split);
        if (dev->row_disable_first >= 0 && ROWS_KEPT_ENABLED.count(dev->name) == 0) {
            device disable = *dev;
            --disable.row_disable_first;
            wrong.emplace_back("row-disable fuses one row off", disable);
        }

        for (const auto& mutation : wrong) {
            int disagreeing = 0;
            for (const viewed_design& design : designs)
                if (design.mode == mode && !disagreement(mutation.second, design).empty())
                    ++disagreeing;
            EXPECT_GT(disagreeing, 0) << "mode " << original.name << ": " << mutation.first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceWithJedutil, ::testing::ValuesIn(device_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
