// Reading the kit's notation: pin names from a header, the lines of a design
// grouped by pin, each pin's lines checked against each other.
#include "tests/design_text.h"

#include <cctype>
#include <set>
#include <sstream>

namespace {

// Reads a design's text into a design record, and a C header's macros into the pin names the
// design may use. read_design walks the text line by line and gives each term line to read_line,
// which finds or opens its pin's record, has read_term parse the right side, and checks the line
// against earlier ones of the same pin. The state that lives between lines sits in one reader, so
// a throw drops the half-built design with it. Complaints about a design go through this function,
// so they carry a line number. read_pin_names runs on its own, beforehand, and its result is
// passed to read_design.
[[noreturn]] void fail(int line, const std::string& what)
{
    throw std::invalid_argument("line " + std::to_string(line) + ": " + what);
}

// Splits at whitespace of any kind, so the '\r' of a CRLF file never sticks to a word; a blank
// line gives an empty list.
std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Empty lines are kept, since callers number lines by counting the entries.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool is_comment(const std::vector<std::string>& words)
{
    return !words.empty() && words[0] == "#";
}

// False for an empty word, so a caller may pass a true one to std::stoi once it has also bounded
// the length. The cast is needed because isdigit is undefined for a negative char.
bool all_digits(const std::string& word)
{
    if (word.empty())
        return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The header text with its comments gone: "/* */" (nested, as fusedec reads
// them) leaves nothing, "//" ends the line.
std::string without_c_comments(const std::string& text)
{
    std::string kept;
    int depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "/*") == 0) {
            ++depth;
            ++at;
        } else if (depth > 0 && text.compare(at, 2, "*/") == 0) {
            --depth;
            ++at;
        } else if (depth == 0 && text.compare(at, 2, "//") == 0) {
            // Jumps to the newline, which is put back so that the next directive still starts a
            // line of its own.
            at = text.find('\n', at);
            if (at == std::string::npos)
                break;
            // Inside a block comment only the newlines survive, so a directive after a comment of
            // several lines is not joined to the text before it.
            kept += '\n';
        } else if (depth == 0 || text[at] == '\n') {
            kept += text[at];
        }
    }
    return kept;
}

// The name in "#include "NAME"": the line's words after the directive.
std::string quoted_name(const std::vector<std::string>& words, int line)
{
    std::string rest;
    // Rejoins a name that has blanks in it, which words_of had split; a run of blanks comes back
    // as one.
    for (size_t i = 1; i < words.size(); ++i)
        rest += (i > 1 ? " " : "") + words[i];
    // The size test catches a lone quote, which would be both front and back.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
        fail(line, "write the header as #include \"NAME\"");
    return rest.substr(1, rest.size() - 2);
}

// The reader's state: the design so far, and where each pin's lines began.
struct reader {
    design plan;
    // Indexes into plan.outputs rather than pointers, because the vector moves its elements as it
    // grows.
    std::map<int, size_t> output_of_pin;
    std::map<int, int> polarity_line;  // the first line that gave a pin's polarity
    std::map<int, int> kind_line;      // the first line that made a pin's kind
};

int pin_of(const reader& read, const std::string& word, int line)
{
    // Names go first, so a name spelled like a number wins over that number.
    auto named = read.plan.names.find(word);
    if (named != read.plan.names.end())
        return named->second;
    // At most three digits and no leading zero gives 1 to 999, which std::stoi can't overflow;
    // whether a device has such a pin is not checked here.
    if (all_digits(word) && word[0] != '0' && word.size() <= 3)
        return std::stoi(word);
    if (word == "+")
        fail(line, "one term a line: each term of a sum is a line of its own");
    if (word == "#")
        fail(line, "a comment takes a line of its own");
    fail(line, "no pin is named " + word);
}

