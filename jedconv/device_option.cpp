// The texts that name devices: the list of the known ones, the warning of a
// shared fuse count.
#include "jedconv/device_option.h"

#include "devices/device_words.h"

using fusekit::devices::device;
using fusekit::devices::word_list;

namespace fusekit::jedconv {

// "2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8"
static std::string devices_of_count(size_t count, const device& taken, const std::vector<const device*>& others)
{
    std::vector<std::string> names = {taken.name};
    for (const device* one : others)
        names.push_back(one->name);
    return std::to_string(count) + " fuses fit the " + word_list(names, "and");
}

std::string shared_count_warning(size_t count, const device& taken, const std::vector<const device*>& others)
{
    return devices_of_count(count, taken, others) + "; read as a " + taken.name + " (--device=NAME names another)";
}

std::string shared_count_refusal(size_t count, const device& taken, const std::vector<const device*>& others)
{
    return devices_of_count(count, taken, others) + "; -g needs --device=NAME to say which one the file is of";
}

}  // namespace fusekit::jedconv
