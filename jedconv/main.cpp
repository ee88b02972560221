// jedconv: JEDEC fuse files to fuse maps and back. The whole input is read,
// converted in memory and only then written, so a failure writes nothing.
#include <cstdio>
#include <string>

#include "jedconv/command_line.h"
#include "jedconv/convert.h"
#include "jedconv/files.h"
#include "safe_output/safe_output.h"

// One message on standard error, "jedconv: <file>: <what>".
static int report(const char* file, const std::string& what)
{
    std::fprintf(stderr, "jedconv: %s: %s\n", file, what.c_str());
    return 1;
}

int main(int argc, char** argv)
{
    command run = read_command_line(argc, argv);
    switch (run.action) {
    case ACTION_HELP:
        std::printf("%s\n", USAGE_LINE);
        return 0;
    case ACTION_VERSION:
        std::printf("jedconv (fusekit) %s\n", FUSEKIT_VERSION);
        return 0;
    case ACTION_USAGE:
        std::fprintf(stderr, "%s\n", USAGE_LINE);
        return 2;
    case ACTION_CONVERT:
        break;
    }
    // A write past the file-size limit fails and is reported, not a silent death.
    safe_output_ignore_file_size_signal();

    if (output_is_input(run.input, run.output))
        return report(run.output, "output file is the input file");
    std::string input;
    std::string what;
    if (read_input(run.input, &input, &what) != 0)
        return report(run.input, what);
    std::string output;
    conv_error error;
    if (convert(input, run.to_gal, &output, &error) != 0)
        return report(run.input, error_text(error));
    if (write_output(run.output, output, &what) != 0)
        return report(run.output, what);
    return 0;
}
