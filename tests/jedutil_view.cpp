// Reading jedutil's views: whether it knows a device, and its equations read
// into canonical variables.
#include "tests/jedutil_view.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "tests/program_runner.h"

using fusekit::devices::ACTIVE_HIGH;
using fusekit::devices::ACTIVE_LOW;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_logic;
using fusekit::devices::config_index;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::FEEDBACK_REGISTER_Q;
using fusekit::devices::FEEDBACK_REGISTER_QBAR;
using fusekit::devices::FEEDBACK_SUM;
using fusekit::devices::fuse_setting;
using fusekit::devices::output_cell;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::PRODUCT_TRUE;
using fusekit::devices::row_fuse;
using fusekit::devices::set_config_index;
using fusekit::devices::variable;
using fusekit::devices::variable_kind;
using fusekit::devices::VARIABLE_PIN;
using fusekit::devices::VARIABLE_REGISTER;
using fusekit::devices::VARIABLE_SUM;
using fusekit::devices::variable_text;

using fusekit::fitter::design;
using fusekit::fitter::design_literal;
using fusekit::fitter::design_output;
using fusekit::fitter::design_term;
using fusekit::fitter::OUTPUT_REGISTERED;
using fusekit::fitter::OUTPUT_UNSAID;

// Brings two descriptions of a device's logic, the equations jedutil prints and a design of the
// fitter, into one form, shown_equations, so that they can be compared or printed by shown_text.
// jedutil_signs_of first works out which of jedutil's names mean the complement, and
// jedutil_equations applies that while it parses. Text it cannot read is appended to *unread, so a
// result counts only if that stays empty. The rest makes input for jedutil: peer_design and
// random_design fill a fuse map, and jedec_text writes it as a file.
bool jedutil_knows(const std::string& jedutil, const std::string& device, const std::string& dir)
{
    run_result list = run_program(jedutil, {"-viewlist"}, dir);
    std::istringstream known(list.output);
    std::string name;
    // Whole words are compared, so a name that is part of a longer one does not match. The exit
    // status is not looked at: a run that prints nothing reads as an unknown device.
    while (known >> name)
        if (name == device)
            return true;
    return false;
}

std::string literals_text(const product_text& literals)
{
    std::string text;
    for (const std::string& one : literals)
        text += (text.empty() ? "" : " & ") + one;
    return text;
}

// A product without literals still prints as [], which keeps it apart from a sum with no products.
static void render_products(std::ostringstream& text, const std::set<product_text>& products)
{
    for (const product_text& one : products)
        text << " [" << literals_text(one) << "]";
}

// A registered, active high pin 19 that is constantly enabled begins "pin 19 registered high, oe
// vcc:", followed by its products in brackets.
std::string shown_text(const shown_equations& equations)
{
    std::ostringstream text;
    for (const auto& output : equations.outputs) {
        const shown_output& shown = output.second;
        text << "pin " << output.first << (shown.registered ? " registered" : "")
             << (shown.active_high ? " high" : " low") << ", oe " << shown.enable << ":";
        render_products(text, shown.products);
        if (!shown.xor_products.empty()) {
            text << " xor";
            render_products(text, shown.xor_products);
        }
        text << "\n";
    }
    if (!equations.preset.empty()) {
        text << "preset:";
        render_products(text, equations.preset);
        text << "\n";
    }
    if (!equations.reset.empty()) {
        text << "reset:";
        render_products(text, equations.reset);
        text << "\n";
    }
    return text.str();
}

// Sorts the cells by how they feed back and what their pin shows. A register fed back as Qbar
// behind an active high pin reads inverted in cell rows and shared rows alike. One fed back as Q
// behind an active low pin changes sign only in the shared rows and in the rows of sum-fed cells.
// A sum behind an active low pin is inverted only in the rows of sum-fed cells.
jedutil_signs jedutil_signs_of(const device_logic& logic)
{
    jedutil_signs signs;
    for (const cell_logic& cell : logic.cells) {
        bool registered = cell.kind != CELL_COMBINATIONAL;
        if (registered && cell.feedback == FEEDBACK_REGISTER_QBAR && cell.shown == ACTIVE_HIGH)
            signs.registers_inverted.insert(cell.pin);
        if (cell.feedback == FEEDBACK_REGISTER_Q && cell.shown == ACTIVE_LOW)
            signs.registers_signed_by_row.insert(cell.pin);
        if (cell.feedback == FEEDBACK_SUM) {
            signs.sum_fed.insert(cell.pin);
            if (cell.shown == ACTIVE_LOW)
                signs.sums_signed_by_row.insert(cell.pin);
        }
    }
    return signs;
}

