// The equations of a chip read as a ROM: enables as the one term each cell
// has for them, sums minimized in the polarity the cell shows, and a proof on
// every address before anything is written.
#include "fusedec/frontend/rom_equations.h"

#include <algorithm>

#include "fusedec/frontend/device_pins.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/equations.h"
#include "minimize/function_table.h"
#include "minimize/minimize.h"

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::ACTIVE_LOW;
using fusekit::devices::ENABLE_OE_PIN;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::output_cell;
using fusekit::devices::PIN_OE;
using fusekit::devices::pin_with_role;
using fusekit::devices::polarity;

using fusekit::problem;
using fusekit::minimize::function_table;
using fusekit::minimize::minimize_options;
using fusekit::minimize::minimized;
using fusekit::minimize::sop_cover;
using fusekit::minimize::sop_cube;
using fusekit::minimize::table_of_zeros;

namespace {

int bits_set(uint64_t word)
{
    int count = 0;
    for (; word; word &= word - 1)
        ++count;
    return count;
}

int lowest_bit(uint64_t word)
{
    int bit = 0;
    while (!(word >> bit & 1))
        ++bit;
    return bit;
}

// Bit j of the mask is set where address line i (below 6) is 1 in the j-th
// address of a word.
uint64_t low_line_ones(int i)
{
    static const uint64_t masks[6] = {0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu, 0xF0F0F0F0F0F0F0F0u,
                                      0xFF00FF00FF00FF00u, 0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u};
    return masks[i];
}

// The addresses of word w of a plane where the cube holds.
uint64_t cube_word(const sop_cube& cube, uint64_t w)
{
    if (sop_is_void(cube))
        return 0;
    const uint64_t high = w << 6;  // address lines 6 and up of this word
    if ((cube.ones & ~uint64_t{63} & ~high) != 0 || (cube.zeros & ~uint64_t{63} & high) != 0)
        return 0;
    uint64_t mask = ~uint64_t{0};
    for (int i = 0; i < 6; ++i) {
        if (cube.ones >> i & 1)
            mask &= low_line_ones(i);
        if (cube.zeros >> i & 1)
            mask &= ~low_line_ones(i);
    }
    return mask;
}

uint64_t cover_word(const sop_cover& cover, uint64_t w)
{
    uint64_t value = 0;
    for (const sop_cube& cube : cover)
        value |= cube_word(cube, w);
    return value;
}

// The smallest cube that holds at every driven address; *exact is whether it
// holds at those alone.
sop_cube driven_cube(const rom_tables& tables, const rom_line& line, uint64_t* driven_count, bool* exact)
{
    uint64_t seen_one = 0;
    uint64_t seen_zero = 0;
    uint64_t count = 0;
    const int lines = tables.address_lines;
    for (size_t w = 0; w < line.driven.size(); ++w) {
        const uint64_t driven = line.driven[w] & rom_used_bits(tables);
        if (!driven)
            continue;
        count += static_cast<uint64_t>(bits_set(driven));
        for (int i = 0; i < std::min(lines, 6); ++i) {
            if (driven & low_line_ones(i))
                seen_one |= uint64_t{1} << i;
            if (driven & ~low_line_ones(i))
                seen_zero |= uint64_t{1} << i;
        }
        for (int i = 6; i < lines; ++i)
            (w >> (i - 6) & 1 ? seen_one : seen_zero) |= uint64_t{1} << i;
    }
    sop_cube cube;
    int free_lines = 0;
    for (int i = 0; i < lines; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        if ((seen_one & bit) && !(seen_zero & bit))
            cube.ones |= bit;
        else if ((seen_zero & bit) && !(seen_one & bit))
            cube.zeros |= bit;
        else
            ++free_lines;
    }
    *driven_count = count;
    *exact = count == uint64_t{1} << free_lines;
    return cube;
}

// The first address where the cube holds and the pin is not driven.
uint64_t first_undriven_in(const rom_tables& tables, const rom_line& line, const sop_cube& cube)
{
    for (size_t w = 0; w < line.driven.size(); ++w) {
        const uint64_t missing = cube_word(cube, w) & ~line.driven[w] & rom_used_bits(tables);
        if (missing)
            return w * 64 + static_cast<uint64_t>(lowest_bit(missing));
    }
    return 0;
}

function_table table_of_line(const rom_tables& tables, const rom_line& line)
{
    function_table f = table_of_zeros(tables.address_lines);
    const uint64_t used = rom_used_bits(tables);
    for (size_t w = 0; w < f.on.size(); ++w) {
        f.on[w] = line.high[w] & line.driven[w] & used;
        f.dc[w] = ~line.driven[w] & used;
    }
    return f;
}

bool fewer_terms(const sop_cover& a, const sop_cover& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return sop_literals(a) < sop_literals(b);
}

}  // namespace

