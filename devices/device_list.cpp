// The list of every device the kit knows, gathered from the families of
// device_families.def and checked once, and the lookups by name and by fuse
// count.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "devices/device.h"
#include "devices/device_check.h"

#define FAMILY(f) const std::vector<device>& f();
#include "devices/device_families.def"
#undef FAMILY

const std::vector<const device*>& all_devices()
{
    static const std::vector<const device*> list = [] {
        std::vector<const device*> devices;
        for (const std::vector<device>* family : {
#define FAMILY(f) &f(),
#include "devices/device_families.def"
#undef FAMILY
             })
            for (const device& one : *family)
                devices.push_back(&one);
        // A description with a slip is a fault of the kit's own: no program
        // may read a file through it.
        std::string error = device_list_error(devices);
        if (!error.empty()) {
            std::fprintf(stderr, "fusekit: a device description is broken: %s\n", error.c_str());
            std::exit(EXIT_FAILURE);
        }
        return devices;
    }();
    return list;
}

static bool same_name(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

const device* find_device(const std::string& name)
{
    for (const device* one : all_devices())
        if (same_name(one->name, name))
            return one;
    return nullptr;
}

std::vector<const device*> devices_with_fuse_count(int count)
{
    std::vector<const device*> found;
    for (const device* one : all_devices())
        if (one->fuse_count == count)
            found.push_back(one);
    std::stable_partition(found.begin(), found.end(), [](const device* one) { return one->default_for_count; });
    for (const device* one : all_devices())
        if (std::find(one->other_fuse_counts.begin(), one->other_fuse_counts.end(), count) !=
            one->other_fuse_counts.end())
            found.push_back(one);
    return found;
}
