// The texts that name devices: the list of the known ones, the warning of a
// shared fuse count.
#include "jedconv/device_option.h"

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

const device* device_named(const std::string& name, std::string* error)
{
    if (const device* found = find_device(name))
        return found;
    std::string known;
    for (const device* one : all_devices())
        known += (known.empty() ? "" : ", ") + one->name;
    *error = "unknown device '" + name + "'; the known devices are " + known;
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
