// Images of chips read as ROMs, and the random designs they are read from.
#include "tests/rom_images.h"

#include <algorithm>

#include "devices/logic_states.h"
#include "devices/test_fuses.h"

using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::cell_driving;
using fusekit::devices::cell_logic;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::ENABLE_ALWAYS;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_TERM_AND_OE_PIN;
using fusekit::devices::enable_value;
using fusekit::devices::FEEDBACK_PIN;
using fusekit::devices::level_of;
using fusekit::devices::or_array_fuse;
using fusekit::devices::or_array_layout;
using fusekit::devices::output_cell;
using fusekit::devices::output_value;
using fusekit::devices::put_row;
using fusekit::devices::randomly_configured;
using fusekit::devices::set_cell;
using fusekit::devices::state_set;
using fusekit::devices::VARIABLE_PIN;

// Lists come out in the order the vectors hold them, which matters because position is meaning: in
// read_chip the first pin of each list is bit 0.
std::string rom_wiring_text(const rom_images& images)
{
    std::string text;
    for (const std::vector<int>* side : {&images.address_pins, &images.data_pins}) {
        // The address of the list tells the sides apart, so the colon lands once, before the data
        // pins, even when a list is empty.
        if (side == &images.data_pins)
            text += ":";
        for (size_t i = 0; i < side->size(); ++i)
            text += (i ? "," : "") + std::to_string((*side)[i]);
    }
    return text;
}

// Evaluates the logic for 64 addresses at a time: bit s of each 64-bit value belongs to address
// first + s. The cell lookup is dereferenced unchecked, so each data pin must have a driving cell.
rom_images read_chip(const device_logic& logic, const std::vector<int>& address_pins, const std::vector<int>& data_pins)
{
    rom_images r{address_pins, data_pins, "", ""};
    const size_t words = size_t{1} << address_pins.size();
    // Rounded up to whole bytes per address: 10 data pins take 2 bytes, so 10 address pins give
    // images of 1024 * 2 = 2048 bytes.
    const size_t bytes = (data_pins.size() + 7) / 8;
    r.high.assign(words * bytes, '\0');
    r.low.assign(words * bytes, '\0');
    for (size_t first = 0; first < words; first += 64) {
        // Made anew for each batch, because levels are only ORed in below and bits of the batch
        // before would stay set.
        state_set states;
        // Address pin i carries bit i of the address: address 5 (binary 101) raises pins 0 and 2
        // of the list in bit 5. With fewer than six address pins the second bound on s ends the
        // batch early.
        for (size_t i = 0; i < address_pins.size(); ++i)
            for (size_t s = 0; s < 64 && first + s < words; ++s)
                if ((first + s) >> i & 1)
                    level_of(states, {VARIABLE_PIN, address_pins[i]}) |= uint64_t{1} << s;
        for (size_t d = 0; d < data_pins.size(); ++d) {
            bool complemented = false;
            const cell_logic* cell = cell_driving(logic, data_pins[d], &complemented);
            const uint64_t driven = enable_value(logic, *cell, states);
            // A pin that is the cell's complement shows the opposite level, so all 64 results are
            // flipped at once.
            const uint64_t shown = output_value(logic, *cell, states) ^ (complemented ? ~uint64_t{0} : 0);
            for (size_t s = 0; s < 64 && first + s < words; ++s) {
                const bool on = shown >> s & 1;
                const bool is_driven = driven >> s & 1;
                // Data pin 9 of the list goes to the second byte of its word, bit 1 (mask 2).
                const size_t at = (first + s) * bytes + d / 8;
                const char bit = static_cast<char>(1 << (d % 8));
                // An undriven pin reads 1 in high and 0 in low, while a driven one reads the same
                // in both, so comparing the images tells the two apart.
                if (!is_driven || on)
                    r.high[at] |= bit;
                if (is_driven && on)
                    r.low[at] |= bit;
            }
        }
    }
    return r;
}

