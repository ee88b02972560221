// jedconv(1)'s table of replacements against the descriptions, so the manual
// names every device under the GAL that -g writes for it as devices are
// added: the table between the marks in man/jedconv.1.in must be the one
// made here. On a difference the test prints the table to put there.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "devices/device.h"
#include "tests/program_runner.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;

namespace {

// One line per replacement, in the order the device list first names each,
// "none" for the devices that have none, the sources wrapped at 72
// columns: "GAL16V8     PAL16L8, PAL16R4, ...".
std::string replacements_table()
{
    std::vector<std::string> groups;
    for (const device* one : all_devices()) {
        std::string group = one->replacement.empty() ? "none" : one->replacement;
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    std::string table;
    for (const std::string& group : groups) {
        std::string line = group + std::string(12 - group.size(), ' ');
        bool first = true;
        for (const device* one : all_devices()) {
            if ((one->replacement.empty() ? "none" : one->replacement) != group)
                continue;
            std::string word = (first ? "" : ", ") + one->name;
            if (line.size() + word.size() > 72) {
                table += line + ",\n";
                line = std::string(12, ' ') + one->name;
            } else {
                line += word;
            }
            first = false;
        }
        table += line + "\n";
    }
    return table;
}

std::string manual_table()
{
    return lines_between(SOURCE_DIR "/man/jedconv.1.in",
                         ".\\\" The table of replacements begins here, made by tests/jedconv_manual_test.cpp.",
                         ".\\\" The table of replacements ends here.");
}

TEST(JedconvManual, TheReplacementTableIsTheDescriptions)
{
    EXPECT_EQ(replacements_table(), manual_table()) << "the table for man/jedconv.1.in:\n" << replacements_table();
}

}  // namespace
