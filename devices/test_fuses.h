// For tests: the fuses of a device built from its description, a mode, the
// cells' settings and rows written as text, so that one design can be laid
// into two devices whose columns differ. Header only; no program links it.
//
//   std::vector<uint8_t> fuses = mode_fuses(dev, "registered");
//   set_cell(dev, &fuses, 14, 0, 0);                // config fuse 0, polarity fuse 0
//   put_cell(dev, &fuses, 14, "", {"2 ~3", "r14"}); // sum rows; "" leaves the enable row
//
// A product is a list of literals separated by blanks: "2" pin 2, "~2" its
// complement, "r14" the register of pin 14, "s14" the sum of pin 14's cell
// (where the array reads it); "true" is a row with every fuse
// blown and "false" one with every fuse intact.
#pragma once

#include <cstdint>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/device_logic.h"

namespace fusekit::devices {

// Every fuse 0 (every row never true), but the selects of the named mode
// ("" for a device of one mode), each cell's config fuses at its first
// setting that is not reserved, and the row-disable fuses, 1 (rows in use).
// A mode the device lacks throws, so that a test of it cannot pass unchecked.
inline std::vector<uint8_t> mode_fuses(const device& dev, const std::string& mode_name)
{
    for (const device_mode& mode : dev.modes) {
        if (mode.name != mode_name)
            continue;
        std::vector<uint8_t> fuses = blank_fuses(dev, mode);
        for (const output_cell& cell : mode.cells)
            for (size_t index = 0; index < cell.configs.size(); ++index)
                if (!cell.configs[index].reserved) {
                    set_config_index(cell, static_cast<int>(index), &fuses);
                    break;
                }
        return fuses;
    }
    throw std::runtime_error("the " + dev.name + " has no mode '" + mode_name + "'");
}

// The description of the cell on pin in the mode the fuses select.
inline const output_cell& cell_in_effect(const device& dev, const std::vector<uint8_t>& fuses, int pin)
{
    device_logic logic;
    problem error;
    if (!read_device_logic(dev, fuses, &logic, &error))
        throw std::runtime_error(error.what);
    for (const output_cell& cell : logic.mode->cells)
        if (cell.pin == pin)
            return cell;
    throw std::runtime_error("no cell on pin " + std::to_string(pin));
}

// Sets the cell's config fuse and polarity fuse, where it has them.
inline void set_cell(const device& dev, std::vector<uint8_t>* fuses, int pin, int config, int polarity)
{
    const output_cell& cell = cell_in_effect(dev, *fuses, pin);
    set_config_index(cell, config, fuses);
    if (cell.polarity_fuse >= 0)
        (*fuses)[static_cast<size_t>(cell.polarity_fuse)] = static_cast<uint8_t>(polarity);
}

// Writes row as the product text, the columns found from what the array
// inputs read under the fuses as they stand (set the cells first).
inline void put_row(const device& dev, std::vector<uint8_t>* fuses, int row, const std::string& text)
{
    device_logic logic;
    problem error;
    if (!read_device_logic(dev, *fuses, &logic, &error))
        throw std::runtime_error(error.what);
    size_t first = static_cast<size_t>(row_fuse(dev, row));
    uint8_t fill = text == "false" ? 0 : 1;
    for (size_t column = 0; column < static_cast<size_t>(dev.columns); ++column)
        (*fuses)[first + column] = fill;
    if (text == "true" || text == "false")
        return;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        bool complemented = word[0] == '~';
        std::string name = complemented ? word.substr(1) : word;
        variable v = name[0] == 'r'   ? variable{VARIABLE_REGISTER, std::stoi(name.substr(1))}
                     : name[0] == 's' ? variable{VARIABLE_SUM, std::stoi(name.substr(1))}
                                      : variable{VARIABLE_PIN, std::stoi(name)};
        bool placed = false;
        for (size_t i = 0; i < logic.inputs.size() && !placed; ++i) {
            if (logic.inputs[i].var != v)
                continue;
            (*fuses)[first + 2 * i + (complemented != logic.inputs[i].inverted ? 1 : 0)] = 0;
            placed = true;
        }
        if (!placed)
            throw std::runtime_error(dev.name + " reads no " + variable_text(v));
    }
}

