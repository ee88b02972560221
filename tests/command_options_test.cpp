// The options of every program, end to end. For addhead and striphead,
// --help and --version are options only as the whole first word, and a word
// that merely looks like one names a file. fusedec's options come first, in
// any order, and a word that begins with "--" and is none of them is refused
// before anything is read or written.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuse_terms.h"
#include "tests/program_runner.h"

namespace {

struct option_case {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;  // made before the run
    std::string stdout_text;
    int status;
};

std::set<std::string> files_in(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

class command_options : public ::testing::TestWithParam<option_case> {};

// The whole standard output and the status; nothing on standard error, and
// no file created or removed in the working directory.
TEST_P(command_options, PrintsExactlyAndCreatesNothing)
{
    const option_case& c = GetParam();
    scratch_dir dir;
    for (const auto& [name, bytes] : c.files)
        dir.write(name, bytes);
    const std::set<std::string> before = files_in(dir.path());
    run_result result = run_program(c.program, c.args, dir.path());
    EXPECT_EQ(result.output, c.stdout_text);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(files_in(dir.path()), before);
}

// The help of a program as tests/help/ holds it.
std::string help_text(const std::string& program)
{
    std::ifstream in(SOURCE_DIR "/tests/help/" + program + ".txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string FUSEDEC_USAGE = "Usage: fusedec [-<header>] <input> [<output>]\n";

// A map whose only product is input 1 alone, and a header that names input 1.
const std::string INPUT_1_MAP = build_fuse_map("1 = 1\n");
const std::string CLK_HEADER = "#define CLK 1\n";
std::string input_1_equations(const std::string& header)
{
    std::string text = "#include \"" + header + "\"\n\n1 = CLK\n\n";
    for (int output = 2; output <= 8; ++output)
        text += std::to_string(output) + " cs = true\n\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Options, command_options,
    ::testing::Values(
        // What --help prints: program_help_test. Here: the words after it are
        // not looked at, and nothing is created.
        option_case{"fusedec_help_before_a_map", FUSEDEC_PATH, {"--help", "map.bin", "eq.txt"},
                    {{"map.bin", INPUT_1_MAP}}, help_text("fusedec"), 0},
        option_case{"fusedec_version", FUSEDEC_PATH, {"--version"}, {},
                    "fusedec (fusekit) " FUSEKIT_VERSION "\n", 0},
        // Words after the option are not looked at: no map is read.
        option_case{"fusedec_version_before_a_map", FUSEDEC_PATH, {"--version", "map.bin", "eq.txt"},
                    {{"map.bin", INPUT_1_MAP}}, "fusedec (fusekit) " FUSEKIT_VERSION "\n", 0},
        // A word with one "-" names a header; one that begins with "--" is an
        // option or refused, wherever among the options it stands, and a header
        // whose name begins with "-" is named with a path.
        option_case{"fusedec_single_dash_help_is_a_header", FUSEDEC_PATH, {"-help", "map.bin"},
                    {{"help", CLK_HEADER}, {"map.bin", INPUT_1_MAP}}, input_1_equations("help"), 0},
        option_case{"fusedec_longer_word_is_refused", FUSEDEC_PATH, {"--helpx", "map.bin"},
                    {{"-helpx", CLK_HEADER}, {"map.bin", INPUT_1_MAP}},
                    "**Fatal** (0): Unknown option --helpx\n\a" + FUSEDEC_USAGE, 1},
        option_case{"fusedec_misspelt_device_is_refused", FUSEDEC_PATH, {"--devcie=PAL16R4", "map.bin", "eq.txt"},
                    {{"map.bin", INPUT_1_MAP}}, "**Fatal** (0): Unknown option --devcie=PAL16R4\n\a" + FUSEDEC_USAGE,
                    1},
        option_case{"fusedec_unknown_after_device_is_refused", FUSEDEC_PATH,
                    {"--device=PAL16L8", "--verbose", "-pins.h", "map.bin", "eq.txt"},
                    {{"pins.h", "#error not to be read\n"}, {"map.bin", INPUT_1_MAP}},
                    "**Fatal** (0): Unknown option --verbose\n\a" + FUSEDEC_USAGE, 1},
        option_case{"fusedec_device_without_a_value", FUSEDEC_PATH, {"--device", "PAL16L8", "map.bin"},
                    {{"map.bin", INPUT_1_MAP}},
                    "**Fatal** (0): Option --device needs a value: --device=<name>\n\a" + FUSEDEC_USAGE, 1},
        option_case{"fusedec_help_with_a_value", FUSEDEC_PATH, {"--help=all"}, {},
                    "**Fatal** (0): Option --help takes no value\n\a" + FUSEDEC_USAGE, 1},
        // Options with nothing after them draw the usage line, as no words do.
        option_case{"fusedec_options_alone", FUSEDEC_PATH, {"--verilog"}, {}, FUSEDEC_USAGE, 0},
        option_case{"fusedec_version_after_device", FUSEDEC_PATH, {"--device=PAL16R4", "--version", "map.bin"},
                    {{"map.bin", INPUT_1_MAP}}, "fusedec (fusekit) " FUSEKIT_VERSION "\n", 0},
        option_case{"fusedec_dash_header_named_by_a_path", FUSEDEC_PATH, {"-./-helpx", "map.bin"},
                    {{"-helpx", CLK_HEADER}, {"map.bin", INPUT_1_MAP}}, input_1_equations("./-helpx"), 0},
        // Only the first word left can be the header: after it the map.
        option_case{"fusedec_help_after_a_header_is_the_map", FUSEDEC_PATH, {"-pins.h", "--help"},
                    {{"pins.h", CLK_HEADER}},
                    "**Fatal** pins.h(2): Can't open input file --help\n\a", 1},

        option_case{"addhead_help_before_a_file", ADDHEAD_PATH, {"--help", "code.bin"},
                    {{"code.bin", "data"}}, help_text("addhead"), 0},
        option_case{"addhead_version", ADDHEAD_PATH, {"--version"}, {},
                    "addhead (fusekit) " FUSEKIT_VERSION "\n", 0},
        // Only the exact word: anything else is the file to wrap.
        option_case{"addhead_other_case_is_a_file", ADDHEAD_PATH, {"--HELP"}, {},
                    "Unable to open input file --HELP\n", 1},

        // Alone, either word would otherwise draw the usage line.
        option_case{"striphead_help", STRIPHEAD_PATH, {"--help"}, {}, help_text("striphead"), 0},
        option_case{"striphead_help_before_files", STRIPHEAD_PATH, {"--help", "in.$", "out.bin"},
                    {{"in.$", "not an image"}}, help_text("striphead"), 0},
        option_case{"striphead_version", STRIPHEAD_PATH, {"--version"}, {},
                    "striphead (fusekit) " FUSEKIT_VERSION "\n", 0},
        option_case{"striphead_version_before_files", STRIPHEAD_PATH, {"--version", "in.$", "out.bin"},
                    {{"in.$", "not an image"}}, "striphead (fusekit) " FUSEKIT_VERSION "\n", 0},
        option_case{"striphead_near_miss_is_the_input", STRIPHEAD_PATH, {"--versions", "out.bin"}, {},
                    "Unable to open input file --versions\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
