// The wiring of a chip read as a ROM, and the mode and cells of its device
// that such a reading shows.
#include "fusedec/frontend/rom_wiring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fusedec/frontend/device_pins.h"

using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::device;
using fusekit::devices::device_mode;
using fusekit::devices::ENABLE_ALWAYS;
using fusekit::devices::enable_has_term;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_OE_PIN;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::FEEDBACK_PIN;
using fusekit::devices::output_cell;
using fusekit::devices::PIN_POWER;
using fusekit::devices::pin_role;
using fusekit::devices::rows_of;

// A pin by number or by the name a header gave it; 0 when the word is neither.
static int pin_of_word(const std::string& word)
{
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return word.size() <= 3 ? std::atoi(word.c_str()) : 1000;
    for (size_t pin = 1; pin < pin_names.size(); ++pin)
        if (pin_names[pin] == word)
            return static_cast<int>(pin);
    return 0;
}

// The pins of one side of the wiring: words between commas.
static std::string parse_side(const std::string& text, const char* side, std::vector<int>* pins)
{
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string word = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (word.empty())
            return std::string("Empty pin in the wiring's ") + side + " lines";
        const int pin = pin_of_word(word);
        if (pin == 0)
            return "Pin '" + word + "' of the wiring is neither a number nor a name the header gives";
        pins->push_back(pin);
        if (comma == std::string::npos)
            return "";
        start = comma + 1;
    }
}

std::string parse_rom_wiring(const char* text, rom_wiring* wiring)
{
    const char* colon = std::strchr(text, ':');
    if (!colon || std::strchr(colon + 1, ':'))
        return std::string("The wiring '") + text + "' is not of the form A0,A1,...:D0,D1,...";
    *wiring = rom_wiring();
    std::string problem = parse_side(std::string(text, colon), "address", &wiring->address_pins);
    if (problem.empty())
        problem = parse_side(colon + 1, "data", &wiring->data_pins);
    return problem;
}

namespace {

// The configurations a cell may take: one, or one for each value of its
// config fuse; reserved ones left out.
std::vector<const cell_config*> configs_of(const output_cell& cell)
{
    std::vector<const cell_config*> configs;
    for (const cell_config& how : cell.configs)
        if (!how.reserved)
            configs.push_back(&how);
    return configs;
}

const output_cell* cell_of_pin(const device_mode& mode, int pin)
{
    for (const output_cell& cell : mode.cells)
        if (cell.pin == pin)
            return &cell;
    return nullptr;
}

const output_cell* cell_complemented_on(const device_mode& mode, int pin)
{
    for (const output_cell& cell : mode.cells)
        if (cell.complement_pin == pin)
            return &cell;
    return nullptr;
}

bool array_reads(const device_mode& mode, int pin)
{
    return std::find(mode.array_inputs.begin(), mode.array_inputs.end(), pin) != mode.array_inputs.end();
}

// Whether the array can read the level of an address pin: a dedicated input,
// or a pin whose cell can leave it undriven and read it back from the pin.
bool reads_address_pin(const device_mode& mode, int pin)
{
    if (!array_reads(mode, pin))
        return false;
    const output_cell* cell = cell_of_pin(mode, pin);
    if (!cell)
        return true;
    for (const cell_config* how : configs_of(*cell))
        if ((how->enable == ENABLE_NEVER || enable_has_term(how->enable)) && how->feedback == FEEDBACK_PIN)
            return true;
    return false;
}

// The combinational configuration a data pin's cell takes, or null.
const cell_config* data_config(const output_cell& cell, bool enables_needed)
{
    const cell_config* always = nullptr;
    const cell_config* by_pin = nullptr;
    for (const cell_config* how : configs_of(cell)) {
        if (how->kind != CELL_COMBINATIONAL)
            continue;
        if (how->enable == ENABLE_TERM)
            return how;  // an enable term can also always hold
        if (how->enable == ENABLE_ALWAYS && !always)
            always = how;
        // Enabled by the output-enable pin, which the reader holds low.
        if (how->enable == ENABLE_OE_PIN && !by_pin)
            by_pin = how;
    }
    if (enables_needed)
        return nullptr;
    return always ? always : by_pin;
}

// Why no mode takes the pin on a data line, in the first mode's terms.
std::string why_no_data_cell(const device& dev, int pin, bool enables_needed)
{
    const device_mode& mode = dev.modes.front();
    if (const output_cell* cell = cell_complemented_on(mode, pin))
        return "Pin " + std::to_string(pin) + " of the " + dev.name + " shows the complement of pin " +
               std::to_string(cell->pin) + ": wire pin " + std::to_string(cell->pin) + " alone";
    bool has_cell = false;
    bool combinational = false;
    for (const device_mode& each : dev.modes)
        if (const output_cell* cell = cell_of_pin(each, pin)) {
            has_cell = true;
            for (const cell_config* how : configs_of(*cell))
                combinational = combinational || how->kind == CELL_COMBINATIONAL;
        }
    if (!has_cell)
        return "Pin " + std::to_string(pin) + " of the " + dev.name + " is no output: it cannot be on a data line";
    if (!combinational)
        return "Pin " + std::to_string(pin) + " of the " + dev.name +
               " is a register's output: a register's state cannot be read as a ROM, only combinational outputs";
    if (enables_needed)
        return "Pin " + std::to_string(pin) + " of the " + dev.name +
               " has no enable term, yet the readings show it undriven at some addresses";
    return "No mode of the " + dev.name + " has pin " + std::to_string(pin) + " combinational with the other pins";
}

}  // namespace

