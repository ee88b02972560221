// The reverse of the equation writer: text equations in, fuse bytes out.
#include "tests/fuse_terms.h"

#include <sstream>
#include <stdexcept>
#include <utility>

using fusekit::failed;
using fusekit::line_number;
using fusekit::problem;

// Sets *number to the signal's number, 1 to limit, by its name or as written.
static bool resolve(const std::string& word, const std::vector<std::string>& names, int limit, int* number,
                    line_number line, problem* error)
{
    // Names are tried before numbers, so a signal whose name is itself a number resolves by its
    // place in the list, and the first of two equal names wins.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == word) {
            *number = static_cast<int>(i) + 1;
            return true;
        }
    size_t used = 0;
    try {
        *number = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole word must be the number: "12x" stops after two characters and is refused. A lone
    // "~" leaves an empty word, which passes the length test and is refused only because the
    // callers start *number at 0.
    if (used != word.size() || *number < 1 || *number > limit)
        return failed(error, "unknown signal '" + word + "'", line);
    return true;
}

bool read_fuse_terms(const std::string& equations, std::string* fuse_map, problem* error,
                     std::vector<std::string> input_names, std::vector<std::string> output_names)
{
    // A term with every fuse set asks for both senses of each input and so is false, which is what
    // an unused product term must be.
    std::string map(2048, '\1');
    for (int output = 0; output < 8; ++output)
        for (int fuse = 0; fuse < 32; ++fuse)
            map[output * 256 + fuse] = '\0';  // enable terms start always true
    // Term 0 of each output is its enable, so product terms fill from 1 to 7.
    int next_term[8] = {1, 1, 1, 1, 1, 1, 1, 1};

    std::istringstream lines(equations);
    std::string line;
    line_number number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        if (word == "inputs:" || word == "outputs:") {
            // The lists are this function's own copies, so a names line replaces the passed names
            // without touching the caller's.
            std::vector<std::string>& names = word == "inputs:" ? input_names : output_names;
            names.clear();
            while (words >> word)
                names.push_back(word);
            continue;
        }
        int output = 0;
        if (!resolve(word, output_names, 8, &output, number, error))
            return false;
        --output;
        if (!(words >> word))
            return failed(error, "no '=' in: " + line, number);
        int term;
        if (word == "cs") {
            term = 0;
            // With nothing after "cs", word keeps its value and the check for "=" refuses the
            // line.
            words >> word;
        } else {
            if (next_term[output] > 7)
                return failed(error, "more than seven product terms in: " + line, number);
            term = next_term[output]++;
        }
        if (word != "=")
            return failed(error, "no '=' in: " + line, number);
        char* fuses = &map[fuse_index(output, term, 0, 0)];
        std::string rest;
        std::getline(words, rest);
        std::istringstream literals(rest);
        std::string literal;
        bool first = true;
        while (literals >> literal) {
            if (first && (literal == "true" || literal == "false")) {
                std::string(32, literal == "true" ? '\0' : '\1').copy(fuses, 32);
                first = false;
                continue;
            }
            // The first literal clears the term to true; each literal then narrows it. A second
            // "cs" line therefore replaces the first.
            if (first)
                std::string(32, '\0').copy(fuses, 32);
            first = false;
            int complement = literal[0] == '~' ? 1 : 0;
            int input = 0;
            if (!resolve(literal.substr(complement), input_names, 16, &input, number, error))
                return false;
            --input;
            // For "~3", input is 2 and complement is 1, so fuse 5 of the term is set.
            fuses[2 * input + complement] = '\1';
        }
        if (first)
            return failed(error, "no literals in: " + line, number);
    }
    *fuse_map = std::move(map);
    return true;
}

std::string build_fuse_map(const std::string& equations, std::vector<std::string> input_names,
                           std::vector<std::string> output_names)
{
    std::string map;
    problem why;
    // The map is handed over only after the last line reads, so a refusal always ends in the
    // throw.
    if (!read_fuse_terms(equations, &map, &why, std::move(input_names), std::move(output_names)))
        throw std::logic_error("a test's fuse terms do not read: " + problem_text(why));
    return map;
}
