// The fitter: for each mode of the device, simplest first, the
// configuration of every cell that its pin's lines ask for, then the rows
// filled with the terms; the first mode that holds the design exactly wins,
// else the one that holds it with the fewest cells in another form.
#include "fitter/fit.h"

#include <algorithm>
#include <set>
#include <utility>

#include "devices/cell_choice.h"
#include "devices/device_words.h"
#include "minimize/minimize.h"

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::ACTIVE_LOW;
using fusekit::devices::array_input_logic;
using fusekit::devices::blank_fuses;
using fusekit::devices::BYPASS_BY_RESET_AND_PRESET;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::cell_driving;
using fusekit::devices::cell_logic;
using fusekit::devices::CELL_XOR_REGISTERED;
using fusekit::devices::CLOCK_TERM;
using fusekit::devices::CONTROL_NONE;
using fusekit::devices::CONTROL_SHARED;
using fusekit::devices::CONTROL_TERM;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::ENABLE_ALWAYS;
using fusekit::devices::enable_fits;
using fusekit::devices::enable_has_term;
using fusekit::devices::enable_kind;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_OE_PIN;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::ENABLE_TERM_AND_OE_PIN;
using fusekit::devices::FEEDBACK_NONE;
using fusekit::devices::FEEDBACK_PIN;
using fusekit::devices::FEEDBACK_SUM;
using fusekit::devices::fuse_setting;
using fusekit::devices::has_register;
using fusekit::devices::modes_simplest_first;
using fusekit::devices::or_array_fuse;
using fusekit::devices::or_array_layout;
using fusekit::devices::output_cell;
using fusekit::devices::PIN_OE;
using fusekit::devices::pin_with_role;
using fusekit::devices::PIN_POWER;
using fusekit::devices::polarity;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::product_kind;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::PRODUCT_TRUE;
using fusekit::devices::read_device_logic;
using fusekit::devices::row_fuse;
using fusekit::devices::set_config_index;
using fusekit::devices::variable;
using fusekit::devices::variable_kind;
using fusekit::devices::VARIABLE_PIN;
using fusekit::devices::VARIABLE_REGISTER;
using fusekit::devices::VARIABLE_SUM;
using fusekit::devices::word_list;

using fusekit::minimize::minimize_cover;
using fusekit::minimize::minimize_options;
using fusekit::minimize::minimized;
using fusekit::minimize::sop_cover;
using fusekit::minimize::sop_cube;

