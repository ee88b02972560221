// The design builder: reading a design's text, choosing the mode and the
// cell configurations a device needs for it, and filling the rows; and the
// way back, from a device's logic to a design, with a canonical text of both
// for comparison.
#include "tests/design_builder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "jedconv/device_lines.h"
#include "jedec/jedec_write.h"

namespace {

[[noreturn]] void fail(int line, const std::string& what)
{
    throw std::invalid_argument("line " + std::to_string(line) + ": " + what);
}

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The words a design gives a meaning of their own, which name no pin.
bool is_reserved(const std::string& word)
{
    return word == "true" || word == "false" || word == "AR" || word == "SP";
}

bool is_name(const std::string& word)
{
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0])))
        return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

design_product parse_product(const std::string& text, int line)
{
    std::vector<std::string> words = words_of(text);
    if (words.empty())
        fail(line, "a product with no literal (write true for the product that always holds)");
    design_product term;
    if (words.size() == 1 && words[0] == "true")
        return term;
    for (const std::string& word : words) {
        design_literal one;
        one.complemented = word[0] == '~';
        one.name = one.complemented ? word.substr(1) : word;
        if (!is_name(one.name) || is_reserved(one.name))
            fail(line, "'" + word + "' is not a literal");
        term.literals.push_back(one);
    }
    return term;
}

design_sum parse_sum(const std::string& text, int line)
{
    design_sum sum;
    if (trimmed(text) == "false")
        return sum;
    std::string part;
    std::istringstream parts(text + "+");
    // The "+" put after the text ends its last product; each piece before
    // a "+" is one product, and an empty one is refused.
    while (std::getline(parts, part, '+'))
        sum.push_back(parse_product(part, line));
    return sum;
}

design_product parse_one_product(const std::string& text, int line, const std::string& what)
{
    design_sum sum = parse_sum(text, line);
    if (sum.size() != 1)
        fail(line, what + " takes one product");
    return sum[0];
}

// One equation, its continuation lines joined: "LEFT = RIGHT" or "LEFT := RIGHT".
void parse_equation(const std::string& text, int line, design* plan, std::map<std::string, size_t>* outputs)
{
    size_t equals = text.find('=');
    bool registered = equals > 0 && text[equals - 1] == ':';
    std::string left = trimmed(text.substr(0, registered ? equals - 1 : equals));
    std::string right = text.substr(equals + 1);

    if (left == "AR" || left == "SP") {
        design_row& row = left == "AR" ? plan->reset : plan->preset;
        if (registered)
            fail(line, left + " is a product: write " + left + " = ...");
        if (row.given)
            fail(line, left + " is given twice");
        row.given = true;
        row.line = line;
        row.term = parse_one_product(right, line, left);
        return;
    }

    bool enable = left.size() > 3 && left.compare(left.size() - 3, 3, ".oe") == 0;
    std::string name = enable ? left.substr(0, left.size() - 3) : left;
    bool active_low = !name.empty() && name[0] == '~';
    if (active_low)
        name = name.substr(1);
    if (!is_name(name) || is_reserved(name))
        fail(line, "'" + left + "' is not an output");
    auto found = outputs->find(name);
    if (found == outputs->end()) {
        found = outputs->emplace(name, plan->outputs.size()).first;
        plan->outputs.emplace_back();
        plan->outputs.back().name = name;
    }
    design_output& out = plan->outputs[found->second];

    if (enable) {
        if (registered || active_low)
            fail(line, "write an enable term as " + name + ".oe = ...");
        if (out.has_enable)
            fail(line, name + ".oe is given twice");
        out.has_enable = true;
        out.enable_line = line;
        out.enable = parse_sum(right, line);
        if (out.enable.size() > 1)
            fail(line, name + ".oe takes one product or false");
        return;
    }
    if (out.line != 0)
        fail(line, name + " is given twice");
    out.line = line;
    out.active_low = active_low;
    out.registered = registered;
    size_t split = right.find(":+:");
    if (split != std::string::npos) {
        if (!registered)
            fail(line, "only a register takes the XOR of two sums: write " + left + " := ...");
        out.has_xor = true;
        out.xor_sum = parse_sum(right.substr(split + 3), line);
        right = right.substr(0, split);
    }
    out.sum = parse_sum(right, line);
}

