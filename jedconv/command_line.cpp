// Reading the command line. Options come before the files they concern; any
// other word that begins with "-", but "-" itself, is a wrong command line,
// so a file whose name begins with "-" is named as ./-name. A wrong command
// line says which word is wrong, or what is missing.
#include "jedconv/command_line.h"

#include <cstring>
#include <string>

namespace fusekit::jedconv {

const char* const USAGE_TEXT = "Usage: jedconv [--device=NAME] [-g] [--packed] <input> <output>\n"
                               "       jedconv --compare [--device=NAME] <a> [--device=NAME] <b>";

static const char DEVICE_OPTION[] = "--device=";

// The words that stand alone before a conversion's input, each at most once.
struct flag_row {
    const char* word;
    bool command::*field;
};

static const flag_row CONVERT_FLAGS[] = {
    {"-g", &command::to_gal},
    {"--packed", &command::to_packed},
};

// The words that are a command line of their own only as the first word.
static const char* const FIRST_WORDS[] = {"--help", "--version", "--compare"};

// The NAME of "--device=NAME", or null when word is not that option.
static const char* device_option(const char* word)
{
    size_t length = sizeof DEVICE_OPTION - 1;
    return std::strncmp(word, DEVICE_OPTION, length) == 0 ? word + length : nullptr;
}

static const flag_row* convert_flag(const char* word)
{
    for (const flag_row& row : CONVERT_FLAGS)
        if (std::strcmp(word, row.word) == 0)
            return &row;
    return nullptr;
}

static bool is_file_word(const char* word)
{
    return word[0] != '-' || word[1] == '\0';
}

static std::string quoted(const char* word)
{
    return std::string("'") + word + "'";
}

static command wrong(const std::string& problem)
{
    command parsed;
    parsed.problem = problem;
    return parsed;
}

// What is wrong with an option word that is out of place or no option.
static std::string option_problem(const char* word)
{
    for (const char* first : FIRST_WORDS)
        if (std::strcmp(word, first) == 0)
            return quoted(word) + " must be the first word";
    if (std::strcmp(word, "--device") == 0)
        return "'--device' needs a name: --device=NAME";
    return "unknown option " + quoted(word);
}

// Reads "[--device=NAME] <file>" at argv[*next] into *file; what (<a>, <b>)
// names the file for a message.
static bool read_named_file(int argc, char** argv, int* next, named_file* file, const char* what,
                            std::string* problem)
{
    if (*next < argc && device_option(argv[*next])) {
        file->device = device_option(argv[*next]);
        ++*next;
    }
    if (*next >= argc) {
        *problem = std::string("no ") + what + " named";
        return false;
    }
    const char* word = argv[*next];
    if (!is_file_word(word)) {
        if (device_option(word))
            *problem = std::string("two --device options before ") + what;
        else if (convert_flag(word))
            *problem = quoted(word) + " does not go with --compare";
        else
            *problem = option_problem(word);
        return false;
    }
    file->path = word;
    ++*next;
    return true;
}

static command read_compare(int argc, char** argv)
{
    command parsed;
    int next = 2;
    std::string problem;
    if (!read_named_file(argc, argv, &next, &parsed.input, "<a>", &problem) ||
        !read_named_file(argc, argv, &next, &parsed.second, "<b>", &problem))
        return wrong(problem);
    if (next != argc)
        return wrong(quoted(argv[next]) + " is one word too many");
    if (std::strcmp(parsed.input.path, "-") == 0 && std::strcmp(parsed.second.path, "-") == 0)
        return wrong("standard input ('-') can be read once only");
    parsed.action = ACTION_COMPARE;
    return parsed;
}

static command read_convert(int argc, char** argv)
{
    command parsed;
    int next = 1;
    for (; next < argc && !is_file_word(argv[next]); ++next) {
        const char* word = argv[next];
        if (const flag_row* flag = convert_flag(word)) {
            if (parsed.*flag->field)
                return wrong(quoted(word) + " given twice");
            parsed.*flag->field = true;
        } else if (device_option(word)) {
            if (parsed.input.device)
                return wrong("two --device options: a conversion has one input");
            parsed.input.device = device_option(word);
        } else {
            return wrong(option_problem(word));
        }
    }
    for (int later = next; later < argc; ++later)
        if (!is_file_word(argv[later]))
            return wrong(convert_flag(argv[later]) || device_option(argv[later])
                             ? quoted(argv[later]) + " stands after <input>: the options come first"
                             : option_problem(argv[later]));
    int files = argc - next;
    if (files == 0)
        return wrong("no <input> and <output> named");
    if (files == 1)
        return wrong(std::string("no <output> named after ") + quoted(argv[next]));
    if (files > 2)
        return wrong(quoted(argv[next + 2]) + " is one word too many");
    parsed.action = ACTION_CONVERT;
    parsed.input.path = argv[next];
    parsed.output = argv[next + 1];
    return parsed;
}

command read_command_line(int argc, char** argv)
{
    command parsed;
    // No words at all draws the usage alone.
    if (argc < 2)
        return parsed;
    if (std::strcmp(argv[1], "--help") == 0) {
        parsed.action = ACTION_HELP;
        return parsed;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        parsed.action = ACTION_VERSION;
        return parsed;
    }
    if (std::strcmp(argv[1], "--compare") == 0)
        return read_compare(argc, argv);
    return read_convert(argc, argv);
}

}  // namespace fusekit::jedconv
