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
#include "tests/jedutil_peer.h"
#include "tests/program_runner.h"

#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a viewer shows of one output pin. Literals are "pin 2", "/register
// 17" (variable_text of the canonical variable, "/" for the complement).
using product_text = std::set<std::string>;
struct shown_output {
    bool registered = false;
    bool active_high = false;
    std::string enable;  // "vcc", "OE", or the literals of the enable term
    std::set<product_text> products;
    std::set<product_text> xor_products;  // the second sum of an XOR register
};
struct shown_equations {
    std::map<int, shown_output> outputs;  // by pin
    std::set<product_text> preset, reset;  // the shared rows, when not constant
};

std::string literals_text(const product_text& literals)
{
    std::string text;
    for (const std::string& one : literals)
        text += (text.empty() ? "" : " & ") + one;
    return text;
}

// One line per pin, for comparison and for the failure message.
void render_products(std::ostringstream& text, const std::set<product_text>& products)
{
    for (const product_text& one : products)
        text << " [" << literals_text(one) << "]";
}

std::string render(const shown_equations& equations)
{
    std::ostringstream text;
    for (const auto& output : equations.outputs) {
        const shown_output& shown = output.second;
        text << "pin " << output.first << (shown.registered ? " registered" : "")
             << (shown.active_high ? " high" : " low") << ", oe " << shown.enable << ":";
        render_products(text, shown.products);
        if (!shown.xor_products.empty()) {
            text << " xor";
            render_products(text, shown.xor_products);
        }
        text << "\n";
    }
    if (!equations.preset.empty()) {
        text << "preset:";
        render_products(text, equations.preset);
        text << "\n";
    }
    if (!equations.reset.empty()) {
        text << "reset:";
        render_products(text, equations.reset);
        text << "\n";
    }
    return text.str();
}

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

// The registers whose columns jedutil names otherwise than the model: it
// names a column that reads a register after the register's pin, whatever
// the column reads, and a 22V10 register's column reads its /Q, which an
// active-high pin shows inverted. Where the description has such a column,
// jedutil's "rf23" is the complement of the register's level. (So jedutil
// cannot check that a description reads /Q there; the shape of the cell
// can.)
std::set<int> registers_read_inverted(const device_logic& logic)
{
    std::set<int> pins;
    for (const cell_logic& cell : logic.cells)
        if (cell.kind != CELL_COMBINATIONAL && cell.feedback == FEEDBACK_REGISTER_QBAR && cell.shown == ACTIVE_HIGH)
            pins.insert(cell.pin);
    return pins;
}

// A literal of jedutil's: "i2", "/o18", "rf17" (a register, as its pin shows
// it, or inverted where the register is one of inverted); "" when it is none
// of them.
std::string jedutil_literal(std::string word, const std::set<int>& inverted)
{
    std::string sign;
    if (!word.empty() && word[0] == '/') {
        sign = "/";
        word = word.substr(1);
    }
    size_t digits = word.rfind("rf", 0) == 0 ? 2 : word.rfind("i", 0) == 0 || word.rfind("o", 0) == 0 ? 1 : 0;
    if (digits == 0 || digits == word.size() || word.find_first_not_of("0123456789", digits) != std::string::npos)
        return "";
    variable v = {digits == 2 ? VARIABLE_REGISTER : VARIABLE_PIN, std::stoi(word.substr(digits))};
    if (v.kind == VARIABLE_REGISTER && inverted.count(v.pin) != 0)
        sign = sign.empty() ? "/" : "";
    return sign + variable_text(v);
}

product_text jedutil_product(const std::string& text, const std::set<int>& inverted, bool* readable)
{
    product_text literals;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word == "&")
            continue;
        std::string one = jedutil_literal(word, inverted);
        *readable = *readable && !one.empty();
        literals.insert(one);
    }
    return literals;
}

// The pin of an output name, "o19" or "rf14", and whether it is a register.
int jedutil_pin(const std::string& name, bool* registered)
{
    *registered = name.rfind("rf", 0) == 0;
    size_t digits = *registered ? 2 : name.rfind("o", 0) == 0 ? 1 : 0;
    if (digits == 0 || digits == name.size() || name.find_first_not_of("0123456789", digits) != std::string::npos)
        return 0;
    return std::stoi(name.substr(digits));
}

// The products of a sum as jedutil writes them, separated by "+".
void read_products(const std::string& sum, const std::set<int>& inverted, std::set<product_text>* products,
                   bool* readable)
{
    std::istringstream parts(sum);
    std::string one;
    while (std::getline(parts, one, '+'))
        if (one.find_first_not_of(' ') != std::string::npos)
            products->insert(jedutil_product(one, inverted, readable));
}