void parse_statement(const std::string& text, int line, design* plan, std::set<std::string>* names,
                     std::set<int>* pins)
{
    std::vector<std::string> words = words_of(text);
    if (words[0] == "device" && words.size() == 2) {
        if (!plan->device_name.empty())
            fail(line, "the device is given twice");
        plan->device_name = words[1];
        return;
    }
    if (words[0] == "pin" && words.size() == 3) {
        const std::string& number = words[1];
        if (number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos || number[0] == '0')
            fail(line, "'" + number + "' is not a pin number");
        if (!is_name(words[2]) || is_reserved(words[2]))
            fail(line, "'" + words[2] + "' cannot name a pin");
        int pin = std::stoi(number);
        if (!pins->insert(pin).second)
            fail(line, "pin " + number + " is named twice");
        if (!names->insert(words[2]).second)
            fail(line, words[2] + " names two pins");
        plan->pins.push_back({pin, words[2]});
        return;
    }
    fail(line, "cannot read '" + text + "'");
}

}  // namespace

design parse_design(const std::string& text)
{
    design plan;
    std::map<std::string, size_t> outputs;
    std::set<std::string> names;
    std::set<int> pins;
    std::string equation;  // the equation being read, continuation lines joined
    int equation_line = 0;
    auto finish_equation = [&] {
        if (!equation.empty())
            parse_equation(equation, equation_line, &plan, &outputs);
        equation.clear();
    };

    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    while (std::getline(lines, raw)) {
        ++line;
        std::string statement = trimmed(raw.substr(0, raw.find('#')));
        if (statement.empty())
            continue;
        if (statement[0] == '+' || statement.compare(0, 3, ":+:") == 0) {
            if (equation.empty())
                fail(line, "'" + statement + "' goes on with no equation");
            equation += " " + statement;
            continue;
        }
        finish_equation();
        if (statement.find('=') != std::string::npos) {
            equation = statement;
            equation_line = line;
        } else {
            parse_statement(statement, line, &plan, &names, &pins);
        }
    }
    finish_equation();
    for (const design_output& out : plan.outputs)
        if (out.line == 0)
            fail(out.enable_line, out.name + ".oe is given without an equation for " + out.name);
    return plan;
}