namespace fusekit::fitter {

namespace {

bool same_term(const design_term& a, const design_term& b)
{
    if (a.kind != b.kind || a.literals.size() != b.literals.size())
        return false;
    for (size_t i = 0; i < a.literals.size(); ++i)
        if (a.literals[i].pin != b.literals[i].pin || a.literals[i].complemented != b.literals[i].complemented ||
            a.literals[i].form != b.literals[i].form)
            return false;
    return true;
}

bool same_terms(const std::vector<design_term>& a, const std::vector<design_term>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_term);
}

// Whether the lines of two pins say the same of a cell.
bool same_lines(const design_output& a, const design_output& b)
{
    return a.kind == b.kind && a.active_low == b.active_low && a.has_enable == b.has_enable &&
           (!a.has_enable || same_term(a.enable, b.enable)) && same_terms(a.sum, b.sum) && a.has_xor == b.has_xor &&
           same_terms(a.xor_sum, b.xor_sum) && a.has_reset == b.has_reset &&
           (!a.has_reset || same_term(a.reset, b.reset)) && a.has_preset == b.has_preset &&
           (!a.has_preset || same_term(a.preset, b.preset)) && a.has_clock == b.has_clock &&
           (!a.has_clock || same_term(a.clock, b.clock)) && a.has_async_preset == b.has_async_preset &&
           (!a.has_async_preset || same_term(a.async_preset, b.async_preset)) && a.has_q == b.has_q &&
           same_terms(a.q_sum, b.q_sum);
}

// What the fitter knows while it tries one mode.
struct mode_fit {
    const device& dev;
    const design& plan;
    const device_mode& mode;
    std::string in_mode;                          // " in simple mode", or "" for a device of one mode
    int oe_pin = 0;                               // the mode's output enable pin, or 0
    std::map<int, design_output> lines_of_cell;   // by the cell's pin, a complement pin's lines folded in
    std::map<int, source_place> read_pins;        // pins named in some literal, and the first line to
    int inexact = 0;                              // cells given a form other than the one written
    std::set<int> complemented;                   // cells whose sum is the complement of their lines'
    std::vector<uint8_t> fuses;
    std::map<int, std::set<literal_form>> read_forms;  // by pin: what the literals read of it
    problem why_not;                                   // why the mode cannot hold the design
};

// Why one mode cannot hold the design, for `return misfit(...)`; the other
// modes are still tried.
bool misfit(mode_fit& fit, const source_place& at, std::string what)
{
    return failed_at(&fit.why_not, at, std::move(what));
}

// The terms of a sum as the minimizer takes them: pin p is variable p - 1.
sop_cover cover_of(const std::vector<design_term>& sum)
{
    sop_cover cover;
    for (const design_term& term : sum) {
        if (term.kind == PRODUCT_FALSE)
            continue;
        sop_cube c;
        for (const design_literal& one : term.literals)
            (one.complemented ? c.zeros : c.ones) |= uint64_t{1} << (one.pin - 1);
        cover.push_back(c);
    }
    return cover;
}

// The minimizer's cubes as terms, their literals in the order of the pins,
// each placed where the sum they stand for begins.
std::vector<design_term> terms_of(const sop_cover& cover, const source_place& at)
{
    std::vector<design_term> sum;
    for (const sop_cube& c : cover) {
        design_term term;
        term.at = at;
        term.kind = c.ones == 0 && c.zeros == 0 ? PRODUCT_TRUE : PRODUCT_TERM;
        for (int v = 0; v < 64; ++v) {
            uint64_t bit = uint64_t{1} << v;
            if ((c.ones | c.zeros) & bit)
                term.literals.push_back({v + 1, (c.zeros & bit) != 0});
        }
        sum.push_back(term);
    }
    return sum;
}

// The smallest sum the minimizer finds for the lines' sum, or for its
// complement; false when it cannot say.
bool minimized_sum(const std::vector<design_term>& sum, bool complement, const source_place& at,
                   std::vector<design_term>* terms)
{
    minimize_options options;
    options.complement = complement;
    minimized result;
    if (!minimize_cover(cover_of(sum), {}, &result, nullptr, options))
        return false;
    *terms = terms_of(result.terms, at);
    return true;
}

const output_cell* cell_of_pin(const device_mode& mode, int pin)
{
    for (const output_cell& cell : mode.cells)
        if (cell.pin == pin || cell.complement_pin == pin)
            return &cell;
    return nullptr;
}

// The lines of each cell: its own pin's, or those of the pin that shows its
// complement with the other polarity, which must agree; and the pins the
// literals read.
bool gather_lines(mode_fit& fit)
{
    for (const design_output& out : fit.plan.outputs) {
        int pin = out.pin;
        if (fit.mode.pins[static_cast<size_t>(pin - 1)] == PIN_POWER)
            return misfit(fit, out.at, pin_text(fit.plan, pin) + " is a power pin of the " + fit.dev.name);
        const output_cell* cell = cell_of_pin(fit.mode, pin);
        if (!cell)
            return misfit(fit, out.at,
                          pin_text(fit.plan, pin) + " is not an output of the " + fit.dev.name + fit.in_mode);
        design_output own = out;
        if (pin != cell->pin) {
            own.pin = cell->pin;
            own.active_low = own.kind != OUTPUT_UNSAID && !own.active_low;
        }
        // The register beside an output takes the output's own sum.
        if (own.has_q && !same_terms(own.q_sum, own.sum))
            return misfit(fit, own.q_sum.empty() ? out.at : own.q_sum.front().at,
                          pin_word(fit.plan, pin) + ".q differs from " + pin_word(fit.plan, pin) +
                              ": the register beside an output takes the output's sum");
        auto [known, added] = fit.lines_of_cell.emplace(cell->pin, own);
        if (!added && !same_lines(known->second, own))
            return misfit(fit, out.at,
                          pin_text(fit.plan, cell->complement_pin) + " shows the complement of " +
                              pin_text(fit.plan, cell->pin) + ": its lines are those of " +
                              pin_word(fit.plan, cell->pin) + " with the other ~");
    }
    for (const design_output& out : fit.plan.outputs)
        if (!for_each_term(out, [&](const design_term& term) {
                for (const design_literal& one : term.literals) {
                    if (fit.mode.pins[static_cast<size_t>(one.pin - 1)] == PIN_POWER)
                        return misfit(fit, term.at,
                                      pin_text(fit.plan, one.pin) + " is a power pin of the " + fit.dev.name);
                    fit.read_pins.emplace(one.pin, term.at);
                    fit.read_forms[one.pin].insert(one.form);
                }
                return true;
            }))
            return false;
    return true;
}

// Whether the literal reads the output enable pin low, as the enable of a
// cell that the pin gates writes it.
bool is_oe_low(const mode_fit& fit, const design_literal& one)
{
    return one.pin == fit.oe_pin && one.complemented && one.form != LITERAL_Q;
}

bool has_oe_literal(const mode_fit& fit, const design_term& term)
{
    return std::any_of(term.literals.begin(), term.literals.end(),
                       [&](const design_literal& one) { return is_oe_low(fit, one); });
}

// The term without the output enable pin's literal: the row of an enable
// that the pin gates.
design_term without_oe(const mode_fit& fit, const design_term& term)
{
    design_term rest = term;
    rest.literals.clear();
    for (const design_literal& one : term.literals)
        if (!is_oe_low(fit, one))
            rest.literals.push_back(one);
    if (term.kind == PRODUCT_TERM && rest.literals.empty())
        rest.kind = PRODUCT_TRUE;
    return rest;
}

bool is_oe_term(const mode_fit& fit, const design_term& term)
{
    return term.kind == PRODUCT_TERM && term.literals.size() == 1 && term.literals[0].pin == fit.oe_pin &&
           term.literals[0].complemented;
}

// The enables the lines ask of a cell, as the replacement writer asks them
// of a PAL's cell: no cs line always driven, "false" never, "~PIN" of the
// mode's output enable pin that pin (or a term), any other an enable term.
bool enable_asked(const mode_fit& fit, const design_output& out, const cell_config& how)
{
    // A term that the output enable pin gates: the cs line reads that pin low.
    if (how.enable == ENABLE_TERM_AND_OE_PIN)
        return out.has_enable && (out.enable.kind == PRODUCT_FALSE ||
                                  (out.enable.kind == PRODUCT_TERM && has_oe_literal(fit, out.enable)));
    if (!out.has_enable || out.enable.kind == PRODUCT_TRUE) {
        enable_kind wanted = out.has_enable ? ENABLE_TERM : ENABLE_ALWAYS;
        // An enable of true is what an output always driven does.
        return enable_fits(how.enable, fit.oe_pin, wanted, 0) || enable_fits(how.enable, fit.oe_pin, ENABLE_ALWAYS, 0);
    }
    if (out.enable.kind == PRODUCT_FALSE)
        return how.enable == ENABLE_NEVER || how.enable == ENABLE_TERM;
    if (is_oe_term(fit, out.enable) && enable_fits(how.enable, fit.oe_pin, ENABLE_OE_PIN, fit.oe_pin))
        return true;
    return enable_fits(how.enable, fit.oe_pin, ENABLE_TERM, 0);
}

// Why a configuration cannot hold what the lines ask of its cell, or "";
// *exact tells whether it holds them in the form they are written.
std::string config_misfit(const mode_fit& fit, const cell_config& how, const design_output* out, bool read_back,
                          bool* exact)
{
    *exact = true;
    if (how.reserved)
        return "has no such setting";
    if (!out) {
        if (!read_back)
            return "";
        if (how.feedback != FEEDBACK_PIN)
            return "is not read back from its pin";
        if (how.enable != ENABLE_NEVER && how.enable != ENABLE_TERM && how.enable != ENABLE_TERM_AND_OE_PIN)
            return "always drives its pin";
        return "";
    }
    bool registered = how.kind != CELL_COMBINATIONAL;
    // A register whose reset and preset terms both hold is left out of the
    // path, which makes a combinational output of it.
    bool bypassable = registered && how.bypass == BYPASS_BY_RESET_AND_PRESET;
    if (out->kind == OUTPUT_REGISTERED && !registered)
        return "is combinational";
    if (out->kind == OUTPUT_COMBINATIONAL && registered && !bypassable)
        return "is registered";
    if (out->has_q && (registered || !has_register(how)))
        return "has no register beside its output";
    if (out->kind == OUTPUT_REGISTERED) {
        if (out->has_clock && how.clock != CLOCK_TERM)
            return "has no clock term";
        if (out->has_async_preset && how.preset != CONTROL_TERM)
            return "has no preset term (ap)";
        if (out->has_preset && how.preset != CONTROL_SHARED)
            return "has no synchronous preset (sp)";
        if (out->has_reset && how.reset == CONTROL_NONE)
            return "has no reset (ar)";
    }
    if (out->has_xor && how.kind != CELL_XOR_REGISTERED)
        return "has no XOR register";
    *exact = !(out->kind == OUTPUT_UNSAID && registered);

    const std::string oe_text = fit.oe_pin ? pin_text(fit.plan, fit.oe_pin) : "";
    const product_kind enable = out->has_enable ? out->enable.kind : PRODUCT_TRUE;
    if (!enable_asked(fit, *out, how)) {
        switch (how.enable) {
        case ENABLE_ALWAYS:
            return enable == PRODUCT_TERM ? "has no enable term" : "always drives its pin";
        case ENABLE_NEVER:
            return enable == PRODUCT_TERM ? "has no enable term" : "never drives its pin";
        case ENABLE_TERM:
            return "has an enable term";
        case ENABLE_OE_PIN:
            if (!out->has_enable)
                return "is driven while " + oe_text + " is low: write " + pin_word(fit.plan, out->pin) + " cs = ~" +
                       pin_word(fit.plan, fit.oe_pin);
            return enable == PRODUCT_TERM ? "has no enable term" : "is driven while " + oe_text + " is low";
        case ENABLE_TERM_AND_OE_PIN:
            return "is driven while its enable term holds and " + oe_text + " is low: write " +
                   pin_word(fit.plan, out->pin) + " cs = ... ~" + pin_word(fit.plan, fit.oe_pin);
        }
    }
    // The exact form of each enable: no cs line an output always driven, a
    // cs line an enable term or the output enable pin.
    if (how.enable == ENABLE_ALWAYS && out->has_enable)
        *exact = false;
    if (how.enable == ENABLE_TERM && !out->has_enable)
        *exact = false;
    if (read_back && how.feedback == FEEDBACK_NONE)
        return "is not read back by the array";
    return "";
}

// Whether the array reads back, in this configuration, what the literals
// read of the cell's pin: the level on the pin, the register, or the sum.
bool reads_as_written(const mode_fit& fit, const output_cell& cell, const cell_config& how, const design_output* out)
{
    auto found = fit.read_forms.find(cell.pin);
    if (found == fit.read_forms.end())
        return true;
    bool registered = out && out->kind != OUTPUT_UNSAID ? out->kind == OUTPUT_REGISTERED : how.kind != CELL_COMBINATIONAL;
    variable_kind fed = how.feedback == FEEDBACK_PIN   ? VARIABLE_PIN
                        : how.feedback == FEEDBACK_SUM ? VARIABLE_SUM
                                                       : VARIABLE_REGISTER;
    if (how.feedback == FEEDBACK_NONE)
        return false;
    for (literal_form form : found->second)
        if (literal_reads(form, registered) != fed)
            return false;
    return true;
}

// The configuration of the cell that holds its lines, the exact forms
// first; for a pin given no line one that leaves it undriven, and of those
// a combinational one (a register nothing reads would still show in the
// equations). Sets the cell's configuration and polarity fuses; false when
// no configuration holds them.
bool configure_cell(mode_fit& fit, const output_cell& cell)
{
    auto found = fit.lines_of_cell.find(cell.pin);
    design_output* out = found == fit.lines_of_cell.end() ? nullptr : &found->second;
    bool read_back = fit.read_pins.count(cell.pin) != 0;
    int chosen = -1;
    int chosen_rank = 0;
    bool chosen_exact = true;
    std::string why;
    bool why_reserved = false;
    for (int value = 0; value < static_cast<int>(cell.configs.size()); ++value) {
        const cell_config& how = cell.configs[static_cast<size_t>(value)];
        bool exact = true;
        std::string fault = config_misfit(fit, how, out, read_back, &exact);
        if (!fault.empty()) {
            // A reserved setting is the reason only where no other gives one.
            if (why.empty() || (why_reserved && !how.reserved)) {
                why = fault;
                why_reserved = how.reserved;
            }
            continue;
        }
        // Of those, one whose array reads what the literals read of the pin,
        // and no register beside a combinational output that has no lines
        // for one.
        bool extra_register = out && out->kind == OUTPUT_COMBINATIONAL && !out->has_q && !how.reserved &&
                              how.kind == CELL_COMBINATIONAL && has_register(how);
        int rank = out ? (reads_as_written(fit, cell, how, out) ? 0 : 4) + (exact ? 0 : 2) + (extra_register ? 1 : 0)
                       : (how.enable == ENABLE_NEVER || enable_has_term(how.enable) ? 0 : 2) +
                             (how.kind == CELL_COMBINATIONAL ? 0 : 1);
        if (chosen < 0 || rank < chosen_rank) {
            chosen = value;
            chosen_rank = rank;
            chosen_exact = exact;
        }
    }
    if (chosen < 0) {
        if (out)
            return misfit(fit, out->at,
                          pin_word(fit.plan, out->pin) + ": the " + fit.dev.name + "'s cell on pin " +
                              std::to_string(cell.pin) + " " + why + fit.in_mode);
        return misfit(fit, fit.read_pins[cell.pin],
                      pin_text(fit.plan, cell.pin) + " is read as an input, and the " + fit.dev.name +
                          "'s cell on pin " + std::to_string(cell.pin) + " " + why + fit.in_mode);
    }
    fit.inexact += chosen_exact ? 0 : 1;
    set_config_index(cell, chosen, &fit.fuses);
    if (!out || out->kind == OUTPUT_UNSAID)
        return true;
    polarity wanted = out->active_low ? ACTIVE_LOW : ACTIVE_HIGH;
    if (cell.polarity_fuse >= 0) {
        fit.fuses[static_cast<size_t>(cell.polarity_fuse)] = wanted == cell.polarity_if_0 ? 0 : 1;
    } else if (wanted != cell.fixed_polarity) {
        // The cell shows the other polarity of the complement of the sum,
        // which is the same level; a register's reset and preset, and an
        // XOR register's second sum, would not be.
        bool low = cell.fixed_polarity == ACTIVE_LOW;
        std::vector<design_term> complement;
        if (out->has_reset || out->has_preset || out->has_xor ||
            !minimized_sum(out->sum, true, out->sum.empty() ? out->at : out->sum.front().at, &complement))
            return misfit(fit, out->at,
                          "pin " + std::to_string(cell.pin) + " of the " + fit.dev.name + " is active " +
                              (low ? "low" : "high") + ": write " + (low ? "~" : "") + pin_word(fit.plan, out->pin));
        out->sum = complement;
        out->active_low = low;
        fit.complemented.insert(cell.pin);
    }
    return true;
}

// Sets the row's fuses to the term: every column blown, then the column of
// each literal intact, in the form the array input reads it.
bool fill_row(mode_fit& fit, const device_logic& logic, int row, const design_term& term)
{
    const device& dev = fit.dev;
    auto first = fit.fuses.begin() + row_fuse(dev, row);
    std::fill(first, first + dev.columns, term.kind == PRODUCT_FALSE ? 0 : 1);
    for (const design_literal& one : term.literals) {
        bool complemented = false;
        const cell_logic* cell = cell_driving(logic, one.pin, &complemented);
        bool is_register = cell && !complemented && cell->kind != CELL_COMBINATIONAL;
        // A combinational output whose register is bypassed reads as a
        // register until its reset and preset rows are filled: its pin is
        // what the literal reads.
        auto found = fit.lines_of_cell.find(one.pin);
        if (found != fit.lines_of_cell.end() && found->second.kind == OUTPUT_COMBINATIONAL)
            is_register = false;
        variable var = {literal_reads(one.form, is_register), one.pin};
        size_t input = 0;
        while (input < logic.inputs.size() && logic.inputs[input].var != var)
            ++input;
        if (input == logic.inputs.size() && one.form == LITERAL_PLAIN && var.kind == VARIABLE_REGISTER) {
            for (const array_input_logic& read : logic.inputs)
                if (read.var == variable{VARIABLE_PIN, one.pin})
                    return misfit(fit, term.at,
                                  pin_text(fit.plan, one.pin) + " is read by the " + dev.name +
                                      "'s array at its pin: write " + pin_word(fit.plan, one.pin) + ".pin" +
                                      fit.in_mode);
        }
        if (input == logic.inputs.size())
            return misfit(fit, term.at,
                          pin_text(fit.plan, one.pin) + " is not read by the " + dev.name + "'s array" + fit.in_mode);
        bool complement_column = one.complemented != logic.inputs[input].inverted;
        first[static_cast<std::ptrdiff_t>(2 * input + (complement_column ? 1 : 0))] = 0;
    }
    return true;
}

// Fills the rows of a sum in order; the rows it does not need stay intact,
// never true.
bool fill_sum(mode_fit& fit, const device_logic& logic, const std::vector<int>& rows,
              const std::vector<design_term>& written, const design_output& out)
{
    std::vector<design_term> sum = written;
    bool complemented = fit.complemented.count(out.pin) != 0;
    // A sum of more terms than the cell has rows is minimized (a complement
    // is already as small as the minimizer makes it).
    if (sum.size() > rows.size() && !complemented)
        minimized_sum(written, false, written.front().at, &sum);
    if (sum.size() > rows.size()) {
        const source_place& at = complemented ? out.at : written.front().at;
        const std::string room = ", and the " + fit.dev.name + "'s cell on pin " + std::to_string(out.pin) +
                                 " has room for " + std::to_string(rows.size()) + fit.in_mode;
        if (complemented)
            return misfit(fit, at,
                          pin_word(fit.plan, out.pin) + " is active " + (out.active_low ? "high" : "low") +
                              " and the cell active " + (out.active_low ? "low" : "high") +
                              ": the complement of its sum needs " + std::to_string(sum.size()) + " terms" + room);
        return misfit(fit, at,
                      pin_word(fit.plan, out.pin) + " needs " + std::to_string(sum.size()) + " terms (" +
                          std::to_string(written.size()) + " as written)" + room);
    }
    for (size_t i = 0; i < sum.size(); ++i)
        if (!fill_row(fit, logic, rows[i], sum[i]))
            return false;
    return true;
}

// Joins the terms of a sum to the output of the OR array that the cell reads:
// each term takes a row of the array's terms, the one already holding the
// same term for another output where there is one.
bool fill_joined_sum(mode_fit& fit, const device_logic& logic, int or_output, const design_output& out,
                     std::vector<design_term>* placed)
{
    const or_array_layout& array = fit.dev.or_array;
    for (const design_term& term : out.sum) {
        if (term.kind == PRODUCT_FALSE)
            continue;
        size_t t = 0;
        while (t < placed->size() && !same_term((*placed)[t], term))
            ++t;
        if (t == placed->size()) {
            if (t == static_cast<size_t>(array.terms))
                return misfit(fit, term.at,
                              pin_word(fit.plan, out.pin) + " needs a term more, and the " + fit.dev.name + "'s " +
                                  std::to_string(array.terms) + " shared terms are all in use");
            placed->push_back(term);
            if (!fill_row(fit, logic, array.first_row + static_cast<int>(t), term))
                return false;
        }
        fit.fuses[static_cast<size_t>(or_array_fuse(array, static_cast<int>(t), or_output))] = 0;
    }
    return true;
}

// Whether a was read before b in one file; lines of two files keep the
// order of their pins.
bool read_before(const source_place& a, const source_place& b)
{
    return a.file == b.file && a.line < b.line;
}

// The reset or preset that every register's lines give: one term, the same
// on each register that has lines, filled into the shared row.
bool fill_shared_row(mode_fit& fit, const device_logic& logic, int row, int cell_logic::*cell_row,
                     bool design_output::*given, design_term design_output::*term, const char* part, const char* what)
{
    // A register with a term of its own has its line in its own row.
    auto own_row = [&](int pin) {
        bool complemented = false;
        const cell_logic* cell = cell_driving(logic, pin, &complemented);
        return cell && cell->*cell_row >= 0 && cell->*cell_row != row;
    };
    const design_output* first = nullptr;
    for (const design_output& out : fit.plan.outputs)
        if (out.*given && !own_row(out.pin) && (!first || read_before((out.*term).at, (first->*term).at)))
            first = &out;
    if (!first)
        return true;
    const source_place& first_at = (first->*term).at;
    if (row < 0)
        return misfit(fit, first_at, "the " + fit.dev.name + " has no " + what + " (" + part + ")");
    for (const cell_logic& cell : logic.cells) {
        auto found = fit.lines_of_cell.find(cell.pin);
        if (!has_register(cell) || found == fit.lines_of_cell.end() ||
            (found->second.kind != OUTPUT_REGISTERED && !found->second.has_q) || cell.*cell_row != row)
            continue;
        const design_output& out = found->second;
        if (!(out.*given))
            return misfit(fit, out.at,
                          pin_word(fit.plan, out.pin) + " has no " + part + " line, and the " + fit.dev.name +
                              "'s registers share the " + what + " of " + line_text(first_at, out.at));
        if (!same_term(out.*term, first->*term))
            return misfit(fit, (out.*term).at,
                          pin_word(fit.plan, out.pin) + " " + part + " differs from " +
                              line_text(first_at, (out.*term).at) + ": the " + fit.dev.name +
                              "'s registers share one " + what);
    }
    return fill_row(fit, logic, row, first->*term);
}

// The fuses of the design in one mode of its device; false, with the reason
// in fit.why_not, when the mode cannot hold it.
bool fit_in_mode(mode_fit& fit)
{
    const device& dev = fit.dev;
    if (!gather_lines(fit))
        return false;
    fit.fuses = blank_fuses(dev, fit.mode);
    for (const output_cell& cell : fit.mode.cells)
        if (!configure_cell(fit, cell))
            return false;

    device_logic logic;
    problem unread;
    if (!read_device_logic(dev, fit.fuses, &logic, &unread) || logic.mode != &fit.mode)
        return misfit(fit, {}, "the fuses chosen for the mode read otherwise: " + unread.what);
    // An OR array's terms are joined to no output until a sum takes them.
    const or_array_layout& array = dev.or_array;
    for (int t = 0; t < array.terms; ++t)
        for (int o = 0; o < array.outputs; ++o)
            fit.fuses[static_cast<size_t>(or_array_fuse(array, t, o))] = 1;
    std::vector<design_term> placed;
    for (const cell_logic& cell : logic.cells) {
        auto found = fit.lines_of_cell.find(cell.pin);
        if (found == fit.lines_of_cell.end())
            continue;
        const design_output& out = found->second;
        design_term always;
        always.kind = PRODUCT_TRUE;
        design_term never;
        if (cell.enable == ENABLE_TERM)
            if (!fill_row(fit, logic, cell.enable_row, out.has_enable ? out.enable : always))
                return false;
        if (cell.enable == ENABLE_TERM_AND_OE_PIN)
            if (!fill_row(fit, logic, cell.enable_row, without_oe(fit, out.enable)))
                return false;
        // The register's own terms: a clock, reset or preset line in its row,
        // none a row never true; both of reset and preset always true where
        // the output is combinational, which bypasses the register.
        bool bypass = out.kind == OUTPUT_COMBINATIONAL && cell.kind != CELL_COMBINATIONAL;
        if (cell.clock_row >= 0 && !bypass)
            if (!fill_row(fit, logic, cell.clock_row, out.has_clock ? out.clock : never))
                return false;
        if (cell.reset_row >= 0 && cell.reset_row != logic.reset_row)
            if (!fill_row(fit, logic, cell.reset_row, bypass ? always : out.has_reset ? out.reset : never))
                return false;
        if (cell.preset_row >= 0 && cell.preset_row != logic.preset_row)
            if (!fill_row(fit, logic, cell.preset_row,
                          bypass                 ? always
                          : out.has_async_preset ? out.async_preset
                                                 : never))
                return false;
        const output_cell* own = cell_of_pin(fit.mode, cell.pin);
        if (own->or_output >= 0) {
            if (!fill_joined_sum(fit, logic, own->or_output, out, &placed))
                return false;
            continue;
        }
        if (!fill_sum(fit, logic, cell.sum_rows, out.sum, out) ||
            !fill_sum(fit, logic, cell.xor_rows, out.xor_sum, out))
            return false;
    }
    return fill_shared_row(fit, logic, logic.reset_row, &cell_logic::reset_row, &design_output::has_reset,
                           &design_output::reset, "ar", "asynchronous reset") &&
           fill_shared_row(fit, logic, logic.preset_row, &cell_logic::preset_row, &design_output::has_preset,
                           &design_output::preset, "sp", "synchronous preset");
}

// "line 4: " before the text of a misfit that has a line, for the list of
// every mode's reasons.
std::string with_line(const problem& fault)
{
    return (fault.line > 0 ? "line " + std::to_string(fault.line) + ": " : std::string()) + fault.what;
}

// "the PAL16L8 has no pin 21", or where a header names the pin
// "X names pin 21, and the PAL16L8 has 20 pins".
std::string no_such_pin(const device& dev, const design& plan, int pin)
{
    std::string word = pin_word(plan, pin);
    if (word == std::to_string(pin))
        return "the " + dev.name + " has no pin " + word;
    return word + " names pin " + std::to_string(pin) + ", and the " + dev.name + " has " +
           std::to_string(dev.pin_count) + " pins";
}

}  // namespace

