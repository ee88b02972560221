// The list of every device the kit knows, gathered from the families of
// device_families.def, each description built and checked when first
// needed, and the lookups by name and by fuse count.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devices/device.h"
#include "devices/device_build.h"
#include "devices/device_check.h"

namespace fusekit::devices {

#define FAMILY(f) const device_family& f();
#include "devices/device_families.def"
#undef FAMILY

namespace {

using family_fn = const device_family& (*)();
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

// A family and those of its parts built so far.
struct built_family {
    const device_family* family = nullptr;
    std::vector<std::unique_ptr<const device>> parts;
};

// Family i, its table made on first use. The families and their parts live
// to the end of the process, which takes them whole: no destructor hands
// their blocks back one at a time at exit.
built_family& family_at(size_t i)
{
    static built_family* const families = new built_family[FAMILY_COUNT];
    built_family& one = families[i];
    if (!one.family) {
        one.family = &FAMILIES[i]();
        one.parts.resize(one.family->names.size());
    }
    return one;
}

// Part j of family i, built the first time it is asked for. The build checks
// every description (check_devices); where assertions are on, each part is
// checked again when it is built, and its name against the family's.
const device& part_at(size_t i, size_t j)
{
    built_family& one = family_at(i);
    if (!one.parts[j]) {
        auto part = std::make_unique<const device>(one.family->part(j));
#ifndef NDEBUG
        problem error;
        stop_unless(check_description(*part, &error), error);
        problem misnamed;
        misnamed.what = part->name + " is listed as " + one.family->names[j];
        stop_unless(part->name == one.family->names[j], misnamed);
#endif
        one.parts[j] = std::move(part);
    }
    return *one.parts[j];
}

}  // namespace

const std::vector<const device*>& all_devices()
{
    static const std::vector<const device*> list = [] {
        std::vector<const device*> devices;
        for (size_t i = 0; i < FAMILY_COUNT; ++i)
            for (size_t j = 0; j < family_at(i).parts.size(); ++j)
                devices.push_back(&part_at(i, j));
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
               // The casts matter because std::toupper is undefined for negative values, which a
               // plain char can hold.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

const device* find_device(const std::string& name)
{
    // Only the part of that name is built, and the families before its own
    // only as far as their tables of names.
    for (size_t i = 0; i < FAMILY_COUNT; ++i) {
        const std::vector<std::string>& names = family_at(i).family->names;
        for (size_t j = 0; j < names.size(); ++j)
            if (same_name(names[j], name))
                return &part_at(i, j);
    }
    all_devices();  // a name no device has: the whole list is checked all the same
    return nullptr;
}

std::vector<const device*> devices_with_fuse_count(int count)
{
    std::vector<const device*> found;
    for (const device* one : all_devices())
        if (one->fuse_count == count)
            found.push_back(one);
    // The stable form keeps list order behind the default.
    std::stable_partition(found.begin(), found.end(), [](const device* one) { return one->default_for_count; });
    for (const device* one : all_devices())
        if (std::find(one->other_fuse_counts.begin(), one->other_fuse_counts.end(), count) !=
            one->other_fuse_counts.end())
            found.push_back(one);
    return found;
}

}  // namespace fusekit::devices