// What jedutil prints after the equations of a 5893-fuse ATF22V10 file; it
// says nothing of the logic (see PIN_LEFT_OUT).
const char POWER_DOWN_NOTE[] = "Pin 4 (DIP/SOIC package) and Pin 5 (PLCC package) Controls Power Down Mode";

// The equations of jedutil -view: "/o19 = a & b +" with further products on
// indented lines, "rf14 := ..." for a register (an XOR register's two sums
// joined by ":+:"), "o19.oe = vcc", "rf14.oe = OE" or a product, and the
// shared rows under "Synchronous Preset:" and "Asynchronous Reset:". Lines it
// cannot read go to *unread.
shown_equations jedutil_equations(const std::string& view, const std::set<int>& inverted, std::string* unread)
{
    shown_equations equations;
    size_t start = view.find("Equations:");
    if (start == std::string::npos) {
        *unread += view;
        return equations;
    }
    std::istringstream lines(view.substr(start + 10));
    std::string line;
    // Under a preset or reset heading, until its product (a blank line comes
    // between them).
    std::set<product_text>* shared = nullptr;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(' ') == std::string::npos || line == POWER_DOWN_NOTE)
            continue;
        bool readable = true, registered = false;
        if (line == "Synchronous Preset:" || line == "Asynchronous Reset:") {
            shared = line[0] == 'S' ? &equations.preset : &equations.reset;
            continue;
        }
        if (shared) {
            read_products(line, inverted, shared, &readable);
            shared = nullptr;
            if (!readable)
                *unread += line + "\n";
            continue;
        }
        size_t oe = line.find(".oe = ");
        if (oe != std::string::npos) {
            int pin = jedutil_pin(line.substr(0, oe), &registered);
            std::string enable = line.substr(oe + 6);
            if (enable != "vcc" && enable != "OE")
                enable = literals_text(jedutil_product(enable, inverted, &readable));
            equations.outputs[pin].enable = enable;
            if (pin == 0 || !readable)
                *unread += line + "\n";
            continue;
        }
        size_t equals = line.find(" := ");
        size_t width = 4;
        if (equals == std::string::npos) {
            equals = line.find(" = ");
            width = 3;
        }
        if (equals == std::string::npos) {
            *unread += line + "\n";
            continue;
        }
        std::string name = line.substr(0, equals);
        bool active_high = name.empty() || name[0] != '/';
        int pin = jedutil_pin(active_high ? name : name.substr(1), &registered);
        std::string sum = line.substr(equals + width);
        auto ends_with = [&](const std::string& tail) {
            return sum.size() >= tail.size() && sum.compare(sum.size() - tail.size(), tail.size(), tail) == 0;
        };
        while ((ends_with(" +") || ends_with(":+:")) && std::getline(lines, line))
            sum += " " + line;
        shown_output& shown = equations.outputs[pin];
        shown.registered = registered && width == 4;
        shown.active_high = active_high;
        size_t split = sum.find(":+:");
        read_products(sum.substr(0, split), inverted, &shown.products, &readable);
        if (split != std::string::npos)
            read_products(sum.substr(split + 3), inverted, &shown.xor_products, &readable);
        if (pin == 0 || !readable || registered != (width == 4))
            *unread += name + " = " + sum + "\n";
    }
    // An enable term never true: some devices' views leave the pin out, others
    // (the 22V10s, the PAL20Xs) show it with an empty enable. Either way the
    // pin is never driven.
    for (auto output = equations.outputs.begin(); output != equations.outputs.end();)
        output = output->second.enable.empty() ? equations.outputs.erase(output) : std::next(output);
    return equations;
}

// A JEDEC file of the fuses: jedutil reads the fuse count and the L lines
// and needs neither checksum, so the transmission checksum is left 0000.
std::string jedec_text(const std::vector<uint8_t>& fuses)
{
    std::string text = "\x02*QF" + std::to_string(fuses.size()) + "*\n";
    for (size_t first = 0; first < fuses.size(); first += 32) {
        text += "L" + std::to_string(first) + " ";
        for (size_t i = first; i < first + 32 && i < fuses.size(); ++i)
            text += static_cast<char>('0' + (fuses[i] ? 1 : 0));
        text += "*\n";
    }
    return text + "\x03" "0000\n";
}

