// fusedec: prints the equations of a programmable logic array's fuse map,
// naming the pins from a C header when one is given.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fusedec/frontend/device_pins.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/equations.h"
#include "fusedec/frontend/fuse_device.h"
#include "fusedec/frontend/fuse_map.h"
#include "fusedec/frontend/header_pins.h"
#include "fusedec/frontend/input_files.h"
#include "fusedec/frontend/options.h"
#include "fusedec/frontend/rom_run.h"
#include "fusedec/frontend/signal_names.h"
#include "fusedec/frontend/verilog_output.h"
#include "safe_output/safe_output.h"

static int print_usage()
{
    std::printf("Usage: fusedec [-<header>] <input> [<output>]\n");
    return 0;
}

// What --help prints between the usage of both forms and the devices.
static const char HELP[] =
    "Prints the logic of a PAL's or GAL's fuses as equations with named pins.\n"
    "\n"
    "  --device=<name>  the device the fuses are from: one below, or as on the chip\n"
    "  --verilog, --verilog-inout  a Verilog module instead, with -inout inout ports\n"
    "  -<header>        a C header whose macros name pins, as #define CLK 1 does\n"
    "  <input>          a JEDEC file, packed fuse file or fuse map of a byte a fuse\n"
    "  <output>         the file for the equations; standard output without it\n"
    "  <image>          with --rom, the chip's reading: a word per address\n"
    "  --rom=<wiring>   the input is the chip read as a ROM, its pins wired to the\n"
    "                   reader as A0,A1,...:D0,D1,... (a pin number or name each)\n"
    "  --rom-low=<image>  a second reading, with the data lines pulled low\n"
    "  --help           print this help and end\n"
    "  --version        print the version and end\n"
    "Without --device, a JEDEC file is read as the device marked * for its fuse\n"
    "count, and a map of 2048 bytes as an array of 16 inputs and 8 outputs.\n"
    "Exit status: 1 after a fatal message or a failed write of equations, else 0.\n"
    "Manual page: fusedec(1), read with: man fusedec\n"
    "\n";

// The usage of both forms, what they mean and the devices: for --help, and
// for a command line that names a device but no input.
static int print_help()
{
    print_usage();
    std::printf("       fusedec --device=<name> [--verilog] [-<header>] <input> [<output>]\n");
    std::printf("       fusedec --device=<name> --rom=<wiring> [--rom-low=<image>] [-<header>]\n"
                "               <image> [<output>]\n");
    std::fputs(HELP, stdout);
    print_device_list();
    return 0;
}

// A refused option: the fatal message names it, and the usage line follows
// as the run ends, on the exit path the fatal message takes.
static void print_usage_at_exit()
{
    print_usage();
}

int main(int argc, char** argv)
{
    // A write past the file-size limit fails and is reported like any other.
    fusekit::output::safe_output_ignore_file_size_signal();
    char** args = argv + 1;
    int count = argc - 1;
    if (count == 0)
        return print_usage();
    // The options come first; a word among them that is no option is refused
    // before anything is read or written.
    fusedec_options options;
    std::string problem;
    int taken = read_options(count, args, &options, &problem);
    if (taken < 0) {
        std::atexit(print_usage_at_exit);
        report_msg(SEV_FATAL, "%s", problem.c_str());
    }
    if (options.help)
        return print_help();
    if (options.version) {
        std::printf("fusedec (fusekit) %s\n", FUSEKIT_VERSION);
        return 0;
    }
    args += taken;
    count -= taken;
    if (options.rom && options.verilog)
        report_msg(SEV_FATAL, "--rom and --verilog cannot be given together: a reading gives equations, not fuses");
    if (options.device)
        name_fuse_device(options.device);
    // Options alone: the usage line, or with a device what --help prints.
    if (count == 0)
        return fuse_device ? print_help() : print_usage();

    // Only the first word left can name the header; the header is read
    // before anything else, so its messages come first.
    const char* header_name = nullptr;
    if (args[0][0] == '-') {
        header_name = args[0] + 1;
        load_define_file(header_name);
        ++args;
        --count;
    }
    if (count == 0)
        return fuse_device ? print_help() : print_usage();

    if (options.rom)
        read_rom_run(options.rom, args[0], options.rom_low);
    else if (options.rom_low)
        report_msg(SEV_FATAL, "--rom-low needs --rom=WIRING: how the chip was wired to the reader");
    else
        read_fuse_map(args[0]);
    // A JEDEC file chose the device only now: the header's macros name its
    // pins in place of the array's numbers.
    if (fuse_device && !fuse_device_named && header_name)
        take_pin_names();
    const char* output_name = count > 1 ? args[1] : nullptr;
    refuse_output_over_input(output_name);
    if (options.verilog)
        make_verilog_module(args[0], output_name, options.verilog_inout);
    write_equations(output_name, header_name);
    free_signal_names();
    free_pin_names();
    // Lost equations must not pass for success.
    return out_failed ? 1 : 0;
}
