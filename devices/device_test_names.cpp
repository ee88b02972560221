// The names of devices, for the device library's tests.
#include "devices/device_test_names.h"

namespace fusekit::devices {

std::vector<std::string> device_names(const std::vector<const device*>& devices)
{
    std::vector<std::string> list;
    for (const device* one : devices)
        list.push_back(one->name);
    return list;
}

}  // namespace fusekit::devices
