// Naming a device's pins from the macros of a header. The warnings tell a
// user whose header was written for the array's numbers, or names pins the
// device lacks, why a name does not show.
#include "fusedec/frontend/device_pins.h"

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"

using fusekit::devices::device;
using fusekit::devices::PIN_POWER;

std::vector<std::string> pin_names;

std::string pin_name(int pin)
{
    if (pin < static_cast<int>(pin_names.size()) && !pin_names[static_cast<size_t>(pin)].empty())
        return pin_names[static_cast<size_t>(pin)];
    return std::to_string(pin);
}

int16_t device_pin_callback(const char* name, const char* body, int16_t kind)
{
    if (kind != 0)
        return 0;
    const char* end;
    uint16_t pin = static_cast<uint16_t>(str_to_long(body, &end, 10));
    if (*end == '>') {
        // "N>M", ">M" or "N>": the array's numbers, which name no pin here.
        str_to_long(end + 1, &end, 10);
        if (*end == '\0' && name[0] != '\0')
            report_msg(SEV_WARNING, "'%s' is %s in the array's numbering; name a pin of the %s by its number",
                       name, body, fuse_device->name.c_str());
        return 0;
    }
    if (*end != '\0' || pin == 0 || name[0] == '\0')
        return 0;
    const device& dev = *fuse_device;
    if (pin > dev.pin_count) {
        report_msg(SEV_WARNING, "'%s' names pin %u, but the %s has %d pins", name, pin, dev.name.c_str(),
                   dev.pin_count);
        return 0;
    }
    // Every mode of a device has its power pins where the others have them.
    if (dev.modes[0].pins[pin - 1] == PIN_POWER) {
        report_msg(SEV_WARNING, "'%s' names pin %u, a power pin of the %s", name, pin, dev.name.c_str());
        return 0;
    }
    pin_names.resize(static_cast<size_t>(dev.pin_count) + 1);
    if (pin_names[pin].empty())
        pin_names[pin] = name;
    return 0;
}

void free_pin_names()
{
    pin_names.clear();
}
