// fusedec's equation file under the ways it can go wrong: an output that is
// one of its own inputs by any name, a write stopped by the file-size limit
// or a full disk, and the file it replaces, through links and with its mode.
// Each case checks the messages, the status and the bytes of every file.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/constant_map_texts.h"
#include "tests/message_lines.h"
#include "tests/program_runner.h"

namespace {

const std::string FUSEDEC = FUSEDEC_PATH;
const std::string ZEROS(2048, '\0');
const std::string PINS = "#define A 1\n";
const std::string OLD_EQUATIONS = "older equations\n";

// The bytes of every plain file in dir, by name.
std::map<std::string, std::string> contents(const scratch_dir& dir)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : list_files(dir.path()))
        if (name.find(" -> ") == std::string::npos && name.back() != '/')
            files[name] = dir.read(name);
    return files;
}

struct input_case {
    const char* what;
    std::function<void(const scratch_dir&)> setup;  // after map.bin and pins.h are written
    std::vector<std::string> args;
    std::string output;
};

class FusedecOutputOverInput : public ::testing::TestWithParam<input_case> {};

// Refused before anything is created: every file and link stays as it was.
TEST_P(FusedecOutputOverInput, IsFatalAndChangesNothing)
{
    const input_case& c = GetParam();
    scratch_dir dir;
    dir.write("map.bin", ZEROS);
    dir.write("pins.h", PINS);
    std::filesystem::create_directory(dir.file("sub"));
    c.setup(dir);
    const std::vector<std::string> files_before = list_files(dir.path());
    const std::map<std::string, std::string> bytes_before = contents(dir);

    run_result run = run_program(FUSEDEC, c.args, dir.path());
    EXPECT_EQ(c.output, run.output) << c.what;
    EXPECT_EQ(1, run.status) << c.what;
    EXPECT_EQ("", run.errors) << c.what;
    EXPECT_EQ(files_before, list_files(dir.path())) << c.what;
    EXPECT_EQ(bytes_before, contents(dir)) << c.what;
}

void no_more(const scratch_dir&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, FusedecOutputOverInput,
    ::testing::Values(
        input_case{"the map itself", no_more, {"map.bin", "map.bin"},
                   fatal_line("(0)", "Output file map.bin is an input file")},
        input_case{"the map by another path", no_more, {"map.bin", "sub/../map.bin"},
                   fatal_line("(0)", "Output file sub/../map.bin is an input file")},
        input_case{"a hard link to the map",
                   [](const scratch_dir& dir) {
                       ASSERT_EQ(0, link(dir.file("map.bin").c_str(), dir.file("sub/eq.txt").c_str()));
                   },
                   {"map.bin", "sub/eq.txt"},
                   fatal_line("(0)", "Output file sub/eq.txt is an input file")},
        input_case{"a symbolic link to the map",
                   [](const scratch_dir& dir) {
                       std::filesystem::create_symlink("../map.bin", dir.file("sub/eq.txt"));
                   },
                   {"map.bin", "sub/eq.txt"},
                   fatal_line("(0)", "Output file sub/eq.txt is an input file")},
        input_case{"the header", no_more, {"-pins.h", "map.bin", "pins.h"},
                   fatal_line("pins.h(2)", "Output file pins.h is an input file")},
        input_case{"a link to the header",
                   [](const scratch_dir& dir) { std::filesystem::create_symlink("pins.h", dir.file("eq.txt")); },
                   {"-pins.h", "map.bin", "eq.txt"},
                   fatal_line("pins.h(2)", "Output file eq.txt is an input file")},
        input_case{"a file the header included two levels down",
                   [](const scratch_dir& dir) {
                       dir.write("top.h", "#include \"sub/mid.h\"\n");
                       dir.write("sub/mid.h", "#define B 2\n#include \"pins.h\"\n");
                   },
                   {"-top.h", "map.bin", "pins.h"},
                   fatal_line("top.h(2)", "Output file pins.h is an input file")},
        input_case{"a hard link to an included file",
                   [](const scratch_dir& dir) {
                       dir.write("top.h", "#include \"pins.h\"\n");
                       ASSERT_EQ(0, link(dir.file("pins.h").c_str(), dir.file("sub/eq.txt").c_str()));
                   },
                   {"-top.h", "map.bin", "sub/eq.txt"},
                   fatal_line("top.h(2)", "Output file sub/eq.txt is an input file")},
        input_case{"a link to a file included by a macro's name for it",
                   [](const scratch_dir& dir) {
                       dir.write("top.h", "#define PINS \"pins.h\"\n#include PINS\n");
                       std::filesystem::create_symlink("../pins.h", dir.file("sub/eq.txt"));
                   },
                   {"-top.h", "map.bin", "sub/eq.txt"},
                   fatal_line("top.h(3)", "Output file sub/eq.txt is an input file")}));

