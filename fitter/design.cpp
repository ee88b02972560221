// Reading the kit's notation a line at a time: the words of the line, the
// pin and the part it gives, its right side, and the agreement of the line
// with the earlier lines of its pin.
#include "fitter/design.h"

#include <cctype>
#include <set>
#include <sstream>
#include <utility>

using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::PRODUCT_TRUE;

namespace fusekit::fitter {

// Always returns false, and touches only the message, the line and the file of the problem.
bool failed_at(problem* error, const source_place& at, std::string what)
{
    // A line below 1 is recorded as 0, which stands for a fault of the whole design.
    failed(error, std::move(what), at.line > 0 ? static_cast<line_number>(at.line) : 0);
    if (error != nullptr)
        error->file = at.file;
    return false;
}

// Only a plain literal depends on registered; it leaves the switch by its break. The three
// explicit forms give the same answer for either value.
devices::variable_kind literal_reads(literal_form form, bool registered)
{
    switch (form) {
    case LITERAL_PIN: return devices::VARIABLE_PIN;
    case LITERAL_Q: return devices::VARIABLE_REGISTER;
    case LITERAL_SUM: return devices::VARIABLE_SUM;
    case LITERAL_PLAIN: break;
    }
    return registered ? devices::VARIABLE_REGISTER : devices::VARIABLE_PIN;
}

namespace {

// Splits at whitespace alone, so an operator must stand apart: "19 = 2" is three words, "19=2" is
// one and has no operator to find.
std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool all_digits(const std::string& word)
{
    if (word.empty())
        return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Names are tried before numbers. *pin is set only on success; the tests after the number only
// choose a more helpful message.
bool pin_of(const design_reader& read, const std::string& word, const source_place& at, int* pin, problem* error)
{
    auto named = read.lookup.find(word);
    if (named != read.lookup.end()) {
        *pin = named->second;
        return true;
    }
    // No leading zero and at most three digits keep the pin within 1 to 999, so stoi cannot
    // overflow. The device's own pin count is checked later, by fit_design.
    if (all_digits(word) && word[0] != '0' && word.size() <= 3) {
        *pin = std::stoi(word);
        return true;
    }
    if (word == "+")
        return failed_at(error, at, "one term a line: each term of a sum is a line of its own");
    if (word[0] == '#')
        return failed_at(error, at, "a comment takes a line of its own");
    return failed_at(error, at, "no pin is named " + word);
}

// The right side of a line: "true", "false" or literals, each pin once.
bool read_term(const design_reader& read, const std::vector<std::string>& words, size_t first, const source_place& at,
               const std::string& op, design_term* read_back, problem* error)
{
    design_term& term = *read_back;
    // Clears what the term held before. A refused line can leave it partly filled, so callers mark
    // or store the term only after success.
    term = {};
    term.at = at;
    if (first == words.size())
        return failed_at(error, at, "nothing after the '" + op + "'");
    if (first + 1 == words.size() && (words[first] == "true" || words[first] == "false")) {
        term.kind = words[first] == "true" ? PRODUCT_TRUE : PRODUCT_FALSE;
        return true;
    }
    term.kind = PRODUCT_TERM;
    // The key is twice the pin, plus 1 for its ".q" form: "21.q ~21" gives 43 and 42 and is
    // accepted, while "21.pin ~21" gives 42 twice and is refused.
    std::set<int> seen;
    for (size_t i = first; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "true" || word == "false")
            return failed_at(error, at, word + " stands alone after the '" + op + "'");
        bool complemented = word[0] == '~';
        std::string name = complemented ? word.substr(1) : word;
        if (name.empty())
            return failed_at(error, at, "'~' names no pin");
        literal_form form = LITERAL_PLAIN;
        for (const auto& [suffix, named] : {std::pair<std::string, literal_form>{".pin", LITERAL_PIN},
                                            {".q", LITERAL_Q},
                                            {".sum", LITERAL_SUM}}) {
            // A suffix is cut only when something stands before it and the whole word is not
            // itself a known name, so a header may define a name that ends in ".q".
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                !read.lookup.count(name)) {
                name.resize(name.size() - suffix.size());
                form = named;
                break;
            }
        }
        int pin = 0;
        if (!pin_of(read, name, at, &pin, error))
            return false;
        // A pin and the register beside it are two signals; any other two
        // forms of one pin are one signal read twice.
        if (!seen.insert(pin * 2 + (form == LITERAL_Q ? 1 : 0)).second)
            return failed_at(error, at, pin_word(read.plan, pin) + " is in one product twice");
        // The order written is kept, and the fitter's same_term compares literals by position, so
        // "2 3" and "3 2" count as different terms there.
        term.literals.push_back({pin, complemented, form});
    }
    return true;
}

// The map holds an index because the vector may move its elements as it grows. For the same reason
// the returned reference holds only until another output is added.
design_output& output_for(design_reader& read, int pin, const source_place& at)
{
    auto found = read.output_of_pin.find(pin);
    if (found == read.output_of_pin.end()) {
        found = read.output_of_pin.emplace(pin, read.plan.outputs.size()).first;
        read.plan.outputs.emplace_back();
        read.plan.outputs.back().pin = pin;
        read.plan.outputs.back().at = at;
    }
    return read.plan.outputs[found->second];
}

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    size_t last = text.find_last_not_of(" \t\r");
    // Blank text makes both searches return npos, so that is tested first. For " 19 = 2 " first is
    // 1 and last is 6, which keeps 6 characters.
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

}  // namespace

