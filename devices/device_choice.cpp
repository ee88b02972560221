// Choosing a device for a fuse count, and comparing devices by the logic
// their descriptions give: every field that reading the logic looks at, as
// device_fields.h lists them.
#include "devices/device_choice.h"
#include "devices/device_fields.h"

#include <algorithm>

namespace fusekit::devices {

bool device_reads_count(const device& dev, size_t count)
{
    return static_cast<size_t>(dev.fuse_count) == count ||
           std::find(dev.other_fuse_counts.begin(), dev.other_fuse_counts.end(), static_cast<int>(count)) !=
               dev.other_fuse_counts.end();
}

static bool same_mode_logic(const device_mode& a, const device_mode& b)
{
    return logic_fields_of(a) == logic_fields_of(b);
}

bool same_logic(const device& a, const device& b)
{
    return logic_fields_of(a) == logic_fields_of(b) &&
           std::equal(a.modes.begin(), a.modes.end(), b.modes.begin(), b.modes.end(), same_mode_logic);
}

const device* device_for_count(size_t count)
{
    const device* first = nullptr;
    const device* first_default = nullptr;
    for (const device* one : all_devices()) {
        if (!device_reads_count(*one, count))
            continue;
        if (one->default_for_count && static_cast<size_t>(one->fuse_count) == count)
            return one;
        if (!first)
            first = one;
        if (!first_default && one->default_for_count)
            first_default = one;
    }
    return first_default ? first_default : first;
}

std::vector<const device*> other_readings(const device& chosen, size_t count)
{
    std::vector<const device*> others;
    for (const device* one : all_devices())
        if (device_reads_count(*one, count) && !same_logic(chosen, *one))
            others.push_back(one);
    return others;
}

void warn_of_foreign_fuses(const device& dev, const std::vector<uint8_t>& fuses, problems* warnings)
{
    size_t own = static_cast<size_t>(dev.fuse_count);
    std::string fields;
    bool set = false;
    for (size_t fuse = own; fuse < fuses.size(); ++fuse) {
        if (fuses[fuse] == 0)
            continue;
        set = true;
        for (const fuse_field& field : dev.foreign_fields)
            if (fuse >= static_cast<size_t>(field.first) && fuse < static_cast<size_t>(field.first + field.count) &&
                fields.find(field.name) == std::string::npos)
                fields += (fields.empty() ? "" : ", ") + field.name;
    }
    if (set)
        warnings->push_back({"fuses past the " + dev.name + "'s " + std::to_string(own) + " are set" +
                                 (fields.empty() ? "" : " (" + fields + ")") + ", which a " + dev.name +
                                 " has not: they are left out",
                             "", 0});
}

}  // namespace fusekit::devices
