// striphead run as a user would: images that addhead wrote come back as the
// bytes they were made from, images built here by hand show that only the
// length field counts, and every way it can fail prints its exact output and
// ends with its status.
#include "tests/program_runner.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string ADDHEAD = ADDHEAD_PATH;
const std::string STRIPHEAD = STRIPHEAD_PATH;

std::string le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// The 17 header bytes with the given fields; the checksum is whatever is given.
std::string header_bytes(unsigned len, unsigned sects, unsigned checksum,
                         const std::string& name = "PROG    ", char ext = 'C', unsigned start = 0,
                         unsigned zero = 0)
{
    return name + ext + le16(start) + le16(len) + static_cast<char>(zero) + static_cast<char>(sects) +
           le16(checksum);
}

// A header as addhead writes it, with the right sector count and checksum.
std::string good_header(unsigned len)
{
    std::string bytes = header_bytes(len, (len + 255) / 256, 0);
    unsigned sum = 0;
    for (size_t i = 0; i < 15; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    return bytes.substr(0, 15) + le16((105 + 257 * sum) & 0xFFFF);
}

// The sizes around the sector boundaries and the largest that addhead wraps.
class StripheadRoundTrip : public ::testing::TestWithParam<size_t> {};

TEST_P(StripheadRoundTrip, GivesBackTheBytesAddheadWrapped)
{
    scratch_dir dir;
    std::string data = data_of(GetParam());
    dir.write("prog.bin", data);
    run_result wrapped = run_program(ADDHEAD, {"prog.bin"}, dir.path());
    ASSERT_EQ(0, wrapped.status) << wrapped.output;

    run_result run = run_program(STRIPHEAD, {"PROG.$", "back.bin"}, dir.path());
    EXPECT_EQ("", run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.errors);
    EXPECT_EQ(data, dir.read("back.bin"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, StripheadRoundTrip, ::testing::Values(1, 255, 256, 257, 300, 65280));

// Images that are not as addhead writes them but hold len bytes of data.
struct accepted_case {
    const char* what;
    std::string image;
    std::string data;  // what must come out
};

class StripheadAccepts : public ::testing::TestWithParam<accepted_case> {};

TEST_P(StripheadAccepts, WritesTheLenBytesAfterTheHeader)
{
    const accepted_case& c = GetParam();
    scratch_dir dir;
    dir.write("in.$", c.image);
    run_result run = run_program(STRIPHEAD, {"in.$", "out.bin"}, dir.path());
    EXPECT_EQ("", run.output) << c.what;
    EXPECT_EQ(0, run.status) << c.what;
    EXPECT_EQ("", run.errors) << c.what;
    EXPECT_EQ(c.data, dir.read("out.bin")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Images, StripheadAccepts,
    ::testing::Values(
        accepted_case{"as written", good_header(3) + "abc" + std::string(253, '\0'), "abc"},
        accepted_case{"a wrong checksum", header_bytes(3, 1, 0x1234) + "abc" + std::string(253, '\0'),
                      "abc"},
        accepted_case{"no sectors for 300 bytes", header_bytes(300, 0, 0) + data_of(300), data_of(300)},
        accepted_case{"more sectors than the data", header_bytes(3, 255, 0) + "abc", "abc"},
        accepted_case{"no padding", good_header(300) + data_of(300), data_of(300)},
        accepted_case{"bytes past the padding are left",
                      good_header(300) + data_of(300) + std::string(212, '\0') + "trailing", data_of(300)},
        accepted_case{"the other fields are never looked at",
                      header_bytes(4, 7, 0xFFFF, std::string("\0\x01\xFFname!", 8), 'X', 0xC000, 0x55) +
                          "data",
                      "data"},
        accepted_case{"the largest length the field holds", header_bytes(65535, 0, 0) + data_of(65535),
                      data_of(65535)}));

TEST(Striphead, ReplacesAnExistingOutput)
{
    scratch_dir dir;
    dir.write("in.$", good_header(3) + "abc");
    dir.write("out.bin", std::string(5000, 'x'));
    run_result run = run_program(STRIPHEAD, {"in.$", "out.bin"}, dir.path());
    EXPECT_EQ("", run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.errors);
    EXPECT_EQ("abc", dir.read("out.bin"));
}

// A failure with what it prints and its status. Unless the output was there
// before (a directory, a link), no output file may be left.
struct failure_case {
    const char* what;
    std::function<void(const scratch_dir&)> setup;
    std::vector<std::string> args;
    std::string output;
    int status;
};

class StripheadFailures : public ::testing::TestWithParam<failure_case> {};

TEST_P(StripheadFailures, PrintsItsMessageAndEndsWithItsStatus)
{
    const failure_case& c = GetParam();
    scratch_dir dir;
    c.setup(dir);
    bool output_there = dir.exists("out.bin");
    run_result run = run_program(STRIPHEAD, c.args, dir.path());
    EXPECT_EQ(c.output, run.output) << c.what;
    EXPECT_EQ(c.status, run.status) << c.what;
    EXPECT_EQ("", run.errors) << c.what;
    EXPECT_EQ(output_there, dir.exists("out.bin")) << c.what;
}

void nothing(const scratch_dir&) {}

// A setup that writes the input in.$ with the given bytes.
std::function<void(const scratch_dir&)> input(const std::string& bytes)
{
    return [bytes](const scratch_dir& dir) { dir.write("in.$", bytes); };
}

// A setup that writes a good input and makes out.bin a link to target.
std::function<void(const scratch_dir&)> output_link(const std::string& target)
{
    return [target](const scratch_dir& dir) {
        dir.write("in.$", good_header(3) + "abc");
        std::filesystem::create_symlink(target, dir.file("out.bin"));
    };
}

const std::string USAGE = "Usage: striphead <in file> <out file>\n";
const std::string READ_ERROR = "Error reading file\n";

INSTANTIATE_TEST_SUITE_P(
    Failures, StripheadFailures,
    ::testing::Values(
        failure_case{"no argument", nothing, {}, USAGE, 0},
        failure_case{"one argument", input(good_header(3) + "abc"), {"in.$"}, USAGE, 0},
        failure_case{"missing input", nothing, {"in.$", "out.bin"}, "Unable to open input file in.$\n", 1},
        failure_case{"a directory as input",
                     [](const scratch_dir& dir) { std::filesystem::create_directory(dir.file("in.$")); },
                     {"in.$", "out.bin"}, "Unable to open input file in.$\n", 1},
        failure_case{"an empty input", input(""), {"in.$", "out.bin"}, READ_ERROR, 1},
        failure_case{"one byte short of a header", input(good_header(3).substr(0, 16)),
                     {"in.$", "out.bin"}, READ_ERROR, 1},
        failure_case{"a header and no data", input(good_header(3)), {"in.$", "out.bin"}, READ_ERROR, 1},
        failure_case{"one byte short of the data", input(good_header(300) + data_of(299)),
                     {"in.$", "out.bin"}, READ_ERROR, 1},
        failure_case{"a length of 0 has no buffer", input(header_bytes(0, 1, 0) + data_of(256)),
                     {"in.$", "out.bin"}, "No memory\n", 1},
        failure_case{"an output in a missing directory", input(good_header(3) + "abc"),
                     {"in.$", "missing/out.bin"}, "Unable to create output file missing/out.bin\nmissing/out.bin: No such file or directory\n", 1},
        failure_case{"an output that is a directory",
                     [](const scratch_dir& dir) {
                         dir.write("in.$", good_header(3) + "abc");
                         std::filesystem::create_directory(dir.file("out.bin"));
                     },
                     {"in.$", "out.bin"}, "Unable to create output file out.bin\nout.bin: Is a directory\n", 1},
        failure_case{"an output through a link into a missing directory", output_link("missing/out.bin"),
                     {"in.$", "out.bin"}, "Unable to create output file out.bin\nout.bin: No such file or directory\n",
                     1},
        failure_case{"an output on a full device", output_link("/dev/full"), {"in.$", "out.bin"},
                     "Error writing file\n", 1}));

// A write cut short by the file size limit (whose signal must not end
// striphead): an output made before keeps its bytes, and nothing else is left.
TEST(Striphead, ShortWriteLeavesTheOldOutput)
{
    scratch_dir dir;
    dir.write("in.$", good_header(300) + data_of(300));
    dir.write("out.bin", "older output");
    run_result run = run_program_with_file_limit(STRIPHEAD, {"in.$", "out.bin"}, dir.path(), 100);
    EXPECT_EQ("Error writing file\n", run.output);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.errors);
    EXPECT_EQ("older output", dir.read("out.bin"));
    EXPECT_EQ(good_header(300) + data_of(300), dir.read("in.$"));
    EXPECT_EQ((std::vector<std::string>{"in.$", "out.bin"}), list_files(dir.path()));
}

// The state letter of a process, as the system shows it (R running, S
// sleeping in a call, T stopped); '?' when it cannot be read.
char process_state(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t end_of_name = line.rfind(')');
    return end_of_name == std::string::npos || end_of_name + 2 >= line.size() ? '?' : line[end_of_name + 2];
}

// A write into a pipe that is stopped and continued halfway returns the bytes
// written so far: the rest must follow. The pipe's room is cut to a page, so
// striphead blocks in its write with a page written; it is then stopped and
// continued as a shell's job control would, and everything must come out.
TEST(Striphead, WriteCutShortIntoAPipeIsCompleted)
{
    scratch_dir dir;
    const std::string data = data_of(65280);
    dir.write("in.$", good_header(65280) + data);
    ASSERT_EQ(0, mkfifo(dir.file("out.fifo").c_str(), 0600));
    const int reader = open(dir.file("out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    if (fcntl(reader, F_SETPIPE_SZ, 4096) < 0) {
        close(reader);
        GTEST_SKIP() << "the pipe's room cannot be set here";
    }
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        if (chdir(dir.path().c_str()) != 0)
            _exit(126);
        execl(STRIPHEAD.c_str(), STRIPHEAD.c_str(), "in.$", "out.fifo", nullptr);
        _exit(127);
    }
    // Blocked: a page in the pipe, and the writer asleep in its write.
    for (int tries = 0; tries < 5000; ++tries) {
        int queued = 0;
        if (ioctl(reader, FIONREAD, &queued) == 0 && queued >= 4096 && process_state(child) == 'S')
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(0, kill(child, SIGSTOP));
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, WUNTRACED));
    ASSERT_TRUE(WIFSTOPPED(status));
    ASSERT_EQ(0, kill(child, SIGCONT));

    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    std::string got;
    char chunk[65536];
    ssize_t length;
    while ((length = read(reader, chunk, sizeof chunk)) != 0) {
        if (length < 0 && errno == EINTR)
            continue;
        ASSERT_GT(length, 0);
        got.append(chunk, static_cast<size_t>(length));
    }
    close(reader);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(data.size(), got.size());
    EXPECT_TRUE(data == got) << "the bytes that came out of the pipe differ";
}

}  // namespace
