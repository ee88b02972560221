// Reading fusedec's options: which words they take, what they set, and the
// message that refuses a word.
#include "fusedec/frontend/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct options_case {
    std::vector<std::string> words;
    int taken;            // -1 when a word is refused
    std::string device;   // "" for none
    bool help;
    bool version;
    std::string problem;  // the refusal, "" when none
};

class ReadOptions : public ::testing::TestWithParam<options_case> {};

TEST_P(ReadOptions, TakesTheOptionWords)
{
    const options_case& c = GetParam();
    std::vector<std::string> words = c.words;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    fusedec_options options;
    std::string problem;
    int taken = read_options(static_cast<int>(argv.size()), argv.data(), &options, &problem);
    std::string shown = ::testing::PrintToString(c.words);
    EXPECT_EQ(c.taken, taken) << shown;
    EXPECT_EQ(c.problem, problem) << shown;
    if (taken < 0)
        return;
    EXPECT_EQ(c.device, options.device ? options.device : "") << shown;
    EXPECT_EQ(c.help, options.help) << shown;
    EXPECT_EQ(c.version, options.version) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ReadOptions,
    ::testing::Values(
        // The options end at the first word without "--": a header word or the input.
        options_case{{"map.bin", "eq.txt"}, 0, "", false, false, ""},
        options_case{{"--device=PAL16R4", "-pins.h", "r4.jed"}, 1, "PAL16R4", false, false, ""},
        options_case{{"-", "--device=PAL16R4"}, 0, "", false, false, ""},
        // In any order; the last --device is the one in effect.
        options_case{{"--device=PAL16R4", "--help", "r4.jed"}, 2, "PAL16R4", true, false, ""},
        options_case{{"--device=PAL16R4", "--device=GAL16V8", "g.jed"}, 2, "GAL16V8", false, false, ""},
        options_case{{"--device=", "x.jed"}, 1, "", false, false, ""},
        // --help and --version leave the words after them unread, options or not.
        options_case{{"--help", "--devcie=PAL16R4"}, 1, "", true, false, ""},
        options_case{{"--version", "--help"}, 1, "", false, true, ""},
        // Words that begin with "--" and are no option.
        options_case{{"--devcie=PAL16R4", "r4.jed"}, -1, "", false, false, "Unknown option --devcie=PAL16R4"},
        options_case{{"--device=PAL16R4", "--helpx", "r4.jed"}, -1, "", false, false, "Unknown option --helpx"},
        options_case{{"--", "-pins.h", "r4.jed"}, -1, "", false, false, "Unknown option --"},
        options_case{{"--HELP"}, -1, "", false, false, "Unknown option --HELP"},
        options_case{{"--device", "PAL16R4", "r4.jed"}, -1, "", false, false,
                     "Option --device needs a value: --device=<name>"},
        options_case{{"--version=2"}, -1, "", false, false, "Option --version takes no value"}));

}  // namespace