std::string plan_rom_reading(const device& dev, const rom_wiring& wiring, bool enables_needed, rom_plan* plan)
{
    std::vector<int> seen;
    const std::vector<pin_role>& roles = dev.modes.front().pins;
    for (const std::vector<int>* side : {&wiring.address_pins, &wiring.data_pins}) {
        for (int pin : *side) {
            const std::string name = "Pin " + std::to_string(pin);
            if (pin < 1 || pin > dev.pin_count)
                return "The " + dev.name + " has no pin " + std::to_string(pin);
            if (roles[static_cast<size_t>(pin - 1)] == PIN_POWER)
                return name + " of the " + dev.name + " is a power pin";
            if (std::find(seen.begin(), seen.end(), pin) != seen.end())
                return name + " is wired twice";
            seen.push_back(pin);
        }
    }
    if (wiring.address_pins.size() > static_cast<size_t>(ROM_MAX_ADDRESS_LINES))
        return "A reading has at most " + std::to_string(ROM_MAX_ADDRESS_LINES) + " address lines, not " +
               std::to_string(wiring.address_pins.size());
    if (wiring.data_pins.size() > 64)
        return "A reading has at most 64 data lines";

    std::string first_problem;
    for (const device_mode& mode : dev.modes) {
        rom_plan found;
        found.dev = &dev;
        found.mode = &mode;
        std::string problem;
        for (int pin : wiring.address_pins)
            if (problem.empty() && !reads_address_pin(mode, pin))
                problem = "The array of the " + dev.name + (mode.name.empty() ? "" : " in " + mode.name + " mode") +
                          " cannot read pin " + std::to_string(pin) + ": it cannot be on an address line";
        for (int pin : wiring.data_pins) {
            if (!problem.empty())
                break;
            const output_cell* cell = cell_of_pin(mode, pin);
            const cell_config* how = cell ? data_config(*cell, enables_needed) : nullptr;
            if (!how) {
                problem = why_no_data_cell(dev, pin, enables_needed);
                break;
            }
            rom_cell data;
            data.pin = pin;
            data.cell = cell;
            data.config = how;
            // The sum takes the rows after the cell's own terms, or with an
            // OR array any of its shared terms.
            data.sum_rows = cell->or_output >= 0 ? dev.or_array.terms
                                                 : cell->first_row + cell->rows - rows_of(*cell, *how).first_sum;
            data.polarity_by_fuse = cell->polarity_fuse >= 0;
            data.fixed = cell->fixed_polarity;
            found.cells.push_back(data);
        }
        if (problem.empty()) {
            *plan = found;
            return "";
        }
        if (first_problem.empty())
            first_problem = problem;
    }
    return first_problem;
}
