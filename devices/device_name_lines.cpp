// The device names of a program's --help, grouped by pin count and wrapped.
#include "devices/device_name_lines.h"

#include <algorithm>

std::string device_name_lines(const std::vector<const device*>& devices, size_t width)
{
    std::vector<int> pin_counts;
    for (const device* one : devices)
        if (std::find(pin_counts.begin(), pin_counts.end(), one->pin_count) == pin_counts.end())
            pin_counts.push_back(one->pin_count);

    std::string text;
    for (int pins : pin_counts) {
        const std::string head = "  " + std::to_string(pins) + " pins:";
        std::string line = head;
        bool line_has_a_name = false;
        for (const device* one : devices) {
            if (one->pin_count != pins)
                continue;
            const std::string word = one->name + (one->default_for_count ? "*" : "");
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
