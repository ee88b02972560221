// The reverse of fusedec's device equations: lines in, fuses out.
#include "tests/device_terms.h"

#include <sstream>
#include <stdexcept>

#include "jedec/jedec_write.h"

// Turns equation lines back into the fuse array of a device, and writes such an array out as JEDEC
// text or as a byte map. build_device_fuses applies the caller's settings first, because they
// select the mode, and the mode supplies the cells. It then goes over the lines twice: once to set
// the configuration and polarity fuses of the cells, and, after read_device_logic has told which
// rows belong to which cell, once more to fill those rows. Input that can't be placed raises
// std::invalid_argument.
static int pin_of(const std::string& word, const std::map<std::string, int>& names, const std::string& line)
{
    auto named = names.find(word);
    if (named != names.end())
        return named->second;
    // std::stoi stops at the first character it can't use, so used must reach the end of the word:
    // "12a" gives 12 with used 2 and is refused. A number out of range is caught and ends in the
    // same message.
    size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != word.size() || number < 1)
        throw std::invalid_argument("unknown pin '" + word + "' in: " + line);
    return number;
}

// Skips only blank and "#include" lines. A "# ..." comment line would be taken for a term line
// with the pin "#", so comments have to be removed beforehand, as without_comments does.
std::vector<term_line> read_term_lines(const std::string& text, const std::map<std::string, int>& names)
{
    std::vector<term_line> lines;
    std::istringstream input(text);
    std::string line;
    while (std::getline(input, line)) {
        std::istringstream words(line);
        std::vector<std::string> word;
        for (std::string one; words >> one;)
            word.push_back(one);
        if (word.empty() || word[0] == "#include")
            continue;
        term_line read;
        std::string target = word[0];
        read.active_low = target[0] == '~';
        read.pin = pin_of(read.active_low ? target.substr(1) : target, names, line);
        size_t at = 1;
        if (at < word.size() && (word[at] == "cs" || word[at] == "xor" || word[at] == "ar" || word[at] == "sp"))
            read.part = word[at++];
        if (at >= word.size() || (word[at] != "=" && word[at] != ":="))
            throw std::invalid_argument("no '=' or ':=' in: " + line);
        read.clocked = word[at++] == ":=";
        if (at + 1 == word.size() && (word[at] == "true" || word[at] == "false")) {
            read.kind = word[at] == "true" ? PRODUCT_TRUE : PRODUCT_FALSE;
        } else {
            read.kind = PRODUCT_TERM;
            for (; at < word.size(); ++at) {
                bool complemented = word[at][0] == '~';
                read.literals.push_back({pin_of(complemented ? word[at].substr(1) : word[at], names, line), complemented});
            }
            // A product without literals would leave its row fully blown in fill_row, the same as
            // "true", so a missing right side has to be caught here.
            if (read.literals.empty())
                throw std::invalid_argument("nothing after the '=' in: " + line);
        }
        lines.push_back(read);
    }
    return lines;
}

// A mode without selects holds for any fuses, so its place in dev.modes matters: the first that
// holds is taken.
static bool mode_holds(const device_mode& mode, const std::vector<uint8_t>& fuses)
{
    for (const fuse_setting& setting : mode.selects)
        if ((fuses[static_cast<size_t>(setting.fuse)] != 0 ? 1 : 0) != setting.value)
            return false;
    return true;
}

