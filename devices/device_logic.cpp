// The logic a device's fuses put in effect: the mode, each cell's
// configuration and polarity, what each column reads, and every row as a
// product of canonical variables.
#include "devices/device_logic.h"
#include "devices/device_choice.h"
#include "devices/device_words.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace fusekit::devices {

// Turns a fuse vector into a device_logic, then evaluates that model with bitwise operations, one
// bit per state. read_device_logic works in a fixed order: it selects the mode, configures the
// cells, derives from their feedback what each column pair reads, and only then reads the rows in
// those terms. The evaluation functions take the filled model and a state_set and modify neither.
// Registers are held as the level their pin shows, so polarity is applied once, when the next
// state is computed. The model points into the device, which must outlive it.
bool operator==(const variable& a, const variable& b)
{
    return a.kind == b.kind && a.pin == b.pin;
}

bool operator!=(const variable& a, const variable& b)
{
    return !(a == b);
}

bool operator<(const variable& a, const variable& b)
{
    // Must agree with operator==, because read_row and logic_variables sort by this order and then
    // rely on equal variables being neighbours.
    return a.kind != b.kind ? a.kind < b.kind : a.pin < b.pin;
}

std::string variable_text(const variable& v)
{
    const char* kind = v.kind == VARIABLE_PIN ? "pin " : v.kind == VARIABLE_REGISTER ? "register " : "sum ";
    return kind + std::to_string(v.pin);
}

bool operator==(const literal& a, const literal& b)
{
    return a.var == b.var && a.complemented == b.complemented;
}

bool operator==(const product& a, const product& b)
{
    return a.kind == b.kind && a.literals == b.literals;
}

static bool blown(const std::vector<uint8_t>& fuses, int fuse)
{
    // There is no bounds check: the index must lie inside the vector, so callers test optional
    // fuse numbers for being negative first.
    return fuses[fuse] != 0;
}

// The name of the field that holds a fuse, for messages ("SYN", "AC1").
static std::string field_name(const device& dev, int fuse)
{
    const fuse_field* field = field_of(dev, fuse);
    return field ? field->name : "fuse " + std::to_string(fuse);
}

// "AC1 0", or for more fuses "SYN 0 and AC0 0": each fuse of which by its
// field's name and its value.
static std::string settings_text(const device& dev, const std::vector<int>& which, const std::vector<uint8_t>& fuses)
{
    std::vector<std::string> settings;
    for (int fuse : which)
        settings.push_back(field_name(dev, fuse) + (blown(fuses, fuse) ? " 1" : " 0"));
    return word_list(settings, "and");
}

static bool mode_selected(const device_mode& mode, const std::vector<uint8_t>& fuses)
{
    // Every setting has to match, so a mode with no settings matches any fuses. Going through
    // blown() makes a fuse value such as 5 compare as 1.
    for (const fuse_setting& setting : mode.selects)
        if ((blown(fuses, setting.fuse) ? 1 : 0) != setting.value)
            return false;
    return true;
}

// "GAL16V8 has SYN 0 and AC0 0, a reserved mode": every mode fuse, in the
// order of the fuses.
static std::string reserved_mode_error(const device& dev, const std::vector<uint8_t>& fuses)
{
    std::vector<int> mode_fuses;
    for (const device_mode& mode : dev.modes)
        for (const fuse_setting& setting : mode.selects)
            if (std::find(mode_fuses.begin(), mode_fuses.end(), setting.fuse) == mode_fuses.end())
                mode_fuses.push_back(setting.fuse);
    std::sort(mode_fuses.begin(), mode_fuses.end());
    return dev.name + " has " + settings_text(dev, mode_fuses, fuses) + ", a reserved mode";
}

static const device_mode* selected_mode(const device& dev, const std::vector<uint8_t>& fuses)
{
    // The first match wins, so the order of dev.modes matters if two modes accept the same fuses.
    for (const device_mode& mode : dev.modes)
        if (mode_selected(mode, fuses))
            return &mode;
    return nullptr;
}

