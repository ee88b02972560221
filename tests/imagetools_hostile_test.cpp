// addhead and striphead given special files where they expect plain ones:
// devices whose length is 0 whatever they deliver, and a standard output that
// refuses every byte. Neither may read forever, crash or change its status.
#include "tests/program_runner.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct device_case {
    const char* what;
    std::string program;
    std::string device;  // the input, through a link named in.bin
    std::string output;
    int status;
};

class ImagetoolsDeviceInput : public ::testing::TestWithParam<device_case> {};

// Only the link stays: no image and no output file is created.
TEST_P(ImagetoolsDeviceInput, EndsWithItsMessageAndWritesNothing)
{
    const device_case& c = GetParam();
    scratch_dir dir;
    std::filesystem::create_symlink(c.device, dir.file("in.bin"));
    run_result run = run_program(c.program, {"in.bin", "out.bin"}, dir.path());
    EXPECT_EQ(c.output, run.output) << c.what;
    EXPECT_EQ(c.status, run.status) << c.what;
    EXPECT_EQ("", run.errors) << c.what;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"in.bin"}, files) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ImagetoolsDeviceInput,
    ::testing::Values(
        // A device's length is 0, which addhead takes as an empty input; it
        // does not read the endless zeros.
        device_case{"addhead, an empty device", ADDHEAD_PATH, "/dev/null", "No memory\n", 1},
        device_case{"addhead, an endless device", ADDHEAD_PATH, "/dev/zero", "No memory\n", 1},
        // striphead reads the header from the device itself.
        device_case{"striphead, an empty device", STRIPHEAD_PATH, "/dev/null", "Error reading file\n", 1},
        device_case{"striphead, zeros give a length of 0", STRIPHEAD_PATH, "/dev/zero", "No memory\n", 1}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Messages that cannot be written are lost, but the status is the one the
// run earned and the work is done all the same.
TEST(ImagetoolsFullStdout, StatusAndFilesStayAsTheyWouldBe)
{
    scratch_dir dir;
    EXPECT_EQ(1, run_program(ADDHEAD_PATH, {}, dir.path(), "/dev/full").status);
    EXPECT_EQ(0, run_program(STRIPHEAD_PATH, {}, dir.path(), "/dev/full").status);

    dir.write("prog.bin", "abc");
    EXPECT_EQ(0, run_program(ADDHEAD_PATH, {"prog.bin"}, dir.path(), "/dev/full").status);
    EXPECT_EQ(0, run_program(STRIPHEAD_PATH, {"PROG.$", "back.bin"}, dir.path(), "/dev/full").status);
    EXPECT_EQ("abc", dir.read("back.bin"));
    EXPECT_EQ(1, run_program(STRIPHEAD_PATH, {"missing.$", "out.bin"}, dir.path(), "/dev/full").status);
}

}  // namespace
