// check_devices: checks every description of the device library, and the
// list as a whole, when the kit is built; the build stops at a slip, with
// the message that names the device and the field. The programs, which then
// only read descriptions that passed, check them again only where
// assertions are on (the sanitizer build).
#include <cstdio>

#include "devices/device.h"
#include "devices/device_check.h"

using fusekit::devices::all_devices;
using fusekit::devices::check_device_list;

int main()
{
    fusekit::problem error;
    if (!check_device_list(all_devices(), &error)) {
        std::fprintf(stderr, "a device description is broken: %s\n", error.what.c_str());
        return 1;
    }
    return 0;
}
