// Choosing a device for a fuse count, and comparing devices by the logic
// their descriptions give: every field that reading the logic looks at, as
// device_fields.h lists them.
#include "devices/device_choice.h"
#include "devices/device_fields.h"
#include "devices/device_words.h"

#include <algorithm>

namespace fusekit::devices {

// Settles which devices can read a file, going by its fuse count, and whether two devices treat
// their fuses alike. Matching a count and wording a refusal both draw on fuse_counts_read, so they
// agree on the counts a device takes. With no device named, device_for_count walks the device list
// for the best match, and other_readings walks it again for devices whose logic differs from the
// choice. warn_of_foreign_fuses looks at the fuse values themselves, past the device's own count.
std::vector<int> fuse_counts_read(const device& dev)
{
    std::vector<int> counts = {dev.fuse_count};
    counts.insert(counts.end(), dev.other_fuse_counts.begin(), dev.other_fuse_counts.end());
    return counts;
}

std::string fuse_counts_text(const device& dev)
{
    std::vector<std::string> counts;
    for (int one : fuse_counts_read(dev))
        counts.push_back(std::to_string(one));
    return word_list(counts, "or");
}

bool device_reads_count(const device& dev, size_t count)
{
    // Compared as sizes: a count past an int's range is no device's, not
    // the count it would wrap to.
    for (int one : fuse_counts_read(dev))
        if (static_cast<size_t>(one) == count)
            return true;
    return false;
}

bool fuse_count_readable(const device* named, size_t count, const std::string& digits, problem* refusal)
{
    // failed is reached only when no device reads the count, so *refusal stays untouched on
    // success.
    if (!named)
        return device_for_count(count) || failed(refusal, "fuse count " + digits + " fits no device");
    if (device_reads_count(*named, count))
        return true;
    return failed(refusal, "fuse count " + digits + " is not the " + named->name + "'s " + fuse_counts_text(*named));
}

static bool same_mode_logic(const device_mode& a, const device_mode& b)
{
    return logic_fields_of(a) == logic_fields_of(b);
}

bool same_logic(const device& a, const device& b)
{
    // The four-iterator form of std::equal also compares the lengths, so a device with one mode
    // fewer differs, and modes are matched by position.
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
        // A default whose own count this is wins at once, wherever it stands in the list. For 5828
        // that is the PAL22V10, although the GAL22V10 reads 5828 too.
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
    // chosen drops out by itself, since its logic equals its own.
    for (const device* one : all_devices())
        if (device_reads_count(*one, count) && !same_logic(chosen, *one))
            others.push_back(one);
    return others;
}

void warn_of_foreign_fuses(const device& dev, const std::vector<uint8_t>& fuses, problems* warnings)
{
    size_t own = static_cast<size_t>(dev.fuse_count);
    std::string fields;
    // Kept apart from fields, because a set fuse may lie in no foreign field: the warning is then
    // given without names.
    bool set = false;
    // With no more fuses than the device's own the loop never runs, and no warning is added.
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