// A random design for a mode of dev: rows of a few literals, with now and
// then a row never true (every fuse intact) or always true (every fuse
// blown); every fuse outside the array random, but the mode's selects, no
// reserved cell setting, and nine rows in ten enabled. No row holds an input
// in both forms among other literals: jedutil shows such a row without that
// input, as a product that can be true, so its view of it is not logic to
// compare (the model reads the row as never true). A pin_left_out other than
// 0 is in no row.
std::vector<uint8_t> random_design(const device& dev, const device_mode& mode, bool rows_enabled,
                                   int pin_left_out, std::mt19937& rng)
{
    std::vector<uint8_t> fuses(static_cast<size_t>(dev.fuse_count));
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    for (int row = 0; row < dev.rows; ++row) {
        int style = static_cast<int>(rng() % 100);
        for (int pair = 0; pair < dev.columns / 2; ++pair) {
            size_t at = static_cast<size_t>(row * dev.columns + 2 * pair);
            int pick = static_cast<int>(rng() % 8);
            fuses[at] = style < 6 ? 0 : style < 12 ? 1 : pick != 0;
            fuses[at + 1] = style < 6 ? 0 : style < 12 ? 1 : pick != 1;
            if (mode.array_inputs[static_cast<size_t>(pair)] == pin_left_out)
                fuses[at] = fuses[at + 1] = 1;
        }
    }
    for (int fuse = dev.rows * dev.columns; fuse < dev.fuse_count; ++fuse)
        fuses[static_cast<size_t>(fuse)] = rng() % 2;
    if (dev.row_disable_first >= 0)
        for (int row = 0; row < dev.rows; ++row)
            fuses[static_cast<size_t>(dev.row_disable_first + row)] = rows_enabled || chance(90);
    for (const fuse_setting& setting : mode.selects)
        fuses[static_cast<size_t>(setting.fuse)] = static_cast<uint8_t>(setting.value);
    for (const output_cell& cell : mode.cells)
        if (cell.config_fuse >= 0 && cell.configs[fuses[static_cast<size_t>(cell.config_fuse)]].reserved)
            fuses[static_cast<size_t>(cell.config_fuse)] ^= 1;
    return fuses;
}

// Where jedutil reads a device otherwise than its documentation, the designs
// keep clear of it. jedutil passes over the PTD fuses of a PALCE16V8's sum
// rows (not of its enable rows), which the part has as the GAL16V8 has them,
// so the PALCE16V8's designs keep every row enabled.
const std::set<std::string> ROWS_KEPT_ENABLED = {"PALCE16V8"};
// jedutil reads every ATF22V10 file of 5893 fuses, whatever its power-down
// fuse says, as using pin 4 for the power-down and not in the array: it
// leaves pin 4 out of the inputs and drops its literals from the rows. The
// kit keeps pin 4 in the array, as it is in the other 22V10s, so the
// ATF22V10's designs leave pin 4 out of every row.
const std::map<std::string, int> PIN_LEFT_OUT = {{"ATF22V10", 4}};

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
        run_result list = run_program(jedutil, {"-viewlist"}, dir.path());
        std::istringstream known(list.output);
        std::string name;
        bool listed = false;
        while (known >> name)
            listed = listed || name == GetParam();
        if (!listed)
            GTEST_SKIP() << "jedutil does not know the " << GetParam();
        dev = find_device(GetParam());
        ASSERT_NE(nullptr, dev);
        std::mt19937 rng(20260 + static_cast<unsigned>(GetParam().size() * 131 + GetParam().back()));
        for (size_t mode = 0; mode < dev->modes.size(); ++mode) {
            for (int design = 0; design < DESIGNS_PER_MODE; ++design) {
                bool rows_enabled = ROWS_KEPT_ENABLED.count(dev->name) != 0;
                auto left_out = PIN_LEFT_OUT.find(dev->name);
                int pin_left_out = left_out == PIN_LEFT_OUT.end() ? 0 : left_out->second;
                viewed_design one = {mode, random_design(*dev, dev->modes[mode], rows_enabled, pin_left_out, rng), ""};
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
        std::string error = read_device_logic(description, design.fuses, &logic);
        if (!error.empty())
            return "model: " + error + "\n";
        std::string unread;
        std::string seen = render(jedutil_equations(design.view, registers_read_inverted(logic), &unread));
        std::string expected = render(model_equations(logic));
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
        wrong.emplace_back("cells swapped", cells);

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
            if (cell.config_fuse >= 0 && cell.polarity_fuse >= 0) {
                std::swap(cell.config_fuse, cell.polarity_fuse);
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