// The names of jedutil's that read as their complements in some rows:
// "rf23", "of19".
using inverted_names = std::set<std::string>;

static inverted_names names_of(const char* prefix, const std::set<int>& pins)
{
    inverted_names names;
    for (int pin : pins)
        names.insert(prefix + std::to_string(pin));
    return names;
}

// A literal of jedutil's: "i2", "/o18", "rfo19" (the pin of a registered
// output), "rf17" (a register, as its pin shows it), "of19" (a cell's sum),
// each the complement of that where its name is one of inverted; "" when it
// is none of them.
static std::string jedutil_literal(std::string word, const inverted_names& inverted)
{
    std::string sign;
    if (!word.empty() && word[0] == '/') {
        sign = "/";
        word = word.substr(1);
    }
    variable_kind kind = VARIABLE_PIN;
    size_t digits = 0;
    // Longer prefixes are tried first, since "rfo19" also begins with "rf" and "of19" with "o".
    // "rfo" keeps the kind VARIABLE_PIN, and digits is the length of the prefix.
    if (word.rfind("rfo", 0) == 0)
        digits = 3;
    else if (word.rfind("rf", 0) == 0)
        kind = VARIABLE_REGISTER, digits = 2;
    else if (word.rfind("of", 0) == 0)
        kind = VARIABLE_SUM, digits = 2;
    else if (word.rfind("i", 0) == 0 || word.rfind("o", 0) == 0)
        digits = 1;
    // Refuses an unknown prefix, a bare prefix and anything but digits after it, so stoi below
    // gets a number.
    if (digits == 0 || digits == word.size() || word.find_first_not_of("0123456789", digits) != std::string::npos)
        return "";
    // The name is looked up without its slash, and a match flips the sign: with rf23 inverted,
    // "/rf23" comes out plain and "rf23" complemented.
    if (inverted.count(word) != 0)
        sign = sign.empty() ? "/" : "";
    return sign + variable_text({kind, std::stoi(word.substr(digits))});
}

// *readable is only ever cleared here, so the caller sets it to true once and can gather several
// products under it. An unreadable word goes in as an empty literal. Repeated literals merge.
static product_text jedutil_product(const std::string& text, const inverted_names& inverted, bool* readable)
{
    product_text literals;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word == "&")
            continue;
        std::string one = jedutil_literal(word, inverted);
        *readable = *readable && !one.empty();
        literals.insert(one);
    }
    return literals;
}

// The pin of an output name, "o19" or "rf14", and whether it is a register.
static int jedutil_pin(const std::string& name, bool* registered)
{
    *registered = name.rfind("rf", 0) == 0;
    // Returns 0, which is no pin number, for a name of any other form; callers report such a line
    // as unread. "of19" fails too, because f follows the one-letter prefix.
    size_t digits = *registered ? 2 : name.rfind("o", 0) == 0 ? 1 : 0;
    if (digits == 0 || digits == name.size() || name.find_first_not_of("0123456789", digits) != std::string::npos)
        return 0;
    return std::stoi(name.substr(digits));
}

// The products of a sum as jedutil writes them, separated by "+".
static void read_products(const std::string& sum, const inverted_names& inverted, std::set<product_text>* products,
                          bool* readable)
{
    // The caller must have cut the sum at ":+:" first, or the colons would be left as unreadable
    // words. Blank pieces, such as a trailing "+" leaves, are passed over.
    std::istringstream parts(sum);
    std::string one;
    while (std::getline(parts, one, '+'))
        if (one.find_first_not_of(' ') != std::string::npos)
            products->insert(jedutil_product(one, inverted, readable));
}

