// Writing a device's logic as equations. Every cell writes its enable (when
// it has one to show), then the terms of its sums, then its register's clock
// term, reset and preset when it has them; a sum with no live term writes
// one line of "false", so every output that can be driven, and every
// register, shows what it takes. A register beside a combinational output
// (read back by the array, not shown on the pin) writes its own lines after
// the output's, its left side the pin's name and ".q". A pin driven with the
// complement of the cell's pin writes the same lines with the opposite
// polarity. Nothing here depends on which device it is.
#include "fusedec/frontend/device_equations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fusedec/frontend/device_pins.h"
#include "fusedec/frontend/equations.h"

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::ACTIVE_LOW;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_driving;
using fusekit::devices::cell_logic;
using fusekit::devices::CELL_XOR_REGISTERED;
using fusekit::devices::device_logic;
using fusekit::devices::ENABLE_ALWAYS;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_OE_PIN;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::ENABLE_TERM_AND_OE_PIN;
using fusekit::devices::has_register;
using fusekit::devices::is_register;
using fusekit::devices::literal;
using fusekit::devices::polarity;
using fusekit::devices::product;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::PRODUCT_TRUE;
using fusekit::devices::variable;
using fusekit::devices::VARIABLE_PIN;
using fusekit::devices::VARIABLE_REGISTER;
using fusekit::devices::VARIABLE_SUM;

// A variable as a term names it: the pin, for the level on it and for the
// register of a registered output; "NAME.q" for a register beside a
// combinational output, which the pin does not show; "NAME.pin" for the
// level on the pin of a registered output, which the plain name would give
// as its register; "NAME.sum" for the sum of an output before its polarity.
static std::string variable_word(const device_logic& logic, const variable& v)
{
    const std::string name = pin_name(v.pin);
    if (v.kind == VARIABLE_SUM)
        return name + ".sum";
    bool complemented = false;
    const cell_logic* cell = cell_driving(logic, v.pin, &complemented);
    bool registered = cell && !complemented && cell->kind != CELL_COMBINATIONAL;
    if (v.kind == VARIABLE_REGISTER)
        return cell && cell->kind == CELL_COMBINATIONAL ? name + ".q" : name;
    return registered ? name + ".pin" : name;
}

// " 2 ~3", " true" or " false", then the line end. The literals come in the
// order of their pins (a pin is read either at its pin or as its register,
// never both, unless the register is beside a combinational output).
static void print_product(const device_logic& logic, const product& term)
{
    if (term.kind != PRODUCT_TERM) {
        out_printf(" %s\n", term.kind == PRODUCT_TRUE ? "true" : "false");
        return;
    }
    std::vector<literal> literals = term.literals;
    std::stable_sort(literals.begin(), literals.end(),
                     [](const literal& a, const literal& b) { return a.var.pin < b.var.pin; });
    for (const literal& one : literals)
        out_printf(" %s%s", one.complemented ? "~" : "", variable_word(logic, one.var).c_str());
    out_printf("\n");
}

// The product and one more literal: the enable term of a cell that the
// output-enable pin gates too.
static product with_literal(const product& term, const literal& more)
{
    if (term.kind == PRODUCT_FALSE)
        return term;
    product both = term;
    both.kind = PRODUCT_TERM;
    both.literals.push_back(more);
    return both;
}



// Whether the cell's sum shows anywhere: on its pin when it can be driven,
// and for a register in the register, which the array may read back even
// where the pin is never driven.
static bool sum_shows(const device_logic& logic, const cell_logic& cell)
{
    if (is_register(cell.kind))
        return true;
    if (cell.enable == ENABLE_NEVER)
        return false;
    return cell.enable_row < 0 || logic.rows[static_cast<size_t>(cell.enable_row)].kind != PRODUCT_FALSE;
}