namespace {

std::string name_of_pin(const std::vector<design_pin>& pins, int pin)
{
    for (const design_pin& named : pins)
        if (named.pin == pin)
            return named.name;
    return "PIN" + std::to_string(pin);
}

// Everything the builder knows of a design while it tries one mode.
struct build_context {
    const design& plan;
    const device& dev;
    std::map<std::string, int> pin_of;   // by name
    std::set<int> read_pins;             // pins named in some literal
    std::string in_mode;                 // " in simple mode", or "" for a device of one mode
};

std::string mode_suffix(const device& dev, const device_mode& mode)
{
    return dev.modes.size() > 1 ? " in " + mode.name + " mode" : "";
}

// Why a configuration cannot hold what the design asks of a cell's pin, or ""
// when it can. out is the pin's equation, or null for a pin given none.
std::string misfit(const cell_config& how, const design_output* out, bool read_back)
{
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
    if (out->registered && how.kind == CELL_COMBINATIONAL)
        return "is combinational";
    if (!out->registered && how.kind != CELL_COMBINATIONAL)
        return "is registered";
    if (out->has_xor && how.kind != CELL_XOR_REGISTERED)
        return "has no XOR register";
    if (how.enable == ENABLE_NEVER)
        return "never drives its pin";
    if (out->has_enable && how.enable != ENABLE_TERM)
        return "has no enable term";
    if (read_back && how.feedback == FEEDBACK_NONE)
        return "is not read back by the array";
    return "";
}

// The configuration chosen for a cell: the first that fits, but for a pin
// given no equation one that leaves the pin undriven, and of those one that
// is combinational (a register that nothing reads would show in a decoding
// of the file), if one fits. -1 when none fits, with the misfit of the first that is not
// reserved in *why.
int choose_config(const output_cell& cell, const design_output* out, bool read_back, std::string* why)
{
    int candidates = cell.config_fuse >= 0 ? 2 : 1;
    int chosen = -1, chosen_rank = 0;
    for (int index = 0; index < candidates; ++index) {
        const cell_config& how = cell.configs[index];
        std::string reason = misfit(how, out, read_back);
        if (!reason.empty()) {
            if (why->empty() && !how.reserved)
                *why = reason;
            continue;
        }
        int rank = 0;
        if (!out)
            rank = (how.enable == ENABLE_NEVER || how.enable == ENABLE_TERM ? 0 : 2) +
                   (how.kind == CELL_COMBINATIONAL ? 0 : 1);
        if (chosen < 0 || rank < chosen_rank) {
            chosen = index;
            chosen_rank = rank;
        }
    }
    return chosen;
}

const design_output* output_on(const build_context& context, int pin)
{
    for (const design_output& out : context.plan.outputs)
        if (context.pin_of.at(out.name) == pin)
            return &out;
    return nullptr;
}

// Sets the row's fuses to the product: every column blown but those of its
// literals.
std::string fill_row(const build_context& context, const device_logic& logic, int row,
                     const design_product& term, int line, std::vector<uint8_t>* fuses)
{
    const device& dev = context.dev;
    std::vector<uint8_t>::iterator first = fuses->begin() + row * dev.columns;
    std::fill(first, first + dev.columns, 1);
    std::set<int> pins_seen;
    for (const design_literal& one : term.literals) {
        int pin = context.pin_of.at(one.name);
        if (!pins_seen.insert(pin).second)
            return "line " + std::to_string(line) + ": " + one.name + " is in one product twice";
        bool complemented = false;
        const cell_logic* cell = cell_driving(logic, pin, &complemented);
        variable var = {cell && !complemented && cell->kind != CELL_COMBINATIONAL ? VARIABLE_REGISTER : VARIABLE_PIN,
                        pin};
        size_t input = 0;
        while (input < logic.inputs.size() && logic.inputs[input].var != var)
            ++input;
        if (input == logic.inputs.size())
            return "line " + std::to_string(line) + ": " + one.name + " (pin " + std::to_string(pin) +
                   ") is not read by the " + dev.name + "'s array" + context.in_mode;
        bool complement_column = one.complemented != logic.inputs[input].inverted;
        first[static_cast<std::ptrdiff_t>(2 * input + (complement_column ? 1 : 0))] = 0;
    }
    return "";
}

// Fills the rows of a sum in order; the rows it does not need stay intact,
// never true.
std::string fill_sum(const build_context& context, const device_logic& logic, const std::vector<int>& rows,
                     const design_sum& sum, const design_output& out, int pin, std::vector<uint8_t>* fuses)
{
    if (sum.size() > rows.size())
        return "line " + std::to_string(out.line) + ": " + out.name + " has " + std::to_string(sum.size()) +
               " products, and the " + context.dev.name + "'s cell on pin " + std::to_string(pin) +
               " has room for " + std::to_string(rows.size()) + context.in_mode;
    for (size_t i = 0; i < sum.size(); ++i) {
        std::string error = fill_row(context, logic, rows[i], sum[i], out.line, fuses);
        if (!error.empty())
            return error;
    }
    return "";
}

// The fuses of the design in one mode of its device, or "" in *error and
// the reason the mode cannot hold the design.
std::vector<uint8_t> build_in_mode(build_context& context, const device_mode& mode, std::string* error)
{
    const device& dev = context.dev;
    const design& plan = context.plan;
    context.in_mode = mode_suffix(dev, mode);
    auto pin_text = [](const std::string& name, int pin) { return name + " (pin " + std::to_string(pin) + ")"; };

    for (const design_pin& named : plan.pins) {
        if (mode.pins[static_cast<size_t>(named.pin - 1)] == PIN_POWER) {
            *error = pin_text(named.name, named.pin) + " is a power pin of the " + dev.name;
            return {};
        }
    }
    for (const design_output& out : plan.outputs) {
        int pin = context.pin_of.at(out.name);
        bool has_cell = std::any_of(mode.cells.begin(), mode.cells.end(),
                                    [&](const output_cell& cell) { return cell.pin == pin; });
        if (!has_cell) {
            *error = "line " + std::to_string(out.line) + ": " + pin_text(out.name, pin) +
                     " is not an output of the " + dev.name + context.in_mode;
            return {};
        }
    }

    std::vector<uint8_t> fuses(static_cast<size_t>(dev.fuse_count), 0);
    for (const fuse_setting& setting : mode.selects)
        fuses[static_cast<size_t>(setting.fuse)] = static_cast<uint8_t>(setting.value);
    if (dev.row_disable_first >= 0)
        std::fill(fuses.begin() + dev.row_disable_first, fuses.begin() + dev.row_disable_first + dev.rows, 1);
    for (const output_cell& cell : mode.cells) {
        const design_output* out = output_on(context, cell.pin);
        bool read_back = context.read_pins.count(cell.pin) != 0;
        std::string why;
        int chosen = choose_config(cell, out, read_back, &why);
        if (chosen < 0) {
            std::string subject = out ? "line " + std::to_string(out->line) + ": " + out->name + ":"
                                      : pin_text(name_of_pin(plan.pins, cell.pin), cell.pin) +
                                            " is read as an input, and";
            *error = subject + " the " + dev.name + "'s cell on pin " + std::to_string(cell.pin) + " " + why +
                     context.in_mode;
            return {};
        }
        if (cell.config_fuse >= 0)
            fuses[static_cast<size_t>(cell.config_fuse)] = static_cast<uint8_t>(chosen);
        if (out) {
            polarity wanted = out->active_low ? ACTIVE_LOW : ACTIVE_HIGH;
            if (cell.polarity_fuse >= 0) {
                fuses[static_cast<size_t>(cell.polarity_fuse)] = wanted == cell.polarity_if_0 ? 0 : 1;
            } else if (wanted != cell.fixed_polarity) {
                bool low = cell.fixed_polarity == ACTIVE_LOW;
                *error = "line " + std::to_string(out->line) + ": pin " + std::to_string(cell.pin) + " of the " +
                         dev.name + " is active " + (low ? "low" : "high") + ": write " + (low ? "~" : "") +
                         out->name;
                return {};
            }
        }
    }

    device_logic logic;
    std::string unread = read_device_logic(dev, fuses, &logic);
    if (!unread.empty() || logic.mode != &mode) {
        *error = "the fuses chosen for the mode read otherwise: " + unread;
        return {};
    }
    const design_product always = {};
    for (const cell_logic& cell : logic.cells) {
        const design_output* out = output_on(context, cell.pin);
        if (!out)
            continue;
        if (cell.enable == ENABLE_TERM && !(out->has_enable && out->enable.empty()))
            *error = fill_row(context, logic, cell.enable_row, out->has_enable ? out->enable[0] : always,
                              out->has_enable ? out->enable_line : out->line, &fuses);
        if (error->empty())
            *error = fill_sum(context, logic, cell.sum_rows, out->sum, *out, cell.pin, &fuses);
        if (error->empty() && out->has_xor)
            *error = fill_sum(context, logic, cell.xor_rows, out->xor_sum, *out, cell.pin, &fuses);
        if (!error->empty())
            return {};
    }
    const std::pair<const design_row*, int> shared[] = {{&plan.reset, dev.reset_row}, {&plan.preset, dev.preset_row}};
    for (const auto& one : shared) {
        if (!one.first->given)
            continue;
        if (one.second < 0) {
            const char* what = one.first == &plan.reset ? "asynchronous reset (AR)" : "synchronous preset (SP)";
            *error = "line " + std::to_string(one.first->line) + ": the " + dev.name + " has no shared " + what;
            return {};
        }
        *error = fill_row(context, logic, one.second, one.first->term, one.first->line, &fuses);
        if (!error->empty())
            return {};
    }
    return fuses;
}

// Every literal of the design, for a walk over them.
template <typename Visit>
void for_each_literal(const design& plan, Visit visit)
{
    auto product = [&](const design_product& term, int line) {
        for (const design_literal& one : term.literals)
            visit(one, line);
    };
    for (const design_output& out : plan.outputs) {
        for (const design_product& term : out.sum)
            product(term, out.line);
        for (const design_product& term : out.xor_sum)
            product(term, out.line);
        for (const design_product& term : out.enable)
            product(term, out.enable_line);
    }
    for (const design_row* row : {&plan.reset, &plan.preset})
        product(row->term, row->line);
}

}  // namespace

