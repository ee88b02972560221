// The list of every device the kit knows, gathered from the families of
// device_families.def and checked once, and the lookups by name and by fuse
// count.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "devices/device.h"
#include "devices/device_check.h"

namespace fusekit::devices {

#define FAMILY(f) const std::vector<device>& f();
#include "devices/device_families.def"
#undef FAMILY

namespace {

using family_fn = const std::vector<device>& (*)();
const family_fn FAMILIES[] = {
#define FAMILY(f) f,
#include "devices/device_families.def"
#undef FAMILY
};
constexpr size_t FAMILY_COUNT = sizeof FAMILIES / sizeof FAMILIES[0];

#ifndef NDEBUG
// A description with a slip is a fault of the kit's own: no program may read
// a file through it.
void stop_unless(bool sound, const problem& error)
{
    if (!sound) {
        std::fprintf(stderr, "fusekit: a device description is broken: %s\n", error.what.c_str());
        std::exit(EXIT_FAILURE);
    }
}
#endif

// Family i, built on first use. The build checks every description
// (check_devices); where assertions are on, each family is checked again
// when it is first built. A lookup by name builds the families only up to
// the one it finds, so that a program that names its device builds no more.
const std::vector<device>& checked_family(size_t i)
{
    const std::vector<device>& family = FAMILIES[i]();
#ifndef NDEBUG
    static bool checked[FAMILY_COUNT] = {};
    if (!checked[i]) {
        problem error;
        for (const device& one : family)
            stop_unless(check_description(one, &error), error);
        checked[i] = true;
    }
#endif
    return family;
}

}  // namespace

const std::vector<const device*>& all_devices()
{
    static const std::vector<const device*> list = [] {
        std::vector<const device*> devices;
        for (size_t i = 0; i < FAMILY_COUNT; ++i)
            for (const device& one : checked_family(i))
                devices.push_back(&one);
#ifndef NDEBUG
        // What holds of the list as a whole: names, defaults, replacements.
        problem error;
        stop_unless(check_whole_list(devices, &error), error);
#endif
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
    for (size_t i = 0; i < FAMILY_COUNT; ++i)
        for (const device& one : checked_family(i))
            if (same_name(one.name, name))
                return &one;
    all_devices();  // a name no device has: the whole list is checked all the same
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

}  // namespace fusekit::devices
