// jedconv's command line. Three forms:
//   jedconv [--device=NAME] [-g] [--packed] <input> <output>   (the options in any order)
//   jedconv --compare [--device=NAME] <a> [--device=NAME] <b>
//   jedconv --help | --version                         (as the whole first argument)
// A --device names the device of the file right after it.
#pragma once

#include <string>

namespace fusekit::jedconv {

// The usage line, two lines of text without the last line end.
extern const char* const USAGE_TEXT;

enum command_action {
    ACTION_CONVERT,  // a JEDEC file to a fuse map, a map to a JEDEC file, or -g
    ACTION_COMPARE,  // --compare: whether two files implement the same logic
    ACTION_HELP,     // --help: the usage on standard output
    ACTION_VERSION,  // --version: "jedconv (fusekit) <version>"
    ACTION_USAGE,    // a wrong command line: the usage on standard error
};

// A file on the command line, with the device a --device before it names.
struct named_file {
    const char* path = nullptr;    // "-" for standard input or output
    const char* device = nullptr;  // the NAME of --device=NAME as typed, or null
};

struct command {
    command_action action = ACTION_USAGE;
    bool to_gal = false;          // -g: write the replacement GAL's file
    bool to_packed = false;       // --packed: write MAME's packed fuse file
    named_file input;             // the input; with --compare the first file
    named_file second;            // with --compare the second file
    const char* output = nullptr;  // the output of a conversion
    // With ACTION_USAGE, what is wrong, as "unknown option '--devcie=X'";
    // "" for a command line of no words.
    std::string problem;
};

// Reads argv (argc words, the program's name first).
command read_command_line(int argc, char** argv);

}  // namespace fusekit::jedconv