// The lines of one sum: a line per row that can hold; one of "false" when
// none can and the sum shows. left is "~19" or "14 xor" and the like.
static bool write_sum(const device_logic& logic, const std::vector<int>& rows, const std::string& left,
                      const char* op, bool shows)
{
    bool printed = false;
    for (int row : rows) {
        const product& term = logic.rows[static_cast<size_t>(row)];
        if (term.kind == PRODUCT_FALSE)
            continue;
        out_printf("%s %s", left.c_str(), op);
        print_product(logic, term);
        printed = true;
    }
    if (!printed && shows) {
        out_printf("%s %s false\n", left.c_str(), op);
        printed = true;
    }
    return printed;
}

// A row of the register's (its clock, reset or preset): only when it can hold.
static bool write_shared_row(const device_logic& logic, int row, const std::string& left, const char* op)
{
    if (row < 0 || logic.rows[static_cast<size_t>(row)].kind == PRODUCT_FALSE)
        return false;
    out_printf("%s %s", left.c_str(), op);
    print_product(logic, logic.rows[static_cast<size_t>(row)]);
    return true;
}

// The register's own terms and those it shares, each only when it can hold:
// the clock term, the reset, then the preset (synchronous from a shared row,
// else at once).
static bool write_register_controls(const device_logic& logic, const cell_logic& cell, const std::string& left)
{
    bool printed = write_shared_row(logic, cell.clock_row, left + " ck", "=");
    printed = write_shared_row(logic, cell.reset_row, left + " ar", "=") || printed;
    if (cell.preset_synchronous)
        printed = write_shared_row(logic, cell.preset_row, left + " sp", ":=") || printed;
    else
        printed = write_shared_row(logic, cell.preset_row, left + " ap", "=") || printed;
    return printed;
}

// Every line of the cell for one pin that shows it, in the polarity shown.
static bool write_pin(const device_logic& logic, const cell_logic& cell, int pin, polarity shown)
{
    const std::string name = pin_name(pin);
    bool printed = true;
    switch (cell.enable) {
    case ENABLE_ALWAYS: printed = false; break;
    case ENABLE_NEVER: out_printf("%s cs = false\n", name.c_str()); break;
    case ENABLE_TERM:
        out_printf("%s cs =", name.c_str());
        print_product(logic, logic.rows[static_cast<size_t>(cell.enable_row)]);
        break;
    case ENABLE_OE_PIN: out_printf("%s cs = ~%s\n", name.c_str(), pin_name(logic.oe_pin).c_str()); break;
    case ENABLE_TERM_AND_OE_PIN:
        out_printf("%s cs =", name.c_str());
        print_product(logic, with_literal(logic.rows[static_cast<size_t>(cell.enable_row)],
                                          {{VARIABLE_PIN, logic.oe_pin}, true}));
        break;
    }
    const std::string left = (shown == ACTIVE_LOW ? "~" : "") + name;
    const char* op = is_register(cell.kind) ? ":=" : "=";
    bool shows = sum_shows(logic, cell);
    printed = write_sum(logic, cell.sum_rows, left, op, shows) || printed;
    if (cell.kind == CELL_XOR_REGISTERED)
        printed = write_sum(logic, cell.xor_rows, left + " xor", op, shows) || printed;
    if (is_register(cell.kind)) {
        printed = write_register_controls(logic, cell, left) || printed;
    } else if (has_register(cell)) {
        // The register beside the output takes the same sum at the clock.
        const std::string q = left + ".q";
        printed = write_sum(logic, cell.sum_rows, q, ":=", true) || printed;
        printed = write_register_controls(logic, cell, q) || printed;
    }
    return printed;
}

void write_device_equations(const device_logic& logic)
{
    for (const cell_logic& cell : logic.cells) {
        bool printed = write_pin(logic, cell, cell.pin, cell.shown);
        if (cell.complement_pin != 0) {
            polarity other = cell.shown == ACTIVE_LOW ? ACTIVE_HIGH : ACTIVE_LOW;
            printed = write_pin(logic, cell, cell.complement_pin, other) || printed;
        }
        if (printed)
            out_printf("\n");
    }
}
