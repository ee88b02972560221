// Writing a device's logic as a Verilog module. The module holds only what
// shows: the pins a cell can drive, and what their values and enables read,
// followed through the registers and sums they read; a register, a pin or a
// term that nothing shown depends on is left out, so every port and signal
// is used. Nothing here depends on which device it is.
#include "fusedec/frontend/verilog_module.h"

#include <algorithm>

#include "fusedec/frontend/verilog_names.h"

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::ACTIVE_LOW;
using fusekit::devices::cell_logic;
using fusekit::devices::CELL_XOR_REGISTERED;
using fusekit::devices::CLOCK_PIN;
using fusekit::devices::CLOCK_TERM;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::ENABLE_ALWAYS;
using fusekit::devices::enable_has_term;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_OE_PIN;
using fusekit::devices::enable_reads_oe_pin;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::ENABLE_TERM_AND_OE_PIN;
using fusekit::devices::is_register;
using fusekit::devices::level_after_preset;
using fusekit::devices::level_after_reset;
using fusekit::devices::literal;
using fusekit::devices::product;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::PRODUCT_TRUE;
using fusekit::devices::variable;
using fusekit::devices::VARIABLE_PIN;
using fusekit::devices::VARIABLE_REGISTER;
using fusekit::devices::VARIABLE_SUM;

namespace {

// What the module does with one pin.
struct pin_plan {
    const cell_logic* cell = nullptr;  // the cell that drives it, or null
    bool complemented = false;         // it shows the complement of the cell's pin
    bool driven = false;               // the cell can drive it
    bool always = false;               // ... and always does
    bool read = false;                 // something shown reads its level
    bool has_register = false;         // its cell's register is kept (the cell's own pin)
    bool sum_read = false;             // its cell's sum is read, before the polarity
    bool sum_wired = false;            // ... or, in the inout form, has a wire of its own
    bool sum_looped = false;           // ... in a loop of sums that read each other
    // Where the clock pin is also an array input: whether its cell's sum
    // (or the pin's level, in the inout form) reads it, through sums and
    // pins that read it; and whether a register clocked by the pin reads
    // that sum (or level), which it sees as it stood before the edge.
    bool sum_reads_clock = false, level_reads_clock = false;
    bool sum_read_at_edge = false, level_read_at_edge = false;
    std::string name, enable_name, in_name, register_name, sum_name, sum_in_name;
    std::string sum_edge_name, edge_name;  // NAME_sum_edge, NAME_edge
    std::string clock_name, reset_name, preset_name;  // the register's own terms' wires
};

// A sum as the module writes it: a constant, or an expression, perhaps
// complemented.
struct sum_text {
    bool constant = true;
    bool value = false;
    bool complemented = false;
    std::string expression;
};

sum_text constant_sum(bool value)
{
    sum_text sum;
    sum.value = value;
    return sum;
}

sum_text expression_sum(const std::string& expression)
{
    sum_text sum;
    sum.constant = false;
    sum.expression = expression;
    return sum;
}

sum_text complement(sum_text sum)
{
    if (sum.constant)
        sum.value = !sum.value;
    else
        sum.complemented = !sum.complemented;
    return sum;
}

// One word, a name or a complemented name, needs no parentheses.
bool is_one_word(const std::string& expression)
{
    return expression.find(' ') == std::string::npos && expression.find('\n') == std::string::npos;
}

std::string render(const sum_text& sum)
{
    if (sum.constant)
        return sum.value ? "1'b1" : "1'b0";
    if (!sum.complemented)
        return sum.expression;
    if (is_one_word(sum.expression))
        return sum.expression[0] == '~' ? sum.expression.substr(1) : "~" + sum.expression;
    return "~(" + sum.expression + ")";
}

std::string parenthesized(const sum_text& sum)
{
    std::string text = render(sum);
    return sum.constant || is_one_word(text) ? text : "(" + text + ")";
}

struct writer {
    const device_logic& logic;
    const verilog_request& request;
    std::vector<pin_plan> pins;  // by pin number
    bool clock_pin_used = false;
    bool reset_used = false;   // the shared reset
    bool preset_used = false;  // the shared synchronous preset
    std::string reset_name, preset_name;
    std::string text;

    writer(const device_logic& l, const verilog_request& r)
        : logic(l), request(r), pins(static_cast<size_t>(l.dev->pin_count) + 1)
    {
    }

    const product& row_of(int r) const { return logic.rows[static_cast<size_t>(r)]; }

