// The reverse of the equation writer: text equations in, fuse bytes out.
#include "tests/fuse_terms.h"

#include <sstream>
#include <stdexcept>

// Turns equation text into a 2048-byte map holding one byte, 0 or 1, per fuse. Each line is split
// into words: the signal before the '=' selects an output, "cs" or a running count selects one of
// its eight 32-byte terms, and the literals set bytes inside that term. Signal lookup tries the
// names in force at that line before it tries a plain number, and any unreadable line throws, so
// no partial map is returned.
static int resolve(const std::string& word, const std::vector<std::string>& names, int limit)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == word)
            return static_cast<int>(i) + 1;
    size_t used = 0;
    int number = 0;
    try {
        number = std::stoi(word, &used);
    } catch (const std::exception&) {
        // A partly numeric word such as "12x" leaves used at 2 of 3 characters; a lone "~" arrives
        // here as an empty word and fails because number stays 0.
        used = 0;
    }
    if (used != word.size() || number < 1 || number > limit)
        throw std::invalid_argument("unknown signal '" + word + "'");
    return number;
}

std::string build_fuse_map(const std::string& equations, std::vector<std::string> input_names,
                           std::vector<std::string> output_names)
{
    std::string map(2048, '\1');
    for (int output = 0; output < 8; ++output)
        for (int fuse = 0; fuse < 32; ++fuse)
            map[output * 256 + fuse] = '\0';  // enable terms start always true
    int next_term[8] = {1, 1, 1, 1, 1, 1, 1, 1};

    std::istringstream lines(equations);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        if (word == "inputs:" || word == "outputs:") {
            std::vector<std::string>& names = word == "inputs:" ? input_names : output_names;
            names.clear();
            while (words >> word)
                names.push_back(word);
            continue;
        }
        int output = resolve(word, output_names, 8) - 1;
        if (!(words >> word))
            throw std::invalid_argument("no '=' in: " + line);
        int term;
        if (word == "cs") {
            term = 0;
            words >> word;
        } else {
            // Term 0 is the enable, so product terms run from 1 to 7.
            if (next_term[output] > 7)
                throw std::invalid_argument("more than seven product terms in: " + line);
            term = next_term[output]++;
        }
        if (word != "=")
            throw std::invalid_argument("no '=' in: " + line);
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
            // A term not yet written is all ones, so it must be cleared once, before its first
            // literal is set.
            if (first)
                std::string(32, '\0').copy(fuses, 32);
            first = false;
            int complement = literal[0] == '~' ? 1 : 0;
            int input = resolve(literal.substr(complement), input_names, 16) - 1;
            // For "~3", input is 2 and complement 1, giving byte 5 of the term.
            fuses[2 * input + complement] = '\1';
        }
        if (first)
            throw std::invalid_argument("no literals in: " + line);
    }
    return map;
}