// The right side of a line: "true", "false" or literals, each pin once.
design_term read_term(const reader& read, const std::vector<std::string>& words, size_t first, int line,
                      const std::string& op)
{
    design_term term;
    term.line = line;
    if (first == words.size())
        fail(line, "nothing after the '" + op + "'");
    if (first + 1 == words.size() && (words[first] == "true" || words[first] == "false")) {
        term.kind = words[first] == "true" ? PRODUCT_TRUE : PRODUCT_FALSE;
        return term;
    }
    term.kind = PRODUCT_TERM;
    // Holds pin numbers, not words, so "RAS ~RAS" is refused, and so is "RAS 5" when RAS is pin 5.
    std::set<int> seen;
    for (size_t at = first; at < words.size(); ++at) {
        const std::string& word = words[at];
        if (word == "true" || word == "false")
            fail(line, word + " stands alone after the '" + op + "'");
        bool complemented = word[0] == '~';
        std::string name = complemented ? word.substr(1) : word;
        if (name.empty())
            fail(line, "'~' names no pin");
        int pin = pin_of(read, name, line);
        if (!seen.insert(pin).second)
            fail(line, name + " is in one product twice");
        term.literals.push_back({pin, complemented});
    }
    return term;
}

// Finds the record of a pin or opens one at its first line. The reference holds only until another
// record is added, as that may move the vector.
design_output& output_for(reader& read, int pin, int line)
{
    auto found = read.output_of_pin.find(pin);
    if (found == read.output_of_pin.end()) {
        // The size is taken before emplace_back, so it is the index the new record will get.
        found = read.output_of_pin.emplace(pin, read.plan.outputs.size()).first;
        read.plan.outputs.emplace_back();
        read.plan.outputs.back().pin = pin;
        read.plan.outputs.back().line = line;
    }
    return read.plan.outputs[found->second];
}

// One term line into the lines of its pin, checked against those before it.
void read_line(reader& read, const std::vector<std::string>& words, const std::string& text, int line)
{
    const std::string& target = words[0];
    size_t at = 1;
    std::string part;
    if (at < words.size() && (words[at] == "cs" || words[at] == "xor" || words[at] == "ar" || words[at] == "sp"))
        part = words[at++];
    if (at == words.size() || (words[at] != "=" && words[at] != ":="))
        fail(line, "no '=' or ':=' in '" + text + "'");
    bool active_low = target[0] == '~';
    std::string name = active_low ? target.substr(1) : target;
    if (name.empty())
        fail(line, "'~' names no pin");
    int pin = pin_of(read, name, line);
    const std::string op = words[at++];
    const std::string left = target + (part.empty() ? "" : " " + part);

    design_output& out = output_for(read, pin, line);
    // A cs line returns before polarity and kind are looked at, so it settles neither; a pin with
    // nothing but a cs line stays OUTPUT_UNSAID.
    if (part == "cs") {
        if (active_low || op != "=")
            fail(line, "write an enable as " + name + " cs = ...");
        if (out.has_enable)
            fail(line, name + " cs is given twice");
        out.has_enable = true;
        out.enable = read_term(read, words, at, line, op);
        return;
    }
    // A plain term has its own op as the wanted one, so it passes with either; only the parts are
    // held to a fixed operator.
    const char* wanted_op = part == "xor" || part == "sp" ? ":=" : part == "ar" ? "=" : op.c_str();
    if (op != wanted_op)
        fail(line, "write " + std::string(part == "xor" ? "an XOR register's second sum" : part == "ar" ? "a reset"
                                                                                                       : "a preset") +
                       " as " + left + " " + wanted_op + " ...");
    design_term term = read_term(read, words, at, line, op);

    auto polarity = read.polarity_line.emplace(pin, line);
    if (polarity.second)
        out.active_low = active_low;
    else if (out.active_low != active_low)
        fail(line, target + " here, and " + (out.active_low ? "~" : "") + name + " on line " +
                       std::to_string(polarity.first->second) + ": the lines of a pin share its polarity");
    // An "ar" line is written with "=" yet still makes the pin a register, hence the test for an
    // empty part.
    output_kind kind = part.empty() && op == "=" ? OUTPUT_COMBINATIONAL : OUTPUT_REGISTERED;
    auto made = read.kind_line.emplace(pin, line);
    if (made.second)
        out.kind = kind;
    else if (out.kind != kind)
        fail(line, name + (out.kind == OUTPUT_REGISTERED ? " is a register" : " is combinational") + " on line " +
                       std::to_string(made.first->second) +
                       (kind == OUTPUT_REGISTERED ? ": only a register takes ':=', 'ar' or 'sp'"
                                                  : ": write its terms with ':='"));

    if (part == "ar" || part == "sp") {
        bool& given = part == "ar" ? out.has_reset : out.has_preset;
        if (given)
            fail(line, left + " is given twice");
        given = true;
        (part == "ar" ? out.reset : out.preset) = term;
        return;
    }
    if (part == "xor")
        out.has_xor = true;
    // A false term adds nothing to a sum, but its line has already set polarity, kind and has_xor:
    // "A = false" leaves a combinational output with an empty sum.
    if (term.kind != PRODUCT_FALSE)
        (part == "xor" ? out.xor_sum : out.sum).push_back(term);
}

}  // namespace

