// fuseasm's command line:
//   fuseasm --device=NAME [--packed] <equations> <output>
//   fuseasm --help | --version          (as the whole first argument)
// The words that begin with "--" come first, in any order; "-" is a file
// (standard input or output).
#pragma once

#include <string>

namespace fusekit::fuseasm {

// The usage line, without its line end.
extern const char* const USAGE_TEXT;

enum asm_action {
    ASM_ASSEMBLE,  // the equations to a JEDEC file
    ASM_HELP,      // --help: the help on standard output
    ASM_VERSION,   // --version: "fuseasm (fusekit) <version>"
    ASM_USAGE,     // a wrong command line: why, and the usage, on standard error
};

struct asm_command {
    asm_action action = ASM_USAGE;
    const char* device = nullptr;     // the NAME of --device=NAME as typed
    bool packed = false;              // --packed: write MAME's packed fuse file
    const char* equations = nullptr;  // "-" for standard input
    const char* output = nullptr;     // "-" for standard output
    std::string problem;              // with ASM_USAGE: what is wrong, or "" for the usage alone
};

// Reads argv (argc words, the program's name first).
asm_command read_asm_command(int argc, char** argv);

}  // namespace fusekit::fuseasm
