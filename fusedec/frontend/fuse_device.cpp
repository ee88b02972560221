// The device in effect: chosen by name, listed for --help, and its fuses
// read as logic.
#include "fusedec/frontend/fuse_device.h"

#include <cstdio>

#include "devices/device_marking.h"
#include "devices/device_name_lines.h"
#include "devices/device_words.h"
#include "fusedec/frontend/diagnostics.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_name_lines;
using fusekit::devices::marking_match;
using fusekit::devices::match_marking;
using fusekit::devices::pin_count_group;
using fusekit::devices::read_device_logic;
using fusekit::devices::unknown_device_text;

// Null makes read_fuse_map and write_equations work on the plain array, unless the input is JEDEC
// text, whose count then sets the device.
const device* fuse_device = nullptr;
bool fuse_device_named = false;
std::vector<uint8_t> device_fuses;
device_logic fuse_logic;

void name_fuse_device(const char* name)
{
    marking_match match = match_marking(name);
    fuse_device = match.dev;
    if (!fuse_device) {
        // The text every program gives, as a sentence of fusedec's.
        std::string text = unknown_device_text(name, match);
        text[0] = 'U';
        report_msg(SEV_FATAL, "%s", text.c_str());
    }
    // A chip's marking names its device: the user sees which one was taken.
    if (!match.exact)
        report_msg(SEV_WARNING, "Device %s read as %s", name, fuse_device->name.c_str());
    fuse_device_named = true;
}

void print_device_list()
{
    std::printf("Devices (any letter case; * the default for a JEDEC file of its fuse count):\n");
    std::fputs(device_name_lines(all_devices(), 79, pin_count_group).c_str(), stdout);
}

void decode_device_fuses(const char* input_name)
{
    fusekit::problem error;
    if (!read_device_logic(*fuse_device, device_fuses, &fuse_logic, &error))
        report_msg(SEV_FATAL, "%s: %s", input_name, error.what.c_str());
}
