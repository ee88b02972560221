// The replacement writer: for each mode of the target, from the simplest
// up, it chooses each cell's configuration and polarity, then places the
// source's rows in the target's cells and carries each over through the
// variables the columns read. The first mode that takes the whole design
// wins; when none does, the failure of the mode that came furthest (the
// simplest among those) says why.
#include "jedconv/replacement.h"

#include <algorithm>

#include "devices/cell_choice.h"

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::ACTIVE_LOW;
using fusekit::devices::all_devices;
using fusekit::devices::blank_fuses;
using fusekit::devices::array_input_logic;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::cell_kind;
using fusekit::devices::cell_logic;
using fusekit::devices::CELL_REGISTERED;
using fusekit::devices::cell_settings;
using fusekit::devices::CELL_XOR_REGISTERED;
using fusekit::devices::CLOCK_TERM;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::ENABLE_ALWAYS;
using fusekit::devices::enable_fits;
using fusekit::devices::enable_kind;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_OE_PIN;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::ENABLE_TERM_AND_OE_PIN;
using fusekit::devices::FIELD_SIGNATURE;
using fusekit::devices::FIELD_UNREAD;
using fusekit::devices::find_device;
using fusekit::devices::fuse_field;
using fusekit::devices::fuse_setting;
using fusekit::devices::has_register;
using fusekit::devices::has_term;
using fusekit::devices::is_register;
using fusekit::devices::modes_simplest_first;
using fusekit::devices::output_cell;
using fusekit::devices::PIN_CLOCK;
using fusekit::devices::PIN_OE;
using fusekit::devices::pin_with_role;
using fusekit::devices::polarity;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::read_device_logic;
using fusekit::devices::row_fuse;
using fusekit::devices::set_config_index;
using fusekit::devices::TERM_PRESET;
using fusekit::devices::TERM_RESET;
using fusekit::devices::variable;
using fusekit::devices::VARIABLE_PIN;
using fusekit::devices::variable_text;