bool fit_design(const device& dev, const design& plan, const std::string& mode, std::vector<uint8_t>* fuses,
                problem* error)
{
    for (const design_output& out : plan.outputs) {
        if (out.pin > dev.pin_count)
            return failed_at(error, out.at, no_such_pin(dev, plan, out.pin));
        if (!for_each_term(out, [&](const design_term& term) {
                for (const design_literal& one : term.literals)
                    if (one.pin > dev.pin_count)
                        return failed_at(error, term.at, no_such_pin(dev, plan, one.pin));
                return true;
            }))
            return false;
    }
    std::vector<const device_mode*> modes;
    for (const device_mode* one : modes_simplest_first(dev)) {
        if (mode.empty() || one->name == mode)
            modes.push_back(one);
    }
    if (modes.empty()) {
        std::vector<std::string> names;
        for (const device_mode& one : dev.modes)
            names.push_back(one.name);
        return failed(error,
                      "the " + dev.name + " has no mode '" + mode + "': its modes are " + word_list(names, "and"));
    }

    bool fitted = false;
    std::vector<uint8_t> best;
    int best_inexact = 0;
    std::string errors;
    for (const device_mode* one : modes) {
        mode_fit fit = {dev, plan, *one, dev.modes.size() > 1 ? " in " + one->name + " mode" : "",
                        pin_with_role(*one, PIN_OE), {}, {}, 0, {}, {}, {}, {}};
        if (!fit_in_mode(fit)) {
            if (modes.size() == 1) {
                if (error != nullptr)
                    *error = fit.why_not;
                return false;
            }
            errors += (errors.empty() ? "" : "; ") + with_line(fit.why_not);
            continue;
        }
        if (!fitted || fit.inexact < best_inexact) {
            fitted = true;
            best = fit.fuses;
            best_inexact = fit.inexact;
        }
        if (best_inexact == 0)
            break;
    }
    if (!fitted)
        return failed(error, "no mode of the " + dev.name + " holds the design: " + errors);
    *fuses = std::move(best);
    return true;
}

}  // namespace fusekit::fitter
