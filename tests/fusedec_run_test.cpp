// fusedec run end to end: command line, fuse-map checks, equation output and
// its destination, messages and exit status.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/constant_map_texts.h"
#include "tests/fuse_terms.h"
#include "tests/message_lines.h"
#include "tests/program_runner.h"

namespace {

const std::string ZEROS(2048, '\0');
const std::string ONES(2048, '\1');
const std::string TWOS(2048, '\2');

struct run_case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;  // made before the run
    std::string stdout_text;
    int status;
    std::string output_name = "";  // a file the run must leave ...
    std::string output_text = "";  // ... with this content
    std::string absent_name = "";  // a file the run must not create
};

class fusedec_run : public ::testing::TestWithParam<run_case> {};

TEST_P(fusedec_run, PrintsExactlyAndEndsWithItsStatus)
{
    const run_case& c = GetParam();
    scratch_dir dir;
    for (const auto& [name, bytes] : c.files)
        dir.write(name, bytes);
    run_result result = run_program(FUSEDEC_PATH, c.args, dir.path());
    EXPECT_EQ(result.output, c.stdout_text);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errors, "");
    if (!c.output_name.empty()) {
        ASSERT_TRUE(dir.exists(c.output_name));
        EXPECT_EQ(dir.read(c.output_name), c.output_text);
    }
    if (!c.absent_name.empty()) {
        EXPECT_FALSE(dir.exists(c.absent_name));
    }
}

const std::string USAGE = "Usage: fusedec [-<header>] <input> [<output>]\n";

// One output with an ordinary enable and two products, the others silent.
const std::string DESIGN = build_fuse_map("1 cs = 1\n1 = 1 2\n1 = ~4\n"
                                          "2 = 3 ~3\n"
                                          "3 cs = false\n3 = true\n");
