// The design builder: for each mode of the device, the configuration of
// every cell that its pin's lines ask for, then the rows filled with the
// terms; the mode that holds the design most exactly wins.
#include "tests/design_builder.h"

#include <algorithm>
#include <set>

#include "jedconv/device_lines.h"
#include "jedec/jedec_write.h"

namespace {

// Why one mode cannot hold the design; the other modes are still tried.
struct mode_misfit : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

[[noreturn]] void misfit(const std::string& what)
{
    throw mode_misfit(what);
}

std::string at_line(int line)
{
    return "line " + std::to_string(line) + ": ";
}

bool same_term(const design_term& a, const design_term& b)
{
    if (a.kind != b.kind || a.literals.size() != b.literals.size())
        return false;
    for (size_t i = 0; i < a.literals.size(); ++i)
        if (a.literals[i].pin != b.literals[i].pin || a.literals[i].complemented != b.literals[i].complemented)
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
    return a.kind == b.kind && a.active_low == b.active_low && a.has_enable == b.has_enable && (!a.has_enable || same_term(a.enable, b.enable)) &&
           same_terms(a.sum, b.sum) && a.has_xor == b.has_xor && same_terms(a.xor_sum, b.xor_sum) &&
           a.has_reset == b.has_reset && (!a.has_reset || same_term(a.reset, b.reset)) &&
           a.has_preset == b.has_preset && (!a.has_preset || same_term(a.preset, b.preset));
}

// Every term of an output's lines.
template <typename Visit>
void for_each_term(const design_output& out, Visit visit)
{
    if (out.has_enable)
        visit(out.enable);
    for (const design_term& term : out.sum)
        visit(term);
    for (const design_term& term : out.xor_sum)
        visit(term);
    if (out.has_reset)
        visit(out.reset);
    if (out.has_preset)
        visit(out.preset);
}

// What the builder knows while it tries one mode.
struct mode_build {
    const device& dev;
    const design& plan;
    const device_mode& mode;
    std::string in_mode;                          // " in simple mode", or "" for a device of one mode
    int oe_pin = 0;                               // the mode's output enable pin, or 0
    std::map<int, design_output> lines_of_cell;   // by the cell's pin, a complement pin's lines folded in
    std::set<int> read_pins;                      // pins named in some literal
    int inexact = 0;                              // cells given a form other than the one written
    std::vector<uint8_t> fuses;
};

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
void gather_lines(mode_build& build)
{
    for (const design_output& out : build.plan.outputs) {
        int pin = out.pin;
        if (build.mode.pins[static_cast<size_t>(pin - 1)] == PIN_POWER)
            misfit(at_line(out.line) + pin_text(build.plan, pin) + " is a power pin of the " + build.dev.name);
        const output_cell* cell = cell_of_pin(build.mode, pin);
        if (!cell)
            misfit(at_line(out.line) + pin_text(build.plan, pin) + " is not an output of the " + build.dev.name +
                   build.in_mode);
        design_output own = out;
        if (pin != cell->pin) {
            own.pin = cell->pin;
            own.active_low = own.kind != OUTPUT_UNSAID && !own.active_low;
        }
        auto [known, added] = build.lines_of_cell.emplace(cell->pin, own);
        if (!added && !same_lines(known->second, own))
            misfit(at_line(out.line) + pin_text(build.plan, cell->complement_pin) + " shows the complement of " +
                   pin_text(build.plan, cell->pin) + ": its lines are those of " + pin_word(build.plan, cell->pin) +
                   " with the other ~");
    }
    for (const design_output& out : build.plan.outputs)
        for_each_term(out, [&](const design_term& term) {
            for (const design_literal& one : term.literals) {
                if (build.mode.pins[static_cast<size_t>(one.pin - 1)] == PIN_POWER)
                    misfit(at_line(term.line) + pin_text(build.plan, one.pin) + " is a power pin of the " +
                           build.dev.name);
                build.read_pins.insert(one.pin);
            }
        });
}

bool is_oe_term(const mode_build& build, const design_term& term)
{
    return term.kind == PRODUCT_TERM && term.literals.size() == 1 && term.literals[0].pin == build.oe_pin &&
           term.literals[0].complemented;
}

// Why a configuration cannot hold what the lines ask of its cell, or "";
// *exact tells whether it holds them in the form they are written.
std::string config_misfit(const mode_build& build, const cell_config& how, const design_output* out,
                          bool read_back, bool* exact)
{
    *exact = true;
    if (how.reserved)
        return "has no such setting";
    if (!out) {
        if (!read_back)
            return "";
        if (how.feedback != FEEDBACK_PIN)
            return "is not read back from its pin";
        if (how.enable != ENABLE_NEVER && how.enable != ENABLE_TERM)
            return "always drives its pin";
        return "";
    }
    bool registered = how.kind != CELL_COMBINATIONAL;
    if (out->kind == OUTPUT_REGISTERED && !registered)
        return "is combinational";
    if (out->kind == OUTPUT_COMBINATIONAL && registered)
        return "is registered";
    if (out->has_xor && how.kind != CELL_XOR_REGISTERED)
        return "has no XOR register";
    *exact = !(out->kind == OUTPUT_UNSAID && registered);

    const std::string oe_text = build.oe_pin ? pin_text(build.plan, build.oe_pin) : "";
    const product_kind enable = out->has_enable ? out->enable.kind : PRODUCT_TRUE;
    switch (how.enable) {
    case ENABLE_ALWAYS:
        if (enable != PRODUCT_TRUE)
            return enable == PRODUCT_TERM ? "has no enable term" : "always drives its pin";
        *exact = *exact && !out->has_enable;
        break;
    case ENABLE_NEVER:
        if (enable != PRODUCT_FALSE)
            return enable == PRODUCT_TERM ? "has no enable term" : "never drives its pin";
        break;
    case ENABLE_TERM:
        *exact = *exact && out->has_enable;
        break;
    case ENABLE_OE_PIN:
        if (!out->has_enable)
            return "is driven while " + oe_text + " is low: write " + pin_word(build.plan, out->pin) + " cs = ~" +
                   pin_word(build.plan, build.oe_pin);
        if (!is_oe_term(build, out->enable))
            return enable == PRODUCT_TERM ? "has no enable term" : "is driven while " + oe_text + " is low";
        break;
    case ENABLE_TERM_AND_OE_PIN:
        return "is enabled by a term and " + oe_text + " together, which designs here do not write";
    }
    if (read_back && how.feedback == FEEDBACK_NONE)
        return "is not read back by the array";
    return "";
}

// The configuration of the cell that holds its lines, the exact forms
// first; for a pin given no line one that leaves it undriven, and of those
// a combinational one (a register nothing reads would still show in the
// equations). Sets the cell's configuration and polarity fuses.
void configure_cell(mode_build& build, const output_cell& cell)
{
    auto found = build.lines_of_cell.find(cell.pin);
    const design_output* out = found == build.lines_of_cell.end() ? nullptr : &found->second;
    bool read_back = build.read_pins.count(cell.pin) != 0;
    int chosen = -1;
    int chosen_rank = 0;
    bool chosen_exact = true;
    std::string why;
    bool why_reserved = false;
    for (int value = 0; value < static_cast<int>(cell.configs.size()); ++value) {
        const cell_config& how = cell.configs[static_cast<size_t>(value)];
        bool exact = true;
        std::string fault = config_misfit(build, how, out, read_back, &exact);
        if (!fault.empty()) {
            // A reserved setting is the reason only where no other gives one.
            if (why.empty() || (why_reserved && !how.reserved)) {
                why = fault;
                why_reserved = how.reserved;
            }
            continue;
        }
        int rank = out ? (exact ? 0 : 1)
                       : (how.enable == ENABLE_NEVER || how.enable == ENABLE_TERM ? 0 : 2) +
                             (how.kind == CELL_COMBINATIONAL ? 0 : 1);
        if (chosen < 0 || rank < chosen_rank) {
            chosen = value;
            chosen_rank = rank;
            chosen_exact = exact;
        }
    }
    if (chosen < 0) {
        std::string subject = out ? at_line(out->line) + pin_word(build.plan, out->pin) + ":"
                                  : pin_text(build.plan, cell.pin) + " is read as an input, and";
        misfit(subject + " the " + build.dev.name + "'s cell on pin " + std::to_string(cell.pin) + " " + why +
               build.in_mode);
    }
    build.inexact += chosen_exact ? 0 : 1;
    set_config_index(cell, chosen, &build.fuses);
    if (!out || out->kind == OUTPUT_UNSAID)
        return;
    polarity wanted = out->active_low ? ACTIVE_LOW : ACTIVE_HIGH;
    if (cell.polarity_fuse >= 0) {
        build.fuses[static_cast<size_t>(cell.polarity_fuse)] = wanted == cell.polarity_if_0 ? 0 : 1;
    } else if (wanted != cell.fixed_polarity) {
        bool low = cell.fixed_polarity == ACTIVE_LOW;
        misfit(at_line(out->line) + "pin " + std::to_string(cell.pin) + " of the " + build.dev.name + " is active " +
               (low ? "low" : "high") + ": write " + (low ? "~" : "") + pin_word(build.plan, out->pin));
    }
}

// Sets the row's fuses to the term: every column blown, then the column of
// each literal intact, in the form the array input reads it.
void fill_row(mode_build& build, const device_logic& logic, int row, const design_term& term)
{
    const device& dev = build.dev;
    auto first = build.fuses.begin() + row_fuse(dev, row);
    std::fill(first, first + dev.columns, term.kind == PRODUCT_FALSE ? 0 : 1);
    for (const design_literal& one : term.literals) {
        bool complemented = false;
        const cell_logic* cell = cell_driving(logic, one.pin, &complemented);
        bool is_register = cell && !complemented && cell->kind != CELL_COMBINATIONAL;
        variable var = {is_register ? VARIABLE_REGISTER : VARIABLE_PIN, one.pin};
        size_t input = 0;
        while (input < logic.inputs.size() && logic.inputs[input].var != var)
            ++input;
        if (input == logic.inputs.size())
            misfit(at_line(term.line) + pin_text(build.plan, one.pin) + " is not read by the " + dev.name +
                   "'s array" + build.in_mode);
        bool complement_column = one.complemented != logic.inputs[input].inverted;
        first[static_cast<std::ptrdiff_t>(2 * input + (complement_column ? 1 : 0))] = 0;
    }
}

// Fills the rows of a sum in order; the rows it does not need stay intact,
// never true.
void fill_sum(mode_build& build, const device_logic& logic, const std::vector<int>& rows,
              const std::vector<design_term>& sum, const design_output& out)
{
    if (sum.size() > rows.size())
        misfit(at_line(sum.front().line) + pin_word(build.plan, out.pin) + " has " + std::to_string(sum.size()) +
               " terms, and the " + build.dev.name + "'s cell on pin " + std::to_string(out.pin) + " has room for " +
               std::to_string(rows.size()) + build.in_mode);
    for (size_t i = 0; i < sum.size(); ++i)
        fill_row(build, logic, rows[i], sum[i]);
}

// The reset or preset that every register's lines give: one term, the same
// on each register that has lines, filled into the shared row.
void fill_shared_row(mode_build& build, const device_logic& logic, int row, bool design_output::*given,
                     design_term design_output::*term, const char* part, const char* what)
{
    const design_output* first = nullptr;
    for (const auto& one : build.lines_of_cell)
        if (one.second.*given && (!first || (one.second.*term).line < (first->*term).line))
            first = &one.second;
    if (!first)
        return;
    if (row < 0)
        misfit(at_line((first->*term).line) + "the " + build.dev.name + " has no " + what + " (" + part + ")");
    for (const cell_logic& cell : logic.cells) {
        auto found = build.lines_of_cell.find(cell.pin);
        if (cell.kind == CELL_COMBINATIONAL || found == build.lines_of_cell.end() ||
            found->second.kind != OUTPUT_REGISTERED)
            continue;
        const design_output& out = found->second;
        if (!(out.*given))
            misfit(at_line(out.line) + pin_word(build.plan, out.pin) + " has no " + part + " line, and the " +
                   build.dev.name + "'s registers share the " + what + " of line " +
                   std::to_string((first->*term).line));
        if (!same_term(out.*term, first->*term))
            misfit(at_line((out.*term).line) + pin_word(build.plan, out.pin) + " " + part + " differs from line " +
                   std::to_string((first->*term).line) + ": the " + build.dev.name + "'s registers share one " +
                   what);
    }
    fill_row(build, logic, row, first->*term);
}

// The fuses of the design in one mode of its device; throws mode_misfit.
void build_in_mode(mode_build& build)
{
    const device& dev = build.dev;
    gather_lines(build);
    build.fuses.assign(static_cast<size_t>(dev.fuse_count), 0);
    for (const fuse_setting& setting : build.mode.selects)
        build.fuses[static_cast<size_t>(setting.fuse)] = static_cast<uint8_t>(setting.value);
    if (dev.row_disable_first >= 0)
        std::fill_n(build.fuses.begin() + dev.row_disable_first, dev.rows, 1);
    for (const output_cell& cell : build.mode.cells)
        configure_cell(build, cell);

    device_logic logic;
    std::string unread = read_device_logic(dev, build.fuses, &logic);
    if (!unread.empty() || logic.mode != &build.mode)
        misfit("the fuses chosen for the mode read otherwise: " + unread);
    for (const cell_logic& cell : logic.cells) {
        auto found = build.lines_of_cell.find(cell.pin);
        if (found == build.lines_of_cell.end())
            continue;
        const design_output& out = found->second;
        if (cell.enable == ENABLE_TERM) {
            design_term always;
            always.kind = PRODUCT_TRUE;
            fill_row(build, logic, cell.enable_row, out.has_enable ? out.enable : always);
        }
        fill_sum(build, logic, cell.sum_rows, out.sum, out);
        fill_sum(build, logic, cell.xor_rows, out.xor_sum, out);
    }
    fill_shared_row(build, logic, logic.reset_row, &design_output::has_reset, &design_output::reset, "ar",
                    "asynchronous reset");
    fill_shared_row(build, logic, logic.preset_row, &design_output::has_preset, &design_output::preset, "sp",
                    "synchronous preset");
}

}  // namespace

