// Reading the command line. Options come before the files they concern; any
// other word that begins with "-", but "-" itself, is a wrong command line,
// so a file whose name begins with "-" is named as ./-name.
#include "jedconv/command_line.h"

#include <cstring>

const char* const USAGE_TEXT = "Usage: jedconv [--device=NAME] [-g] <input> <output>\n"
                               "       jedconv --compare [--device=NAME] <a> [--device=NAME] <b>";

static const char DEVICE_OPTION[] = "--device=";

// The NAME of "--device=NAME", or null when word is not that option.
static const char* device_option(const char* word)
{
    size_t length = sizeof DEVICE_OPTION - 1;
    return std::strncmp(word, DEVICE_OPTION, length) == 0 ? word + length : nullptr;
}

static bool is_file_word(const char* word)
{
    return word[0] != '-' || word[1] == '\0';
}

// Reads "[--device=NAME] <file>" at argv[*next] into *file.
static bool read_named_file(int argc, char** argv, int* next, named_file* file)
{
    if (*next < argc && device_option(argv[*next])) {
        file->device = device_option(argv[*next]);
        ++*next;
    }
    if (*next >= argc || !is_file_word(argv[*next]))
        return false;
    file->path = argv[(*next)++];
    return true;
}

static command read_compare(int argc, char** argv)
{
    command parsed;
    int next = 2;
    if (!read_named_file(argc, argv, &next, &parsed.input) || !read_named_file(argc, argv, &next, &parsed.second) ||
        next != argc)
        return command();
    // Standard input can be read once only.
    if (std::strcmp(parsed.input.path, "-") == 0 && std::strcmp(parsed.second.path, "-") == 0)
        return command();
    parsed.action = ACTION_COMPARE;
    return parsed;
}

static command read_convert(int argc, char** argv)
{
    command parsed;
    int next = 1;
    for (; next < argc; ++next) {
        if (std::strcmp(argv[next], "-g") == 0 && !parsed.to_gal)
            parsed.to_gal = true;
        else if (device_option(argv[next]) && !parsed.input.device)
            parsed.input.device = device_option(argv[next]);
        else
            break;
    }
    if (argc - next != 2 || !is_file_word(argv[next]) || !is_file_word(argv[next + 1]))
        return command();
    parsed.action = ACTION_CONVERT;
    parsed.input.path = argv[next];
    parsed.output = argv[next + 1];
    return parsed;
}

command read_command_line(int argc, char** argv)
{
    command parsed;
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        parsed.action = ACTION_HELP;
        return parsed;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        parsed.action = ACTION_VERSION;
        return parsed;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return read_compare(argc, argv);
    return read_convert(argc, argv);
}
