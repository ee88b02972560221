// Reading the command line. Only "-g" is an option; any other word that
// begins with "-", but "-" itself, is a wrong command line, so a file whose
// name begins with "-" is named as ./-name.
#include "jedconv/command_line.h"

#include <cstring>

const char* const USAGE_LINE = "Usage: jedconv [-g] <input> <output>";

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
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "-g") == 0) {
        parsed.to_gal = true;
        ++next;
    }
    if (argc - next != 2)
        return parsed;
    for (int i = next; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '\0')
            return parsed;
    parsed.action = ACTION_CONVERT;
    parsed.input = argv[next];
    parsed.output = argv[next + 1];
    return parsed;
}