    // A product as a register clocked by the clock pin sees it at the
    // rising edge: the clock pin, where the array reads it, low.
    product at_edge(const product& term) const
    {
        if (term.kind != PRODUCT_TERM || logic.clock_pin == 0)
            return term;
        product seen;
        for (const literal& one : term.literals) {
            if (one.var.kind == VARIABLE_PIN && one.var.pin == logic.clock_pin) {
                if (!one.complemented)
                    return product();  // the clock is low: never true
                continue;              // ~clock holds
            }
            seen.literals.push_back(one);
        }
        seen.kind = seen.literals.empty() ? PRODUCT_TRUE : PRODUCT_TERM;
        return seen;
    }

    product row(int r, bool edge) const { return edge ? at_edge(row_of(r)) : row_of(r); }

    // Whether a register's sum and synchronous preset are taken with the
    // clock pin low.
    static bool sees_clock_low(const cell_logic& cell) { return cell.clock == CLOCK_PIN; }

    bool can_hold(int r) const { return r >= 0 && row_of(r).kind != PRODUCT_FALSE; }

    // Whether a term is a signal that can rise: it neither never nor always
    // holds. A term that is constant gives no edge, so it is no trigger.
    bool can_rise(int r) const { return r >= 0 && row_of(r).kind == PRODUCT_TERM; }

    bool always_reset(const cell_logic& cell) const
    {
        return cell.reset_row >= 0 && row_of(cell.reset_row).kind == PRODUCT_TRUE;
    }

    bool is_shared_reset(const cell_logic& cell) const
    {
        return cell.reset_row >= 0 && cell.reset_row == logic.reset_row;
    }

    bool is_shared_preset(const cell_logic& cell) const
    {
        return cell.preset_row >= 0 && cell.preset_row == logic.preset_row && cell.preset_synchronous;
    }

    bool can_drive(const cell_logic& cell) const
    {
        if (cell.enable == ENABLE_NEVER)
            return false;
        return !enable_has_term(cell.enable) || can_hold(cell.enable_row);
    }

    bool always_driven(const cell_logic& cell) const
    {
        return cell.enable == ENABLE_ALWAYS || (cell.enable == ENABLE_TERM && row_of(cell.enable_row).kind == PRODUCT_TRUE);
    }

    // Follows what the shown pins read: their enables and sums, the
    // registers and sums those read, and what the kept registers' sums,
    // clocks, resets and presets read in turn.
    void plan()
    {
        // What to follow: a variable, and whether a register clocked by the
        // clock pin reads it at the edge (a sum, or a pin's level, that reads
        // the clock pin; kept as a variable of kind VARIABLE_PIN).
        std::vector<std::pair<variable, bool>> to_follow;
        auto use = [&](const product& term, bool edge) {
            for (const literal& one : term.literals) {
                pin_plan& pin = pins[static_cast<size_t>(one.var.pin)];
                bool at_edge = edge && reads_clock(one.var);
                bool* kept = one.var.kind == VARIABLE_REGISTER ? &pin.has_register
                             : one.var.kind == VARIABLE_SUM    ? (at_edge ? &pin.sum_read_at_edge : &pin.sum_read)
                             : at_edge                         ? &pin.level_read_at_edge
                                                               : &pin.read;
                if (!*kept && (one.var.kind != VARIABLE_PIN || at_edge))
                    to_follow.push_back({one.var, at_edge});
                *kept = true;
                // The level at the edge falls back on the pin's own.
                pin.read = pin.read || (one.var.kind == VARIABLE_PIN && at_edge);
            }
        };
        // A sum with a row always true is written as the constant it is.
        auto use_rows = [&](const std::vector<int>& rows, bool edge) {
            for (int r : rows)
                if (row(r, edge).kind == PRODUCT_TRUE)
                    return;
            for (int r : rows)
                use(row(r, edge), edge);
        };
        auto use_sum = [&](const cell_logic& cell, bool edge) {
            use_rows(cell.sum_rows, edge);
            use_rows(cell.xor_rows, edge);
        };
        for (const cell_logic& cell : logic.cells) {
            for (int pin : {cell.pin, cell.complement_pin}) {
                if (pin == 0)
                    continue;
                pin_plan& plan = pins[static_cast<size_t>(pin)];
                plan.cell = &cell;
                plan.complemented = pin != cell.pin;
                plan.driven = can_drive(cell);
                plan.always = plan.driven && always_driven(cell);
            }
        }
        find_clock_reads();
        for (const cell_logic& cell : logic.cells) {
            if (!can_drive(cell))
                continue;
            if (enable_has_term(cell.enable))
                use(row(cell.enable_row, false), false);
            if (enable_reads_oe_pin(cell.enable))
                pins[static_cast<size_t>(logic.oe_pin)].read = true;
            if (is_register(cell.kind))
                use({PRODUCT_TERM, {{{VARIABLE_REGISTER, cell.pin}, false}}}, false);
            else
                use_sum(cell, false);
        }
        while (!to_follow.empty()) {
            auto [v, seen_at_edge] = to_follow.back();
            to_follow.pop_back();
            const cell_logic& cell = *pins[static_cast<size_t>(v.pin)].cell;
            if (v.kind == VARIABLE_SUM) {
                use_sum(cell, seen_at_edge);
                continue;
            }
            if (v.kind == VARIABLE_PIN) {
                // A pin's level at the edge: its enable and its value then.
                if (enable_has_term(cell.enable))
                    use(row(cell.enable_row, true), true);
                if (is_register(cell.kind))
                    use({PRODUCT_TERM, {{{VARIABLE_REGISTER, cell.pin}, false}}}, false);
                else
                    use({PRODUCT_TERM, {{{VARIABLE_SUM, cell.pin}, false}}}, true);
                continue;
            }
            // A register whose reset always holds never leaves Q 0.
            if (always_reset(cell))
                continue;
            bool edge = sees_clock_low(cell);
            if (cell.clock == CLOCK_PIN) {
                clock_pin_used = true;
                use_sum(cell, edge);
            } else if (row_of(cell.clock_row).kind == PRODUCT_TERM) {
                use(row(cell.clock_row, false), false);
                use_sum(cell, edge);
            }
            if (can_hold(cell.reset_row)) {
                reset_used = reset_used || (is_shared_reset(cell) && can_rise(cell.reset_row));
                use(row(cell.reset_row, false), false);
            }
            const bool preset_at_edge = cell.preset_synchronous && edge;
            if (cell.preset_row >= 0 && row(cell.preset_row, preset_at_edge).kind != PRODUCT_FALSE) {
                preset_used = preset_used || is_shared_preset(cell);
                use(row(cell.preset_row, preset_at_edge), preset_at_edge);
            }
        }
    }