// The terms of the device's OR array joined to output o: their rows.
static std::vector<int> joined_terms(const device& dev, int o, const std::vector<uint8_t>& fuses)
{
    const or_array_layout& array = dev.or_array;
    std::vector<int> rows;
    for (int t = 0; t < array.terms; ++t)
        if (!blown(fuses, or_array_fuse(array, t, o)))
            rows.push_back(array.first_row + t);
    return rows;
}

// The cell of a mode in the configuration and polarity its fuses choose.
static cell_logic configured_cell(const device& dev, const output_cell& cell, const std::vector<uint8_t>& fuses)
{
    const cell_config& how = cell.configs[static_cast<size_t>(config_index(cell, fuses))];
    cell_logic logic;
    logic.pin = cell.pin;
    logic.complement_pin = cell.complement_pin;
    logic.kind = how.kind;
    logic.enable = how.enable;
    logic.feedback = how.feedback;
    if (cell.polarity_fuse < 0)
        logic.shown = cell.fixed_polarity;
    else if (!blown(fuses, cell.polarity_fuse))
        logic.shown = cell.polarity_if_0;
    else
        logic.shown = cell.polarity_if_0 == ACTIVE_LOW ? ACTIVE_HIGH : ACTIVE_LOW;
    cell_rows rows = rows_of(cell, how);
    logic.enable_row = rows.enable;
    int end = cell.first_row + cell.rows;
    int split = how.kind == CELL_XOR_REGISTERED ? cell.first_row + how.xor_split : end;
    logic.sum_rows.reserve(static_cast<size_t>(std::max(split - rows.first_sum, 0)));
    for (int row = rows.first_sum; row < split; ++row)
        logic.sum_rows.push_back(row);
    for (int row = split; row < end; ++row)
        logic.xor_rows.push_back(row);
    if (cell.or_output >= 0) {
        std::vector<int> joined = joined_terms(dev, cell.or_output, fuses);
        logic.sum_rows.insert(logic.sum_rows.end(), joined.begin(), joined.end());
        logic.shared_sum = true;
    }
    if (has_register(how)) {
        logic.clock = how.clock;
        logic.clock_row = rows.clock;
        logic.reset_row = how.reset == CONTROL_TERM ? rows.reset : how.reset == CONTROL_SHARED ? dev.reset_row : -1;
        logic.preset_row = how.preset == CONTROL_TERM ? rows.preset : how.preset == CONTROL_SHARED ? dev.preset_row : -1;
        logic.preset_synchronous = how.preset == CONTROL_SHARED && dev.preset_row >= 0;
    }
    return logic;
}

// A register whose reset and preset terms both always hold is taken out of
// the path where its configuration says so: the cell is combinational.
static void bypass_register(const output_cell& cell, const std::vector<uint8_t>& fuses,
                            const std::vector<product>& rows, cell_logic* logic)
{
    const cell_config& how = cell.configs[static_cast<size_t>(config_index(cell, fuses))];
    if (how.bypass != BYPASS_BY_RESET_AND_PRESET || logic->reset_row < 0 || logic->preset_row < 0)
        return;
    if (rows[static_cast<size_t>(logic->reset_row)].kind != PRODUCT_TRUE ||
        rows[static_cast<size_t>(logic->preset_row)].kind != PRODUCT_TRUE)
        return;
    logic->kind = CELL_COMBINATIONAL;
    logic->bypassed = true;
    logic->clock_row = logic->reset_row = logic->preset_row = -1;
    logic->preset_synchronous = false;
}