// What jedutil prints after the equations of a 5893-fuse ATF22V10 file; it
// says nothing of the logic.
static const char POWER_DOWN_NOTE[] = "Pin 4 (DIP/SOIC package) and Pin 5 (PLCC package) Controls Power Down Mode";
// What jedutil prints after a PAL20RA10's equations for its pins 1 and 13,
// which no column reads; it says nothing of the logic.
static const char NO_COLUMN_NOTE[] = "Fuse column data missing for pin ";

// Goes through the lines after "Equations:" and tells them apart by form: heading, shared product,
// enable, then equation. The order of these tests matters, as an enable line contains " = " too.
// Without the heading the whole view counts as unread.
shown_equations jedutil_equations(const std::string& view, const jedutil_signs& signs, std::string* unread)
{
    // The names read as their complements in the rows of cells, in the
    // shared rows, and in the rows of pin's cell.
    const inverted_names in_cells = names_of("rf", signs.registers_inverted);
    // Two inversions cancel: a name already in the set is taken out, and one not in it is added.
    inverted_names in_shared_rows = in_cells;
    for (const std::string& name : names_of("rf", signs.registers_signed_by_row))
        if (!in_shared_rows.erase(name))
            in_shared_rows.insert(name);
    inverted_names in_sum_fed_cells = in_shared_rows;
    for (const std::string& name : names_of("of", signs.sums_signed_by_row))
        in_sum_fed_cells.insert(name);
    auto in_own_rows = [&](int pin) { return signs.sum_fed.count(pin) != 0 ? in_sum_fed_cells : in_cells; };
    shown_equations equations;
    size_t start = view.find("Equations:");
    if (start == std::string::npos) {
        *unread += view;
        return equations;
    }
    std::istringstream lines(view.substr(start + 10));
    std::string line;
    // Under a preset or reset heading, until its product (a blank line comes
    // between them).
    std::set<product_text>* shared = nullptr;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(' ') == std::string::npos || line == POWER_DOWN_NOTE ||
            line.rfind(NO_COLUMN_NOTE, 0) == 0)
            continue;
        bool readable = true, registered = false;
        if (line == "Synchronous Preset:" || line == "Asynchronous Reset:" || line == "Asynchronous Clear:") {
            shared = line[0] == 'S' ? &equations.preset : &equations.reset;
            continue;
        }
        // The heading's pointer outlasts blank lines, which are skipped further up, and the next
        // line of text uses it up.
        if (shared) {
            read_products(line, in_shared_rows, shared, &readable);
            shared = nullptr;
            if (!readable)
                *unread += line + "\n";
            continue;
        }
        size_t oe = line.find(".oe = ");
        if (oe != std::string::npos) {
            int pin = jedutil_pin(line.substr(0, oe), &registered);
            std::string enable = line.substr(oe + 6);
            if (enable != "vcc" && enable != "OE")
                enable = literals_text(jedutil_product(enable, in_own_rows(pin), &readable));
            // Enable and equation fill the same record, whichever line comes first. "vcc" and "OE"
            // are kept as words, since jedutil_product would call them unreadable.
            equations.outputs[pin].enable = enable;
            if (pin == 0 || !readable)
                *unread += line + "\n";
            continue;
        }
        size_t equals = line.find(" := ");
        size_t width = 4;
        if (equals == std::string::npos) {
            equals = line.find(" = ");
            width = 3;
        }
        if (equals == std::string::npos) {
            *unread += line + "\n";
            continue;
        }
        std::string name = line.substr(0, equals);
        bool active_high = name.empty() || name[0] != '/';
        int pin = jedutil_pin(active_high ? name : name.substr(1), &registered);
        std::string sum = line.substr(equals + width);
        auto ends_with = [&](const std::string& tail) {
            return sum.size() >= tail.size() && sum.compare(sum.size() - tail.size(), tail.size(), tail) == 0;
        };
        // A sum that ends in an operator goes on in the next line: "i2 & i3 +" followed by "/i4"
        // becomes "i2 & i3 + /i4".
        while ((ends_with(" +") || ends_with(":+:")) && std::getline(lines, line))
            sum += " " + line;
        shown_output& shown = equations.outputs[pin];
        shown.registered = registered && width == 4;
        shown.active_high = active_high;
        size_t split = sum.find(":+:");
        read_products(sum.substr(0, split), in_own_rows(pin), &shown.products, &readable);
        if (split != std::string::npos)
            read_products(sum.substr(split + 3), in_own_rows(pin), &shown.xor_products, &readable);
        // A register name must go with " := " and an output name with " = "; a mix of the two is
        // reported, not guessed at.
        if (pin == 0 || !readable || registered != (width == 4))
            *unread += name + " = " + sum + "\n";
    }
    // An enable term never true: some devices' views leave the pin out, others
    // (the 22V10s, the PAL20Xs) show it with an empty enable. Either way the
    // pin is never driven.
    for (auto output = equations.outputs.begin(); output != equations.outputs.end();)
        output = output->second.enable.empty() ? equations.outputs.erase(output) : std::next(output);
    return equations;
}