    bool never_driven_at_edge(const cell_logic& cell) const
    {
        return enable_has_term(cell.enable) && row(cell.enable_row, true).kind == PRODUCT_FALSE;
    }

    // Whether a variable, read at the edge, stands otherwise than at its
    // level: a sum or (in the inout form) a pin's level that reads the clock
    // pin.
    bool reads_clock(const variable& v) const
    {
        const pin_plan& plan = pins[static_cast<size_t>(v.pin)];
        return v.kind == VARIABLE_SUM ? plan.sum_reads_clock : v.kind == VARIABLE_PIN && plan.level_reads_clock;
    }

    // Finds the sums, and in the inout form the pins' levels, that read the
    // clock pin, where the array reads it: at the rising edge the registers
    // it clocks see each as it stood with the clock low. In the default
    // form the array reads the pins at their _in ports, and a sum in a loop
    // at its _sum_in port, from outside.
    void find_clock_reads()
    {
        const std::vector<int>& inputs = logic.mode->array_inputs;
        if (logic.clock_pin == 0 || std::find(inputs.begin(), inputs.end(), logic.clock_pin) == inputs.end())
            return;
        auto reads = [&](int r) {
            if (r < 0)
                return false;
            for (const literal& one : row_of(r).literals)
                if ((one.var.kind == VARIABLE_PIN && one.var.pin == logic.clock_pin) || reads_clock(one.var))
                    return true;
            return false;
        };
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t p = 1; p < pins.size(); ++p) {
                pin_plan& plan = pins[p];
                if (!plan.cell)
                    continue;
                const cell_logic& cell = *plan.cell;
                bool sum = false;
                if (!plan.complemented && (request.inout || !in_sum_loop(static_cast<int>(p))))
                    for (const std::vector<int>* rows : {&cell.sum_rows, &cell.xor_rows})
                        for (int r : *rows)
                            sum = sum || reads(r);
                // A pin whose enable never holds with the clock low shows the
                // board's level before the edge: the module reads the pin.
                bool level = request.inout && plan.driven && !never_driven_at_edge(cell) &&
                             ((enable_has_term(cell.enable) && reads(cell.enable_row)) ||
                              (!is_register(cell.kind) && pins[static_cast<size_t>(cell.pin)].sum_reads_clock));
                if (sum != plan.sum_reads_clock || level != plan.level_reads_clock)
                    changed = true;
                plan.sum_reads_clock = plan.sum_reads_clock || sum;
                plan.level_reads_clock = plan.level_reads_clock || level;
            }
        }
    }

    // Whether a cell's sum reaches itself through the sums it reads.
    bool in_sum_loop(int pin) const
    {
        std::vector<bool> seen(pins.size());
        std::vector<int> to_visit = sums_read_by(pin);
        while (!to_visit.empty()) {
            int next = to_visit.back();
            to_visit.pop_back();
            if (next == pin)
                return true;
            if (seen[static_cast<size_t>(next)])
                continue;
            seen[static_cast<size_t>(next)] = true;
            for (int more : sums_read_by(next))
                to_visit.push_back(more);
        }
        return false;
    }

    // The sums the array reads that a sum it reads reads in turn.
    std::vector<int> sums_read_by(int pin) const
    {
        std::vector<int> read;
        const cell_logic& cell = *pins[static_cast<size_t>(pin)].cell;
        for (const std::vector<int>* rows : {&cell.sum_rows, &cell.xor_rows})
            for (int r : *rows)
                for (const literal& one : row_of(r).literals)
                    if (one.var.kind == VARIABLE_SUM)
                        read.push_back(one.var.pin);
        return read;
    }

    // Marks the sums read back that reach themselves through other sums:
    // the array reads those from outside the module.
    void find_sum_loops()
    {
        for (size_t p = 1; p < pins.size(); ++p)
            pins[p].sum_looped = pins[p].sum_read && in_sum_loop(static_cast<int>(p));
    }

    static bool has_sum_wire(const pin_plan& plan) { return plan.sum_read || plan.sum_wired; }

    // Verilator's pass over tristate nets takes time and memory that double
    // with each term of a sum of products written as what drives an inout
    // pin where the terms read inout pins (an FPLA's sum of 17 terms took
    // more than 6 GB): in the inout form the sum of more than one term of a
    // combinational inout pin is a wire of its own, NAME_sum, which the pin
    // reads.
    void wire_inout_sums()
    {
        if (!request.inout)
            return;
        for (size_t p = 1; p < pins.size(); ++p) {
            const pin_plan& plan = pins[p];
            if (!is_inout(plan) || is_register(plan.cell->kind))
                continue;
            // A sum with a row that always holds is the constant 1.
            int terms = 0;
            for (int r : plan.cell->sum_rows)
                terms = terms < 0 || row_of(r).kind == PRODUCT_TRUE ? -1 : terms + (row_of(r).kind == PRODUCT_TERM);
            if (terms > 1)
                pins[static_cast<size_t>(plan.cell->pin)].sum_wired = true;
        }
    }

    bool sum_ports(const pin_plan& plan) const { return plan.sum_looped && !request.inout; }

    bool has_port(const pin_plan& plan, int pin) const
    {
        return plan.driven || plan.read || sum_ports(plan) || (pin == logic.clock_pin && clock_pin_used);
    }

    bool is_inout(const pin_plan& plan) const
    {
        return request.inout && plan.driven && (!plan.always || plan.read);
    }

    // Whether the pin's output port is its register.
    bool output_is_register(const pin_plan& plan) const
    {
        return plan.driven && !plan.complemented && is_register(plan.cell->kind) && !is_inout(plan);
    }

    // Gives every name of the module; "" or why one cannot be given.
    std::string name_all(verilog_scope& scope, std::string* module_name)
    {
        std::string too_long;
        auto take = [&](const std::string& wanted, const std::string& what) {
            std::string name = scope.take(wanted, what);
            if (name.size() > MAX_VERILOG_NAME && too_long.empty())
                too_long = "the Verilog name of " + what + " would be longer than " +
                           std::to_string(MAX_VERILOG_NAME) + " characters";
            return name;
        };
        *module_name = take(request.module_name, "the module");
        for (size_t p = 1; p < pins.size(); ++p) {
            pin_plan& plan = pins[p];
            if (!has_port(plan, static_cast<int>(p)) && !plan.has_register && !has_sum_wire(plan) &&
                !plan.sum_read_at_edge)
                continue;
            std::string wanted = p < request.pin_names.size() ? request.pin_names[p] : "";
            plan.name = take(wanted.empty() ? "pin" + std::to_string(p) : wanted, "pin " + std::to_string(p));
        }
        for (size_t p = 1; p < pins.size(); ++p) {
            pin_plan& plan = pins[p];
            std::string what = "pin " + std::to_string(p) + "'s ";
            if (plan.driven && !plan.always && !is_inout(plan))
                plan.enable_name = take(plan.name + "_oe", what + "enable");
            if (plan.driven && plan.read && !is_inout(plan))
                plan.in_name = take(plan.name + "_in", what + "level read back");
            // A register is its pin's output, or named after its pin where
            // the pin has no port; beside an inout or a combinational output
            // it is NAME_q.
            if (plan.has_register)
                plan.register_name = output_is_register(plan) || (!plan.driven && is_register(plan.cell->kind))
                                         ? plan.name
                                         : take(plan.name + "_q", what + "register");
            if (has_sum_wire(plan))
                plan.sum_name = take(plan.name + "_sum", what + "sum");
            if (sum_ports(plan))
                plan.sum_in_name = take(plan.name + "_sum_in", what + "sum read back");
            if (plan.sum_read_at_edge)
                plan.sum_edge_name = take(plan.name + "_sum_edge", what + "sum at the clock's edge");
            if (plan.level_read_at_edge)
                plan.edge_name = take(plan.name + "_edge", what + "level at the clock's edge");
            if (!plan.has_register)
                continue;
            const cell_logic& cell = *plan.cell;
            if (always_reset(cell))
                continue;
            if (cell.clock == CLOCK_TERM && can_rise(cell.clock_row))
                plan.clock_name = take(plan.name + "_ck", what + "clock term");
            if (can_hold(cell.reset_row) && !is_shared_reset(cell))
                plan.reset_name = take(plan.name + "_ar", what + "reset term");
            if (can_hold(cell.preset_row) && !is_shared_preset(cell))
                plan.preset_name = take(plan.name + "_ap", what + "preset term");
            // A register that nothing can clock, reset or preset stays at Q 0
            // and reads none of its terms: they get no wires.
            const bool triggered = cell.clock == CLOCK_PIN || !plan.clock_name.empty() || can_rise(cell.reset_row) ||
                                   (!plan.preset_name.empty() && can_rise(cell.preset_row));
            if (!triggered) {
                plan.reset_name.clear();
                plan.preset_name.clear();
            }
        }
        if (reset_used)
            reset_name = take("ar", "the asynchronous reset");
        if (preset_used)
            preset_name = take("sp", "the synchronous preset");
        return too_long;
    }

    // A literal as the module reads it; at the edge, a sum or a pin's level
    // that reads the clock pin as it stood before the edge.
    std::string literal_text(const literal& one, bool edge) const
    {
        const pin_plan& plan = pins[static_cast<size_t>(one.var.pin)];
        std::string name;
        switch (one.var.kind) {
        case VARIABLE_PIN:
            name = edge && plan.level_reads_clock ? plan.edge_name : plan.in_name.empty() ? plan.name : plan.in_name;
            break;
        case VARIABLE_REGISTER: name = plan.register_name; break;
        case VARIABLE_SUM:
            name = edge && plan.sum_reads_clock ? plan.sum_edge_name
                   : plan.sum_in_name.empty()   ? plan.sum_name
                                                : plan.sum_in_name;
            break;
        }
        return (one.complemented ? "~" : "") + name;
    }

    std::string product_expression(const product& term, bool edge = false) const
    {
        std::string expression;
        for (const literal& one : term.literals)
            expression += (expression.empty() ? "" : " & ") + literal_text(one, edge);
        return expression;
    }

    sum_text product_sum(const product& term, bool edge = false) const
    {
        if (term.kind != PRODUCT_TERM)
            return constant_sum(term.kind == PRODUCT_TRUE);
        return expression_sum(product_expression(term, edge));
    }

    // The OR of the rows; continued lines start with indent.
    sum_text or_of_rows(const std::vector<int>& rows, bool edge, const std::string& indent) const
    {
        std::string expression;
        for (int r : rows) {
            product term = row(r, edge);
            if (term.kind == PRODUCT_TRUE)
                return constant_sum(true);
            if (term.kind == PRODUCT_FALSE)
                continue;
            expression += (expression.empty() ? "" : "\n" + indent + "| ") + product_expression(term, edge);
        }
        return expression.empty() ? constant_sum(false) : expression_sum(expression);
    }

    // The cell's sum before its polarity (for an XOR register the XOR of
    // its sums).
    sum_text raw_sum(const cell_logic& cell, bool edge, const std::string& indent) const
    {
        sum_text sum = or_of_rows(cell.sum_rows, edge, indent);
        if (cell.kind != CELL_XOR_REGISTERED)
            return sum;
        sum_text second = or_of_rows(cell.xor_rows, edge, indent);
        if (sum.constant)
            return sum.value ? complement(second) : second;
        if (second.constant)
            return second.value ? complement(sum) : sum;
        return expression_sum(parenthesized(sum) + "\n" + indent + "^ " + parenthesized(second));
    }

    // The level the cell gives its pin: its sum through the polarity.
    sum_text cell_sum(const cell_logic& cell, bool edge, const std::string& indent) const
    {
        sum_text sum = raw_sum(cell, edge, indent);
        return cell.shown == ACTIVE_HIGH ? sum : complement(sum);
    }

    sum_text enable_expression(const cell_logic& cell, bool edge = false) const
    {
        std::string oe = "~" + pins[static_cast<size_t>(logic.oe_pin)].name;
        if (cell.enable == ENABLE_OE_PIN)
            return expression_sum(oe);
        if (always_driven(cell))
            return constant_sum(true);
        const product term = row(cell.enable_row, edge);
        if (term.kind == PRODUCT_FALSE)
            return constant_sum(false);
        if (cell.enable == ENABLE_TERM_AND_OE_PIN)
            return expression_sum(term.kind == PRODUCT_TRUE ? oe : product_expression(term, edge) + " & " + oe);
        return term.kind == PRODUCT_TRUE ? constant_sum(true) : expression_sum(product_expression(term, edge));
    }

    std::string how_driven(const pin_plan& plan) const
    {
        const cell_logic& cell = *plan.cell;
        if (!plan.driven)
            return "never driven";
        if (plan.always)
            return "always driven";
        std::string oe = pins[static_cast<size_t>(logic.oe_pin)].name;
        if (cell.enable == ENABLE_OE_PIN)
            return "driven while " + oe + " is low";
        if (cell.enable == ENABLE_TERM_AND_OE_PIN)
            return "driven while its enable term holds and " + oe + " is low";
        return "driven while its enable term holds";
    }

    bool any_register() const
    {
        for (const pin_plan& plan : pins)
            if (plan.has_register)
                return true;
        return false;
    }

    void write_header(const std::string& module_name, const verilog_scope& scope)
    {
        const device& dev = *logic.dev;
        std::string mode = logic.mode->name.empty() ? "" : " in " + logic.mode->name + " mode";
        text += "// The " + dev.name + mode + " of " + request.input_name + ", written by fusedec (fusekit " +
                request.version + ").\n";
        for (const std::string& note : scope.notes())
            text += "// Renamed, " + note + ".\n";
        if (any_register()) {
            if (dev.power_up_reset)
                text += "// The " + dev.name + " resets its registers at power-up: each starts at Q 0.\n";
            else
                text += "// The " + dev.name +
                        "'s data sheet gives its registers no power-up state: each starts at Q 0\n"
                        "// here, as after a reset.\n";
            const std::vector<int>& inputs = logic.mode->array_inputs;
            if (clock_pin_used && std::find(inputs.begin(), inputs.end(), logic.clock_pin) != inputs.end())
                text += "// " + pins[static_cast<size_t>(logic.clock_pin)].name + " (pin " +
                        std::to_string(logic.clock_pin) +
                        ") is also an input of the array: the registers' sums and the preset see it\n"
                        "// low, as it was before the rising edge; the other sums and the reset see its level.\n";
        }
        text += "module " + module_name;
    }

    std::vector<verilog_port> ports() const
    {
        std::vector<verilog_port> list;
        for (size_t p = 1; p < pins.size(); ++p) {
            const pin_plan& plan = pins[p];
            int pin = static_cast<int>(p);
            if (!has_port(plan, pin))
                continue;
            if (is_inout(plan)) {
                list.push_back({plan.name, pin, PORT_INOUT});
            } else if (plan.driven) {
                list.push_back({plan.name, pin, PORT_OUTPUT});
                if (!plan.enable_name.empty())
                    list.push_back({plan.enable_name, pin, PORT_ENABLE});
                if (!plan.in_name.empty())
                    list.push_back({plan.in_name, pin, PORT_READ_BACK});
            } else if (plan.read || (pin == logic.clock_pin && clock_pin_used)) {
                list.push_back({plan.name, pin, PORT_INPUT});
            }
            if (sum_ports(plan)) {
                list.push_back({plan.sum_name, pin, PORT_SUM});
                list.push_back({plan.sum_in_name, pin, PORT_SUM_READ_BACK});
            }
        }
        return list;
    }

    void write_ports(const std::vector<verilog_port>& list)
    {
        if (list.empty()) {
            text += ";\n";
            return;
        }
        size_t width = 0;
        for (const verilog_port& port : list)
            width = std::max(width, port.name.size() + 1);
        text += " (\n";
        for (size_t i = 0; i < list.size(); ++i) {
            const verilog_port& port = list[i];
            static const char* const DIRECTION[] = {"input  wire", "output wire", "output wire", "input  wire",
                                                    "inout  wire", "output wire", "input  wire"};
            static const char* const WHAT[] = {"", "", ": 1 while driven", ": the level on the pin", "",
                                               ": its sum", ": its sum as the array reads it"};
            bool is_register_output = port.role == PORT_OUTPUT && output_is_register(pins[static_cast<size_t>(port.pin)]);
            std::string name = port.name + (i + 1 < list.size() ? "," : "");
            text += "    " + std::string(is_register_output ? "output reg " : DIRECTION[port.role]) + " " + name +
                    std::string(width - name.size(), ' ') + "  // pin " + std::to_string(port.pin) + WHAT[port.role] +
                    "\n";
        }
        text += ");\n";
    }

    // The registers that are no output, the sums read back (given with
    // their pins), the reset, preset and clock terms, and every register's
    // state at power-up.
    void write_declarations()
    {
        std::string registers, sums, wires, started;
        for (size_t p = 1; p < pins.size(); ++p) {
            const pin_plan& plan = pins[p];
            std::string of_pin = "  // pin " + std::to_string(p) + "'s ";
            if (has_sum_wire(plan) && !sum_ports(plan))
                sums += "    wire " + plan.sum_name + ";" + of_pin + "sum, before its polarity\n";
            if (plan.sum_read_at_edge)
                sums += "    wire " + plan.sum_edge_name + ";" + of_pin + "sum as the registers see it at the edge\n";
            if (plan.level_read_at_edge)
                sums += "    wire " + plan.edge_name + ";" + of_pin + "level as the registers see it at the edge\n";
            if (!plan.has_register)
                continue;
            const cell_logic& cell = *plan.cell;
            if (!output_is_register(plan))
                registers += "    reg " + plan.register_name + ";" + of_pin + "register\n";
            if (!plan.clock_name.empty())
                wires += "    wire " + plan.clock_name + " = " + render(product_sum(row_of(cell.clock_row))) + ";" +
                         of_pin + "clock term\n";
            if (!plan.reset_name.empty())
                wires += "    wire " + plan.reset_name + " = " + render(product_sum(row_of(cell.reset_row))) + ";" +
                         of_pin + "reset term\n";
            if (!plan.preset_name.empty())
                wires += "    wire " + plan.preset_name + " = " + render(product_sum(row_of(cell.preset_row))) +
                         ";" + of_pin + "preset term\n";
            started += "        " + plan.register_name + " = " + (level_after_reset(cell) ? "1'b1" : "1'b0") + ";\n";
        }
        if (reset_used || preset_used) {
            wires += "    // The asynchronous reset and the synchronous preset of every register.\n";
            if (reset_used)
                wires += "    wire " + reset_name + " = " + render(product_sum(row_of(logic.reset_row))) + ";\n";
            if (preset_used)
                wires += "    wire " + preset_name + " = " + render(product_sum(row(logic.preset_row, true), true)) +
                         ";\n";
        }
        for (const std::string* part : {&registers, &sums, &wires})
            if (!part->empty())
                text += *part + "\n";
        if (!started.empty())
            text += "    // Every register starts at Q 0: an active-low pin shows 1.\n    initial begin\n" + started +
                    "    end\n\n";
    }

    // The always block of a register: started by the rising edges of its
    // clock, reset and asynchronous preset (those that can rise), then the
    // reset, the asynchronous preset, the synchronous preset and the sum.
    void write_register(const pin_plan& plan)
    {
        const cell_logic& cell = *plan.cell;
        if (always_reset(cell)) {
            text += "    // Its reset always holds: the register stays at Q 0.\n";
            return;
        }
        std::string reset = !plan.reset_name.empty() ? plan.reset_name : can_hold(cell.reset_row) ? reset_name : "";
        std::string synchronous = is_shared_preset(cell) && preset_used &&
                                          row(cell.preset_row, sees_clock_low(cell)).kind != PRODUCT_FALSE
                                      ? preset_name
                                      : "";
        const std::string& asynchronous = plan.preset_name;
        std::vector<std::string> triggers;
        if (cell.clock == CLOCK_PIN)
            triggers.push_back(pins[static_cast<size_t>(logic.clock_pin)].name);
        else if (!plan.clock_name.empty())
            triggers.push_back(plan.clock_name);
        if (can_rise(cell.reset_row))
            triggers.push_back(reset);
        if (!asynchronous.empty() && can_rise(cell.preset_row))
            triggers.push_back(asynchronous);
        if (triggers.empty()) {
            text += "    // Nothing clocks, resets or presets the register: it stays at Q 0.\n";
            return;
        }
        text += "    always @(";
        for (size_t i = 0; i < triggers.size(); ++i)
            text += (i ? " or posedge " : "posedge ") + triggers[i];
        text += ")\n";
        std::string keyword = "if";
        std::string indent = "        ";
        auto branch = [&](const std::string& condition, bool level) {
            text += "        " + keyword + " (" + condition + ")\n            " + plan.register_name + " <= " +
                    (level ? "1'b1" : "1'b0") + ";\n";
            keyword = "else if";
        };
        // Only a rising clock reaches the sum and the synchronous preset.
        bool clocked = cell.clock == CLOCK_PIN || !plan.clock_name.empty();
        if (!reset.empty())
            branch(reset, level_after_reset(cell));
        if (!asynchronous.empty())
            branch(asynchronous, level_after_preset(cell));
        if (!clocked)
            return;
        if (!synchronous.empty())
            branch(synchronous, level_after_preset(cell));
        if (keyword != "if") {
            text += "        else\n";
            indent = "            ";
        }
        text += indent + plan.register_name + " <= " + render(cell_sum(cell, sees_clock_low(cell), indent + "    ")) +
                ";\n";
    }

    // The level the cell drives onto the pin: its register, or its sum (the
    // sum's wire where it has one) through the polarity, complemented for a
    // pin that shows the complement. At the edge a sum that reads the clock
    // pin is taken as it stood before the edge.
    sum_text driven_level(const pin_plan& plan, bool edge) const
    {
        const cell_logic& cell = *plan.cell;
        const pin_plan& own = pins[static_cast<size_t>(cell.pin)];
        const bool registered = is_register(cell.kind);
        sum_text value = registered                    ? expression_sum(own.register_name)
                         : edge && own.sum_reads_clock ? expression_sum(own.sum_edge_name)
                         : has_sum_wire(own)           ? expression_sum(own.sum_name)
                                                       : raw_sum(cell, false, "        ");
        if (!registered && cell.shown == ACTIVE_LOW)
            value = complement(value);
        if (plan.complemented)
            value = complement(value);
        return value;
    }

    // The level of an inout pin as the registers see it at the edge: where
    // its enable held with the clock low, the level the module drove, else
    // the level on the pin.
    void write_level_at_edge(const pin_plan& plan)
    {
        const sum_text value = driven_level(plan, true);
        sum_text enable = enable_expression(*plan.cell, true);
        text += "    assign " + plan.edge_name + " = ";
        if (enable.constant)
            text += (enable.value ? render(value) : plan.name) + ";\n";
        else
            text += parenthesized(enable) + " ? " + render(value) + " : " + plan.name + ";\n";
    }

    void write_pin(int pin)
    {
        const pin_plan& plan = pins[static_cast<size_t>(pin)];
        const cell_logic& cell = *plan.cell;
        bool registered = is_register(cell.kind);
        text += "    // pin " + std::to_string(pin) + ": " + (registered ? "a register" : "combinational") + ", " +
                ((cell.shown == ACTIVE_HIGH) != plan.complemented ? "active high" : "active low") + ", " +
                how_driven(plan) + (plan.has_register && !registered ? ", a register beside it" : "") + "\n";
        if (has_sum_wire(plan) && !plan.complemented)
            text += "    assign " + plan.sum_name + " = " + render(raw_sum(cell, false, "        ")) + ";\n";
        if (plan.sum_read_at_edge)
            text += "    assign " + plan.sum_edge_name + " = " + render(raw_sum(cell, true, "        ")) + ";\n";
        if (plan.level_read_at_edge)
            write_level_at_edge(plan);
        if (plan.has_register && !plan.complemented)
            write_register(plan);
        if (!plan.driven)
            return;
        if (output_is_register(plan)) {
            if (!plan.enable_name.empty())
                text += "    assign " + plan.enable_name + " = " + render(enable_expression(cell)) + ";\n";
            return;
        }
        const sum_text value = driven_level(plan, false);
        if (is_inout(plan)) {
            text += "    assign " + plan.name + " = " +
                    (plan.always ? render(value)
                                 : parenthesized(enable_expression(cell)) + " ? " + render(value) + " : 1'bz") +
                    ";\n";
            return;
        }
        text += "    assign " + plan.name + " = " + render(value) + ";\n";
        if (!plan.enable_name.empty())
            text += "    assign " + plan.enable_name + " = " + render(enable_expression(cell)) + ";\n";
    }

    void write_body()
    {
        write_declarations();
        for (const cell_logic& cell : logic.cells) {
            for (int pin : {cell.pin, cell.complement_pin}) {
                if (pin == 0)
                    continue;
                const pin_plan& plan = pins[static_cast<size_t>(pin)];
                if (!plan.driven &&
                    !((plan.has_register || has_sum_wire(plan) || plan.sum_read_at_edge) && pin == cell.pin))
                    continue;
                write_pin(pin);
                text += "\n";
            }
        }
        text += "endmodule\n";
    }
};

}  // namespace

std::string module_name_of(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string write_verilog_module(const device_logic& logic, const verilog_request& request,
                                 verilog_module* module)
{
    writer out(logic, request);
    out.plan();
    out.find_sum_loops();
    out.wire_inout_sums();
    verilog_scope scope;
    std::string module_name;
    std::string error = out.name_all(scope, &module_name);
    if (!error.empty())
        return error;
    module->ports = out.ports();
    out.write_header(module_name, scope);
    out.write_ports(module->ports);
    out.write_body();
    module->text = out.text;
    return "";
}