namespace fusekit::jedconv {

namespace {

// How far an attempt at a mode came: its cells, then their rows, then the
// columns the rows read.
enum fit_stage { FIT_CELLS, FIT_ROWS, FIT_COLUMNS };

struct failure {
    fit_stage stage;
    std::string why;
};

// What the source drives on a pin: the cell, whose complement the pin shows
// when complement is set; no cell where the pin is an input. A cell whose
// enable term is never true still has its rows, which a target that can
// have the cell keeps; one that cannot may leave the pin undriven.
struct driven_pin {
    const cell_logic* cell = nullptr;
    bool complement = false;
    bool can_drive = false;  // whether the pin is driven in some state
};

std::vector<driven_pin> driven_pins(const device_logic& source)
{
    std::vector<driven_pin> pins(static_cast<size_t>(source.dev->pin_count) + 1);
    for (const cell_logic& cell : source.cells) {
        if (cell.enable == ENABLE_NEVER && !is_register(cell.kind))
            continue;  // the pin is an input
        bool can_drive = is_register(cell.kind) || cell.enable != ENABLE_TERM ||
                         source.rows[static_cast<size_t>(cell.enable_row)].kind != PRODUCT_FALSE;
        pins[static_cast<size_t>(cell.pin)] = {&cell, false, can_drive};
        if (cell.complement_pin != 0)
            pins[static_cast<size_t>(cell.complement_pin)] = {&cell, true, can_drive};
    }
    return pins;
}

polarity shown_by(const driven_pin& d)
{
    if (!d.complement)
        return d.cell->shown;
    return d.cell->shown == ACTIVE_LOW ? ACTIVE_HIGH : ACTIVE_LOW;
}

std::string in_mode(const device_mode& mode)
{
    return mode.name.empty() ? "" : " in " + mode.name + " mode";
}

std::string kind_text(cell_kind kind)
{
    switch (kind) {
    case CELL_COMBINATIONAL: return "combinational";
    case CELL_REGISTERED: return "registered";
    case CELL_XOR_REGISTERED: return "an XOR register";
    }
    return "";
}

std::string enable_text(enable_kind enable, int oe_pin)
{
    switch (enable) {
    case ENABLE_ALWAYS: return "always driven";
    case ENABLE_NEVER: return "never driven";
    case ENABLE_TERM: return "enabled by a product term";
    case ENABLE_OE_PIN: return "enabled by pin " + std::to_string(oe_pin);
    case ENABLE_TERM_AND_OE_PIN: return "enabled by a product term and pin " + std::to_string(oe_pin);
    }
    return "";
}

// The setting of the target cell's config fuse that leaves its pin undriven
// (never enabled, or by an enable term left never true), or -1.
int undriven_setting(const output_cell& cell)
{
    for (enable_kind wanted : {ENABLE_NEVER, ENABLE_TERM})
        for (int value : cell_settings(cell))
            if (cell.configs[value].enable == wanted)
                return value;
    return -1;
}

// The setting of the target cell's config fuse that does what d does, or -1
// with *why saying what no setting does.
int choose_setting(const output_cell& cell, const driven_pin& d, const device_logic& source, int target_oe,
                   const std::string& cell_name, std::string* why)
{
    std::string pin = "pin " + std::to_string(cell.pin);
    std::vector<int> settings = cell_settings(cell);
    if (!d.cell) {
        int value = undriven_setting(cell);
        if (value < 0)
            *why = pin + " is not driven, which " + cell_name + " cannot be";
        return value;
    }
    std::vector<int> kinds;
    for (int value : settings)
        if (cell.configs[value].kind == d.cell->kind)
            kinds.push_back(value);
    if (kinds.empty()) {
        *why = pin + " is " + kind_text(d.cell->kind) + ", which " + cell_name + " cannot be";
        return -1;
    }
    std::vector<int> enables;
    for (int value : kinds)
        if (enable_fits(cell.configs[value].enable, target_oe, d.cell->enable, source.oe_pin))
            enables.push_back(value);
    if (enables.empty()) {
        *why = pin + " is " + enable_text(d.cell->enable, source.oe_pin) + ", which " + cell_name + " cannot be";
        return -1;
    }
    polarity wanted = shown_by(d);
    if (cell.polarity_fuse < 0 && cell.fixed_polarity != wanted) {
        *why = pin + (wanted == ACTIVE_HIGH ? " is active high" : " is active low") + ", which " + cell_name +
               " cannot be";
        return -1;
    }
    return enables[0];
}

// Where the target's array reads each variable: the column pair, and
// whether its true column is the variable's complement.
struct target_columns {
    const std::vector<array_input_logic>& inputs;

