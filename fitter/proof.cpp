// The design's logic as a device's: one row for each term, in the order of
// the lines, and one cell for each cell the fuses use.
#include "fitter/proof.h"

#include <algorithm>
#include <map>

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::ACTIVE_LOW;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_driving;
using fusekit::devices::cell_logic;
using fusekit::devices::CELL_REGISTERED;
using fusekit::devices::CELL_XOR_REGISTERED;
using fusekit::devices::CLOCK_TERM;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::ENABLE_ALWAYS;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::first_difference;
using fusekit::devices::has_register;
using fusekit::devices::literal;
using fusekit::devices::logic_difference;
using fusekit::devices::product;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::PRODUCT_TRUE;
using fusekit::devices::read_device_logic;
using fusekit::devices::variable;

namespace fusekit::fitter {

namespace {

bool said_register(const design_output& out)
{
    return out.kind == OUTPUT_REGISTERED;
}

// What one literal of the design reads: the register of a pin that is one,
// else the level on the pin.
struct literal_reader {
    std::map<int, bool> registered;  // by pin: whether a literal of it reads a register

    variable of(const design_literal& one) const
    {
        auto found = registered.find(one.pin);
        return {literal_reads(one.form, found != registered.end() && found->second), one.pin};
    }
};

product product_of(const design_term& term, const literal_reader& reads)
{
    product p;
    p.kind = term.kind;
    for (const design_literal& one : term.literals)
        p.literals.push_back({reads.of(one), one.complemented});
    std::sort(p.literals.begin(), p.literals.end(),
              [](const literal& a, const literal& b) { return a.var < b.var; });
    return p;
}

int add_row(device_logic& logic, const design_term& term, const literal_reader& reads)
{
    logic.rows.push_back(product_of(term, reads));
    logic.row_disabled.push_back(false);
    return static_cast<int>(logic.rows.size()) - 1;
}

const design_output* lines_of(const design& plan, int pin)
{
    for (const design_output& out : plan.outputs)
        if (out.pin == pin)
            return &out;
    return nullptr;
}

}  // namespace

device_logic design_logic(const design& plan, const device_logic& fitted)
{
    device_logic logic;
    logic.dev = fitted.dev;
    logic.mode = fitted.mode;
    logic.clock_pin = fitted.clock_pin;
    logic.oe_pin = fitted.oe_pin;

    // A literal of a pin reads its register where the lines make the pin a
    // register; where they say nothing of its kind, as the fuses read it.
    literal_reader reads;
    for (const cell_logic& cell : fitted.cells) {
        const design_output* out = lines_of(plan, cell.pin);
        bool registered = out && out->kind != OUTPUT_UNSAID ? said_register(*out) : cell.kind != CELL_COMBINATIONAL;
        reads.registered[cell.pin] = registered;
    }

    std::vector<bool> said;  // by cell: whether lines say what it is
    for (const cell_logic& cell : fitted.cells) {
        const design_output* own = lines_of(plan, cell.pin);
        const design_output* other = cell.complement_pin ? lines_of(plan, cell.complement_pin) : nullptr;
        if (!own && !other) {
            // No line: the cell as the fuses have it.
            cell_logic kept = cell;
            auto copy_rows = [&](std::vector<int>& rows) {
                for (int& row : rows) {
                    logic.rows.push_back(fitted.rows[static_cast<size_t>(row)]);
                    logic.row_disabled.push_back(false);
                    row = static_cast<int>(logic.rows.size()) - 1;
                }
            };
            // Its own rows beside the sum (enable, clock, reset, preset), each
            // where it has one.
            for (int* row : {&kept.enable_row, &kept.clock_row, &kept.reset_row, &kept.preset_row}) {
                if (*row < 0)
                    continue;
                std::vector<int> one = {*row};
                copy_rows(one);
                *row = one[0];
            }
            copy_rows(kept.sum_rows);
            copy_rows(kept.xor_rows);
            logic.cells.push_back(kept);
            said.push_back(false);
            continue;
        }
        // The lines of the pin itself, else those of its complement pin.
        const design_output& out = own ? *own : *other;
        bool flipped = !own;
        cell_logic c;
        c.pin = cell.pin;
        c.complement_pin = cell.complement_pin;
        c.feedback = cell.feedback;
        c.enable_row = -1;
        if (out.kind == OUTPUT_UNSAID)
            c.kind = cell.kind;
        else
            c.kind = out.has_xor ? CELL_XOR_REGISTERED : said_register(out) ? CELL_REGISTERED : CELL_COMBINATIONAL;
        if (!out.has_enable || out.enable.kind == PRODUCT_TRUE) {
            c.enable = ENABLE_ALWAYS;
        } else if (out.enable.kind == PRODUCT_FALSE) {
            c.enable = ENABLE_NEVER;
        } else {
            c.enable = ENABLE_TERM;
            c.enable_row = add_row(logic, out.enable, reads);
        }
        if (out.kind == OUTPUT_UNSAID) {
            c.shown = cell.shown;
        } else {
            bool low = out.active_low != flipped;
            c.shown = low ? ACTIVE_LOW : ACTIVE_HIGH;
        }
        for (const design_term& term : out.sum)
            c.sum_rows.push_back(add_row(logic, term, reads));
        for (const design_term& term : out.xor_sum)
            c.xor_rows.push_back(add_row(logic, term, reads));
        logic.cells.push_back(c);
        said.push_back(true);
    }

    // Whether the fuses give a pin's register a reset or preset term of its
    // own, apart from the rows the registers share.
    auto own_term = [&](int pin, int cell_logic::*row, int shared) {
        bool complemented = false;
        const cell_logic* cell = cell_driving(fitted, pin, &complemented);
        return cell && cell->*row >= 0 && cell->*row != shared;
    };
    // The reset and preset the registers share: the first register's lines
    // that give one (the fitter has made sure that all agree).
    for (const design_output& out : plan.outputs) {
        if (out.has_reset && logic.reset_row < 0 && !own_term(out.pin, &cell_logic::reset_row, fitted.reset_row))
            logic.reset_row = add_row(logic, out.reset, reads);
        if (out.has_preset && logic.preset_row < 0)
            logic.preset_row = add_row(logic, out.preset, reads);
    }
    design_term never;
    // Each register the lines give takes them as its cell in the fuses does.
    for (size_t i = 0; i < logic.cells.size(); ++i) {
        if (!said[i])
            continue;
        cell_logic& c = logic.cells[i];
        const cell_logic& cell = fitted.cells[i];
        c.clock = cell.clock;
        c.preset_synchronous = cell.preset_synchronous;
        // A register beside a combinational output takes the shared rows too.
        bool registered = has_register(c);
        c.reset_row = registered && cell.reset_row >= 0 ? logic.reset_row : -1;
        c.preset_row = registered && cell.preset_row >= 0 ? logic.preset_row : -1;
        if (!registered)
            continue;
        // A register's own terms: its lines' clock, reset and preset, a
        // term never true where it has no line.
        const design_output& out = *(lines_of(plan, c.pin) ? lines_of(plan, c.pin) : lines_of(plan, c.complement_pin));
        if (cell.clock == CLOCK_TERM)
            c.clock_row = add_row(logic, out.has_clock ? out.clock : never, reads);
        if (cell.reset_row >= 0 && cell.reset_row != fitted.reset_row)
            c.reset_row = add_row(logic, out.has_reset ? out.reset : never, reads);
        if (cell.preset_row >= 0 && cell.preset_row != fitted.preset_row)
            c.preset_row = add_row(logic, out.has_async_preset ? out.async_preset : never, reads);
    }
    return logic;
}

bool prove_fit(const device& dev, const design& plan, const std::vector<uint8_t>& fuses, logic_difference* difference,
               problem* error)
{
    device_logic fitted;
    if (!read_device_logic(dev, fuses, &fitted, error))
        return false;
    *difference = first_difference(design_logic(plan, fitted), fitted);
    return true;
}

}  // namespace fusekit::fitter
