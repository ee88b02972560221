// The checks of a description, one function per part of it, each returning
// the first fault as "DEVICE: FIELD: what is wrong".
#include "devices/device_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace fusekit::devices {

namespace {

// Checks one device description, or a list of them, and reports the first fault as text. Each
// checker returns an empty string when it finds nothing wrong, and a caller puts the place in
// front of a message it passes up. Fuse layout is checked first, then how the modes are told
// apart, then each mode with its cells, and last whether each field's kind agrees with what the
// logic reads. The order matters, because later checks index by rows and pins that earlier ones
// have bounded. Checks across devices, such as names and replacements, run on the list as a whole.
std::string index_text(const std::string& name, size_t i)
{
    return name + "[" + std::to_string(i) + "]";
}

// What each fuse of the device is: "" for none yet.
struct fuse_owners {
    // By fuse, the claim that holds it (an index into claims), or -1. A name
    // is kept once a claim, not once a fuse: every program checks the list
    // when it starts, so the check must cost little.
    std::vector<int> owner;
    // The text of each successful claim. Its position here is the number stored in owner, so
    // entries must stay in the order they were added.
    std::vector<std::string> claims;

    // A negative count gives an empty table here, so the claims that follow report the fault
    // instead of the allocation failing.
    explicit fuse_owners(int fuse_count) : owner(static_cast<size_t>(std::max(fuse_count, 0)), -1) {}