    int pair_of(const variable& v) const
    {
        for (size_t i = 0; i < inputs.size(); ++i)
            if (inputs[i].var == v)
                return static_cast<int>(i);
        return -1;
    }
};

void fill_row(const device& dev, std::vector<uint8_t>* fuses, int row, uint8_t value)
{
    auto first = fuses->begin() + row_fuse(dev, row);
    std::fill(first, first + dev.columns, value);
}

// Carries source row s into target row t, literal for literal. A row that is
// never true and reads a variable the target does not read becomes a row of
// intact fuses, which is never true too. False, with *unread set, when a row
// that can hold reads a variable the target does not read.
bool carry_row(const device_logic& source, const std::vector<uint8_t>& source_fuses, int s, bool matters,
               const device& target, const target_columns& columns, int t, std::vector<uint8_t>* fuses,
               variable* unread)
{
    if (source.row_disabled[static_cast<size_t>(s)]) {
        fill_row(target, fuses, t, 0);
        return true;
    }
    fill_row(target, fuses, t, 1);
    int source_columns = source.dev->columns;
    for (int c = 0; c < source_columns; ++c) {
        if (source_fuses[static_cast<size_t>(row_fuse(*source.dev, s) + c)] != 0)
            continue;
        const array_input_logic& input = source.inputs[static_cast<size_t>(c / 2)];
        bool complemented = input.inverted != (c % 2 == 1);
        int pair = columns.pair_of(input.var);
        if (pair < 0) {
            if (!matters || source.rows[static_cast<size_t>(s)].kind == PRODUCT_FALSE) {
                fill_row(target, fuses, t, 0);
                return true;
            }
            *unread = input.var;
            return false;
        }
        bool target_complement = complemented != columns.inputs[static_cast<size_t>(pair)].inverted;
        (*fuses)[static_cast<size_t>(row_fuse(target, t) + 2 * pair + (target_complement ? 1 : 0))] = 0;
    }
    return true;
}

// Adds the complement of pin to target row t, unless the row never holds.
bool also_low(const target_columns& columns, int pin, const device& target, int t, std::vector<uint8_t>* fuses,
              variable* unread)
{
    int first = row_fuse(target, t);
    bool never = std::all_of(fuses->begin() + first, fuses->begin() + first + target.columns,
                             [](uint8_t fuse) { return fuse == 0; });
    if (never)
        return true;
    variable v = {VARIABLE_PIN, pin};
    int pair = columns.pair_of(v);
    if (pair < 0) {
        *unread = v;
        return false;
    }
    bool complement_column = !columns.inputs[static_cast<size_t>(pair)].inverted;
    (*fuses)[static_cast<size_t>(first + 2 * pair + (complement_column ? 1 : 0))] = 0;
    return true;
}

// A source row carried into a target row.
struct row_move {
    int source_row;
    int target_row;
    int pin;  // the pin whose rows they are, for messages; 0 for a shared row
    // False for the rows of a combinational cell whose enable term is never
    // true: nothing of them shows, so they need not be carried.
    bool matters;
    // A pin whose complement the target row takes as well (the output-enable
    // pin that gates a source's enable term), or 0.
    int also_low_pin = 0;
};

// The source's rows of one sum laid into the target's: in place where they
// fit, else the rows that can hold. False when they do not fit.
bool place_sum(const device_logic& source, const std::vector<int>& from, const std::vector<int>& into, int pin,
               bool matters, std::vector<row_move>* moves)
{
    std::vector<int> rows = from;
    if (rows.size() > into.size())
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](int row) { return source.rows[static_cast<size_t>(row)].kind == PRODUCT_FALSE; }),
                   rows.end());
    if (rows.size() > into.size())
        return false;
    for (size_t i = 0; i < rows.size(); ++i)
        moves->push_back({rows[i], into[i], pin, matters});
    return true;
}

size_t live_rows(const device_logic& source, const std::vector<int>& rows)
{
    return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [&](int row) {
        return source.rows[static_cast<size_t>(row)].kind != PRODUCT_FALSE;
    }));
}