std::string find_rom_equations(const rom_wiring& wiring, const rom_plan& plan, const rom_tables& tables,
                               std::vector<rom_pin_logic>* pins)
{
    pins->clear();
    for (size_t d = 0; d < wiring.data_pins.size(); ++d) {
        const rom_line& line = tables.lines[d];
        const rom_cell& cell = plan.cells[d];
        rom_pin_logic logic;
        logic.pin = cell.pin;
        logic.enable_term = cell.config->enable == ENABLE_TERM;
        if (cell.config->enable == ENABLE_OE_PIN)
            logic.oe_pin = pin_with_role(*plan.mode, PIN_OE);
        logic.sum_rows = cell.sum_rows;
        uint64_t driven = 0;
        bool exact = false;
        logic.enable = driven_cube(tables, line, &driven, &exact);
        if (driven == 0) {
            logic.never_driven = true;
            pins->push_back(logic);
            continue;
        }
        if (!exact)
            return "pin " + std::to_string(cell.pin) + " is driven at addresses that no one enable term gives: " +
                   "not at " + rom_hex_address(first_undriven_in(tables, line, logic.enable)) +
                   ", which lies between addresses where it is";

        const function_table f = table_of_line(tables, line);
        std::vector<polarity> choices;
        if (cell.polarity_by_fuse)
            choices = {ACTIVE_LOW, ACTIVE_HIGH};
        else
            choices = {cell.fixed};
        bool chosen = false;
        for (polarity shown : choices) {
            minimize_options options;
            options.complement = shown == ACTIVE_LOW;  // an active-low pin shows the sum's complement
            minimized result;
            problem why;
            if (!fusekit::minimize::minimize_table(f, &result, &why, options))
                return "pin " + std::to_string(cell.pin) + ": " + why.what;
            if (!chosen || fewer_terms(result.terms, logic.sum)) {
                logic.shown = shown;
                logic.sum = result.terms;
                chosen = true;
            }
        }
        // An OR array's terms are shared: they are counted once, below.
        if (cell.cell->or_output < 0 && logic.sum.size() > static_cast<size_t>(cell.sum_rows))
            report_msg(SEV_WARNING, "Pin %d needs %zu terms, and its cell in the %s has %d rows for them",
                       cell.pin, logic.sum.size(), plan.dev->name.c_str(), cell.sum_rows);
        pins->push_back(logic);
    }
    std::vector<sop_cube> shared;
    for (size_t d = 0; d < pins->size(); ++d)
        if (plan.cells[d].cell->or_output >= 0)
            for (const sop_cube& term : (*pins)[d].sum)
                if (std::find(shared.begin(), shared.end(), term) == shared.end())
                    shared.push_back(term);
    if (shared.size() > static_cast<size_t>(plan.dev->or_array.terms))
        report_msg(SEV_WARNING, "The outputs need %zu shared terms, and the %s's OR array has %d", shared.size(),
                   plan.dev->name.c_str(), plan.dev->or_array.terms);
    return "";
}

std::string prove_rom_equations(const rom_wiring& wiring, const rom_tables& tables,
                                const std::vector<rom_pin_logic>& pins)
{
    const uint64_t used = rom_used_bits(tables);
    for (size_t d = 0; d < pins.size(); ++d) {
        const rom_pin_logic& logic = pins[d];
        const rom_line& line = tables.lines[d];
        for (size_t w = 0; w < line.driven.size(); ++w) {
            const uint64_t enabled = logic.never_driven ? 0 : cube_word(logic.enable, w) & used;
            uint64_t wrong = (enabled ^ line.driven[w]) & used;
            if (!wrong) {
                uint64_t shows = cover_word(logic.sum, w);
                if (logic.shown == ACTIVE_LOW)
                    shows = ~shows;
                wrong = (shows ^ line.high[w]) & line.driven[w] & used;
            }
            if (wrong)
                return "the equations of pin " + std::to_string(wiring.data_pins[d]) + " differ from the reading at " +
                       rom_hex_address(w * 64 + static_cast<uint64_t>(lowest_bit(wrong)));
        }
    }
    return "";
}

namespace {

// " 2 ~3" in the order of the pins, or " true", then the line end.
void print_cube(const rom_wiring& wiring, const sop_cube& cube)
{
    std::vector<std::pair<int, bool>> literals;  // pin, complemented
    for (size_t i = 0; i < wiring.address_pins.size(); ++i) {
        if (cube.ones >> i & 1)
            literals.emplace_back(wiring.address_pins[i], false);
        if (cube.zeros >> i & 1)
            literals.emplace_back(wiring.address_pins[i], true);
    }
    std::sort(literals.begin(), literals.end());
    if (literals.empty())
        out_printf(" true");
    for (const std::pair<int, bool>& one : literals)
        out_printf(" %s%s", one.second ? "~" : "", pin_name(one.first).c_str());
    out_printf("\n");
}

}  // namespace

void write_rom_equations(const rom_wiring& wiring, const rom_plan& plan, const std::vector<rom_pin_logic>& pins)
{
    for (const output_cell& cell : plan.mode->cells) {
        auto found = std::find_if(pins.begin(), pins.end(), [&](const rom_pin_logic& p) { return p.pin == cell.pin; });
        if (found == pins.end())
            continue;
        const rom_pin_logic& logic = *found;
        const std::string name = pin_name(logic.pin);
        if (logic.oe_pin)
            out_printf("%s cs = ~%s\n", name.c_str(), pin_name(logic.oe_pin).c_str());
        if (logic.enable_term) {
            out_printf("%s cs =", name.c_str());
            if (logic.never_driven)
                out_printf(" false\n");
            else
                print_cube(wiring, logic.enable);
        }
        if (!logic.never_driven) {
            const std::string left = (logic.shown == ACTIVE_LOW ? "~" : "") + name;
            for (const sop_cube& term : logic.sum) {
                out_printf("%s =", left.c_str());
                print_cube(wiring, term);
            }
            if (logic.sum.empty())
                out_printf("%s = false\n", left.c_str());
        }
        out_printf("\n");
    }
}