    // Claims fuses [first, first + count) for what; the error where one is
    // out of range or already claimed.
    std::string claim(int first, int count, const std::string& what, int fuse_count)
    {
        // The range is clipped to the device so that the search for an earlier owner stays inside
        // the table. An overlap is reported ahead of a range that runs off the end. With 100
        // fuses, a claim of 4 from fuse 98 searches 98 and 99, and if both are free the error
        // names fuse 100, the first one outside.
        const int end = std::min(first + count, fuse_count);
        const auto begin_at = owner.begin() + std::max(first, 0);
        const auto end_at = owner.begin() + std::max(end, std::max(first, 0));
        const auto taken = std::find_if(begin_at, end_at, [](int claimed) { return claimed >= 0; });
        if (first < 0)
            return "fuse " + std::to_string(first) + " is outside the device's " + std::to_string(fuse_count) + " fuses";
        if (taken != end_at)
            return "fuse " + std::to_string(taken - owner.begin()) + " is also " + claims[static_cast<size_t>(*taken)];
        if (end < first + count)
            return "fuse " + std::to_string(std::max(first, fuse_count)) + " is outside the device's " +
                   std::to_string(fuse_count) + " fuses";
        // Fuses are marked after every test has passed, so a refused claim leaves the table as it
        // was. The index is taken before the push, when size() is the position the new text will
        // get.
        std::fill(begin_at, end_at, static_cast<int>(claims.size()));
        claims.push_back(what);
        return "";
    }
};

// The fuses a device lays out: the AND array, then fields that cover the
// rest, and the OR array's fuses within fields.
std::string layout_error(const device& dev)
{
    if (dev.pin_count < 1)
        return "pin_count: " + std::to_string(dev.pin_count) + " pins";
    // Columns come as true and complement pairs, so an odd count, or fewer than one pair, cannot
    // describe a row.
    if (dev.rows < 1 || dev.columns < 2 || dev.columns % 2 != 0)
        return "columns: " + std::to_string(dev.rows) + " rows of " + std::to_string(dev.columns) +
               " columns, not rows of column pairs";
    fuse_owners owners(dev.fuse_count);
    int run_rows = 0;
    for (const row_run& run : dev.row_runs) {
        // A step smaller than the column count would make neighbouring rows of the run overlap. A
        // larger one is allowed, since other fuses may sit between the rows.
        if (run.rows < 1 || run.fuse_step < dev.columns)
            return "row_runs: a run of " + std::to_string(run.rows) + " rows " + std::to_string(run.fuse_step) +
                   " fuses apart, for rows of " + std::to_string(dev.columns) + " columns";
        run_rows += run.rows;
    }
    // The runs have to account for exactly dev.rows rows before the loop below asks for the fuse
    // of each one.
    if (!dev.row_runs.empty() && run_rows != dev.rows)
        return "row_runs: " + std::to_string(run_rows) + " rows in runs, of " + std::to_string(dev.rows);
    for (int row = 0; row < dev.rows; ++row) {
        std::string error = owners.claim(row_fuse(dev, row), dev.columns, "the AND array's", dev.fuse_count);
        if (!error.empty())
            return (dev.row_runs.empty() ? "fuse_count: " : "row_runs: ") + error;
    }
    const or_array_layout& array = dev.or_array;
    if (array.terms > 0) {
        if (array.first_row < 0 || array.first_row + array.terms > dev.rows || array.outputs < 1)
            return "or_array: rows " + std::to_string(array.first_row) + " to " +
                   std::to_string(array.first_row + array.terms - 1) + " are not all rows of the array";
        // These are claimed one fuse at a time because the two steps can scatter them between the
        // rows of the AND array, where no single range would cover them.
        for (int t = 0; t < array.terms; ++t)
            for (int o = 0; o < array.outputs; ++o) {
                std::string error = owners.claim(or_array_fuse(array, t, o), 1, "the OR array's", dev.fuse_count);
                if (!error.empty())
                    return "or_array: " + error;
            }
    }
    std::string error;
    for (size_t i = 0; i < dev.fields.size(); ++i) {
        const fuse_field& field = dev.fields[i];
        if (field.count < 1)
            return index_text("fields", i) + ": " + field.name + " has no fuses";
        error = owners.claim(field.first, field.count, field.name + "'s", dev.fuse_count);
        if (!error.empty())
            return index_text("fields", i) + ": " + error;
    }
    // Claims have ruled out overlaps and fuses out of range. This finds the gaps, so that after it
    // each fuse has exactly one owner.
    for (size_t fuse = 0; fuse < owners.owner.size(); ++fuse)
        if (owners.owner[fuse] < 0)
            return "fields: fuse " + std::to_string(fuse) + " is in no field";
    // Foreign fields must continue without a gap from the device's last fuse. With fuse_count 100
    // and foreign fields of 64 and 1 fuses, next goes from 100 to 164 and then 165, which is the
    // largest file size the list below may name.
    int next = dev.fuse_count;
    for (size_t i = 0; i < dev.foreign_fields.size(); ++i) {
        const fuse_field& field = dev.foreign_fields[i];
        if (field.first != next || field.count < 1)
            return index_text("foreign_fields", i) + ": " + field.name + " does not follow at fuse " +
                   std::to_string(next);
        next = field.first + field.count;
    }
    for (int count : dev.other_fuse_counts)
        if (count == dev.fuse_count || count > next)
            return "other_fuse_counts: " + std::to_string(count) + " fuses, which no trailing field ends at";

    if (dev.row_disable_first >= 0)
        for (int row = 0; row < dev.rows; ++row) {
            const fuse_field* field = field_of(dev, dev.row_disable_first + row);
            if (!field || field->kind != FIELD_SETTINGS)
                return "row_disable_first: the fuse of row " + std::to_string(row) + " is in no field of settings";
        }
    // A value of -1 means there is no such row and passes. The upper bound is needed here because
    // mode_error uses both numbers as indexes into its table of row owners.
    for (int shared : {dev.reset_row, dev.preset_row})
        if (shared >= dev.rows)
            return std::string(shared == dev.reset_row ? "reset_row" : "preset_row") + ": row " +
                   std::to_string(shared) + " is past the array's " + std::to_string(dev.rows) + " rows";
    return "";
}

// One configuration of a cell: what it needs is there.
std::string config_error(const device_mode& mode, const output_cell& cell, const cell_config& how)
{
    if (how.reserved)
        return "";
    auto role = [&](int pin) { return mode.pins[static_cast<size_t>(pin - 1)]; };
    cell_rows rows = rows_of(cell, how);
    int end = cell.first_row + cell.rows;
    // Rows left after the cell's own terms. A cell of 8 rows from row 8 with its enable term in
    // row 8 has first_sum 9 and end 16, so 7 rows remain. Zero is accepted only where an OR array
    // output supplies the sum, and a negative count means the terms ran past the cell.
    int own_sum = end - rows.first_sum;
    if (own_sum < 0)
        return "its own terms take more than its " + std::to_string(cell.rows) + " rows";
    if (own_sum < 1 && cell.or_output < 0)
        return "no row is left for its sum";
    for (size_t i = 0; i < how.term_order.size(); ++i)
        if (std::count(how.term_order.begin(), how.term_order.end(), how.term_order[i]) > 1)
            return "term_order names a term twice";
    // The cell's first rows are handed out by walking term_order, so a term the configuration has
    // must appear there to get its row. Naming terms the configuration lacks is fine, as the
    // default order does.
    for (cell_term term : {TERM_ENABLE, TERM_CLOCK, TERM_RESET, TERM_PRESET})
        if (has_term(how, term) &&
            std::find(how.term_order.begin(), how.term_order.end(), term) == how.term_order.end())
            return "term_order leaves out a term it has";
    // xor_split counts from the cell's first row, own terms included, so both sums need at least
    // one row after those terms. For a cell of 8 rows from row 8 whose sum starts at row 9, a
    // split of 1 leaves the first sum empty and 8 leaves the second empty, while 2 to 7 pass.
    if (how.kind == CELL_XOR_REGISTERED &&
        !(cell.first_row + how.xor_split > rows.first_sum && how.xor_split < cell.rows))
        return "xor_split " + std::to_string(how.xor_split) + " leaves a sum of the XOR without rows";
    if (how.kind != CELL_XOR_REGISTERED && how.xor_split != 0)
        return "xor_split is set on a cell that is no XOR register";
    // FEEDBACK_REGISTER_Q is missing from the combinational test on purpose: a combinational cell
    // read back that way keeps a register beside its output.
    if (is_register(how.kind)) {
        if (role(cell.pin) != PIN_IO)
            return "a register's pin is not an I/O pin, read back";
    } else if (how.feedback == FEEDBACK_REGISTER || how.feedback == FEEDBACK_REGISTER_QBAR) {
        return "a combinational cell is read back from a register";
    }
    // This asks has_register, not is_register, so a combinational cell with a register kept for
    // feedback needs a clock too.
    if (has_register(how) && how.clock == CLOCK_PIN && pin_with_role(mode, PIN_CLOCK) == 0)
        return "the register's clock is a pin, and the mode has no clock pin";
    if (enable_reads_oe_pin(how.enable) && pin_with_role(mode, PIN_OE) == 0)
        return "the enable is the output-enable pin, and the mode has none";
    if (how.bypass == BYPASS_BY_RESET_AND_PRESET && !(has_term(how, TERM_RESET) && has_term(how, TERM_PRESET)))
        return "the bypass needs reset and preset terms of the cell's own";
    // While the bypass is in effect the register is out of the path, so feedback has to come from
    // the pin or not exist.
    if (how.bypass != BYPASS_NEVER && how.feedback != FEEDBACK_PIN && how.feedback != FEEDBACK_NONE)
        return "a register that can be bypassed is read back from the register";
    return "";
}

// Takes `at` as the mode's place in the description, to begin each message with. The two size
// checks come first because the lambdas and loops below index pins by number and match inputs to
// column pairs.
std::string mode_error(const device& dev, const device_mode& mode, const std::string& at)
{
    if (mode.pins.size() != static_cast<size_t>(dev.pin_count))
        return at + ".pins: " + std::to_string(mode.pins.size()) + " roles for " + std::to_string(dev.pin_count) +
               " pins";
    if (mode.array_inputs.size() != static_cast<size_t>(dev.columns / 2))
        return at + ".array_inputs: " + std::to_string(mode.array_inputs.size()) + " pins for " +
               std::to_string(dev.columns / 2) + " column pairs";
    // Cells refer to the clock and the output enable by role, not by pin number, so a second pin
    // with either role would be ambiguous.
    if (std::count(mode.pins.begin(), mode.pins.end(), PIN_CLOCK) > 1 ||
        std::count(mode.pins.begin(), mode.pins.end(), PIN_OE) > 1)
        return at + ".pins: more than one clock or output-enable pin";
    auto role = [&](int pin) { return mode.pins[static_cast<size_t>(pin - 1)]; };
    auto in_range = [&](int pin) { return pin >= 1 && pin <= dev.pin_count; };

    // Fuses a mode reads as settings: each for one thing.
    std::map<int, std::string> settings;
    // Records the fuse's use while testing it: emplace fails if the fuse is already in the map,
    // and the message then names the earlier use. The map belongs to one mode, so two modes may
    // read the same fuse, but two cells of a mode may not share one.
    auto setting = [&](int fuse, const std::string& what) -> std::string {
        const fuse_field* field = field_of(dev, fuse);
        if (!field || field->kind != FIELD_SETTINGS)
            return "fuse " + std::to_string(fuse) + " is in no field of settings";
        auto placed = settings.emplace(fuse, what);
        if (!placed.second)
            return "fuse " + std::to_string(fuse) + " is also " + placed.first->second;
        return "";
    };
    for (size_t i = 0; i < mode.selects.size(); ++i) {
        std::string error = setting(mode.selects[i].fuse, "a mode select");
        if (!error.empty())
            return at + "." + index_text("selects", i) + ": " + error;
    }

    // An empty string means that nobody owns the row yet. Rows of the device and of the OR array
    // are entered before the cells, so a cell that reaches into them is the one reported.
    std::vector<std::string> row_owner(static_cast<size_t>(dev.rows));
    if (dev.reset_row >= 0)
        row_owner[static_cast<size_t>(dev.reset_row)] = "the shared reset";
    if (dev.preset_row >= 0)
        row_owner[static_cast<size_t>(dev.preset_row)] = "the shared preset";
    for (int t = 0; t < dev.or_array.terms; ++t)
        row_owner[static_cast<size_t>(dev.or_array.first_row + t)] = "the OR array";

    // Holds pointers into mode.cells, which does not change during the check. A complement pin is
    // entered with the cell that drives it, so it counts as driven in the checks after this loop.
    std::map<int, const output_cell*> cell_of_pin;
    for (size_t c = 0; c < mode.cells.size(); ++c) {
        const output_cell& cell = mode.cells[c];
        const std::string cell_at = at + "." + index_text("cells", c);
        const std::string pin = "pin " + std::to_string(cell.pin);
        // The range test must come first, because role() indexes the pin table without a check of
        // its own.
        if (!in_range(cell.pin) || (role(cell.pin) != PIN_OUTPUT && role(cell.pin) != PIN_IO))
            return cell_at + ".pin: " + pin + " is not an output or I/O pin";
        if (!cell_of_pin.emplace(cell.pin, &cell).second)
            return cell_at + ".pin: two cells drive " + pin;
        if (cell.complement_pin != 0) {
            if (!in_range(cell.complement_pin) || role(cell.complement_pin) != PIN_OUTPUT)
                return cell_at + ".complement_pin: pin " + std::to_string(cell.complement_pin) + " is not an output";
            if (!cell_of_pin.emplace(cell.complement_pin, &cell).second)
                return cell_at + ".complement_pin: two cells drive pin " + std::to_string(cell.complement_pin);
        }
        if (cell.rows < 0 || cell.first_row < 0 || cell.first_row + cell.rows > dev.rows)
            return cell_at + ".rows: rows " + std::to_string(cell.first_row) + " to " +
                   std::to_string(cell.first_row + cell.rows - 1) + " are not all within the array's " +
                   std::to_string(dev.rows) + " rows";
        // A cell with no rows passes through here without claiming any. Whether that is acceptable
        // is left to config_error, which allows it when the sum comes from the OR array.
        for (int row = cell.first_row; row < cell.first_row + cell.rows; ++row) {
            std::string& owner = row_owner[static_cast<size_t>(row)];
            if (!owner.empty())
                return cell_at + ".rows: row " + std::to_string(row) + " is also " + owner + "'s";
            owner = pin;
        }
        // The cell's own rows are already claimed at this point, so an enable row that lies among
        // them is refused as well as one that belongs to something else.
        if (cell.enable_row >= 0) {
            if (cell.enable_row >= dev.rows)
                return cell_at + ".enable_row: row " + std::to_string(cell.enable_row) + " is past the array's " +
                       std::to_string(dev.rows) + " rows";
            std::string& owner = row_owner[static_cast<size_t>(cell.enable_row)];
            if (!owner.empty())
                return cell_at + ".enable_row: row " + std::to_string(cell.enable_row) + " is also " + owner + "'s";
            owner = pin;
            // A reserved configuration does not count, so the separate row must serve at least one
            // that can really be chosen.
            bool any_enable_term = false;
            for (const cell_config& how : cell.configs)
                any_enable_term = any_enable_term || (!how.reserved && has_term(how, TERM_ENABLE));
            if (!any_enable_term)
                return cell_at + ".enable_row: no configuration has an enable term";
        }
        // Without an OR array, outputs is 0, so any or_output other than a negative one is
        // refused.
        if (cell.or_output >= dev.or_array.outputs)
            return cell_at + ".or_output: the OR array has no output " + std::to_string(cell.or_output);
        // Each combination of config fuse values needs its own entry: none needs 1 configuration,
        // two need 4. The limit of four fuses is tested first, which keeps the shift small.
        if (cell.config_fuses.size() > 4 || cell.configs.size() != (size_t{1} << cell.config_fuses.size()))
            return cell_at + ".configs: " + std::to_string(cell.configs.size()) + " configurations for " +
                   std::to_string(cell.config_fuses.size()) + " config fuses";
        for (size_t i = 0; i < cell.config_fuses.size(); ++i) {
            std::string error = setting(cell.config_fuses[i], pin + "'s config fuse");
            if (!error.empty())
                return cell_at + "." + index_text("config_fuses", i) + ": " + error;
        }
        if (cell.polarity_fuse >= 0) {
            std::string error = setting(cell.polarity_fuse, pin + "'s polarity fuse");
            if (!error.empty())
                return cell_at + ".polarity_fuse: " + error;
        }
        bool any = false;
        for (size_t i = 0; i < cell.configs.size(); ++i) {
            std::string error = config_error(mode, cell, cell.configs[i]);
            if (!error.empty())
                return cell_at + "." + index_text("configs", i) + ": " + error;
            any = any || !cell.configs[i].reserved;
        }
        if (!any)
            return cell_at + ".configs: every configuration is reserved";
    }
    // Overlaps were refused as rows were claimed, so once this passes each row has exactly one
    // owner in this mode.
    for (size_t row = 0; row < row_owner.size(); ++row)
        if (row_owner[row].empty())
            return at + ".cells: row " + std::to_string(row) + " belongs to no cell";
    // Together with the test of each cell's pin above, this matches driven pins and cells in both
    // directions. The lookup by pin further down depends on it.
    for (int p = 1; p <= dev.pin_count; ++p)
        if ((role(p) == PIN_OUTPUT || role(p) == PIN_IO) && !cell_of_pin.count(p))
            return at + ".cells: pin " + std::to_string(p) + " is driven and has no cell";

    std::set<int> read;
    for (size_t i = 0; i < mode.array_inputs.size(); ++i) {
        int p = mode.array_inputs[i];
        const std::string input_at = at + "." + index_text("array_inputs", i);
        if (!in_range(p))
            return input_at + ": pin " + std::to_string(p) + " is not a pin of the device";
        if (!read.insert(p).second)
            return input_at + ": pin " + std::to_string(p) + " is read by two column pairs";
        pin_role what = role(p);
        if (what != PIN_INPUT && what != PIN_CLOCK && what != PIN_IO)
            return input_at + ": pin " + std::to_string(p) + " carries no signal for the array";
        // at() cannot throw here, since each I/O pin was just shown to have a cell. An array
        // column that reads the pin needs a source in whichever configuration the fuses choose, so
        // one without feedback is refused unless it is reserved.
        if (what == PIN_IO)
            for (const cell_config& how : cell_of_pin.at(p)->configs)
                if (!how.reserved && how.feedback == FEEDBACK_NONE)
                    return input_at + ": pin " + std::to_string(p) + "'s cell is not read back in a configuration";
    }
    for (int p = 1; p <= dev.pin_count; ++p)
        if (role(p) == PIN_IO && !read.count(p))
            return at + ".array_inputs: I/O pin " + std::to_string(p) + " is not read back";
    return "";
}

// No setting of the mode fuses selects two modes: any two modes differ in
// the value they ask of some fuse.
std::string modes_error(const device& dev)
{
    if (dev.modes.empty())
        return "modes: none";
    if (dev.modes.size() == 1)
        return dev.modes[0].selects.empty() ? "" : "modes[0].selects: the one mode needs no selects";
    for (size_t a = 0; a < dev.modes.size(); ++a) {
        if (dev.modes[a].selects.empty())
            return index_text("modes", a) + ".selects: one of several modes selects itself by nothing";
        for (size_t b = a + 1; b < dev.modes.size(); ++b) {
            bool differ = false;
            // One shared fuse with different values is enough to keep two modes apart. Selects
            // {A=0, B=1} and {A=1, B=1} differ in A. {A=0} and {A=0, B=1} do not differ, because
            // the setting A=0, B=1 would satisfy both.
            for (const fuse_setting& x : dev.modes[a].selects)
                for (const fuse_setting& y : dev.modes[b].selects)
                    differ = differ || (x.fuse == y.fuse && x.value != y.value);
            if (!differ)
                return index_text("modes", a) + ".selects: the fuses that select it also select " +
                       index_text("modes", b);
        }
    }
    return "";
}

// Fields that the logic reads are read, and those it does not are not.
std::string field_kinds_error(const device& dev)
{
    // Gathered over all modes together, so a fuse that a single mode reads counts as read for the
    // device.
    std::set<int> read;
    for (const device_mode& mode : dev.modes) {
        for (const fuse_setting& select : mode.selects)
            read.insert(select.fuse);
        for (const output_cell& cell : mode.cells) {
            read.insert(cell.config_fuses.begin(), cell.config_fuses.end());
            if (cell.polarity_fuse >= 0)
                read.insert(cell.polarity_fuse);
        }
    }
    const or_array_layout& array = dev.or_array;
    for (int t = 0; t < array.terms; ++t)
        for (int o = 0; o < array.outputs; ++o)
            read.insert(or_array_fuse(array, t, o));
    if (dev.row_disable_first >= 0)
        for (int row = 0; row < dev.rows; ++row)
            read.insert(dev.row_disable_first + row);
    for (size_t i = 0; i < dev.fields.size(); ++i) {
        const fuse_field& field = dev.fields[i];
        for (int fuse = field.first; fuse < field.first + field.count; ++fuse) {
            bool is_read = read.count(fuse) > 0;
            // Wrong in either direction: a signature fuse that some cell uses as its polarity fuse
            // fails, and so does a settings fuse that nothing uses.
            if (is_read != (field.kind == FIELD_SETTINGS))
                return index_text("fields", i) + ": fuse " + std::to_string(fuse) + " of " + field.name +
                       (is_read ? " is read by the logic, and the field is not one of settings"
                                : " is read by nothing, and the field is one of settings");
        }
    }
    return "";
}

std::string upper(const std::string& name)
{
    std::string text = name;
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The first fault ends the search, as each step after it runs only while fault is still empty.
// That protects the later steps, which rely on what the earlier ones established. On success error
// is left untouched.
bool check_description(const device& dev, problem* error)
{
    std::string fault = layout_error(dev);
    if (fault.empty())
        fault = modes_error(dev);
    for (size_t m = 0; fault.empty() && m < dev.modes.size(); ++m)
        fault = mode_error(dev, dev.modes[m], index_text("modes", m));
    if (fault.empty())
        fault = field_kinds_error(dev);
    if (fault.empty())
        return true;
    return failed(error, (dev.name.empty() ? "(a device without a name)" : dev.name) + ": " + fault);
}

bool check_device_list(const std::vector<const device*>& devices, problem* error)
{
    for (const device* one : devices)
        if (!check_description(*one, error))
            return false;
    return check_whole_list(devices, error);
}

// Covers what no single description can show, and does not repeat the checks of each one.
bool check_whole_list(const std::vector<const device*>& devices, problem* error)
{
    std::set<std::string> names;
    std::map<int, int> defaults;
    for (const device* one : devices) {
        // Names are compared in upper case because lookup ignores letter case, so two that differ
        // only in case could not be told apart.
        if (!names.insert(upper(one->name)).second)
            return failed(error, one->name + ": name: another device has the name");
        // Adding 0 still creates the entry for that fuse count, so a count for which no device is
        // the default shows up below as 0 and is refused, just as 2 would be.
        defaults[one->fuse_count] += one->default_for_count ? 1 : 0;
    }
    for (const auto& count : defaults)
        if (count.second != 1)
            return failed(error, "default_for_count: " + std::to_string(count.second) + " devices of " +
                                              std::to_string(count.first) + " fuses are the default");
    for (const device* one : devices) {
        if (one->replacement.empty())
            continue;
        // Unlike the test for duplicates, this compares letter case exactly, so a replacement must
        // be spelled as the listed device spells its name.
        auto found = std::find_if(devices.begin(), devices.end(),
                                  [&](const device* other) { return other->name == one->replacement; });
        if (found == devices.end())
            return failed(error, one->name + ": replacement: no device " + one->replacement);
        if ((*found)->pin_count != one->pin_count)
            return failed(error, one->name + ": replacement: " + one->replacement + " fits another socket");
    }
    return true;
}

}  // namespace fusekit::devices