bool attempt(const device_logic& source, const std::vector<uint8_t>& source_fuses, const device& target,
             const device_mode& mode, std::vector<uint8_t>* fuses, failure* failed)
{
    auto fail = [&](fit_stage stage, const std::string& why) {
        *failed = {stage, why};
        return false;
    };
    std::string cell_name = "a " + target.name + " cell" + in_mode(mode);
    std::vector<driven_pin> pins = driven_pins(source);
    for (size_t p = 1; p < pins.size(); ++p) {
        bool has_cell = std::any_of(mode.cells.begin(), mode.cells.end(),
                                    [&](const output_cell& cell) { return cell.pin == static_cast<int>(p); });
        if (pins[p].can_drive && !has_cell)
            return fail(FIT_CELLS, "pin " + std::to_string(p) + " is driven, and a " + target.name +
                                       " has no cell on it" + in_mode(mode));
        if (!has_cell)
            pins[p] = driven_pin();
    }

    *fuses = blank_fuses(target, mode);
    int target_oe = pin_with_role(mode, PIN_OE);
    for (const output_cell& cell : mode.cells) {
        driven_pin& d = pins[static_cast<size_t>(cell.pin)];
        std::string why;
        int setting = choose_setting(cell, d, source, target_oe, cell_name, &why);
        if (setting < 0 && d.cell && !d.can_drive) {
            d = driven_pin();  // the pin is never driven: an input
            setting = choose_setting(cell, d, source, target_oe, cell_name, &why);
        }
        if (setting < 0)
            return fail(FIT_CELLS, why);
        set_config_index(cell, setting, fuses);
        if (cell.polarity_fuse >= 0 && d.cell)
            (*fuses)[static_cast<size_t>(cell.polarity_fuse)] = shown_by(d) == cell.polarity_if_0 ? 0 : 1;
    }
    bool registers = std::any_of(source.cells.begin(), source.cells.end(),
                                 [](const cell_logic& cell) { return is_register(cell.kind); });
    int target_clock = pin_with_role(mode, PIN_CLOCK);
    if (registers && target_clock != source.clock_pin)
        return fail(FIT_CELLS, "the registers take their clock from pin " + std::to_string(source.clock_pin) +
                                   ", and a " + target.name +
                                   (target_clock ? " takes it from pin " + std::to_string(target_clock) : " has none") +
                                   in_mode(mode));

    // With the cells set, the target's columns read what they will read.
    device_logic configured;
    problem unread;
    if (!read_device_logic(target, *fuses, &configured, &unread))
        return fail(FIT_CELLS, unread.what);

    std::vector<row_move> moves;
    for (const cell_logic& cell : configured.cells) {
        const driven_pin& d = pins[static_cast<size_t>(cell.pin)];
        if (!d.cell)
            continue;
        bool shows = d.can_drive;
        if (cell.enable_row >= 0) {
            if (d.cell->enable == ENABLE_TERM)
                moves.push_back({d.cell->enable_row, cell.enable_row, cell.pin, true});
            else if (d.cell->enable == ENABLE_TERM_AND_OE_PIN)
                moves.push_back({d.cell->enable_row, cell.enable_row, cell.pin, true, source.oe_pin});
            else
                fill_row(target, fuses, cell.enable_row, 1);  // always true
        }
        std::string holds = ", and a " + target.name + " cell holds ";
        if (!place_sum(source, d.cell->sum_rows, cell.sum_rows, cell.pin, shows, &moves))
            return fail(FIT_ROWS, "pin " + std::to_string(cell.pin) + " needs " +
                                      std::to_string(live_rows(source, d.cell->sum_rows)) + " product terms" + holds +
                                      std::to_string(cell.sum_rows.size()) + in_mode(mode));
        if (!place_sum(source, d.cell->xor_rows, cell.xor_rows, cell.pin, shows, &moves))
            return fail(FIT_ROWS, "pin " + std::to_string(cell.pin) + " needs " +
                                      std::to_string(live_rows(source, d.cell->xor_rows)) +
                                      " product terms in its second sum" + holds + std::to_string(cell.xor_rows.size()) +
                                      in_mode(mode));
    }
    struct shared_row {
        int source_row;
        int target_row;
        const char* name;
    };
    for (const shared_row& shared : {shared_row{source.reset_row, configured.reset_row, "an asynchronous reset"},
                                     shared_row{source.preset_row, configured.preset_row, "a synchronous preset"}}) {
        if (shared.source_row < 0 || !registers)
            continue;
        if (shared.target_row >= 0)
            moves.push_back({shared.source_row, shared.target_row, 0, true});
        else if (source.rows[static_cast<size_t>(shared.source_row)].kind != PRODUCT_FALSE)
            return fail(FIT_ROWS, std::string("the registers have ") + shared.name + ", which a " + target.name +
                                      " has not" + in_mode(mode));
    }

    target_columns columns{configured.inputs};
    for (const row_move& move : moves) {
        variable unread{};
        bool carried = carry_row(source, source_fuses, move.source_row, move.matters, target, columns,
                                 move.target_row, fuses, &unread);
        if (carried && move.also_low_pin != 0)
            carried = also_low(columns, move.also_low_pin, target, move.target_row, fuses, &unread);
        if (!carried) {
            std::string reader = move.pin ? "pin " + std::to_string(move.pin) : "the registers' reset or preset";
            return fail(FIT_COLUMNS, reader + " reads " + variable_text(unread) + ", which the array of a " +
                                         target.name + " does not read" + in_mode(mode));
        }
    }
    return true;
}