// Makes from the design what jedutil_equations makes from a view. The registered pins must be
// collected before any literal is made, since a literal on such a pin means the register and not
// the pin.
shown_equations design_shown(const design& plan, int oe_pin)
{
    std::set<int> registers;
    for (const design_output& out : plan.outputs)
        if (out.kind == OUTPUT_REGISTERED)
            registers.insert(out.pin);
    auto literals_of = [&](const design_term& term) {
        product_text literals;
        for (const design_literal& one : term.literals) {
            variable v = {registers.count(one.pin) != 0 ? VARIABLE_REGISTER : VARIABLE_PIN, one.pin};
            literals.insert((one.complemented ? "/" : "") + variable_text(v));
        }
        return literals;
    };
    auto sum_of = [&](const std::vector<design_term>& terms) {
        std::set<product_text> sum;
        for (const design_term& term : terms)
            if (term.kind == PRODUCT_TERM)
                sum.insert(literals_of(term));
        return sum;
    };
    shown_equations equations;
    // Resets and presets are gathered before an output with a false enable is skipped, so they
    // count even for a pin that is not driven. Equal products of several outputs merge into one.
    for (const design_output& out : plan.outputs) {
        if (out.has_reset && out.reset.kind == PRODUCT_TERM)
            equations.reset.insert(literals_of(out.reset));
        if (out.has_preset && out.preset.kind == PRODUCT_TERM)
            equations.preset.insert(literals_of(out.preset));
        if (out.has_enable && out.enable.kind == PRODUCT_FALSE)
            continue;
        shown_output& shown = equations.outputs[out.pin];
        shown.registered = out.kind == OUTPUT_REGISTERED;
        shown.active_high = out.kind != OUTPUT_UNSAID && !out.active_low;
        // A lone complemented literal of oe_pin is what jedutil shows as "OE"; any other product
        // is spelled out.
        if (!out.has_enable || out.enable.kind == PRODUCT_TRUE)
            shown.enable = "vcc";
        else if (out.enable.literals.size() == 1 && out.enable.literals[0].pin == oe_pin &&
                 out.enable.literals[0].complemented)
            shown.enable = "OE";
        else
            shown.enable = literals_text(literals_of(out.enable));
        shown.products = sum_of(out.sum);
        shown.xor_products = sum_of(out.xor_sum);
        // Nothing xor a sum is that sum, so a lone second sum moves into products. If both are
        // empty the swap changes nothing.
        if (shown.products.empty())
            std::swap(shown.products, shown.xor_products);
    }
    return equations;
}

// The asterisk right after the start byte ends an empty description. Rows of 32 digits follow, the
// last one shorter if need be: 2194 fuses end with L2176 and 18 digits. The end byte stands in its
// own literal, or the zeros after it would be read into the escape.
std::string jedec_text(const std::vector<uint8_t>& fuses)
{
    std::string text = "\x02*QF" + std::to_string(fuses.size()) + "*\n";
    for (size_t first = 0; first < fuses.size(); first += 32) {
        text += "L" + std::to_string(first) + " ";
        for (size_t i = first; i < first + 32 && i < fuses.size(); ++i)
            text += static_cast<char>('0' + (fuses[i] ? 1 : 0));
        text += "*\n";
    }
    return text + "\x03" "0000\n";
}

