// The device names of a program's --help, in groups and wrapped.
#include "devices/device_name_lines.h"

#include <algorithm>

namespace fusekit::devices {

std::string pin_count_group(const device& one)
{
    return std::to_string(one.pin_count) + " pins";
}

std::string device_name_lines(const std::vector<const device*>& devices, size_t width, device_group group)
{
    std::vector<std::string> labels;
    size_t label_width = 0;
    for (const device* one : devices) {
        const std::string label = group(*one);
        // The linear search keeps labels in first-seen order, which a sorted set would lose.
        if (std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(label);
        label_width = std::max(label_width, label.size());
    }

    std::string text;
    for (const std::string& label : labels) {
        // The first pass has already found the widest label, so this subtraction cannot wrap below
        // zero.
        const std::string head = "  " + label + ":" + std::string(label_width - label.size(), ' ');
        std::string line = head;
        bool line_has_a_name = false;
        for (const device* one : devices) {
            // The group function runs again here, so it must give a device the same label every
            // time, or the device is dropped or listed twice.
            if (group(*one) != label)
                continue;
            const std::string word = one->name + (one->default_for_count ? "*" : "");
            // The 1 is the space before the word: 27 characters plus 1 plus "GAL16V8*" makes 36,
            // which fits width 36 but wraps at 35. A line's first name skips the test, so no label
            // stands without a name.
            if (line_has_a_name && line.size() + 1 + word.size() > width) {
                text += line + "\n";
                line = std::string(head.size(), ' ');
            }
            line += " " + word;
            line_has_a_name = true;
        }
        text += line + "\n";
    }
    return text;
}

}  // namespace fusekit::devices