// Whether a field is the user's data, not logic: a signature (UES) or fuses
// the logic does not read (an ATF22V10's power-down fuse), as the
// description says (its check holds that no setting lies in them). A
// security fuse is no data to carry into another part.
bool is_data_field(const device&, const fuse_field& field)
{
    return field.kind == FIELD_SIGNATURE || field.kind == FIELD_UNREAD;
}

// The data fields past the array (a UES, an ATF22V10's power-down fuse) are
// the user's, not the logic's: where the source has the same field, it is
// carried over as it stands; else it stays 0.
void carry_data_fields(const device& source, const std::vector<uint8_t>& source_fuses, const device& target,
                       std::vector<uint8_t>* fuses)
{
    for (const fuse_field& field : target.fields) {
        if (!is_data_field(target, field))
            continue;
        for (const fuse_field& own : source.fields)
            if (own.name == field.name && own.count == field.count && is_data_field(source, own))
                std::copy(source_fuses.begin() + own.first, source_fuses.begin() + own.first + own.count,
                          fuses->begin() + field.first);
    }
}

// Whether some configuration of the target's cells does what test asks.
template <typename Test>
bool any_config(const device& target, Test test)
{
    for (const device_mode& mode : target.modes)
        for (const output_cell& cell : mode.cells)
            for (int value : cell_settings(cell))
                if (test(cell.configs[static_cast<size_t>(value)]))
                    return true;
    return false;
}

// What a source's register does that no cell of the target can: a register
// beside a combinational output, a clock term, a reset or preset term of
// its own that can hold. "" when none.
std::string register_misfit(const device_logic& source, const device& target)
{
    std::string no_cell = ", which no " + target.name + " cell ";
    for (const cell_logic& cell : source.cells) {
        if (!has_register(cell))
            continue;
        std::string pin = "pin " + std::to_string(cell.pin);
        auto can_hold = [&](int row) {
            return row >= 0 && source.rows[static_cast<size_t>(row)].kind != PRODUCT_FALSE;
        };
        if (cell.kind == CELL_COMBINATIONAL && !any_config(target, [](const cell_config& how) {
                return how.kind == CELL_COMBINATIONAL && has_register(how);
            }))
            return pin + " is combinational with a register beside it" + no_cell + "can be";
        if (cell.clock == CLOCK_TERM &&
            !any_config(target, [](const cell_config& how) { return how.clock == CLOCK_TERM; }))
            return pin + "'s register is clocked by a term of its own" + no_cell + "can be";
        if (cell.reset_row != source.reset_row && can_hold(cell.reset_row) &&
            !any_config(target, [](const cell_config& how) { return has_term(how, TERM_RESET); }))
            return pin + "'s register has a reset term of its own" + no_cell + "has";
        if (cell.preset_row != source.preset_row && can_hold(cell.preset_row) &&
            !any_config(target, [](const cell_config& how) { return has_term(how, TERM_PRESET); }))
            return pin + "'s register has a preset term of its own" + no_cell + "has";
    }
    return "";
}

}  // namespace

