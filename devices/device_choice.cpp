// Choosing a device for a fuse count, and comparing devices by the logic
// their descriptions give: every field that reading the logic looks at.
#include "devices/device_choice.h"

#include <algorithm>

// Filters the device list by fuse count, then picks one device or gathers those whose logic
// differs. device_reads_count is the gate for both device_for_count and other_readings, and the
// device from the first can be handed to the second with the same count. same_logic descends from
// device to mode to cell to configuration and stops at the first difference. foreign_fuses_warning
// stands apart, as it looks at fuse values and not only at their number.
bool device_reads_count(const device& dev, size_t count)
{
    return static_cast<size_t>(dev.fuse_count) == count ||
           std::find(dev.other_fuse_counts.begin(), dev.other_fuse_counts.end(), static_cast<int>(count)) !=
               dev.other_fuse_counts.end();
}

static bool same_config(const cell_config& a, const cell_config& b)
{
    return a.kind == b.kind && a.enable == b.enable && a.feedback == b.feedback && a.xor_split == b.xor_split &&
           a.reserved == b.reserved;
}

static bool same_cell(const output_cell& a, const output_cell& b)
{
    return a.pin == b.pin && a.first_row == b.first_row && a.rows == b.rows && a.config_fuse == b.config_fuse &&
           same_config(a.configs[0], b.configs[0]) && same_config(a.configs[1], b.configs[1]) &&
           a.polarity_fuse == b.polarity_fuse && a.fixed_polarity == b.fixed_polarity &&
           a.polarity_if_0 == b.polarity_if_0 && a.complement_pin == b.complement_pin;
}

static bool same_mode(const device_mode& a, const device_mode& b)
{
    // The sizes must match before the loop, which indexes both lists by the same i. Selects are
    // compared in order, so the same settings listed in another order count as different.
    if (a.selects.size() != b.selects.size())
        return false;
    for (size_t i = 0; i < a.selects.size(); ++i)
        if (a.selects[i].fuse != b.selects[i].fuse || a.selects[i].value != b.selects[i].value)
            return false;
    // The form of std::equal that takes both ends returns false for lists of unequal length, so
    // cells need no size check. The mode's name is left out, since it has no effect on the logic.
    return a.pins == b.pins && a.array_inputs == b.array_inputs &&
           std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), b.cells.end(), same_cell);
}

bool same_logic(const device& a, const device& b)
{
    return a.pin_count == b.pin_count && a.rows == b.rows && a.columns == b.columns &&
           a.row_disable_first == b.row_disable_first && a.reset_row == b.reset_row &&
           a.preset_row == b.preset_row &&
           std::equal(a.modes.begin(), a.modes.end(), b.modes.begin(), b.modes.end(), same_mode);
}

const device* device_for_count(size_t count)
{
    const device* first = nullptr;
    const device* first_default = nullptr;
    for (const device* one : all_devices()) {
        if (!device_reads_count(*one, count))
            continue;
        // An exact default ends the search wherever it stands in the list: for 5892 the PAL22V10
        // comes earlier and reads the count too, yet the GAL22V10 is returned.
        if (one->default_for_count && static_cast<size_t>(one->fuse_count) == count)
            return one;
        if (!first)
            first = one;
        // Kept only as a fallback, for a count that is listed in other_fuse_counts but is no
        // default's own.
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

std::string foreign_fuses_warning(const device& dev, const std::vector<uint8_t>& fuses)
{
    size_t own = static_cast<size_t>(dev.fuse_count);
    std::string fields;
    bool set = false;
    // A file no longer than the device's own count never enters this loop and gives no warning.
    for (size_t fuse = own; fuse < fuses.size(); ++fuse) {
        if (fuses[fuse] == 0)
            continue;
        set = true;
        // A field covers first up to but not including first + count. A set fuse that lies in none
        // of the fields still causes the warning, which then has no names in parentheses.
        for (const fuse_field& field : dev.foreign_fields)
            if (fuse >= static_cast<size_t>(field.first) && fuse < static_cast<size_t>(field.first + field.count) &&
                fields.find(field.name) == std::string::npos)
                fields += (fields.empty() ? "" : ", ") + field.name;
    }
    if (!set)
        return "";
    return "fuses past the " + dev.name + "'s " + std::to_string(own) + " are set" +
           (fields.empty() ? "" : " (" + fields + ")") + ", which a " + dev.name + " has not: they are left out";
}