std::vector<uint8_t> build_design(const device& dev, const design& plan, const std::string& mode)
{
    for (const design_output& out : plan.outputs) {
        if (out.pin > dev.pin_count)
            throw std::invalid_argument(at_line(out.line) + "the " + dev.name + " has no pin " +
                                        std::to_string(out.pin));
        for_each_term(out, [&](const design_term& term) {
            for (const design_literal& one : term.literals)
                if (one.pin > dev.pin_count)
                    throw std::invalid_argument(at_line(term.line) + "the " + dev.name + " has no pin " +
                                                std::to_string(one.pin));
        });
    }
    std::vector<const device_mode*> modes;
    std::string names;
    for (const device_mode& one : dev.modes) {
        if (mode.empty() || one.name == mode)
            modes.push_back(&one);
        names += (names.empty() ? "" : &one == &dev.modes.back() ? " and " : ", ") + one.name;
    }
    if (modes.empty())
        throw std::invalid_argument("the " + dev.name + " has no mode '" + mode + "': its modes are " + names);

    bool built = false;
    std::vector<uint8_t> best;
    int best_inexact = 0;
    std::string errors;
    for (const device_mode* one : modes) {
        mode_build build = {dev, plan, *one, dev.modes.size() > 1 ? " in " + one->name + " mode" : "", 0, {}, {}, 0, {}};
        for (size_t p = 0; p < one->pins.size(); ++p)
            if (one->pins[p] == PIN_OE)
                build.oe_pin = static_cast<int>(p) + 1;
        try {
            build_in_mode(build);
        } catch (const mode_misfit& fault) {
            errors += (errors.empty() ? "" : "; ") + std::string(fault.what());
            continue;
        }
        if (!built || build.inexact < best_inexact) {
            built = true;
            best = build.fuses;
            best_inexact = build.inexact;
        }
    }
    if (!built)
        throw std::invalid_argument(modes.size() > 1 ? "no mode of the " + dev.name + " holds the design: " + errors
                                                     : errors);
    return best;
}

std::string device_jedec(const device& dev, const std::vector<uint8_t>& fuses)
{
    return write_jedec(dev.name, fuses, device_lines(dev), dev.pin_count);
}

std::string device_map(const std::vector<uint8_t>& fuses)
{
    std::string map(fuses.size(), '\0');
    for (size_t i = 0; i < fuses.size(); ++i)
        map[i] = static_cast<char>(fuses[i] ^ 1);
    return map;
}