pin_names read_pin_names(const std::string& header)
{
    std::map<std::string, std::string> bodies;  // the object-like macros defined at the end
    for (const std::string& text : lines_of(without_c_comments(header))) {
        size_t at = text.find_first_not_of(" \t");
        if (at == std::string::npos || text[at] != '#')
            continue;
        at = text.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos)
            continue;
        size_t word_end = text.find_first_of(" \t", at);
        std::string directive = text.substr(at, word_end == std::string::npos ? std::string::npos : word_end - at);
        if (directive != "define" && directive != "undef")
            continue;
        size_t name_first = word_end == std::string::npos ? text.size() : text.find_first_not_of(" \t", word_end);
        if (name_first == std::string::npos)
            continue;
        size_t name_end = name_first;
        while (name_end < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[name_end])) || text[name_end] == '_'))
            ++name_end;
        std::string name = text.substr(name_first, name_end - name_first);
        if (name.empty())
            continue;
        // Erased before the kind of directive is examined, so an #undef and a redefinition as a
        // function-like macro both remove the earlier value.
        bodies.erase(name);
        // Only a '(' directly after the name makes a macro function-like; "#define A (5)" goes on,
        // and its body "(5)" is later dropped as no number.
        if (directive == "undef" || (name_end < text.size() && text[name_end] == '('))
            continue;  // a function-like macro names no pin
        std::vector<std::string> body = words_of(text.substr(name_end));
        // A body of no words or of several becomes "", which all_digits turns down below.
        bodies[name] = body.size() == 1 ? body[0] : "";
    }
    pin_names names;
    std::set<int> named;
    for (const auto& [name, body] : bodies) {
        // Five digits at most keeps std::stoi in range.
        if (!all_digits(body) || body.size() > 5)
            continue;
        int pin = std::stoi(body);
        // The map is walked in name order, not in the header's: with "#define B 5" above "#define
        // A 5", A gets pin 5 and B is left out.
        if (pin != 0 && named.insert(pin).second)
            names[name] = pin;
    }
    return names;
}

// Lets a caller find the header, and read its names, before read_design needs them. It stops at
// the first #include line; a second one is refused by read_design.
std::string included_header(const std::string& text)
{
    int line = 0;
    for (const std::string& one : lines_of(text)) {
        ++line;
        std::vector<std::string> words = words_of(one);
        if (!words.empty() && words[0] == "#include")
            return quoted_name(words, line);
    }
    return "";
}

design read_design(const std::string& text, const pin_names& names)
{
    reader read;
    read.plan.names = names;
    int line = 0;
    // 0 means none yet, as lines count from 1.
    int header_line = 0;
    for (const std::string& one : lines_of(text)) {
        ++line;
        std::vector<std::string> words = words_of(one);
        if (words.empty() || is_comment(words))
            continue;
        // Must come before the test for a leading '#', which would refuse the directive as a
        // malformed comment.
        if (words[0] == "#include") {
            if (header_line != 0)
                fail(line, "a second #include line (the first is line " + std::to_string(header_line) + ")");
            header_line = line;
            read.plan.header = quoted_name(words, line);
            continue;
        }
        if (words[0][0] == '#')
            fail(line, "'" + words[0] + "' is no comment: a comment line is '#' and a blank, then the text");
        // The trimmed line serves only for quoting in a message; the parsing uses the words. A
        // line with words has a character to find, so first is valid.
        size_t first = one.find_first_not_of(" \t\r");
        size_t last = one.find_last_not_of(" \t\r");
        read_line(read, words, one.substr(first, last - first + 1), line);
    }
    return read.plan;
}

// Searches by number in a map sorted by name, so the alphabetically first name wins if a caller's
// map gives a pin several.
std::string pin_word(const design& plan, int pin)
{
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

// Blank lines stay, and the last line gains a newline if it had none.
std::string without_comments(const std::string& text)
{
    std::string kept;
    for (const std::string& line : lines_of(text))
        if (!is_comment(words_of(line)))
            kept += line + "\n";
    return kept;
}
