// The logic of a device's fuses evaluated over 64 states at a time.
#include "devices/logic_states.h"

#include <cassert>

namespace fusekit::devices {

uint64_t& level_of(state_set& states, const variable& v)
{
    // The arrays have MAX_DEVICE_PINS + 1 entries, so a pin number is an index without an offset.
    assert(v.pin >= 0 && v.pin <= MAX_DEVICE_PINS);
    switch (v.kind) {
    case VARIABLE_PIN: break;
    case VARIABLE_REGISTER: return states.registers[v.pin];
    case VARIABLE_SUM: return states.sums[v.pin];
    }
    return states.pins[v.pin];
}

uint64_t level_of(const state_set& states, const variable& v)
{
    // Casting the const away is sound because the reference is only read here, which lets both
    // overloads share one switch.
    return level_of(const_cast<state_set&>(states), v);
}

constexpr uint64_t ALL_STATES = ~uint64_t{0};

uint64_t product_value(const product& term, const state_set& states)
{
    if (term.kind != PRODUCT_TERM)
        return term.kind == PRODUCT_TRUE ? ALL_STATES : 0;
    // Starting from all ones makes a term without literals hold in every state. Over four states,
    // a literal at 1100 and a complemented one at 1010 give 1100 & 0101 = 0100, so the term holds
    // in state 2 alone.
    uint64_t value = ALL_STATES;
    for (const literal& one : term.literals)
        value &= one.complemented ? ~level_of(states, one.var) : level_of(states, one.var);
    return value;
}

uint64_t row_value(const device_logic& logic, int row, const state_set& states)
{
    return product_value(logic.rows[row], states);
}

static uint64_t or_of_rows(const device_logic& logic, const std::vector<int>& rows, const state_set& states)
{
    // An empty list of rows gives 0, a sum that never holds.
    uint64_t value = 0;
    for (int row : rows)
        value |= row_value(logic, row, states);
    return value;
}

uint64_t sum_value(const device_logic& logic, const cell_logic& cell, const state_set& states)
{
    uint64_t value = or_of_rows(logic, cell.sum_rows, states);
    if (cell.kind == CELL_XOR_REGISTERED)
        value ^= or_of_rows(logic, cell.xor_rows, states);
    return value;
}

uint64_t enable_value(const device_logic& logic, const cell_logic& cell, const state_set& states)
{
    switch (cell.enable) {
    case ENABLE_ALWAYS: return ALL_STATES;
    case ENABLE_NEVER: return 0;
    case ENABLE_TERM: return row_value(logic, cell.enable_row, states);
    // The pin enables when low, so its complement has a 1 in the states where the cell drives.
    case ENABLE_OE_PIN: return ~states.pins[logic.oe_pin];
    case ENABLE_TERM_AND_OE_PIN: return row_value(logic, cell.enable_row, states) & ~states.pins[logic.oe_pin];
    }
    return 0;
}

static uint64_t through_polarity(const cell_logic& cell, uint64_t sum)
{
    return cell.shown == ACTIVE_HIGH ? sum : ~sum;
}

uint64_t output_value(const device_logic& logic, const cell_logic& cell, const state_set& states)
{
    // The polarity is already in the register's level, since next_state applies it before the
    // clock's edge; applying it again here would invert an active-low output twice.
    if (is_register(cell.kind))
        return states.registers[cell.pin];
    return through_polarity(cell, sum_value(logic, cell, states));
}

uint64_t next_state(const device_logic& logic, const cell_logic& cell, const state_set& states)
{
    uint64_t next = through_polarity(cell, sum_value(logic, cell, states));
    if (cell.preset_row >= 0 && cell.preset_synchronous) {
        uint64_t preset = row_value(logic, cell.preset_row, states);
        uint64_t preset_level = level_after_preset(cell) ? ALL_STATES : 0;
        // The preset comes after the polarity and overrides the sum only where its row holds: with
        // next 1100 and preset 0110, a preset level of 1 gives 1110 and of 0 gives 1000.
        next = (next & ~preset) | (preset_level & preset);
    }
    return next;
}

uint64_t reset_value(const device_logic& logic, const state_set& states)
{
    // A negative reset_row means there is no such row and must not reach the index into rows.
    return logic.reset_row >= 0 ? row_value(logic, logic.reset_row, states) : 0;
}

}  // namespace fusekit::devices