// The configuration of a cell that fits its lines: registered for ":=",
// and the enable its cs line shows.
static int config_for(const output_cell& cell, const std::vector<const term_line*>& lines, int oe_pin)
{
    const term_line* cs = nullptr;
    const term_line* sum = nullptr;
    for (const term_line* one : lines) {
        if (one->part == "cs")
            cs = one;
        else if (one->part.empty() || one->part == "xor")
            sum = one;
    }
    int best = -1;
    int best_score = -1;
    // The config fuse's value is the index into configs; a cell without that fuse has only
    // configs[0] to offer.
    for (int value = 0; value < (cell.config_fuse >= 0 ? 2 : 1); ++value) {
        const cell_config& how = cell.configs[value];
        if (how.reserved)
            continue;
        // Applies only if the pin has a sum or xor line; with cs, ar or sp lines alone, the enable
        // decides.
        if (sum && sum->clocked != (how.kind != CELL_COMBINATIONAL))
            continue;
        // The enable pin is recognised only as a single complemented literal: with oe_pin 11, "A
        // cs = ~11" matches, while "A cs = 11" or a longer product needs an enable term.
        bool oe_line = cs && cs->kind == PRODUCT_TERM && cs->literals.size() == 1 &&
                       cs->literals[0].first == oe_pin && cs->literals[0].second;
        // 2 is an enable that matches the cs line directly, 1 an enable term whose row can hold
        // the product, 0 no fit. So "cs = false" prefers ENABLE_NEVER and falls back to a term
        // row.
        int score = 0;
        if (!cs)
            score = how.enable == ENABLE_ALWAYS ? 2 : 0;
        else if (cs->kind == PRODUCT_FALSE)
            score = how.enable == ENABLE_NEVER ? 2 : how.enable == ENABLE_TERM ? 1 : 0;
        else if (oe_line && how.enable == ENABLE_OE_PIN)
            score = 2;
        else
            score = how.enable == ENABLE_TERM ? 1 : 0;
        // A pin without lines may take a configuration that scores 0, so an unused cell still gets
        // a setting; one that is always enabled is preferred.
        if (!lines.empty() && score == 0)
            continue;
        // Strictly greater, so on a tie the lower fuse value stays.
        if (score > best_score) {
            best = value;
            best_score = score;
        }
    }
    if (best < 0)
        throw std::invalid_argument("no setting of the cell of pin " + std::to_string(cell.pin) + " fits its lines");
    return best;
}

// Row row made the product of the line: every fuse blown, then the fuse of
// each literal intact, in the column that reads its pin in its form.
static void fill_row(const device& dev, const device_logic& logic, int row, const term_line& line,
                     std::vector<uint8_t>* fuses)
{
    if (row < 0)
        throw std::invalid_argument("no row for a line of pin " + std::to_string(line.pin));
    size_t first = static_cast<size_t>(row) * static_cast<size_t>(dev.columns);
    // For "false" the whole row is left intact, which ands inputs with their own complements and
    // can never hold. For "true" it is all blown, and no literal follows to change that.
    for (int column = 0; column < dev.columns; ++column)
        (*fuses)[first + static_cast<size_t>(column)] = line.kind == PRODUCT_FALSE ? 0 : 1;
    for (const auto& [pin, complemented] : line.literals) {
        size_t pair = 0;
        while (pair < logic.inputs.size() && logic.inputs[pair].var.pin != pin)
            ++pair;
        if (pair == logic.inputs.size())
            throw std::invalid_argument("the array does not read pin " + std::to_string(pin));
        // Each input has two neighbouring columns. For pair 3, a plain literal takes column 6 and
        // a complemented one column 7; an inverted input swaps the two.
        bool column = complemented != logic.inputs[pair].inverted;
        (*fuses)[first + 2 * pair + (column ? 1 : 0)] = 0;
    }
}