// What a column pair that reads pin reads: the pin, or the register of the
// pin's cell.
static array_input_logic column_reads(int pin, const std::vector<cell_logic>& cells)
{
    for (const cell_logic& cell : cells) {
        if (cell.pin != pin)
            continue;
        switch (cell.feedback) {
        case FEEDBACK_REGISTER: return {{VARIABLE_REGISTER, pin}, false};
        case FEEDBACK_REGISTER_QBAR: return {{VARIABLE_REGISTER, pin}, cell.shown == ACTIVE_HIGH};
        case FEEDBACK_REGISTER_Q: return {{VARIABLE_REGISTER, pin}, cell.shown == ACTIVE_LOW};
        case FEEDBACK_SUM: return {{VARIABLE_SUM, pin}, false};
        case FEEDBACK_NONE:
        case FEEDBACK_PIN: break;
        }
    }
    return {{VARIABLE_PIN, pin}, false};
}

// The array inputs in ascending order of the variables they read (inputs
// that read the same variable in their own order), so that a row's literals
// come out in the order a product keeps them.
static std::vector<size_t> inputs_by_variable(const std::vector<array_input_logic>& inputs)
{
    std::vector<size_t> order;
    order.reserve(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        // An insertion: a few dozen inputs at most.
        size_t at = order.size();
        while (at > 0 && inputs[i].var < inputs[order[at - 1]].var)
            --at;
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), i);
    }
    return order;
}

// Row r as a product of variables: the literals of its intact fuses, each
// variable once; never true with a variable in both forms. The inputs are
// visited in the order of their variables, so two inputs that read one
// variable meet as neighbours; *scratch holds the literals as they are found
// and the product takes them in one allocation.
static product read_row(const device& dev, const std::vector<array_input_logic>& inputs,
                        const std::vector<size_t>& order, const uint8_t* fuses, int row,
                        std::vector<literal>* scratch)
{
    product term;
    scratch->clear();
    const uint8_t* columns = fuses + row_fuse(dev, row);
    for (size_t i : order) {
        bool true_column = columns[2 * i] == 0;
        bool complement_column = columns[2 * i + 1] == 0;
        if (true_column && complement_column)
            return term;  // an input in both forms: never true
        if (!true_column && !complement_column)
            continue;
        literal one = {inputs[i].var, inputs[i].inverted != complement_column};
        if (!scratch->empty() && scratch->back().var == one.var) {
            if (scratch->back().complemented != one.complemented)
                return term;  // two inputs give the variable in both forms
            continue;
        }
        scratch->push_back(one);
    }
    term.literals.assign(scratch->begin(), scratch->end());
    term.kind = term.literals.empty() ? PRODUCT_TRUE : PRODUCT_TERM;
    return term;
}

// "PAL16R4 has 2048 fuses, not 2194"; "PAL22V10 reads 5828, 5892 or 5893 fuses, not 100".
static std::string fuse_count_error(const device& dev, size_t count)
{
    if (dev.other_fuse_counts.empty())
        return dev.name + " has " + std::to_string(dev.fuse_count) + " fuses, not " + std::to_string(count);
    return dev.name + " reads " + fuse_counts_text(dev) + " fuses, not " + std::to_string(count);
}

