// jedconv's command line: "jedconv [-g] <input> <output>", or --help or
// --version as the whole first argument.
#pragma once

extern const char* const USAGE_LINE;  // "Usage: jedconv [-g] <input> <output>"

enum command_action {
    ACTION_CONVERT,
    ACTION_HELP,     // --help: the usage line on standard output
    ACTION_VERSION,  // --version: "jedconv (fusekit) <version>"
    ACTION_USAGE,    // a wrong command line: the usage line on standard error
};

struct command {
    command_action action = ACTION_USAGE;
    bool to_gal = false;           // -g: write a GAL16V8 file
    const char* input = nullptr;   // "-" for standard input
    const char* output = nullptr;  // "-" for standard output
};

// Reads argv (argc words, the program's name first).
command read_command_line(int argc, char** argv);