std::vector<uint8_t> build_design(const design& plan)
{
    if (plan.device_name.empty())
        throw std::invalid_argument("the design names no device (device NAME)");
    const device* dev = find_device(plan.device_name);
    if (!dev)
        throw std::invalid_argument("no device is named " + plan.device_name);
    build_context context = {plan, *dev, {}, {}, ""};
    for (const design_pin& named : plan.pins) {
        if (named.pin > dev->pin_count)
            throw std::invalid_argument("the " + dev->name + " has no pin " + std::to_string(named.pin));
        context.pin_of[named.name] = named.pin;
    }
    for (const design_output& out : plan.outputs)
        if (!context.pin_of.count(out.name))
            fail(out.line, "no pin is named " + out.name);
    for_each_literal(plan, [&](const design_literal& one, int line) {
        auto found = context.pin_of.find(one.name);
        if (found == context.pin_of.end())
            fail(line, "no pin is named " + one.name);
        context.read_pins.insert(found->second);
    });

    std::string errors;
    for (const device_mode& mode : dev->modes) {
        std::string error;
        std::vector<uint8_t> fuses = build_in_mode(context, mode, &error);
        if (error.empty())
            return fuses;
        errors += (errors.empty() ? "" : "; ") + error;
    }
    if (dev->modes.size() > 1)
        errors = "no mode of the " + dev->name + " holds the design: " + errors;
    throw std::invalid_argument(errors);
}

