// fuseasm: equations in the kit's notation, as fusedec prints them, to the
// JEDEC file of a device. The equations are read through the header
// preprocessor, fitted to the device's cells and proven to do what they say
// before the file is written; a failure writes nothing.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "devices/device.h"
#include "devices/device_name_lines.h"
#include "devices/device_words.h"
#include "fusedec/preproc/include_files.h"
#include "fuseasm/assemble.h"
#include "fuseasm/command_line.h"
#include "fuseasm/messages.h"
#include "safe_output/safe_output.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;
using fusekit::devices::device_name_lines;
using fusekit::devices::device_named;
using fusekit::devices::pin_count_group;

using fusekit::fuseasm::asm_command;
using fusekit::fuseasm::ASM_ASSEMBLE;
using fusekit::fuseasm::ASM_HELP;
using fusekit::fuseasm::ASM_USAGE;
using fusekit::fuseasm::ASM_VERSION;
using fusekit::fuseasm::assemble;
using fusekit::fuseasm::equation_lines;
using fusekit::fuseasm::preprocessor_errors;
using fusekit::fuseasm::read_asm_command;
using fusekit::fuseasm::read_equation_lines;
using fusekit::fuseasm::report;
using fusekit::fuseasm::report_problem;
using fusekit::fuseasm::take_preprocessor_messages;
using fusekit::fuseasm::USAGE_TEXT;
using fusekit::output::safe_output_ignore_file_size_signal;
using fusekit::output::safe_output_is_input;
using fusekit::output::safe_output_write_file;

// What --help prints between the usage and the devices.
static const char HELP[] =
    "Assembles equations in fusedec's notation into a device's JEDEC file, proven.\n"
    "\n"
    "  --device=NAME  the device to assemble for: one below, or as on the chip\n"
    "  --packed       write MAME's packed fuse file instead of the JEDEC file\n"
    "  <equations>    the equations, as fusedec prints them; - standard input\n"
    "  <output>       the JEDEC file to write; - standard output\n"
    "  --help         print this help and end\n"
    "  --version      print the version and end\n"
    "Read as a header: #include brings pin names, #define, #if, comments work.\n"
    "Exit status: 0 written; 1 equations that cannot be read, fitted or proven, or\n"
    "an output that cannot be written; 2 a wrong command line or device.\n"
    "Manual page: fuseasm(1), read with: man fuseasm\n"
    "Devices (* the one a JEDEC file of its fuse count is read as):\n";

static int print_help()
{
    std::printf("%s\n", USAGE_TEXT);
    std::fputs(HELP, stdout);
    std::fputs(device_name_lines(all_devices(), 79, pin_count_group).c_str(), stdout);
    return 0;
}

static int usage(const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(stderr, "fuseasm: %s\n", problem.c_str());
    std::fprintf(stderr, "%s\n", USAGE_TEXT);
    return 2;
}

// The device a name stands for: a device's name, or a marking as printed
// on the chip (GAL16V8B-25LP), which is said to be read as the device; null
// after saying that no device is named so, and which come nearest.
static const device* named_device(const std::string& name)
{
    const device* dev = nullptr;
    fusekit::problems warnings;
    fusekit::problem error;
    bool known = device_named(name, &dev, &warnings, &error);
    for (const fusekit::problem& warning : warnings)
        std::fprintf(stderr, "fuseasm: %s\n", warning.what.c_str());
    if (!known)
        std::fprintf(stderr, "fuseasm: %s\n", error.what.c_str());
    return dev;
}

// The file the output names, when it exists.
static bool identity_of(const char* path, file_identity* identity)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return false;
    *identity = {info.st_dev, info.st_ino};
    return true;
}

// Whether the output is the equations or a file they included, by identity:
// none of them is written over.
static bool output_is_an_input(const char* equations, const char* output)
{
    if (safe_output_is_input(equations, output))
        return true;
    file_identity target;
    return std::strcmp(output, "-") != 0 && identity_of(output, &target) && included_files.count(target) != 0;
}

// Writes the whole file, or nothing: a file is replaced only once all of it
// is written.
static int write_output(const char* name, const std::string& bytes)
{
    fusekit::problem error;
    if (safe_output_write_file(name, bytes, &error))
        return 0;
    report(name, 0, error.what);
    return 1;
}

int main(int argc, char** argv)
{
    asm_command run = read_asm_command(argc, argv);
    switch (run.action) {
    case ASM_HELP:
        return print_help();
    case ASM_VERSION:
        std::printf("fuseasm (fusekit) %s\n", FUSEKIT_VERSION);
        return 0;
    case ASM_USAGE:
        return usage(run.problem);
    case ASM_ASSEMBLE:
        break;
    }
    // A write past the file-size limit fails and is reported, not a silent death.
    safe_output_ignore_file_size_signal();
    const device* dev = named_device(run.device);
    if (!dev)
        return 2;
    take_preprocessor_messages();
    equation_lines read;
    fusekit::problem fault;
    if (!read_equation_lines(run.equations, &read, &fault)) {
        report_problem(fault, run.equations);
        return 1;
    }
    // The preprocessor's errors have been printed as it met them.
    if (preprocessor_errors() > 0)
        return 1;
    std::string jedec;
    if (!assemble(read, *dev, run.packed, &jedec, &fault)) {
        report_problem(fault, run.equations);
        return 1;
    }
    if (output_is_an_input(run.equations, run.output)) {
        report(run.output, 0, "output file is an input file");
        return 1;
    }
    return write_output(run.output, jedec);
}
