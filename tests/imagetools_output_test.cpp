// The files addhead and striphead write, under the ways that could cost data:
// an output that is striphead's own input by any name, addhead wrapping a
// file X.$ in place, a disk that fills up half-way, and the file an output
// replaces, through links and with its mode. Each case checks the messages,
// the status and the bytes of every file.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/program_runner.h"

namespace {

const std::string ADDHEAD = ADDHEAD_PATH;
const std::string STRIPHEAD = STRIPHEAD_PATH;

// The image addhead makes of data under the given name (the header's name
// field), wrapped in a directory of its own.
std::string image_of(const std::string& data, const std::string& name = "X")
{
    scratch_dir dir;
    dir.write(name + ".bin", data);
    run_result run = run_program(ADDHEAD, {name + ".bin"}, dir.path());
    EXPECT_EQ(0, run.status) << run.output;
    return dir.read(name + ".$");
}

struct same_file_case {
    const char* what;
    std::function<void(const scratch_dir&)> setup;  // after in.$ is written
    std::vector<std::string> args;
};

class StripheadOutputOverInput : public ::testing::TestWithParam<same_file_case> {};

// The image would lose its header: refused, and nothing changes.
TEST_P(StripheadOutputOverInput, IsRefusedAndChangesNothing)
{
    const same_file_case& c = GetParam();
    scratch_dir dir;
    const std::string image = image_of(data_of(300));
    dir.write("in.$", image);
    std::filesystem::create_directory(dir.file("sub"));
    c.setup(dir);
    const std::vector<std::string> files_before = list_files(dir.path());

    run_result run = run_program(STRIPHEAD, c.args, dir.path());
    EXPECT_EQ("Input and output are the same file\n", run.output) << c.what;
    EXPECT_EQ(1, run.status) << c.what;
    EXPECT_EQ("", run.errors) << c.what;
    EXPECT_EQ(image, dir.read("in.$")) << c.what;
    EXPECT_EQ(files_before, list_files(dir.path())) << c.what;
}

void no_more(const scratch_dir&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripheadOutputOverInput,
    ::testing::Values(
        same_file_case{"the input itself", no_more, {"in.$", "in.$"}},
        same_file_case{"the input by another path", no_more, {"in.$", "sub/../in.$"}},
        same_file_case{"a hard link to the input",
                       [](const scratch_dir& dir) {
                           ASSERT_EQ(0, link(dir.file("in.$").c_str(), dir.file("sub/out.bin").c_str()));
                       },
                       {"in.$", "sub/out.bin"}},
        same_file_case{"a symbolic link to the input",
                       [](const scratch_dir& dir) {
                           std::filesystem::create_symlink("../in.$", dir.file("sub/out.bin"));
                       },
                       {"in.$", "sub/out.bin"}},
        same_file_case{"an input that is a link to the output",
                       [](const scratch_dir& dir) { std::filesystem::create_symlink("in.$", dir.file("img")); },
                       {"img", "in.$"}}));

// An input named X.$ is its own image's name: it is read whole first, then
// replaced by its image, keeping its mode.
TEST(AddheadInPlace, WrapsAFileNamedLikeItsImage)
{
    scratch_dir dir;
    const std::string data = data_of(300);
    dir.write("X.$", data);
    chmod(dir.file("X.$").c_str(), 0600);
    run_result run = run_program(ADDHEAD, {"X.$"}, dir.path());
    EXPECT_EQ("", run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(image_of(data), dir.read("X.$"));
    EXPECT_EQ(0600u, mode_of(dir.file("X.$")));
    EXPECT_EQ(std::vector<std::string>{"X.$"}, list_files(dir.path()));
}

// An output that replaces a file keeps the file's permission bits, and a
// link to it stays a link.
TEST(ImagetoolsOutputs, ReplaceTheFileALinkNamesKeepingItsMode)
{
    scratch_dir dir;
    std::filesystem::create_directory(dir.file("kept"));
    const std::string data = data_of(300);
    dir.write("prog.bin", data);
    dir.write("kept/PROG.$", "older image");
    chmod(dir.file("kept/PROG.$").c_str(), 0604);
    std::filesystem::create_symlink("kept/PROG.$", dir.file("PROG.$"));
    dir.write("kept/back.bin", "older data");
    chmod(dir.file("kept/back.bin").c_str(), 0640);
    std::filesystem::create_symlink("kept/back.bin", dir.file("back.bin"));

    run_result wrapped = run_program(ADDHEAD, {"prog.bin"}, dir.path());
    EXPECT_EQ("", wrapped.output);
    EXPECT_EQ(0, wrapped.status);
    run_result stripped = run_program(STRIPHEAD, {"PROG.$", "back.bin"}, dir.path());
    EXPECT_EQ("", stripped.output);
    EXPECT_EQ(0, stripped.status);

    EXPECT_EQ(image_of(data, "PROG"), dir.read("kept/PROG.$"));
    EXPECT_EQ(0604u, mode_of(dir.file("kept/PROG.$")));
    EXPECT_EQ(data, dir.read("kept/back.bin"));
    EXPECT_EQ(0640u, mode_of(dir.file("kept/back.bin")));
    EXPECT_EQ(data, dir.read("prog.bin"));
    EXPECT_EQ((std::vector<std::string>{"PROG.$ -> kept/PROG.$", "back.bin -> kept/back.bin", "kept/",
                                        "kept/PROG.$", "kept/back.bin", "prog.bin"}),
              list_files(dir.path()));
}

// A disk with two pages left: the first writes go through, then it is full.
// The file the output was to replace keeps its bytes and nothing is left
// beside it.
constexpr size_t DISK_SIZE = 64 * 1024;
constexpr size_t ROOM_LEFT = 8192;
const std::string BIG_DATA = data_of(20000);

TEST(ImagetoolsFullDisk, AddheadInPlaceKeepsTheInput)
{
    small_disk disk(DISK_SIZE);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const scratch_dir& dir = disk.dir();
    dir.write("X.$", BIG_DATA);
    disk.fill_leaving("filler", ROOM_LEFT);
    run_result run = run_program(ADDHEAD, {"X.$"}, dir.path());
    EXPECT_EQ("Error writing file\n", run.output);
    EXPECT_EQ(255, run.status);
    EXPECT_EQ(BIG_DATA, dir.read("X.$"));
    EXPECT_EQ((std::vector<std::string>{"X.$", "filler"}), list_files(dir.path()));
}

TEST(ImagetoolsFullDisk, StripheadKeepsTheOldOutput)
{
    small_disk disk(DISK_SIZE);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const scratch_dir& dir = disk.dir();
    const std::string image = image_of(BIG_DATA);
    dir.write("in.$", image);
    dir.write("out.bin", "older output");
    disk.fill_leaving("filler", ROOM_LEFT);
    run_result run = run_program(STRIPHEAD, {"in.$", "out.bin"}, dir.path());
    EXPECT_EQ("Error writing file\n", run.output);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(image, dir.read("in.$"));
    EXPECT_EQ("older output", dir.read("out.bin"));
    EXPECT_EQ((std::vector<std::string>{"filler", "in.$", "out.bin"}), list_files(dir.path()));
}

}  // namespace