namespace {

bool pin_is_named(const std::vector<design_pin>& pins, int pin)
{
    return std::any_of(pins.begin(), pins.end(), [&](const design_pin& named) { return named.pin == pin; });
}

design_product product_of(const product& term, const std::vector<design_pin>& pins)
{
    design_product named;
    for (const literal& one : term.literals)
        named.literals.push_back({name_of_pin(pins, one.var.pin), one.complemented});
    return named;
}

bool register_is_read(const device_logic& logic, int pin)
{
    for (const product& row : logic.rows)
        for (const literal& one : row.literals)
            if (one.var.kind == VARIABLE_REGISTER && one.var.pin == pin)
                return true;
    return false;
}

design_sum sum_of(const device_logic& logic, const std::vector<int>& rows, const std::vector<design_pin>& pins)
{
    design_sum sum;
    for (int row : rows)
        if (logic.rows[static_cast<size_t>(row)].kind != PRODUCT_FALSE)
            sum.push_back(product_of(logic.rows[static_cast<size_t>(row)], pins));
    return sum;
}

}  // namespace

design decode_design(const device_logic& logic, const std::vector<design_pin>& pins)
{
    design plan;
    plan.device_name = logic.dev->name;
    plan.pins = pins;
    for (const cell_logic& cell : logic.cells) {
        const product* enable = cell.enable == ENABLE_TERM ? &logic.rows[static_cast<size_t>(cell.enable_row)] : nullptr;
        bool driven = cell.enable != ENABLE_NEVER && !(enable && enable->kind == PRODUCT_FALSE);
        if (!driven && !(cell.kind != CELL_COMBINATIONAL && register_is_read(logic, cell.pin)))
            continue;
        design_output out;
        out.name = name_of_pin(pins, cell.pin);
        out.active_low = cell.shown == ACTIVE_LOW;
        out.registered = cell.kind != CELL_COMBINATIONAL;
        out.sum = sum_of(logic, cell.sum_rows, pins);
        out.xor_sum = sum_of(logic, cell.xor_rows, pins);
        out.has_xor = !out.xor_sum.empty();
        out.has_enable = enable && enable->kind != PRODUCT_TRUE;
        if (enable && enable->kind == PRODUCT_TERM)
            out.enable.push_back(product_of(*enable, pins));
        if (!pin_is_named(pins, cell.pin) && out.sum.empty() && !out.has_xor && !out.has_enable)
            continue;
        plan.outputs.push_back(out);
    }
    const std::pair<design_row*, int> shared[] = {{&plan.reset, logic.reset_row}, {&plan.preset, logic.preset_row}};
    for (const auto& one : shared) {
        if (one.second >= 0 && logic.rows[static_cast<size_t>(one.second)].kind != PRODUCT_FALSE) {
            one.first->given = true;
            one.first->term = product_of(logic.rows[static_cast<size_t>(one.second)], pins);
        }
    }
    return plan;
}