std::vector<int> dedicated_inputs(const device_mode& mode)
{
    std::vector<int> pins;
    for (int pin : mode.array_inputs)
        if (std::none_of(mode.cells.begin(), mode.cells.end(),
                         [pin](const output_cell& cell) { return cell.pin == pin || cell.complement_pin == pin; }))
            pins.push_back(pin);
    std::sort(pins.begin(), pins.end());
    // unique drops only neighbouring duplicates, so the sort has to come first.
    pins.erase(std::unique(pins.begin(), pins.end()), pins.end());
    return pins;
}

static bool contains(const std::vector<int>& pins, int pin)
{
    return std::find(pins.begin(), pins.end(), pin) != pins.end();
}

// Starts from a random configuration, then overrides the cells on address pins, then writes the
// rows. address_pins must not be empty, since literals are picked modulo its size.
std::vector<uint8_t> design_over(const device& dev, const device_mode& mode, const std::vector<int>& address_pins,
                                 int max_terms, std::mt19937& random)
{
    std::vector<uint8_t> fuses = randomly_configured(dev, mode, random);
    for (const output_cell& cell : mode.cells) {
        if (!contains(address_pins, cell.pin))
            continue;
        // An address pin's cell must leave it undriven and read it back.
        for (size_t value = 0; value < cell.configs.size(); ++value) {
            const cell_config& how = cell.configs[value];
            // The loop goes on after a match, so the last fitting configuration stays; with none,
            // the random one is kept.
            if (!how.reserved && how.kind == CELL_COMBINATIONAL && how.feedback == FEEDBACK_PIN &&
                how.enable != ENABLE_ALWAYS)
                set_cell(dev, &fuses, cell.pin, static_cast<int>(value), 0);
        }
    }
    for (const output_cell& cell : mode.cells) {
        const bool is_address = contains(address_pins, cell.pin);
        for (int i = 0; i < cell.rows; ++i) {
            std::string row;
            // A row that always holds makes its sum a constant, so only a
            // cell's first row (an enable, where the cell has one) may.
            const int style = static_cast<int>(random() % 8);
            // With max_terms 4, rows 0 to 4 may be live and the rest are false. An address pin's
            // cell gets false in every row, its enable row included.
            if (is_address || i > max_terms || style == 0) {
                row = "false";
            } else if (style == 1 && i == 0) {
                row = "true";
            } else {
                // One to four literals, such as "3 ~7". Pins may repeat, and a row that draws both
                // 3 and ~3 never holds.
                const int literals = 1 + static_cast<int>(random() % 4);
                for (int k = 0; k < literals; ++k)
                    row += (k ? " " : "") + std::string(random() % 2 ? "~" : "") +
                           std::to_string(address_pins[random() % address_pins.size()]);
            }
            put_row(dev, &fuses, cell.first_row + i, row);
        }
    }
    // An OR array's shared terms, each joined to outputs at random.
    const or_array_layout& array = dev.or_array;
    // With max_terms 4, at most 17 shared terms (0 to 16) are written, each joined to about a
    // third of the outputs.
    for (int t = 0; t < array.terms && t <= 4 * max_terms; ++t) {
        std::string row;
        const int literals = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < literals; ++k)
            row += (k ? " " : "") + std::string(random() % 2 ? "~" : "") +
                   std::to_string(address_pins[random() % address_pins.size()]);
        put_row(dev, &fuses, array.first_row + t, row);
        for (int o = 0; o < array.outputs; ++o)
            fuses[static_cast<size_t>(or_array_fuse(array, t, o))] = random() % 3 == 0 ? 0 : 1;  // intact joins the term to the output
    }
    return fuses;
}

// Pins keep the order of the logic's cells, and only a cell's main pin is listed, not its
// complement pin.
std::vector<int> combinational_outputs(const device_logic& logic, const std::vector<int>& address_pins)
{
    std::vector<int> pins;
    for (const cell_logic& cell : logic.cells)
        if (cell.kind == CELL_COMBINATIONAL && cell.enable != ENABLE_NEVER && cell.enable != ENABLE_TERM_AND_OE_PIN &&
            !contains(address_pins, cell.pin))
            pins.push_back(cell.pin);
    return pins;
}