// Output 3's constant enable is not shown because a product is live; outputs
// 4 to 8 have no live product, so their enable is their only line.
const std::string DESIGN_TEXT = "1 cs = 1\n1 = 1 2\n1 = ~4\n\n"
                                "2 = 3 ~3\n\n"
                                "3 = true\n\n"
                                "4 cs = true\n\n5 cs = true\n\n6 cs = true\n\n7 cs = true\n\n8 cs = true\n\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, fusedec_run,
    ::testing::Values(
        run_case{"no_arguments", {}, {}, USAGE, 0},
        run_case{"all_zero_map_to_stdout", {"map.bin"}, {{"map.bin", ZEROS}}, all_true_text(), 0},
        run_case{"all_ones_map_to_stdout", {"map.bin"}, {{"map.bin", ONES}}, all_false_text(), 0},
        // Bytes of 2 count as no fuse: every term is always true.
        run_case{"all_twos_map", {"map.bin"}, {{"map.bin", TWOS}}, all_true_text(), 0},
        run_case{"design_to_file", {"map.bin", "eq.txt"}, {{"map.bin", DESIGN}}, "", 0, "eq.txt",
                 DESIGN_TEXT},
        // Words after the output name are ignored.
        run_case{"extra_words_ignored", {"map.bin", "eq.txt", "more", "words"}, {{"map.bin", ONES}}, "",
                 0, "eq.txt", all_false_text(), "more"},
        run_case{"output_replaces_existing_file", {"map.bin", "eq.txt"},
                 {{"map.bin", ONES}, {"eq.txt", std::string(10000, 'x')}}, "", 0, "eq.txt",
                 all_false_text()},
        run_case{"map_one_byte_long", {"map.bin"}, {{"map.bin", ONES + "x"}},
                 warning_line("(0)", "File map.bin too long. Extra data ignored.") +
                     all_false_text(),
                 0},
        run_case{"map_one_byte_short", {"map.bin", "eq.txt"}, {{"map.bin", ONES.substr(1)}},
                 fatal_line("(0)", "File map.bin too short"), 1, "", "", "eq.txt"},
        run_case{"map_empty", {"map.bin", "eq.txt"}, {{"map.bin", ""}},
                 fatal_line("(0)", "File map.bin too short"), 1, "", "", "eq.txt"},
        run_case{"map_missing", {"nomap.bin", "eq.txt"}, {},
                 fatal_line("(0)", "Can't open input file nomap.bin"), 1, "", "", "eq.txt"},
        run_case{"map_is_a_directory", {".", "eq.txt"}, {},
                 fatal_line("(0)", "Can't open input file ."), 1, "", "", "eq.txt"},
        run_case{"map_is_an_empty_device", {"/dev/null", "eq.txt"}, {},
                 fatal_line("(0)", "File /dev/null too short"), 1, "", "", "eq.txt"},
        run_case{"output_cannot_be_created", {"map.bin", "nodir/eq.txt"}, {{"map.bin", ONES}},
                 error_line("(0)", "nodir/eq.txt: No such file or directory") +
                     fatal_line("(0)", "Can't create output file nodir/eq.txt"),
                 1},
        // A later word that begins with "-" is a file name, not a header.
        run_case{"dash_input_without_header", {"-", "-map.bin"}, {{"-map.bin", ONES}},
                 error_line("(0)", "Unable to open input file ") +
                     error_line("(0)", "Can't open define file ") + "#include \"\"\n\n" +
                     all_false_text(),
                 0},
        run_case{"missing_header_still_named", {"-nope.h", "map.bin"}, {{"map.bin", ONES}},
                 error_line("nope.h(0)", "Unable to open input file nope.h") +
                     error_line("nope.h(0)", "Can't open define file nope.h") +
                     "#include \"nope.h\"\n\n" + all_false_text(),
                 0},
        // The header is read before the usage line; no map is read.
        run_case{"lone_header_word", {"-pins.h"}, {{"pins.h", "#error stop here\n"}},
                 error_line("pins.h(1)", "stop here") + USAGE, 0},
        // Later messages keep the header's name and last line.
        run_case{"position_stays_after_header", {"-pins.h", "map.bin"},
                 {{"pins.h", "#define X 1\n\n"}, {"map.bin", ONES + "xx"}},
                 warning_line("pins.h(3)", "File map.bin too long. Extra data ignored.") +
                     "#include \"pins.h\"\n\n" + all_false_text(),
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An output device that is full: the loss shows only when the buffered
// equations are flushed; it is reported, and the status is 1.
TEST(fusedec_output, FullDeviceIsReported)
{
    scratch_dir dir;
    dir.write("map.bin", ZEROS);
    run_result to_file = run_program(FUSEDEC_PATH, {"map.bin", "/dev/full"}, dir.path());
    EXPECT_EQ(to_file.output, error_line("(0)", "Error writing output file"));
    EXPECT_EQ(to_file.status, 1);

    // With the equations on a full standard output, the report is lost too,
    // but the status still tells.
    run_result to_stdout = run_program(FUSEDEC_PATH, {"map.bin"}, dir.path(), "/dev/full");
    EXPECT_EQ(to_stdout.status, 1);
    EXPECT_EQ((std::vector<std::string>{"map.bin"}), list_files(dir.path()));
}

// A file whose length is 2048 or more but whose read gives less: the size of
// many kernel attribute files is a page, their content a few bytes.
TEST(fusedec_output, ShortReadOfALongFileIsFatal)
{
    const char* candidates[] = {"/sys/kernel/mm/transparent_hugepage/enabled",
                                "/sys/devices/system/cpu/online", "/sys/kernel/profiling"};
    for (const char* path : candidates) {
        struct stat info;
        if (stat(path, &info) != 0 || info.st_size < 2048 || access(path, R_OK) != 0)
            continue;
        scratch_dir dir;
        run_result result = run_program(FUSEDEC_PATH, {path, "eq.txt"}, dir.path());
        std::string too_long = info.st_size > 2048
                                   ? warning_line("(0)",
                                             std::string("File ") + path + " too long. Extra data ignored.")
                                   : "";
        EXPECT_EQ(result.output, too_long + fatal_line("(0)", "Can't read input file!!!"));
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(dir.exists("eq.txt"));
        return;
    }
    GTEST_SKIP() << "no file here reports a length beyond what it holds";
}

}  // namespace
