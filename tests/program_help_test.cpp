// --help of every program, end to end: the whole text against the one
// expected in tests/help/, and the parts every help must have whatever its
// wording: every word of the usage forms explained on a line of its own, the
// exit statuses, the manual page, lines that fit a terminal, and every
// device of the kit in its group.
#include <algorithm>
#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "devices/device.h"
#include "tests/program_runner.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;

namespace {

struct help_case {
    const char* name;
    const char* program;
};

class program_help : public ::testing::TestWithParam<help_case> {};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The options and operands of a usage form: "-g", "--device=NAME",
// "--device=<name>", "-<header>", "<in file>"; brackets and blanks part them,
// but for the blanks inside "<...>".
std::vector<std::string> usage_words(const std::string& form)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < form.size();) {
        if (form[at] == ' ' || form[at] == '[' || form[at] == ']') {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < form.size() && form[end] != ' ' && form[end] != '[' && form[end] != ']') {
            if (form[end] == '<' && form.find('>', end) != std::string::npos)
                end = form.find('>', end);
            ++end;
        }
        words.push_back(form.substr(at, end - at));
        at = end;
    }
    return words;
}

run_result help_of(const help_case& c)
{
    scratch_dir dir;
    return run_program(c.program, {"--help"}, dir.path());
}

TEST_P(program_help, PrintsTheExpectedTextWhole)
{
    const help_case& c = GetParam();
    const std::string expected = read_file(SOURCE_DIR "/tests/help/" + std::string(c.name) + ".txt");
    ASSERT_FALSE(expected.empty()) << "no tests/help/" << c.name << ".txt";
    run_result run = help_of(c);
    EXPECT_EQ(expected, run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.errors);
}

// Lines of at most 79 characters, to read on a classic terminal; the help
// is as long as its lists of devices, which grow with the kit.
TEST_P(program_help, LinesFitTheWidthOfATerminal)
{
    const std::vector<std::string> lines = lines_of(help_of(GetParam()).output);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 79u) << line;
}

// Each option and operand of the usage forms (the first line and those
// after it that begin with blanks) is explained on a line that begins with
// it, alone or in a list ("  <a>, <b>  ..."), as are --help and --version;
// and the help names the exit statuses and the manual page, which exists.
TEST_P(program_help, ExplainsEveryWordOfTheUsage)
{
    const help_case& c = GetParam();
    const std::vector<std::string> lines = lines_of(help_of(c).output);
    ASSERT_FALSE(lines.empty());
    const std::string usage_start = "Usage: " + std::string(c.name) + " ";
    ASSERT_EQ(usage_start, lines[0].substr(0, usage_start.size()));

    std::vector<std::string> words = {"--help", "--version"};
    for (size_t i = 0; i < lines.size() && (i == 0 || lines[i].compare(0, 7, "       ") == 0); ++i) {
        const std::string form = lines[i].substr(lines[i].find(c.name) + std::string(c.name).size());
        for (const std::string& one : usage_words(form))
            if (std::find(words.begin(), words.end(), one) == words.end())
                words.push_back(one);
    }
    // The words a line explains: "  <a>, <b>    two files" explains <a> and <b>.
    std::vector<std::string> explained;
    for (const std::string& line : lines) {
        if (line.compare(0, 2, "  ") != 0 || line[2] == ' ')
            continue;
        const size_t gap = line.find("  ", 2);
        std::istringstream listed(line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2));
        for (std::string one; std::getline(listed, one, ',');)
            if (one.find_first_not_of(' ') != std::string::npos)
                explained.push_back(one.substr(one.find_first_not_of(' ')));
    }
    for (const std::string& one : words)
        EXPECT_NE(explained.end(), std::find(explained.begin(), explained.end(), one)) << "no line explains " << one;

    bool has_exit_status = false, has_manual_page = false;
    const std::string page = std::string(c.name) + "(1)";
    for (const std::string& line : lines) {
        has_exit_status = has_exit_status || line.compare(0, 12, "Exit status:") == 0;
        has_manual_page = has_manual_page || line.compare(0, 13 + page.size(), "Manual page: " + page) == 0;
    }
    EXPECT_TRUE(has_exit_status);
    EXPECT_TRUE(has_manual_page);
    EXPECT_TRUE(std::ifstream(SOURCE_DIR "/man/" + std::string(c.name) + ".1.in").good());
}

// The groups of a help's device list: each label with the names under it,
// "*" taken off, from the first line that ends in ":" on.
std::map<std::string, std::vector<std::string>> device_groups(const std::string& help)
{
    std::map<std::string, std::vector<std::string>> groups;
    bool listing = false;
    std::string label;
    for (const std::string& line : lines_of(help)) {
        if (!listing) {
            listing = !line.empty() && line.back() == ':';
            continue;
        }
        std::string names = line;
        if (line.compare(0, 3, "   ") != 0) {  // "  20 pins: PAL16L8* ...", a group's first line
            size_t colon = line.find(':');
            label = line.substr(2, colon - 2);
            names = line.substr(colon + 1);
        }
        std::istringstream words(names);
        for (std::string word; words >> word;)
            groups[label].push_back(word.back() == '*' ? word.substr(0, word.size() - 1) : word);
    }
    return groups;
}

// The lists name every device of the library, in the library's order,
// fusedec's by pin count and jedconv's under the GAL that -g writes.
TEST(ProgramHelp, ListsEveryDeviceInItsGroup)
{
    const struct {
        const char* program;
        std::string (*group)(const device&);
    } cases[] = {
        {FUSEDEC_PATH, [](const device& one) { return std::to_string(one.pin_count) + " pins"; }},
        {JEDCONV_PATH, [](const device& one) { return one.replacement.empty() ? std::string("none") : one.replacement; }},
    };
    for (const auto& c : cases) {
        scratch_dir dir;
        std::map<std::string, std::vector<std::string>> expected;
        for (const device* one : all_devices())
            expected[c.group(*one)].push_back(one->name);
        std::map<std::string, std::vector<std::string>> listed =
            device_groups(run_program(c.program, {"--help"}, dir.path()).output);
        EXPECT_EQ(expected, listed) << c.program;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, program_help,
                         ::testing::Values(help_case{"fusedec", FUSEDEC_PATH}, help_case{"jedconv", JEDCONV_PATH},
                                           help_case{"fuseasm", FUSEASM_PATH},
                                           help_case{"addhead", ADDHEAD_PATH}, help_case{"striphead", STRIPHEAD_PATH}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
