// jedconv: JEDEC fuse files to fuse maps and back, the GAL that replaces a
// PAL, and the comparison of two files' logic. The whole input is read,
// converted in memory and only then written, so a failure writes nothing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "devices/device_name_lines.h"
#include "devices/device_words.h"
#include "devices/equivalence.h"
#include "jedconv/command_line.h"
#include "jedconv/convert.h"
#include "jedconv/device_option.h"
#include "jedconv/files.h"
#include "safe_output/safe_output.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;
using fusekit::devices::device_named;
using fusekit::devices::device_name_lines;
using fusekit::devices::difference_text;
using fusekit::devices::first_difference;
using fusekit::devices::logic_difference;
using fusekit::devices::NO_DIFFERENCE;

namespace fusekit::jedconv {
namespace {

// The status of a comparison that cannot be made: a wrong command line or
// an input that cannot be read.
constexpr int COMPARE_FAILED = 2;

// Reading and converting an input takes a few times its size at most; where
// even that cannot be had, the input is refused with this.
const char OUT_OF_MEMORY[] = "out of memory";

// What --help prints between the usage and the devices.
const char HELP[] =
    "Converts JEDEC fuse files to fuse maps and back, and writes GAL replacements.\n"
    "\n"
    "  --device=NAME  the device of the file after it: one below, or as on the chip\n"
    "  -g             write the replacement GAL's JEDEC file, proven to do the same\n"
    "  --packed       write MAME's packed fuse file (of the GAL, with -g) instead\n"
    "  <input>        a JEDEC file, packed fuse file or fuse map; - standard input\n"
    "  <output>       the other form, or with -g the GAL's file; - standard output\n"
    "  --compare      print whether <a> and <b> implement the same logic\n"
    "  <a>, <b>       JEDEC files, packed fuse files or fuse maps, of any devices\n"
    "  --help, --version  print this help, or the version, and end\n"
    "Exit status: 0 done, or the same logic; 1 failed, or they differ; 2 a wrong\n"
    "command line or device, or a file that --compare cannot read.\n"
    "Manual page: jedconv(1), read with: man jedconv\n"
    "Devices by the GAL that -g writes for them (* the default for a fuse count):\n";

// The group of a device in the help: what -g writes for it.
std::string replacement_group(const device& one)
{
    return one.replacement.empty() ? "none" : one.replacement;
}

int print_help()
{
    std::printf("%s\n", USAGE_TEXT);
    std::fputs(HELP, stdout);
    std::fputs(device_name_lines(all_devices(), 79, replacement_group).c_str(), stdout);
    return 0;
}

// One message on standard error, "jedconv: <file>: <what>".
int report(const char* file, const std::string& what, int status = 1)
{
    std::fprintf(stderr, "jedconv: %s: %s\n", file, what.c_str());
    return status;
}

void warn(const char* file, const problems& warnings)
{
    for (const problem& warning : warnings)
        std::fprintf(stderr, "jedconv: %s: warning: %s\n", file, problem_text(warning).c_str());
}

// The device --device names, or null when none is named; false after
// reporting a name that is not known.
bool resolve_device(const char* name, const device** dev)
{
    *dev = nullptr;
    if (!name)
        return true;
    fusekit::problems warnings;
    problem error;
    bool known = device_named(name, dev, &warnings, &error);
    for (const problem& warning : warnings)
        std::fprintf(stderr, "jedconv: %s\n", warning.what.c_str());
    if (!known)
        std::fprintf(stderr, "jedconv: %s\n", problem_text(error).c_str());
    return known;
}

// Reads the whole of the file at path and hands it to work, within the
// memory there is: false with *error when the file cannot be read, when work
// fails (it fills *error) or when memory runs out.
template <typename step>
bool with_input(const char* path, problem* error, step work)
{
    try {
        std::string input;
        return read_input(path, &input, error) && work(input);
    } catch (const std::bad_alloc&) {
        return failed(error, OUT_OF_MEMORY);
    }
}

int run_conversion(const command& run)
{
    const device* dev = nullptr;
    if (!resolve_device(run.input.device, &dev))
        return 2;
    if (output::safe_output_is_input(run.input.path, run.output))
        return report(run.output, "output file is the input file");
    std::string output;
    problems warnings;
    problem error;
    bool converted = with_input(run.input.path, &error, [&](const std::string& input) {
        return convert(input, dev, run.to_gal, &output, &warnings, &error, run.to_packed);
    });
    warn(run.input.path, warnings);
    if (!converted)
        return report(run.input.path, problem_text(error));
    if (!output::safe_output_write_file(run.output, output, &error))
        return report(run.output, problem_text(error));
    return 0;
}

int run_comparison(const command& run)
{
    const named_file* files[2] = {&run.input, &run.second};
    device_file designs[2];
    for (int i = 0; i < 2; ++i) {
        const device* dev = nullptr;
        if (!resolve_device(files[i]->device, &dev))
            return COMPARE_FAILED;
        problems warnings;
        problem error;
        bool read = with_input(files[i]->path, &error, [&](const std::string& input) {
            return read_device_file(input, dev, &designs[i], &warnings, &error);
        });
        // What the device was taken for comes before what the file holds.
        problems reading = reading_warnings(designs[i]);
        warnings.insert(warnings.begin(), reading.begin(), reading.end());
        warn(files[i]->path, warnings);
        if (!read)
            return report(files[i]->path, problem_text(error), COMPARE_FAILED);
    }
    std::string names[2];
    for (int i = 0; i < 2; ++i)
        names[i] = std::strcmp(files[i]->path, "-") == 0 ? "standard input" : files[i]->path;
    logic_difference difference = first_difference(designs[0].logic, designs[1].logic);
    if (difference.kind == NO_DIFFERENCE)
        std::printf("%s and %s implement the same logic\n", names[0].c_str(), names[1].c_str());
    else
        std::printf("%s and %s differ: %s\n", names[0].c_str(), names[1].c_str(),
                    difference_text(difference, names[0], names[1]).c_str());
    // The answer is the output: one that cannot be written is no answer.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return report("-", std::string("cannot write: ") + std::strerror(errno), COMPARE_FAILED);
    return difference.kind == NO_DIFFERENCE ? 0 : 1;
}

// The whole program: main hands it the command line.
int run_program(int argc, char** argv)
{
    command run = read_command_line(argc, argv);
    switch (run.action) {
    case ACTION_HELP:
        return print_help();
    case ACTION_VERSION:
        std::printf("jedconv (fusekit) %s\n", FUSEKIT_VERSION);
        return 0;
    case ACTION_USAGE:
        if (!run.problem.empty())
            std::fprintf(stderr, "jedconv: %s\n", run.problem.c_str());
        std::fprintf(stderr, "%s\n", USAGE_TEXT);
        return 2;
    case ACTION_CONVERT:
    case ACTION_COMPARE:
        break;
    }
    // A write past the file-size limit fails and is reported, not a silent death.
    output::safe_output_ignore_file_size_signal();
    return run.action == ACTION_COMPARE ? run_comparison(run) : run_conversion(run);
}

}  // namespace
}  // namespace fusekit::jedconv

int main(int argc, char** argv)
{
    return fusekit::jedconv::run_program(argc, argv);
}
