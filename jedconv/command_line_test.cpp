// Reading jedconv's command line: what each form of it asks for.
#include "jedconv/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct line_case {
    std::vector<std::string> words;  // after the program's name
    command_action action;
    bool to_gal;
    std::string input, output;
};

class ReadCommandLine : public ::testing::TestWithParam<line_case> {};

TEST_P(ReadCommandLine, GivesTheAction)
{
    const line_case& c = GetParam();
    std::vector<std::string> words = {"jedconv"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    command parsed = read_command_line(static_cast<int>(words.size()), argv.data());
    std::string shown = ::testing::PrintToString(c.words);
    EXPECT_EQ(c.action, parsed.action) << shown;
    if (c.action != ACTION_CONVERT)
        return;
    EXPECT_EQ(c.to_gal, parsed.to_gal) << shown;
    EXPECT_EQ(c.input, parsed.input) << shown;
    EXPECT_EQ(c.output, parsed.output) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadCommandLine,
    ::testing::Values(line_case{{"in.jed", "out.bin"}, ACTION_CONVERT, false, "in.jed", "out.bin"},
                      line_case{{"-g", "map.bin", "gal.jed"}, ACTION_CONVERT, true, "map.bin", "gal.jed"},
                      line_case{{"-", "-"}, ACTION_CONVERT, false, "-", "-"},
                      line_case{{"-g", "-", "-"}, ACTION_CONVERT, true, "-", "-"},
                      line_case{{"--help"}, ACTION_HELP, false, "", ""},
                      line_case{{"--help", "a", "b"}, ACTION_HELP, false, "", ""},
                      line_case{{"--version"}, ACTION_VERSION, false, "", ""},
                      line_case{{}, ACTION_USAGE, false, "", ""},
                      line_case{{"in.jed"}, ACTION_USAGE, false, "", ""},
                      line_case{{"-g", "in.bin"}, ACTION_USAGE, false, "", ""},
                      line_case{{"a", "b", "c"}, ACTION_USAGE, false, "", ""},
                      line_case{{"a", "-g", "b"}, ACTION_USAGE, false, "", ""},
                      line_case{{"-x", "a", "b"}, ACTION_USAGE, false, "", ""},
                      line_case{{"a", "--help"}, ACTION_USAGE, false, "", ""},
                      line_case{{"-help"}, ACTION_USAGE, false, "", ""},
                      line_case{{"--versions"}, ACTION_USAGE, false, "", ""}));

}  // namespace