bool read_design_line(design_reader& read, const std::string& text, const source_place& at, problem* error)
{
    const std::vector<std::string> words = words_of(text);
    if (words.empty())
        return true;
    const std::string& target = words[0];
    size_t next = 1;
    std::string part;
    if (next < words.size() && (words[next] == "cs" || words[next] == "xor" || words[next] == "ck" ||
                               words[next] == "ar" || words[next] == "ap" || words[next] == "sp"))
        part = words[next++];
    // An unknown part word is not skipped above, so it lands here and is refused for want of an
    // operator.
    if (next == words.size() || (words[next] != "=" && words[next] != ":="))
        return failed_at(error, at, "no '=' or ':=' in '" + trimmed(text) + "'");
    bool active_low = target[0] == '~';
    std::string name = active_low ? target.substr(1) : target;
    if (name.empty())
        return failed_at(error, at, "'~' names no pin");
    // "NAME.q": a line of the register beside a combinational output.
    bool beside = name.size() > 2 && name.compare(name.size() - 2, 2, ".q") == 0 && !read.lookup.count(name);
    if (beside)
        name.resize(name.size() - 2);
    int pin = 0;
    if (!pin_of(read, name, at, &pin, error))
        return false;
    // The pin as messages write it: by the name a header gives it, which the
    // preprocessor has turned into its number in the text.
    name = pin_word(read.plan, pin);
    const std::string target_word = (active_low ? "~" : "") + name + (beside ? ".q" : "");
    const std::string op = words[next++];
    const std::string left = target_word + (part.empty() ? "" : " " + part);

    // The output is made before the line is fully checked. The reference stays good to the end of
    // the function, since nothing below adds an output.
    design_output& out = output_for(read, pin, at);
    // An enable returns before polarity and kind are recorded: it is written without "~" even for
    // an active low pin, and a pin with no other line stays OUTPUT_UNSAID.
    if (part == "cs") {
        if (active_low || beside || op != "=")
            return failed_at(error, at, "write an enable as " + name + " cs = ...");
        if (out.has_enable)
            return failed_at(error, at, name + " cs is given twice");
        if (!read_term(read, words, next, at, op, &out.enable, error))
            return false;
        out.has_enable = true;
        return true;
    }
    const bool control = part == "ck" || part == "ar" || part == "ap";
    // A plain term accepts either operator, since its choice decides the kind below; comparing op
    // with itself lets it through.
    const char* wanted_op = part == "xor" || part == "sp" || (beside && part.empty()) ? ":=" : control ? "=" : op.c_str();
    if (op != wanted_op)
        return failed_at(error, at,
                         "write " +
                             std::string(part.empty()    ? "a term of the register beside the output"
                                         : part == "xor" ? "an XOR register's second sum"
                                         : part == "ck"  ? "a clock term"
                                         : part == "ar"  ? "a reset"
                                                         : "a preset") +
                             " as " + left + " " + wanted_op + " ...");
    // Read into a local, so that the output receives the term only once its polarity and kind
    // agree with the earlier lines.
    design_term term;
    if (!read_term(read, words, next, at, op, &term, error))
        return false;

    // emplace keeps an existing entry, so the place stays that of the first line, which the
    // message cites.
    auto polarity = read.polarity_at.emplace(pin, at);
    if (polarity.second)
        out.active_low = active_low;
    else if (out.active_low != active_low)
        return failed_at(error, at,
                         target_word + " here, and " + (out.active_low ? "~" : "") + name + (beside ? ".q" : "") +
                             " on " + line_text(polarity.first->second, at) +
                             ": the lines of a pin share its polarity");
    // The register beside an output is there for a combinational one.
    output_kind kind = beside || (part.empty() && op == "=") ? OUTPUT_COMBINATIONAL : OUTPUT_REGISTERED;
    // The part counts as well as the operator: "~18 ar = 6" makes pin 18 a register despite its
    // "=", while "~19.q ar = 3" leaves pin 19 combinational.
    auto made = read.kind_at.emplace(pin, at);
    if (made.second)
        out.kind = kind;
    else if (beside && out.kind != kind)
        return failed_at(error, at,
                         name + " is a register on " + line_text(made.first->second, at) +
                             ": only a combinational output has a register beside it");
    else if (out.kind != kind)
        return failed_at(error, at,
                         name + (out.kind == OUTPUT_REGISTERED ? " is a register" : " is combinational") + " on " +
                             line_text(made.first->second, at) +
                             (kind == OUTPUT_REGISTERED ? ": only a register takes ':=', 'ck', 'ar', 'ap' or 'sp'"
                                                        : ": write its terms with ':='"));

    if (control || part == "sp") {
        // The flag picked here and the term assigned below must belong to the same part; a new
        // control part needs both chains extended.
        bool& given = part == "ck" ? out.has_clock : part == "ar" ? out.has_reset : part == "ap" ? out.has_async_preset : out.has_preset;
        if (given)
            return failed_at(error, at, left + " is given twice");
        given = true;
        (part == "ck" ? out.clock : part == "ar" ? out.reset : part == "ap" ? out.async_preset : out.preset) = term;
        return true;
    }
    if (beside) {
        // Set even for "false", so the fitter still looks for a cell with a register beside its
        // output.
        out.has_q = true;
        if (term.kind != PRODUCT_FALSE)
            out.q_sum.push_back(term);
        return true;
    }
    if (part == "xor")
        out.has_xor = true;
    // "false" adds no term, but the kind is already recorded: "19 = false" alone gives a
    // combinational output with an empty sum.
    if (term.kind != PRODUCT_FALSE)
        (part == "xor" ? out.xor_sum : out.sum).push_back(term);
    return true;
}

std::string pin_word(const design& plan, int pin)
{
    // The map is sorted by name, so of two names for one pin the alphabetically first is used in
    // messages.
    for (const auto& [name, number] : plan.names)
        if (number == pin)
            return name;
    return std::to_string(pin);
}

std::string pin_text(const design& plan, int pin)
{
    std::string word = pin_word(plan, pin);
    return word == std::to_string(pin) ? "pin " + word : word + " (pin " + std::to_string(pin) + ")";
}

std::string line_text(const source_place& earlier, const source_place& here)
{
    std::string text = "line " + std::to_string(earlier.line);
    // File names are compared as plain text, so two spellings of one path count as two files.
    return earlier.file == here.file ? text : text + " of " + earlier.file;
}

}  // namespace fusekit::fitter
