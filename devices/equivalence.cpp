// The comparison of two devices' logic: each device's pins become parity
// functions over one numbering of the canonical variables that both share
// (every pin, then the registers and the sums either reads, in ascending
// order), and each question about a pin becomes the satisfiability of the
// functions that hold where the devices differ.
#include "devices/equivalence.h"

#include <algorithm>
#include <stdexcept>

#include "devices/cube_logic.h"
#include "devices/device_words.h"

namespace fusekit::devices {

namespace {

// The bit of each variable the two devices read: the variables in
// ascending order, so that the order of states follows that of variables.
struct numbering {
    std::vector<variable> vars;

    int bit_of(const variable& v) const
    {
        auto found = std::lower_bound(vars.begin(), vars.end(), v);
        if (found == vars.end() || *found != v)
            throw std::logic_error("a variable outside the numbering: " + variable_text(v));
        return static_cast<int>(found - vars.begin());
    }
    variable variable_of(int bit) const { return vars[static_cast<size_t>(bit)]; }
};

numbering numbering_of(const device_logic& first, const device_logic& second)
{
    numbering n;
    for (int pin = 1; pin <= first.dev->pin_count; ++pin)
        n.vars.push_back({VARIABLE_PIN, pin});
    // The variables of each device include the register of every cell that has one.
    for (const device_logic* logic : {&first, &second})
        for (const variable& v : logic_variables(*logic))
            n.vars.push_back(v);
    std::sort(n.vars.begin(), n.vars.end());
    n.vars.erase(std::unique(n.vars.begin(), n.vars.end()), n.vars.end());
    if (n.vars.size() > 64)
        throw std::logic_error("more than 64 variables to compare");
    return n;
}

cover rows_cover(const numbering& n, const device_logic& logic, const std::vector<int>& rows)
{
    cover f;
    for (int row : rows) {
        const product& term = logic.rows[row];
        if (term.kind == PRODUCT_FALSE)
            continue;
        cube c;
        for (const literal& one : term.literals)
            (one.complemented ? c.zeros : c.ones) |= uint64_t{1} << n.bit_of(one.var);
        f.push_back(c);
    }
    return f;
}

parity_function row_function(const numbering& n, const device_logic& logic, int row)
{
    if (row < 0)
        return constant_function(false);
    parity_function f;
    f.covers.push_back(rows_cover(n, logic, {row}));
    return f;
}

// What one pin of a device does, and its cell's register where it has one.
struct pin_behaviour {
    parity_function enable = constant_function(false);  // when the pin is driven
    parity_function value;                              // the level it shows while driven
    const cell_logic* register_cell = nullptr;          // its cell, when that has a register
    parity_function next;  // the register's level at the clock where no synchronous preset holds
    parity_function reset = constant_function(false);   // clears the register at once
    parity_function preset = constant_function(false);  // sets it at the clock
    parity_function async_preset = constant_function(false);  // sets it at once
    parity_function clock;  // the clock term's level (CLOCK_TERM)
};

struct device_behaviour {
    std::vector<pin_behaviour> pins;  // by pin number; [0] unused
    int clock_pin = 0;                // the pin that clocks the registers clocked by a pin
    bool any_pin_clock = false;       // whether any register is clocked by it
};

parity_function enable_function(const numbering& n, const device_logic& logic, const cell_logic& cell)
{
    switch (cell.enable) {
    case ENABLE_ALWAYS: return constant_function(true);
    case ENABLE_NEVER: break;
    case ENABLE_TERM: return row_function(n, logic, cell.enable_row);
    case ENABLE_OE_PIN: return literal_function(n.bit_of({VARIABLE_PIN, logic.oe_pin}), false);
    case ENABLE_TERM_AND_OE_PIN: {
        parity_function f = row_function(n, logic, cell.enable_row);
        for (cube& c : f.covers[0])
            c.zeros |= uint64_t{1} << n.bit_of({VARIABLE_PIN, logic.oe_pin});
        return f;
    }
    }
    return constant_function(false);
}

device_behaviour behaviour_of(const numbering& n, const device_logic& logic)
{
    device_behaviour b;
    b.pins.resize(static_cast<size_t>(logic.dev->pin_count) + 1);
    b.clock_pin = logic.clock_pin;
    for (const cell_logic& cell : logic.cells) {
        parity_function sum;
        sum.covers.push_back(rows_cover(n, logic, cell.sum_rows));
        if (cell.kind == CELL_XOR_REGISTERED)
            sum.covers.push_back(rows_cover(n, logic, cell.xor_rows));
        sum.inverted = cell.shown == ACTIVE_LOW;
        pin_behaviour& out = b.pins[static_cast<size_t>(cell.pin)];
        out.enable = normal_form(enable_function(n, logic, cell));
        out.value = normal_form(sum);
        if (has_register(cell)) {
            out.register_cell = &cell;
            out.next = normal_form(sum);
            out.reset = normal_form(row_function(n, logic, cell.reset_row));
            parity_function preset = normal_form(row_function(n, logic, cell.preset_row));
            (cell.preset_synchronous ? out.preset : out.async_preset) = preset;
            if (cell.clock == CLOCK_TERM) {
                out.clock = normal_form(row_function(n, logic, cell.clock_row));
            } else {
                out.clock = literal_function(n.bit_of({VARIABLE_PIN, logic.clock_pin}), true);
                b.any_pin_clock = true;
            }
        }
        if (is_register(cell.kind))
            out.value = literal_function(n.bit_of({VARIABLE_REGISTER, cell.pin}), true);
        if (cell.complement_pin != 0) {
            pin_behaviour& other = b.pins[static_cast<size_t>(cell.complement_pin)];
            other.enable = out.enable;
            other.value = complement_of(out.value);
        }
    }
    return b;
}

// Whether a comes before b in the order of states over the variables both
// set: at the lowest variable where they differ, a has 0.
bool earlier(uint64_t a, uint64_t b)
{
    uint64_t differ = a ^ b;
    return differ != 0 && (a & differ & (~differ + 1)) == 0;
}

// One question about a pin: the devices differ where one of the cases holds
// (each a list of functions that must all hold).
struct question {
    std::vector<std::vector<parity_function>> cases;
};

// The first state in which some case of q holds, over variables.
bool first_state_of(const question& q, uint64_t variables, uint64_t* values)
{
    bool found = false;
    for (const std::vector<parity_function>& all : q.cases) {
        uint64_t state = 0;
        if (first_state(all, variables, &state) && (!found || earlier(state, *values))) {
            *values = state;
            found = true;
        }
    }
    return found;
}

uint64_t support_of(const question& q)
{
    uint64_t named = 0;
    for (const std::vector<parity_function>& all : q.cases)
        named |= support_of(all);
    return named;
}

// Asks q; on a difference fills *d with its kind, pin and state.
bool differs(const numbering& n, const question& q, difference_kind kind, int pin, logic_difference* d,
             uint64_t* values)
{
    uint64_t variables = support_of(q);
    if (!first_state_of(q, variables, values))
        return false;
    d->kind = kind;
    d->pin = pin;
    d->state.clear();
    for (int b = 0; b < 64; ++b)
        if (variables & (uint64_t{1} << b))
            d->state.push_back({n.variable_of(b), (*values & (uint64_t{1} << b)) != 0});
    return true;
}

// Whether f and g, one function of each device, differ in some state; on a
// difference fills *d with the first such state and each one's value there.
// Functions of the same normal form are equal: most questions about a
// replacement are answered so, without a question asked.
bool functions_differ(const numbering& n, const parity_function& f, const parity_function& g,
                      difference_kind kind, int pin, logic_difference* d)
{
    uint64_t s = 0;
    if (f == g || !differs(n, {{{difference_of(f, g)}}}, kind, pin, d, &s))
        return false;
    d->first = value_in(f, s);
    d->second = value_in(g, s);
    return true;
}

// The register's full level at the clock: the preset's level where it holds.
bool next_in(const pin_behaviour& out, uint64_t values)
{
    if (value_in(out.preset, values))
        return level_after_preset(*out.register_cell);
    return value_in(out.next, values);
}

// Whether the registers of one pin differ at once (their clock, reset or
// asynchronous preset) or at the clock.
bool registers_differ(const numbering& n, const device_behaviour& a, const device_behaviour& b, int pin,
                      logic_difference* d)
{
    const pin_behaviour& x = a.pins[static_cast<size_t>(pin)];
    const pin_behaviour& y = b.pins[static_cast<size_t>(pin)];
    uint64_t s = 0;
    // Registers clocked by the same pin were compared as the devices' clock
    // pins; a clock term is compared as the level of the clock.
    bool pin_clocks = x.register_cell->clock == CLOCK_PIN && y.register_cell->clock == CLOCK_PIN;
    if (!pin_clocks && functions_differ(n, x.clock, y.clock, DIFFERENT_CLOCK, pin, d))
        return true;
    // The next state is the preset's level where a preset holds, else the sum's.
    bool x_preset = level_after_preset(*x.register_cell);
    bool y_preset = level_after_preset(*y.register_cell);
    bool same_presets = x.preset == y.preset && (x_preset == y_preset || x.preset == constant_function(false));
    bool same_next = same_presets && x.next == y.next;
    if (!same_next) {
        question next;
        next.cases.push_back({complement_of(x.preset), complement_of(y.preset), difference_of(x.next, y.next)});
        if (x_preset != y_preset)
            next.cases.push_back({x.preset, y.preset});
        next.cases.push_back({x.preset, complement_of(y.preset), difference_of(constant_function(x_preset), y.next)});
        next.cases.push_back({complement_of(x.preset), y.preset, difference_of(x.next, constant_function(y_preset))});
        if (differs(n, next, DIFFERENT_NEXT_STATE, pin, d, &s)) {
            d->first = next_in(x, s);
            d->second = next_in(y, s);
            return true;
        }
    }
    struct at_once {
        const parity_function& first;
        const parity_function& second;
        bool first_level, second_level;
        difference_kind kind, level_kind;
    };
    for (const at_once& one :
         {at_once{x.reset, y.reset, level_after_reset(*x.register_cell), level_after_reset(*y.register_cell),
                  DIFFERENT_RESET, DIFFERENT_RESET_LEVEL},
          at_once{x.async_preset, y.async_preset, level_after_preset(*x.register_cell),
                  level_after_preset(*y.register_cell), DIFFERENT_PRESET, DIFFERENT_PRESET_LEVEL}}) {
        if (functions_differ(n, one.first, one.second, one.kind, pin, d))
            return true;
        if (one.first_level != one.second_level && differs(n, {{{one.first, one.second}}}, one.level_kind, pin, d, &s)) {
            d->first = one.first_level;
            d->second = one.second_level;
            return true;
        }
    }
    return false;
}

bool pins_differ(const numbering& n, const device_behaviour& a, const device_behaviour& b, int pin,
                 logic_difference* d)
{
    const pin_behaviour& x = a.pins[static_cast<size_t>(pin)];
    const pin_behaviour& y = b.pins[static_cast<size_t>(pin)];
    if (functions_differ(n, x.enable, y.enable, DIFFERENT_ENABLE, pin, d))
        return true;
    uint64_t s = 0;
    if (!(x.value == y.value) &&
        differs(n, {{{x.enable, difference_of(x.value, y.value)}}}, DIFFERENT_VALUE, pin, d, &s)) {
        d->first = value_in(x.value, s);
        d->second = value_in(y.value, s);
        return true;
    }
    if (!x.register_cell || !y.register_cell)
        return false;
    return registers_differ(n, a, b, pin, d);
}

}  // namespace

logic_difference first_difference(const device_logic& first, const device_logic& second)
{
    logic_difference d;
    if (first.dev->pin_count != second.dev->pin_count) {
        d.kind = DIFFERENT_PIN_COUNTS;
        d.first = first.dev->pin_count;
        d.second = second.dev->pin_count;
        return d;
    }
    numbering n = numbering_of(first, second);
    device_behaviour a = behaviour_of(n, first);
    device_behaviour b = behaviour_of(n, second);
    if (a.any_pin_clock && b.any_pin_clock && a.clock_pin != b.clock_pin) {
        d.kind = DIFFERENT_CLOCKS;
        d.first = a.clock_pin;
        d.second = b.clock_pin;
        return d;
    }
    for (int pin = 1; pin <= first.dev->pin_count; ++pin)
        if (pins_differ(n, a, b, pin, &d))
            return d;
    return logic_difference();
}

namespace {

// "pin 2=1" or "pins 2=1 3=0" for the variables of one kind; "" when none.
std::string levels_text(const std::vector<variable_level>& state, variable_kind kind, const char* one,
                        const char* many)
{
    std::string levels;
    int count = 0;
    for (const variable_level& v : state) {
        if (v.var.kind != kind)
            continue;
        levels += " " + std::to_string(v.var.pin) + (v.level ? "=1" : "=0");
        ++count;
    }
    return count == 0 ? "" : (count == 1 ? one : many) + levels;
}

std::string state_text(const std::vector<variable_level>& state)
{
    std::vector<std::string> kinds;
    for (const std::string& levels : {levels_text(state, VARIABLE_PIN, "pin", "pins"),
                                      levels_text(state, VARIABLE_REGISTER, "register", "registers"),
                                      levels_text(state, VARIABLE_SUM, "sum", "sums")})
        if (!levels.empty())
            kinds.push_back(levels);
    if (kinds.empty())
        return "in every state";
    return "when " + word_list(kinds, "and");
}

}  // namespace

std::string difference_text(const logic_difference& d, const std::string& first_name,
                            const std::string& second_name)
{
    std::string pin = std::to_string(d.pin);
    std::string first = std::to_string(d.first);
    std::string second = std::to_string(d.second);
    std::string when = " " + state_text(d.state);
    switch (d.kind) {
    case NO_DIFFERENCE:
        break;
    case DIFFERENT_PIN_COUNTS:
        return first_name + " has " + first + " pins and " + second_name + " has " + second;
    case DIFFERENT_CLOCKS:
        return "the registers take their clock from pin " + first + " in " + first_name + " and from pin " + second +
               " in " + second_name;
    case DIFFERENT_ENABLE:
        return "pin " + pin + (d.first ? " is driven in " : " is not driven in ") + first_name +
               (d.second ? " and driven in " : " and not in ") + second_name + when;
    case DIFFERENT_VALUE:
        return "pin " + pin + " shows " + first + " in " + first_name + " and " + second + " in " + second_name + when;
    case DIFFERENT_NEXT_STATE:
        return "register " + pin + " takes " + first + " in " + first_name + " and " + second + " in " + second_name +
               " at the clock" + when;
    case DIFFERENT_RESET:
    case DIFFERENT_PRESET: {
        const std::string done = d.kind == DIFFERENT_RESET ? "reset" : "preset";
        return "register " + pin + (d.first ? " is " : " is not ") + done + " in " + first_name +
               (d.second ? " and " + done + " in " : " and not in ") + second_name + when;
    }
    case DIFFERENT_RESET_LEVEL:
    case DIFFERENT_PRESET_LEVEL: {
        const std::string done = d.kind == DIFFERENT_RESET_LEVEL ? "reset" : "preset";
        return "register " + pin + " is " + done + " to " + first + " in " + first_name + " and to " + second + " in " +
               second_name + when;
    }
    case DIFFERENT_CLOCK:
        return "the clock of register " + pin + " is " + first + " in " + first_name + " and " + second + " in " +
               second_name + when;
    }
    return "";
}

}  // namespace fusekit::devices