// The equations take the place of an existing file only when whole: the file
// keeps its own permission bits, and a link to it stays a link.
TEST(FusedecOutputFile, ReplacesAnOldFileKeepingItsMode)
{
    scratch_dir dir;
    dir.write("map.bin", ZEROS);
    dir.write("eq.txt", OLD_EQUATIONS);
    chmod(dir.file("eq.txt").c_str(), 0604);
    run_result run = run_program(FUSEDEC, {"map.bin", "eq.txt"}, dir.path());
    EXPECT_EQ("", run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(all_true_text(), dir.read("eq.txt"));
    EXPECT_EQ(0604u, mode_of(dir.file("eq.txt")));
    EXPECT_EQ((std::vector<std::string>{"eq.txt", "map.bin"}), list_files(dir.path()));
}

TEST(FusedecOutputFile, WritesThroughALinkToTheFileItNames)
{
    scratch_dir dir;
    dir.write("map.bin", ZEROS);
    std::filesystem::create_directory(dir.file("kept"));
    dir.write("kept/eq.txt", OLD_EQUATIONS);
    std::filesystem::create_symlink("kept/eq.txt", dir.file("eq.lnk"));
    run_result run = run_program(FUSEDEC, {"map.bin", "eq.lnk"}, dir.path());
    EXPECT_EQ("", run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(all_true_text(), dir.read("kept/eq.txt"));
    EXPECT_EQ((std::vector<std::string>{"eq.lnk -> kept/eq.txt", "kept/", "kept/eq.txt", "map.bin"}),
              list_files(dir.path()));
}

// /dev/stdout names standard output, not a file to replace: with standard
// output a pipe (as the runner with a file-size limit gives it, here a limit
// far above what is written), the equations go down the pipe.
TEST(FusedecOutputFile, DevStdoutIsStandardOutput)
{
    scratch_dir dir;
    dir.write("map.bin", ZEROS);
    run_result run = run_program_with_file_limit(FUSEDEC, {"map.bin", "/dev/stdout"}, dir.path(), 1 << 20);
    EXPECT_EQ(all_true_text(), run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.errors);
    EXPECT_EQ(std::vector<std::string>{"map.bin"}, list_files(dir.path()));
}

// The checks after a write that could not finish: the one report, status 1,
// and the old file (or none) exactly as before, with nothing left beside it.
void expect_old_file_kept(const run_result& run, const scratch_dir& dir, bool had_old_file)
{
    EXPECT_EQ(error_line("(0)", "Error writing output file"), run.output);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.errors);
    EXPECT_EQ(ZEROS, dir.read("map.bin"));
    if (had_old_file) {
        EXPECT_EQ(OLD_EQUATIONS, dir.read("eq.txt"));
        EXPECT_EQ(0640u, mode_of(dir.file("eq.txt")));
    } else {
        EXPECT_FALSE(dir.exists("eq.txt"));
    }
}

// The limit also raises SIGXFSZ, which must not end fusedec without a word.
TEST(FusedecOutputFile, WritePastTheFileSizeLimitKeepsTheOldFile)
{
    for (bool had_old_file : {false, true}) {
        SCOPED_TRACE(had_old_file ? "over an old file" : "with no file before");
        scratch_dir dir;
        dir.write("map.bin", ZEROS);
        if (had_old_file) {
            dir.write("eq.txt", OLD_EQUATIONS);
            chmod(dir.file("eq.txt").c_str(), 0640);
        }
        run_result run = run_program_with_file_limit(FUSEDEC, {"map.bin", "eq.txt"}, dir.path(), 100);
        expect_old_file_kept(run, dir, had_old_file);
        EXPECT_EQ(std::vector<std::string>(had_old_file ? std::vector<std::string>{"eq.txt", "map.bin"}
                                                        : std::vector<std::string>{"map.bin"}),
                  list_files(dir.path()));
    }
}

// A disk with no room left: the equations, less than a page, go out at the
// final flush, which fails.
TEST(FusedecOutputFile, DiskThatFillsUpKeepsTheOldFile)
{
    small_disk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const scratch_dir& dir = disk.dir();
    dir.write("map.bin", ZEROS);
    dir.write("eq.txt", OLD_EQUATIONS);
    chmod(dir.file("eq.txt").c_str(), 0640);
    disk.fill_leaving("filler", 0);
    run_result run = run_program(FUSEDEC, {"map.bin", "eq.txt"}, dir.path());
    expect_old_file_kept(run, dir, true);
    EXPECT_EQ((std::vector<std::string>{"eq.txt", "filler", "map.bin"}), list_files(dir.path()));
}

}  // namespace