namespace {

int pin_number(const design& plan, const std::string& name)
{
    for (const design_pin& named : plan.pins)
        if (named.name == name)
            return named.pin;
    return MAX_DEVICE_PINS + 1;
}

std::string product_text(const design& plan, const design_product& term)
{
    if (term.literals.empty())
        return "true";
    std::vector<design_literal> literals = term.literals;
    std::stable_sort(literals.begin(), literals.end(), [&](const design_literal& a, const design_literal& b) {
        return pin_number(plan, a.name) < pin_number(plan, b.name);
    });
    std::string text;
    for (const design_literal& one : literals)
        text += (text.empty() ? "" : " ") + std::string(one.complemented ? "~" : "") + one.name;
    return text;
}

std::string sum_text(const design& plan, const design_sum& sum)
{
    if (sum.empty())
        return "false";
    std::string text;
    for (const design_product& term : sum)
        text += (text.empty() ? "" : " + ") + product_text(plan, term);
    return text;
}

}  // namespace

std::string design_text(const design& plan)
{
    std::vector<const design_output*> outputs;
    for (const design_output& out : plan.outputs)
        outputs.push_back(&out);
    std::stable_sort(outputs.begin(), outputs.end(), [&](const design_output* a, const design_output* b) {
        return pin_number(plan, a->name) < pin_number(plan, b->name);
    });
    std::string text;
    for (const design_output* out : outputs) {
        text += (out->active_low ? "~" : "") + out->name + (out->registered ? " := " : " = ") +
                sum_text(plan, out->sum);
        if (out->has_xor)
            text += " :+: " + sum_text(plan, out->xor_sum);
        text += "\n";
        if (out->has_enable)
            text += out->name + ".oe = " + sum_text(plan, out->enable) + "\n";
    }
    if (plan.reset.given)
        text += "AR = " + product_text(plan, plan.reset.term) + "\n";
    if (plan.preset.given)
        text += "SP = " + product_text(plan, plan.preset.term) + "\n";
    return text;
}

std::string design_jedec(const std::string& text)
{
    design plan = parse_design(text);
    std::vector<uint8_t> fuses = build_design(plan);
    const device& dev = *find_device(plan.device_name);
    return write_jedec(dev.name, fuses, device_lines(dev), dev.pin_count);
}