// Writes the cell's enable row (unless enable is "") and its first sum rows.
inline void put_cell(const device& dev, std::vector<uint8_t>* fuses, int pin, const std::string& enable,
                     const std::vector<std::string>& sums)
{
    device_logic logic;
    problem error;
    if (!read_device_logic(dev, *fuses, &logic, &error))
        throw std::runtime_error(error.what);
    for (const cell_logic& cell : logic.cells) {
        if (cell.pin != pin)
            continue;
        if (!enable.empty()) {
            if (cell.enable_row < 0)
                throw std::runtime_error("the cell on pin " + std::to_string(pin) + " has no enable row");
            put_row(dev, fuses, cell.enable_row, enable);
        }
        if (sums.size() > cell.sum_rows.size())
            throw std::runtime_error("too many rows for pin " + std::to_string(pin));
        for (size_t i = 0; i < sums.size(); ++i)
            put_row(dev, fuses, cell.sum_rows[i], sums[i]);
        return;
    }
    throw std::runtime_error("no cell on pin " + std::to_string(pin));
}

// The logic fuses read as a device's design; throws what the reader says
// when they are no design of it.
inline device_logic logic_of(const device& dev, const std::vector<uint8_t>& fuses)
{
    device_logic logic;
    problem error;
    if (!read_device_logic(dev, fuses, &logic, &error))
        throw std::runtime_error(error.what);
    return logic;
}

// The fuses of a device in one mode with each cell's config fuse at random
// among its settings that are not reserved, and random polarity fuses; the
// array is left as the mode's fuses have it.
inline std::vector<uint8_t> randomly_configured(const device& dev, const device_mode& mode, std::mt19937& random)
{
    std::vector<uint8_t> fuses = mode_fuses(dev, mode.name);
    for (const output_cell& cell : mode.cells) {
        std::vector<int> settings;
        for (int value = 0; value < static_cast<int>(cell.configs.size()); ++value)
            if (!cell.configs[static_cast<size_t>(value)].reserved)
                settings.push_back(value);
        set_cell(dev, &fuses, cell.pin, settings[random() % settings.size()], static_cast<int>(random() % 2));
    }
    return fuses;
}

// A random design of a device in one mode: rows of up to three literals
// (or never or always true) over what the array reads, random polarity
// fuses, and each cell's config fuse at random among its settings that are
// not reserved. Cells of more than eight rows keep eight live rows at most,
// so that a GAL16V8 cell can hold them; an enable row apart from a cell's
// rows is random too; an OR array's terms are random, and each output is
// joined to seven of them at most, so that a GAL cell with an enable term
// holds them.
inline std::vector<uint8_t> random_fuses(const device& dev, const device_mode& mode, std::mt19937& random)
{
    std::vector<uint8_t> fuses = randomly_configured(dev, mode, random);
    device_logic configured;
    problem error;
    if (!read_device_logic(dev, fuses, &configured, &error))
        throw std::runtime_error(error.what);
    auto random_row = [&](bool live) {
        std::string row;
        int style = static_cast<int>(random() % 10);
        if (!live || style == 0)
            return std::string("false");
        if (style == 1)
            return std::string("true");
        int literals = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < literals; ++k) {
            const array_input_logic& input = configured.inputs[random() % configured.inputs.size()];
            std::string name = input.var.kind == VARIABLE_PIN        ? std::to_string(input.var.pin)
                               : input.var.kind == VARIABLE_REGISTER ? "r" + std::to_string(input.var.pin)
                                                                     : "s" + std::to_string(input.var.pin);
            row += (k ? " " : "") + std::string(random() % 2 ? "~" : "") + name;
        }
        return row;
    };
    for (const output_cell& cell : mode.cells) {
        for (int i = 0; i < cell.rows; ++i)
            put_row(dev, &fuses, cell.first_row + i, random_row(i < 8));
        if (cell.enable_row >= 0)
            put_row(dev, &fuses, cell.enable_row, random_row(true));
    }
    const or_array_layout& array = dev.or_array;
    for (int t = 0; t < array.terms; ++t)
        put_row(dev, &fuses, array.first_row + t, random_row(true));
    for (int o = 0; o < array.outputs; ++o) {
        int joined = 0;
        for (int t = 0; t < array.terms; ++t) {
            bool join = joined < 7 && random() % 4 == 0;
            joined += join ? 1 : 0;
            fuses[static_cast<size_t>(or_array_fuse(array, t, o))] = join ? 0 : 1;
        }
    }
    return fuses;
}

}  // namespace fusekit::devices
