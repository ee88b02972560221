// Reading jedconv's command line: what each form of it asks for.
#include "jedconv/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row of the tables below pairs the words of a command line with what read_command_line must
// make of them. The helpers convert, compare and other build the rows, gtest hands them one at a
// time to the test body, and the body builds an argv from the words and checks the parsed command
// against the row. For a row whose action is neither a conversion nor a comparison the body stops
// after the action, so its remaining members are filler.
struct line_case {
    std::vector<std::string> words;  // after the program's name
    command_action action;
    // What the parsed command holds, "" for a null text; checked for
    // ACTION_CONVERT and ACTION_COMPARE only.
    bool to_gal;
    // The helpers fill these by position, so their braced lists must keep this order; as all five
    // are strings, a swap would still compile.
    std::string input, input_device, second, second_device, output;
};

// A std::string cannot be built from a null pointer, hence the test for it. The price is that a
// row cannot tell a missing device from the empty name that "--device=" gives.
std::string text_of(const char* text)
{
    return text ? text : "";
}

class ReadCommandLine : public ::testing::TestWithParam<line_case> {};

TEST_P(ReadCommandLine, GivesTheAction)
{
    const line_case& c = GetParam();
    std::vector<std::string> words = {"jedconv"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    // argv and the parsed command both point into words, so words must be complete before the
    // pointers are taken and must outlive the checks.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    // The null ends argv as it does for main, but is not counted: argc comes from words, not from
    // argv.
    argv.push_back(nullptr);
    command parsed = read_command_line(static_cast<int>(words.size()), argv.data());
    std::string shown = ::testing::PrintToString(c.words);
    EXPECT_EQ(c.action, parsed.action) << shown;
    if (c.action != ACTION_CONVERT && c.action != ACTION_COMPARE)
        return;
    EXPECT_EQ(c.to_gal, parsed.to_gal) << shown;
    EXPECT_EQ(c.input, text_of(parsed.input.path)) << shown;
    EXPECT_EQ(c.input_device, text_of(parsed.input.device)) << shown;
    EXPECT_EQ(c.second, text_of(parsed.second.path)) << shown;
    EXPECT_EQ(c.second_device, text_of(parsed.second.device)) << shown;
    EXPECT_EQ(c.output, text_of(parsed.output)) << shown;
}

// The second file stays "" because read_convert never sets it.
line_case convert(std::vector<std::string> words, bool to_gal, std::string input, std::string device,
                  std::string output)
{
    return {std::move(words), ACTION_CONVERT, to_gal, std::move(input), std::move(device), "", "", std::move(output)};
}

// The false and the last "" hold read_compare to leaving to_gal and output at their defaults.
line_case compare(std::vector<std::string> words, std::string first, std::string first_device, std::string second,
                  std::string second_device)
{
    return {std::move(words), ACTION_COMPARE, false, std::move(first), std::move(first_device), std::move(second),
            std::move(second_device), ""};
}

line_case other(std::vector<std::string> words, command_action action)
{
    return {std::move(words), action, false, "", "", "", "", ""};
}

// With "--device=PAL16R4 -g d.jed g.jed" argc is 5 and the option loop stops at index 3, which
// leaves the two file words needed.
INSTANTIATE_TEST_SUITE_P(
    Conversions, ReadCommandLine,
    ::testing::Values(convert({"in.jed", "out.bin"}, false, "in.jed", "", "out.bin"),
                      convert({"-g", "map.bin", "gal.jed"}, true, "map.bin", "", "gal.jed"),
                      convert({"-", "-"}, false, "-", "", "-"),
                      convert({"-g", "-", "-"}, true, "-", "", "-"),
                      convert({"--device=pal16r4", "dump.jed", "dump.bin"}, false, "dump.jed", "pal16r4", "dump.bin"),
                      convert({"--device=PAL16R4", "-g", "d.jed", "g.jed"}, true, "d.jed", "PAL16R4", "g.jed"),
                      convert({"-g", "--device=PAL16R4", "d.jed", "g.jed"}, true, "d.jed", "PAL16R4", "g.jed"),
                      // The name is looked up later, so an unknown one still parses.
                      convert({"--device=", "a", "b"}, false, "a", "", "b"),
                      convert({"--device=NONE", "a", "b"}, false, "a", "NONE", "b")));

// A device belongs only to the file after it, so GAL16V8 between the two names leaves the first
// file's device null.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, ReadCommandLine,
    ::testing::Values(compare({"--compare", "a.jed", "b.jed"}, "a.jed", "", "b.jed", ""),
                      compare({"--compare", "--device=PAL16R4", "a.jed", "b.jed"}, "a.jed", "PAL16R4", "b.jed", ""),
                      compare({"--compare", "a.jed", "--device=GAL16V8", "b.jed"}, "a.jed", "", "b.jed", "GAL16V8"),
                      compare({"--compare", "--device=PAL16R4", "a.bin", "--device=gal16v8", "b.bin"}, "a.bin",
                              "PAL16R4", "b.bin", "gal16v8"),
                      compare({"--compare", "-", "b.jed"}, "-", "", "b.jed", ""),
                      compare({"--compare", "a.jed", "-"}, "a.jed", "", "-", "")));

// A repeated option ends the option loop: in "-g -g a b" the second -g stays at index 2 of 5
// words, so three are left where two must be. "--device" without "=" is no option either and fails
// the same way.
INSTANTIATE_TEST_SUITE_P(
    Others, ReadCommandLine,
    ::testing::Values(other({"--help"}, ACTION_HELP), other({"--help", "a", "b"}, ACTION_HELP),
                      other({"--version"}, ACTION_VERSION), other({}, ACTION_USAGE), other({"in.jed"}, ACTION_USAGE),
                      other({"-g", "in.bin"}, ACTION_USAGE), other({"a", "b", "c"}, ACTION_USAGE),
                      other({"a", "-g", "b"}, ACTION_USAGE), other({"a", "b", "-g"}, ACTION_USAGE),
                      other({"a", "--device=PAL16L8", "b"}, ACTION_USAGE), other({"-g", "-g", "a", "b"}, ACTION_USAGE),
                      other({"--device=A", "--device=B", "a", "b"}, ACTION_USAGE),
                      other({"--device", "PAL16L8", "a", "b"}, ACTION_USAGE),
                      other({"--device", "a", "b"}, ACTION_USAGE), other({"-x", "a", "b"}, ACTION_USAGE),
                      other({"a", "--help"}, ACTION_USAGE), other({"-help"}, ACTION_USAGE),
                      other({"--versions"}, ACTION_USAGE), other({"--compare"}, ACTION_USAGE),
                      other({"--compare", "a.jed"}, ACTION_USAGE), other({"--compare", "a", "b", "c"}, ACTION_USAGE),
                      other({"--compare", "-g", "a", "b"}, ACTION_USAGE),
                      other({"--compare", "a", "b", "--device=PAL16L8"}, ACTION_USAGE),
                      other({"--compare", "--device=A", "--device=B", "a", "b"}, ACTION_USAGE),
                      other({"--compare", "-", "-"}, ACTION_USAGE), other({"a", "--compare", "b"}, ACTION_USAGE),
                      other({"-g", "--compare", "a", "b"}, ACTION_USAGE)));

}  // namespace
