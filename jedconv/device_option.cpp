// The texts that name devices: the list of the known ones, the warning of a
// shared fuse count.
#include "jedconv/device_option.h"

#include "devices/device_marking.h"

// "A, B and C"
static std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

static std::vector<std::string> names_of(const std::vector<const device*>& devices)
{
    std::vector<std::string> names;
    for (const device* one : devices)
        names.push_back(one->name);
    return names;
}

const device* device_named(const std::string& name, std::string* note, std::string* error)
{
    marking_match match = match_marking(name);
    note->clear();
    if (match.dev && !match.exact)
        *note = "device '" + name + "' read as " + match.dev->name;
    if (match.dev)
        return match.dev;
    std::string known;
    for (const device* one : all_devices())
        known += (known.empty() ? "" : ", ") + one->name;
    std::string near;
    if (!match.nearest.empty()) {
        std::vector<std::string> names = names_of(match.nearest);
        std::string last = names.back();
        names.pop_back();
        near = " (did you mean " + (names.empty() ? last : listed(names) + " or " + last) + "?)";
    }
    *error = "unknown device '" + name + "'" + near + "; the known devices are " + known;
    return nullptr;
}

// "2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8"
static std::string devices_of_count(size_t count, const device& taken, const std::vector<const device*>& others)
{
    std::vector<std::string> names = {taken.name};
    for (const device* one : others)
        names.push_back(one->name);
    return std::to_string(count) + " fuses fit the " + listed(names);
}

std::string shared_count_warning(size_t count, const device& taken, const std::vector<const device*>& others)
{
    return devices_of_count(count, taken, others) + "; read as a " + taken.name + " (--device=NAME names another)";
}

std::string shared_count_refusal(size_t count, const device& taken, const std::vector<const device*>& others)
{
    return devices_of_count(count, taken, others) + "; -g needs --device=NAME to say which one the file is of";
}