bool read_device_logic(const device& dev, const std::vector<uint8_t>& file_fuses, device_logic* logic,
                       problem* error)
{
    if (!device_reads_count(dev, file_fuses.size()))
        return failed(error, fuse_count_error(dev, file_fuses.size()));
    // A file of another size the device reads: fields it lacks are passed
    // over, fields it leaves out read as 0. A file of the device's own size
    // is read where it is.
    const std::vector<uint8_t>* read = &file_fuses;
    std::vector<uint8_t> resized;
    if (file_fuses.size() != static_cast<size_t>(dev.fuse_count)) {
        resized = file_fuses;
        resized.resize(static_cast<size_t>(dev.fuse_count), 0);
        read = &resized;
    }
    const std::vector<uint8_t>& fuses = *read;
    *logic = device_logic();
    logic->dev = &dev;
    logic->mode = selected_mode(dev, fuses);
    if (!logic->mode)
        return failed(error, reserved_mode_error(dev, fuses));
    const device_mode& mode = *logic->mode;

    logic->cells.reserve(mode.cells.size());
    for (const output_cell& cell : mode.cells) {
        int chosen = config_index(cell, fuses);
        if (cell.configs[static_cast<size_t>(chosen)].reserved) {
            std::string in_mode = mode.name.empty() ? "" : " in " + mode.name + " mode";
            return failed(error, dev.name + " has " + settings_text(dev, cell.config_fuses, fuses) + " on pin " +
                                              std::to_string(cell.pin) + in_mode + ", a reserved setting");
        }
        logic->cells.push_back(configured_cell(dev, cell, fuses));
    }
    logic->inputs.reserve(mode.array_inputs.size());
    for (int pin : mode.array_inputs)
        logic->inputs.push_back(column_reads(pin, logic->cells));
    const std::vector<size_t> order = inputs_by_variable(logic->inputs);
    std::vector<literal> scratch;
    scratch.reserve(logic->inputs.size());
    logic->rows.reserve(static_cast<size_t>(dev.rows));
    logic->row_disabled.reserve(static_cast<size_t>(dev.rows));
    for (int row = 0; row < dev.rows; ++row) {
        bool disabled = dev.row_disable_first >= 0 && !blown(fuses, dev.row_disable_first + row);
        logic->row_disabled.push_back(disabled);
        logic->rows.push_back(disabled ? product() : read_row(dev, logic->inputs, order, fuses.data(), row, &scratch));
    }
    for (size_t i = 0; i < mode.cells.size(); ++i)
        bypass_register(mode.cells[i], fuses, logic->rows, &logic->cells[i]);
    logic->clock_pin = pin_with_role(mode, PIN_CLOCK);
    logic->oe_pin = pin_with_role(mode, PIN_OE);
    logic->reset_row = dev.reset_row;
    logic->preset_row = dev.preset_row;
    return true;
}

const cell_logic* cell_driving(const device_logic& logic, int pin, bool* complemented)
{
    for (const cell_logic& cell : logic.cells) {
        // The test against 0 keeps a cell without a complement pin from matching pin 0.
        if (cell.pin == pin || (cell.complement_pin != 0 && cell.complement_pin == pin)) {
            *complemented = cell.pin != pin;
            // Points into logic.cells, so it is valid only while that vector is left unchanged.
            return &cell;
        }
    }
    *complemented = false;
    return nullptr;
}

bool has_register(const cell_logic& cell)
{
    return is_register(cell.kind) || cell.feedback == FEEDBACK_REGISTER_Q;
}

std::vector<variable> logic_variables(const device_logic& logic)
{
    std::vector<variable> found;
    auto add_row = [&](int row) {
        if (row >= 0)
            for (const literal& one : logic.rows[row].literals)
                found.push_back(one.var);
    };
    for (const cell_logic& cell : logic.cells) {
        if (has_register(cell)) {
            found.push_back({VARIABLE_REGISTER, cell.pin});
            add_row(cell.clock_row);
            add_row(cell.reset_row);
            add_row(cell.preset_row);
        } else if (cell.enable == ENABLE_NEVER ||
                   (cell.enable_row >= 0 && logic.rows[cell.enable_row].kind == PRODUCT_FALSE)) {
            continue;  // the pin is never driven: nothing of the cell shows
        }
        if (enable_reads_oe_pin(cell.enable))
            found.push_back({VARIABLE_PIN, logic.oe_pin});
        add_row(cell.enable_row);
        for (int row : cell.sum_rows)
            add_row(row);
        for (int row : cell.xor_rows)
            add_row(row);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool level_after_reset(const cell_logic& cell)
{
    return cell.shown == ACTIVE_LOW;
}

bool level_after_preset(const cell_logic& cell)
{
    return cell.shown == ACTIVE_HIGH;
}

}  // namespace fusekit::devices
