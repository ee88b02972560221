// The words of fuseasm's command line: options first, then two files.
#include "fuseasm/command_line.h"

#include <cstring>

namespace fusekit::fuseasm {

// Sorts argv into one asm_command, left to right. The action starts as ASM_USAGE and changes only
// when a form is complete, so each early return in between is a usage error. The strings kept
// point into argv.
const char* const USAGE_TEXT = "Usage: fuseasm --device=NAME [--packed] <equations> <output>";

asm_command read_asm_command(int argc, char** argv)
{
    asm_command run;
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        run.action = ASM_HELP;
        return run;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        run.action = ASM_VERSION;
        return run;
    }
    int at = 1;
    for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at) {
        if (std::strncmp(argv[at], "--device=", 9) == 0 && !run.device) {
            run.device = argv[at] + 9;
            continue;
        }
        if (std::strcmp(argv[at], "--packed") == 0 && !run.packed) {
            run.packed = true;
            continue;
        }
        // A known option gets here only as a repeat; cut at "=", a second --device=X reads
        // "--device is given twice".
        if (std::strncmp(argv[at], "--device=", 9) == 0 || std::strcmp(argv[at], "--packed") == 0)
            run.problem = std::string(argv[at], std::strcspn(argv[at], "=")) + " is given twice";
        else
            run.problem = std::string("unknown option '") + argv[at] + "'";
        return run;
    }
    // Leaves problem empty, and comes before the device check, so "fuseasm" alone prints just the
    // usage.
    if (argc - at != 2)
        return run;
    if (!run.device) {
        run.problem = "--device=NAME names the device the equations are for";
        return run;
    }
    run.equations = argv[at];
    run.output = argv[at + 1];
    run.action = ASM_ASSEMBLE;
    return run;
}

}  // namespace fusekit::fuseasm
