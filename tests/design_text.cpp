// A test's designs as text: pin names from a header, comment lines and the
// #include line passed over, every other line read by the product's reader.
#include "tests/design_text.h"

#include <cctype>
#include <set>
#include <sstream>

using fusekit::failed;
using fusekit::problem;
using fusekit::fitter::design;
using fusekit::fitter::design_reader;
using fusekit::fitter::pin_names;
using fusekit::fitter::read_design_line;

namespace {

// Splits at whitespace, so indentation and a trailing "\r" vanish and a blank line gives an empty
// vector. No word is ever empty, so callers need only test words.empty() before looking at
// words[0][0].
std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without a newline still counts, and a final newline adds no empty line after it.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// "# text", or a line that the preprocessor's "//" makes a comment.
bool is_comment(const std::vector<std::string>& words)
{
    return !words.empty() && (words[0] == "#" || words[0].compare(0, 2, "//") == 0);
}

bool all_digits(const std::string& word)
{
    if (word.empty())
        return false;
    // The cast matters: isdigit on a negative char is undefined. Signs, "0x" and suffixes all fail
    // here.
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
            // Leaves at on the newline, which the loop then steps over, so it has to be added to
            // kept by hand.
            at = text.find('\n', at);
            if (at == std::string::npos)
                break;
            kept += '\n';
        } else if (depth == 0 || text[at] == '\n') {
            // Newlines survive even inside a block comment, so a directive after a comment of
            // several lines still starts its own line.
            kept += text[at];
        }
    }
    return kept;
}

// The name in "#include "NAME"": the line's words after the directive.
bool quoted_name(const std::vector<std::string>& words, int line, std::string* name, problem* error)
{
    std::string rest;
    for (size_t i = 1; i < words.size(); ++i)
        rest += (i > 1 ? " " : "") + words[i];
    // The size test comes first because front() needs a non-empty string, and because a lone quote
    // would otherwise match as both ends.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
        return failed(error, "write the header as #include \"NAME\"", static_cast<fusekit::line_number>(line));
    *name = rest.substr(1, rest.size() - 2);
    return true;
}

}  // namespace

// Works in two passes: the first replays #define and #undef in order to find what stands at the
// end, the second picks the pin numbers out of that.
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
        // Erased for either directive, so redefining a name as a function-like macro also drops
        // its earlier value.
        bodies.erase(name);
        if (directive == "undef" || (name_end < text.size() && text[name_end] == '('))
            continue;  // a function-like macro names no pin
        std::vector<std::string> body = words_of(text.substr(name_end));
        // A body of no words or several is stored as "", which all_digits refuses: "#define A 12 +
        // 1" names no pin.
        bodies[name] = body.size() == 1 ? body[0] : "";
    }
    pin_names names;
    std::set<int> named;
    for (const auto& [name, body] : bodies) {
        // Five digits at most keep stoi within an int's range.
        if (!all_digits(body) || body.size() > 5)
            continue;
        int pin = std::stoi(body);
        // The map runs in name order, so with B and then A both defined as 12, A gets pin 12 and B
        // is left out.
        if (pin != 0 && named.insert(pin).second)
            names[name] = pin;
    }
    return names;
}

bool included_header(const std::string& text, std::string* name, problem* error)
{
    int line = 0;
    // Cleared first, so a text without an #include line succeeds with "".
    name->clear();
    for (const std::string& one : lines_of(text)) {
        ++line;
        std::vector<std::string> words = words_of(one);
        if (!words.empty() && words[0] == "#include")
            return quoted_name(words, line, name, error);
    }
    return true;
}

bool read_design(const std::string& text, const pin_names& names, design* plan, problem* error)
{
    design_reader read;
    read.plan.names = names;
    read.lookup = names;
    int line = 0;
    // 0 means none seen yet, since lines count from 1.
    int header_line = 0;
    for (const std::string& one : lines_of(text)) {
        ++line;
        std::vector<std::string> words = words_of(one);
        if (words.empty() || is_comment(words))
            continue;
        if (words[0] == "#include") {
            const auto at = static_cast<fusekit::line_number>(line);
            if (header_line != 0)
                return failed(error, "a second #include line (the first is line " + std::to_string(header_line) + ")",
                              at);
            header_line = line;
            // Parsed only to check the line's form; the pin names come from the caller.
            std::string name;
            if (!quoted_name(words, line, &name, error))
                return false;
            continue;
        }
        // Must follow the comment and #include tests, which take the permitted "#" lines.
        if (words[0][0] == '#')
            return failed(error, "'" + words[0] + "' is no comment: a comment line is '#' and a blank, then the text",
                          static_cast<fusekit::line_number>(line));
        // Gets the whole line rather than its words; read carries what earlier lines gave.
        if (!read_design_line(read, one, {"", line}, error))
            return false;
    }
    *plan = read.plan;
    // Set only once every line is accepted, so a refusal leaves the caller's design untouched.
    return true;
}

std::string without_comments(const std::string& text)
{
    std::string kept;
    // Empty and #include lines are kept, and a last line without a newline gains one.
    for (const std::string& line : lines_of(text))
        if (!is_comment(words_of(line)))
            kept += line + "\n";
    return kept;
}