bool write_replacement(const device_logic& source, const std::vector<uint8_t>& source_fuses, const device& target,
                       std::vector<uint8_t>* fuses, problem* error)
{
    if (source.dev->pin_count != target.pin_count)
        return failed(error, "a " + source.dev->name + " has " + std::to_string(source.dev->pin_count) +
                                 " pins, and a " + target.name + " " + std::to_string(target.pin_count));
    // What no mode of the target has is said of the target itself: first a
    // kind of cell it lacks (an XOR register), which rules out the source's
    // every design, then a pin it cannot drive.
    std::vector<driven_pin> pins = driven_pins(source);
    for (bool kinds : {true, false})
        for (size_t p = 1; p < pins.size(); ++p) {
            if (!pins[p].can_drive)
                continue;
            bool has_cell = false;
            bool has_kind = false;
            for (const device_mode& mode : target.modes)
                for (const output_cell& cell : mode.cells)
                    if (cell.pin == static_cast<int>(p)) {
                        has_cell = true;
                        for (int value : cell_settings(cell))
                            has_kind = has_kind || cell.configs[value].kind == pins[p].cell->kind;
                    }
            std::string pin = "pin " + std::to_string(p);
            bool kind_anywhere = false;
            for (const device_mode& mode : target.modes)
                for (const output_cell& cell : mode.cells)
                    for (int value : cell_settings(cell))
                        kind_anywhere = kind_anywhere || cell.configs[value].kind == pins[p].cell->kind;
            if (kinds && (!kind_anywhere || (has_cell && !has_kind)))
                return failed(error, pin + " is " + kind_text(pins[p].cell->kind) + ", which no " + target.name +
                                         " cell can be");
            if (!kinds && !has_cell)
                return failed(error, pin + " is driven, and a " + target.name + " has no cell on it");
        }
    std::string misfit = register_misfit(source, target);
    if (!misfit.empty())
        return failed(error, misfit);
    std::vector<const device_mode*> modes = modes_simplest_first(target);
    failure best{FIT_CELLS, ""};
    bool any = false;
    for (const device_mode* mode : modes) {
        failure this_mode{FIT_CELLS, ""};
        if (attempt(source, source_fuses, target, *mode, fuses, &this_mode)) {
            carry_data_fields(*source.dev, source_fuses, target, fuses);
            return true;
        }
        if (!any || this_mode.stage > best.stage)
            best = this_mode;
        any = true;
    }
    fuses->clear();
    return failed(error, best.why);
}

std::vector<fuse_field> data_fields_left_out(const device& source, const std::vector<uint8_t>& source_fuses,
                                             const device& target)
{
    std::vector<fuse_field> fields;
    for (const fuse_field& own : source.fields) {
        if (!is_data_field(source, own))
            continue;
        bool kept = std::any_of(target.fields.begin(), target.fields.end(), [&](const fuse_field& field) {
            return field.name == own.name && field.count == own.count && is_data_field(target, field);
        });
        bool set = std::any_of(source_fuses.begin() + own.first, source_fuses.begin() + own.first + own.count,
                               [](uint8_t fuse) { return fuse != 0; });
        if (!kept && set)
            fields.push_back(own);
    }
    return fields;
}

bool replacement_for_design(const device_logic& source, const std::vector<uint8_t>& source_fuses,
                            const device** target_taken, std::vector<uint8_t>* fuses, problem* error)
{
    std::vector<const device*> targets;
    for (const device* one : all_devices()) {
        const device* target = find_device(one->replacement);
        if (target && target->pin_count == source.dev->pin_count &&
            std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    *target_taken = nullptr;
    if (targets.empty())
        return failed(error, "no device the kit writes has its " + std::to_string(source.dev->pin_count) + " pins");
    std::string why;
    for (const device* target : targets) {
        problem reason;
        if (write_replacement(source, source_fuses, *target, fuses, &reason)) {
            *target_taken = target;
            return true;
        }
        why += why.empty() ? "a " + target->name + " cannot take its place (" : ", nor a " + target->name + " (";
        why += reason.what + ")";
    }
    fuses->clear();
    return failed(error, why);
}

}  // namespace fusekit::jedconv