// Fills the map in layers, where later steps overwrite earlier ones: array rows, all other fuses,
// row disables, mode selects, then cell configurations. Numbers come straight from rng by
// remainder and not from library distributions, so a seed gives the same design on every platform.
std::vector<uint8_t> random_design(const device& dev, const device_mode& mode, bool rows_enabled,
                                   int pin_left_out, std::mt19937& rng)
{
    std::vector<uint8_t> fuses(static_cast<size_t>(dev.fuse_count));
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    for (int row = 0; row < dev.rows; ++row) {
        // Six rows in a hundred get all fuses 0, so every input meets its complement, and six get
        // all 1, with no literal at all. In the others a pair has its first fuse 0 once in eight,
        // its second once in eight, and otherwise both 1.
        int style = static_cast<int>(rng() % 100);
        for (int pair = 0; pair < dev.columns / 2; ++pair) {
            size_t at = static_cast<size_t>(row_fuse(dev, row) + 2 * pair);
            int pick = static_cast<int>(rng() % 8);
            fuses[at] = style < 6 ? 0 : style < 12 ? 1 : pick != 0;
            fuses[at + 1] = style < 6 ? 0 : style < 12 ? 1 : pick != 1;
            if (mode.array_inputs[static_cast<size_t>(pair)] == pin_left_out)
                fuses[at] = fuses[at + 1] = 1;
        }
    }
    // Every fuse outside the AND array's rows at random, in the order of the fuses.
    std::vector<bool> in_rows(static_cast<size_t>(dev.fuse_count));
    for (int row = 0; row < dev.rows; ++row)
        std::fill_n(in_rows.begin() + row_fuse(dev, row), dev.columns, true);
    for (int fuse = 0; fuse < dev.fuse_count; ++fuse)
        if (!in_rows[static_cast<size_t>(fuse)])
            fuses[static_cast<size_t>(fuse)] = rng() % 2;
    // Must follow the random fill, which covered these fuses too. A value of 1 leaves a row
    // enabled; a negative row_disable_first means the device has no such fuses.
    if (dev.row_disable_first >= 0)
        for (int row = 0; row < dev.rows; ++row)
            fuses[static_cast<size_t>(dev.row_disable_first + row)] = rows_enabled || chance(90);
    // Set after the random fill so that the fuses select the mode asked for.
    for (const fuse_setting& setting : mode.selects)
        fuses[static_cast<size_t>(setting.fuse)] = static_cast<uint8_t>(setting.value);
    // A reserved configuration is moved to the next one that is not.
    for (const output_cell& cell : mode.cells) {
        // The search wraps round, from index 3 of four to 0, and ends only if the cell has a
        // configuration that is not reserved.
        size_t index = static_cast<size_t>(config_index(cell, fuses));
        while (cell.configs[index].reserved)
            index = (index + 1) % cell.configs.size();
        set_config_index(cell, static_cast<int>(index), &fuses);
    }
    return fuses;
}

const std::set<std::string> ROWS_KEPT_ENABLED = {"PALCE16V8"};
const std::map<std::string, int> PIN_LEFT_OUT = {{"ATF22V10", 4}};

const std::set<std::string> VIEW_READS_FIRST_ROW_ONLY = {"PAL20RA10"};
// The pair is the first row and the count: rows 0 to 7 are copied over rows 8 to 15.
const std::map<std::string, std::pair<int, int>> ROWS_REPEATED = {{"PAL20C1", {0, 8}}};

// Applies the per-device tables above to a random design; a device in none of them gets it
// unchanged. The copying comes last so that it repeats the finished rows.
std::vector<uint8_t> peer_design(const device& dev, const device_mode& mode, std::mt19937& rng)
{
    bool rows_enabled = ROWS_KEPT_ENABLED.count(dev.name) != 0;
    auto left_out = PIN_LEFT_OUT.find(dev.name);
    int pin_left_out = left_out == PIN_LEFT_OUT.end() ? 0 : left_out->second;
    std::vector<uint8_t> fuses = random_design(dev, mode, rows_enabled, pin_left_out, rng);
    auto repeated = ROWS_REPEATED.find(dev.name);
    if (repeated != ROWS_REPEATED.end()) {
        int first = repeated->second.first, count = repeated->second.second;
        for (int row = first; row < first + count; ++row)
            std::copy_n(fuses.begin() + row_fuse(dev, row), dev.columns, fuses.begin() + row_fuse(dev, row + count));
    }
    return fuses;
}