std::vector<uint8_t> build_device_fuses(const device& dev, const std::string& equations,
                                        const std::vector<fuse_setting>& settings,
                                        const std::map<std::string, int>& names)
{
    // Zero is an intact fuse, so a row that no line fills stays a false product.
    std::vector<uint8_t> fuses(static_cast<size_t>(dev.fuse_count), 0);
    if (dev.row_disable_first >= 0)
        for (int row = 0; row < dev.rows; ++row)
            fuses[static_cast<size_t>(dev.row_disable_first + row)] = 1;
    // After the defaults above, so a setting can override them, and before the mode search, which
    // reads these fuses.
    for (const fuse_setting& setting : settings)
        fuses[static_cast<size_t>(setting.fuse)] = static_cast<uint8_t>(setting.value);
    const device_mode* mode = nullptr;
    for (const device_mode& one : dev.modes)
        if (!mode && mode_holds(one, fuses))
            mode = &one;
    if (!mode)
        throw std::invalid_argument("the settings select no mode of " + dev.name);
    // Stays 0 when the mode has no enable pin; the pins list counts from 0, pin numbers from 1.
    int oe_pin = 0;
    for (size_t p = 0; p < mode->pins.size(); ++p)
        if (mode->pins[p] == PIN_OE)
            oe_pin = static_cast<int>(p) + 1;

    const std::vector<term_line> lines = read_term_lines(equations, names);
    for (const output_cell& cell : mode->cells) {
        std::vector<const term_line*> own;
        for (const term_line& line : lines)
            if (line.pin == cell.pin)
                own.push_back(&line);
        int value = config_for(cell, own, oe_pin);
        if (cell.config_fuse >= 0)
            fuses[static_cast<size_t>(cell.config_fuse)] = static_cast<uint8_t>(value);
        for (const term_line* line : own) {
            // The polarity is that of the output's terms, so an enable line has no say in it.
            if (line->part == "cs")
                continue;
            polarity wanted = line->active_low ? ACTIVE_LOW : ACTIVE_HIGH;
            // The fuse is 0 for the polarity named by polarity_if_0: if that is ACTIVE_LOW, "~A =
            // B" writes 0 and "A = B" writes 1. Without a fuse, the line has to agree with the
            // fixed polarity.
            if (cell.polarity_fuse >= 0)
                fuses[static_cast<size_t>(cell.polarity_fuse)] = wanted == cell.polarity_if_0 ? 0 : 1;
            else if (wanted != cell.fixed_polarity)
                throw std::invalid_argument("pin " + std::to_string(cell.pin) + " has the other polarity");
        }
    }

    device_logic logic;
    // Called only now, so that it is given the configuration and polarity fuses already set; the
    // row numbers used below come from its result.
    std::string error = read_device_logic(dev, fuses, &logic);
    if (!error.empty())
        throw std::invalid_argument(error);
    for (const cell_logic& cell : logic.cells) {
        size_t next_sum = 0;
        size_t next_xor = 0;
        for (const term_line& line : lines) {
            if (line.pin != cell.pin)
                continue;
            if (line.part == "cs") {
                // With any other enable, the configuration chosen by config_for already expresses
                // the cs line and there is no row to write.
                if (cell.enable == ENABLE_TERM)
                    fill_row(dev, logic, cell.enable_row, line, &fuses);
            } else if (line.part == "ar") {
                // The reset row is held by the device's logic, not by the cell, so the ar lines of
                // different pins fill this same row, and each fill rewrites it whole. The preset
                // row below works alike.
                fill_row(dev, logic, logic.reset_row, line, &fuses);
            } else if (line.part == "sp") {
                fill_row(dev, logic, logic.preset_row, line, &fuses);
            } else {
                const std::vector<int>& rows = line.part == "xor" ? cell.xor_rows : cell.sum_rows;
                size_t& next = line.part == "xor" ? next_xor : next_sum;
                // A false term uses up no row, since rows left untouched are false already.
                if (line.kind == PRODUCT_FALSE)
                    continue;
                // Terms take the cell's rows in the order they are written; with eight rows, the
                // ninth term that can hold throws.
                if (next >= rows.size())
                    throw std::invalid_argument("more terms than rows for pin " + std::to_string(cell.pin));
                fill_row(dev, logic, rows[next++], line, &fuses);
            }
        }
    }
    return fuses;
}

std::string device_jedec_text(const device& dev, const std::vector<uint8_t>& fuses)
{
    std::vector<jedec_line> lines;
    size_t array = static_cast<size_t>(dev.rows) * static_cast<size_t>(dev.columns);
    // One JEDEC line for each row of the array, which starts at fuse 0, followed by one for each
    // field outside it.
    for (size_t first = 0; first < array; first += static_cast<size_t>(dev.columns))
        lines.push_back({first, static_cast<size_t>(dev.columns)});
    for (const fuse_field& field : dev.fields)
        lines.push_back({static_cast<size_t>(field.first), static_cast<size_t>(field.count)});
    return write_jedec(dev.name, fuses, lines, dev.pin_count);
}

std::string device_map_bytes(const std::vector<uint8_t>& fuses)
{
    std::string map(fuses.size(), '\0');
    // One byte a fuse, with the sense turned round: an intact fuse (0) becomes 1 and a blown one
    // 0. This relies on the fuses being exactly 0 or 1, as only the lowest bit is flipped.
    for (size_t i = 0; i < fuses.size(); ++i)
        map[i] = static_cast<char>(fuses[i] ^ 1);
    return map;
}
