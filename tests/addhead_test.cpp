// addhead run as a user would: the image it writes, read back field by field
// at the offsets of the header, the name it gives the image, and every way it
// can fail, each with its exact output and exit status.
#include "tests/program_runner.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every run in these tests starts this program, so a wrong path here fails all of them rather than
// a single case.
const std::string ADDHEAD = ADDHEAD_PATH;

unsigned byte_at(const std::string& bytes, size_t at)
{
    // at() throws when the image is shorter than the offset, so a short file fails the test
    // instead of reading past the string. The cast keeps bytes of 0x80 and above positive: where
    // char is signed, 0xFF would otherwise widen to 4294967295 instead of 255.
    return static_cast<unsigned char>(bytes.at(at));
}

unsigned le16_at(const std::string& bytes, size_t at)
{
    // The low byte comes first, and the shift binds tighter than the or: bytes 0x2C, 0x01 give
    // 0x2C | 0x100 = 300.
    return byte_at(bytes, at) | byte_at(bytes, at + 1) << 8;
}

// The sizes of data that an image can hold, around the sector boundaries and
// at the largest, with the sector count each one needs.
struct size_case {
    // Must be at least 1 and at most 256 * sects, since the test computes the padding as 256 *
    // sects - size in unsigned arithmetic, which would wrap if size were larger.
    size_t size;
    unsigned sects;
};

// The fixture holds no state; each size_case becomes a test of its own with a fresh scratch
// directory.
class AddheadSizes : public ::testing::TestWithParam<size_case> {};

TEST_P(AddheadSizes, WritesHeaderDataAndZeroPadding)
{
    const size_case& c = GetParam();
    scratch_dir dir;
    std::string data = data_of(c.size);
    dir.write("prog.bin", data);

    run_result run = run_program(ADDHEAD, {"prog.bin"}, dir.path());
    EXPECT_EQ("", run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.errors);
    // The listing is compared in order, with the upper-case name first. It also proves that the
    // input stays and that no other file is left beside the image.
    EXPECT_EQ((std::vector<std::string>{"PROG.$", "prog.bin"}), list_files(dir.path()));

    std::string image = dir.read("PROG.$");
    // The header takes 17 bytes and the data is filled up to whole sectors of 256, so 300 bytes of
    // data give 17 + 512 = 529. This is an ASSERT because the offsets and substr calls below rely
    // on the length.
    ASSERT_EQ(17 + 256 * c.sects, image.size());
    EXPECT_EQ("PROG    ", image.substr(0, 8));
    EXPECT_EQ('C', image[8]);
    EXPECT_EQ(0u, le16_at(image, 9));
    // The length field holds the unpadded size, so 300 is expected here even though 512 bytes
    // follow the header. The largest case, 65280, still fits in 16 bits.
    EXPECT_EQ(c.size, le16_at(image, 11));
    EXPECT_EQ(0u, byte_at(image, 13));
    EXPECT_EQ(c.sects, byte_at(image, 14));
    // With byte 13 zero and the sector count in byte 14, the pair read low byte first is 256 times
    // the count: 2 sectors read as 512.
    EXPECT_EQ(256 * c.sects, le16_at(image, 13)) << "bytes 13 and 14 read as the sector bytes";
    unsigned byte_sum = 0;
    // The sum stops at byte 14, because bytes 15 and 16 hold the checksum itself.
    for (size_t i = 0; i < 15; ++i)
        byte_sum += byte_at(image, i);
    // For the 1-byte case the name adds 440, 'C' 67, the length 1 and the sector count 1, so
    // byte_sum is 509. Then 105 + 257 * 509 = 130918, which leaves 65382 in 16 bits.
    EXPECT_EQ((105 + 257 * byte_sum) & 0xFFFF, le16_at(image, 15));
    EXPECT_EQ(data, image.substr(17, c.size));
    // For 300 bytes this expects 212 zeros. When the data fills its last sector, as with 256, both
    // sides are empty: substr accepts a start equal to the string's length.
    EXPECT_EQ(std::string(256 * c.sects - c.size, '\0'), image.substr(17 + c.size));
}

// 256 and 257 show where a second sector begins. 65280 is 255 * 256, the most that a sector count
// held in one byte can describe.
INSTANTIATE_TEST_SUITE_P(Sizes, AddheadSizes,
                         ::testing::Values(size_case{1, 1}, size_case{255, 1}, size_case{256, 1},
                                           size_case{257, 2}, size_case{300, 2},
                                           size_case{65280, 255}));

// How the argument becomes the image's file name and its name field.
struct name_case {
    // Added to each failure message, so a failing case can be told from the others.
    const char* what;
    std::string input;                // where the input lies, under the scratch directory
    std::string run_in;               // the working directory, under the scratch directory
    std::vector<std::string> args;
    std::string output;               // where the image must land, under the scratch directory
    // Always 8 characters: shorter names are filled with spaces, longer ones cut.
    std::string name_field;
};

class AddheadNames : public ::testing::TestWithParam<name_case> {};

TEST_P(AddheadNames, NamesTheImageFromTheTextBeforeTheFirstDot)
{
    const name_case& c = GetParam();
    scratch_dir dir;
    std::filesystem::path input(dir.file(c.input));
    // Has to come before the write, so that a nested input such as src/Sub/prog.bin has its
    // directory. For an input at the top this is the scratch directory itself, and
    // create_directories accepts one that exists.
    std::filesystem::create_directories(input.parent_path());
    std::filesystem::create_directories(dir.file(c.run_in));
    dir.write(c.input, data_of(10));

    // The arguments are relative to run_in, not to the scratch directory: ../up.bin run from work
    // finds up.bin one level up, while its image is expected inside work.
    run_result run = run_program(ADDHEAD, c.args, dir.file(c.run_in));
    EXPECT_EQ("", run.output) << c.what;
    EXPECT_EQ(0, run.status) << c.what;
    EXPECT_EQ("", run.errors) << c.what;
    std::string image = dir.read(c.output);
    ASSERT_EQ(17u + 256, image.size()) << c.what;
    EXPECT_EQ(c.name_field, image.substr(0, 8)) << c.what;
    EXPECT_EQ(data_of(10), image.substr(17, 10)) << c.what;
}

// The cut at the first dot is made on the whole argument, not on its last path part. So
// dir.d/prog.bin leaves "dir" and puts DIR.$ in the working directory, and ../up.bin leaves
// nothing, giving the file name .$ and a field of 8 spaces. The field upper-cases the directory
// part too, but the file name keeps its case, or the image would land in another directory.
INSTANTIATE_TEST_SUITE_P(
    Names, AddheadNames,
    ::testing::Values(
        name_case{"no dot", "prog", "", {"prog"}, "PROG.$", "PROG    "},
        name_case{"the first of several dots decides", "a.b.c", "", {"a.b.c"}, "A.$", "A       "},
        name_case{"lower and mixed case go upper", "MiXed.Bin", "", {"MiXed.Bin"}, "MIXED.$",
                  "MIXED   "},
        name_case{"exactly 8 characters fill the field", "exactly8.bin", "", {"exactly8.bin"},
                  "EXACTLY8.$", "EXACTLY8"},
        name_case{"a longer name is cut to 8 in the field only", "longfilename.txt", "",
                  {"longfilename.txt"}, "LONGFILENAME.$", "LONGFILE"},
        name_case{"beside the input, the directory part counts in the field", "src/prog.bin", "",
                  {"src/prog.bin"}, "src/PROG.$", "SRC/PROG"},
        name_case{"only the last path part is upper-cased in the file name", "src/Sub/prog.bin", "",
                  {"src/Sub/prog.bin"}, "src/Sub/PROG.$", "SRC/SUB/"},
        name_case{"a dot in a directory part decides", "dir.d/prog.bin", "", {"dir.d/prog.bin"},
                  "DIR.$", "DIR     "},
        name_case{"the parent directory's dots leave no base text", "up.bin", "work", {"../up.bin"},
                  "work/.$", "        "},
        name_case{"arguments after the first are ignored", "prog.bin", "", {"prog.bin", "other.bin"},
                  "PROG.$", "PROG    "}));

// The old file is longer than the new image, 2000 bytes against 529, so the length check fails if
// the old tail survives.
TEST(Addhead, ReplacesAnExistingImage)
{
    scratch_dir dir;
    dir.write("prog.bin", data_of(300));
    dir.write("PROG.$", std::string(2000, 'x'));
    run_result run = run_program(ADDHEAD, {"prog.bin"}, dir.path());
    EXPECT_EQ("", run.output);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.errors);
    std::string image = dir.read("PROG.$");
    ASSERT_EQ(17u + 512, image.size());
    EXPECT_EQ(data_of(300), image.substr(17, 300));
}

// A failure with what it prints, its status and what is left in the directory.
struct failure_case {
    const char* what;
    // Runs in the fresh scratch directory just before addhead starts, to create the input and
    // whatever stands in the output's way.
    std::function<void(const scratch_dir&)> setup;
    std::vector<std::string> args;
    std::string output;
    int status;
    // In the order and form list_files gives: directories end in a slash, and links show their
    // target after an arrow.
    std::vector<std::string> files_after;
};

class AddheadFailures : public ::testing::TestWithParam<failure_case> {};

// Messages are expected in run.output, and run.errors has to stay empty even when addhead fails.
TEST_P(AddheadFailures, PrintsItsMessageAndEndsWithItsStatus)
{
    const failure_case& c = GetParam();
    scratch_dir dir;
    c.setup(dir);
    run_result run = run_program(ADDHEAD, c.args, dir.path());
    EXPECT_EQ(c.output, run.output) << c.what;
    EXPECT_EQ(c.status, run.status) << c.what;
    EXPECT_EQ("", run.errors) << c.what;
    EXPECT_EQ(c.files_after, list_files(dir.path())) << c.what;
}

// The test calls setup for every case, and calling an empty std::function throws, so cases that
// start with an empty directory need this.
void nothing(const scratch_dir&) {}

// The extra size parameter does not fit the type of setup, which is why the table wraps this in
// lambdas but passes huge_input directly.
void input_of(const scratch_dir& dir, size_t size) { dir.write("prog.bin", data_of(size)); }

// An input whose length does not fit in 32 bits; sparse, so it takes no room.
void huge_input(const scratch_dir& dir)
{
    // The function has to return void, because ASSERT_GE leaves it by a plain return; that keeps
    // ftruncate and close from getting a bad handle. The shift is done in off_t since 1 << 32 does
    // not fit an int. Cut to 32 bits, the length would be 300, an acceptable size, so a program
    // that wrapped it would not report the input as too long.
    int handle = open(dir.file("big.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(0, ftruncate(handle, (off_t{1} << 32) + 300));
    close(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AddheadFailures,
    ::testing::Values(
        failure_case{"no argument", nothing, {}, "Usage: addhead <code file>\n", 1, {}},
        failure_case{"missing input", nothing, {"prog.bin"},
                     "Unable to open input file prog.bin\n", 1, {}},
        failure_case{"a directory as input",
                     [](const scratch_dir& dir) { std::filesystem::create_directory(dir.file("code")); },
                     {"code"}, "Unable to open input file code\n", 1, {"code/"}},
        failure_case{"an empty input has no buffer",
                     [](const scratch_dir& dir) { input_of(dir, 0); }, {"prog.bin"}, "No memory\n", 1,
                     {"prog.bin"}},
        failure_case{"one byte more than 255 sectors",
                     [](const scratch_dir& dir) { input_of(dir, 65281); }, {"prog.bin"},
                     "Input file too long\n", 1, {"prog.bin"}},
        failure_case{"a length beyond 32 bits does not wrap", huge_input, {"big.bin"},
                     "Input file too long\n", 1, {"big.bin"}},
        failure_case{"the image's name is a directory",
                     [](const scratch_dir& dir) {
                         // 300 bytes is a valid size, so the run gets past the input checks and
                         // fails only at the output.
                         input_of(dir, 300);
                         std::filesystem::create_directory(dir.file("PROG.$"));
                     },
                     {"prog.bin"}, "Unable to create output file PROG.$\nPROG.$: Is a directory\n", 1,
                     {"PROG.$/", "prog.bin"}},
        failure_case{"the image's name leads into a missing directory",
                     [](const scratch_dir& dir) {
                         input_of(dir, 300);
                         // The link's target lies in a directory that does not exist, so opening
                         // it fails even when creating a file is allowed. The link itself must
                         // still be there afterwards.
                         std::filesystem::create_symlink("missing/PROG.$", dir.file("PROG.$"));
                     },
                     {"prog.bin"}, "Unable to create output file PROG.$\nPROG.$: No such file or directory\n", 1,
                     {"PROG.$ -> missing/PROG.$", "prog.bin"}},
        failure_case{"the path tried is printed with its directory part",
                     [](const scratch_dir& dir) {
                         // Creates src along with the directory that blocks the image, so it has
                         // to precede the write of src/prog.bin.
                         std::filesystem::create_directories(dir.file("src/PROG.$"));
                         dir.write("src/prog.bin", data_of(300));
                     },
                     {"src/prog.bin"}, "Unable to create output file src/PROG.$\nsrc/PROG.$: Is a directory\n", 1,
                     {"src/", "src/PROG.$/", "src/prog.bin"}},
        failure_case{"a full device fails the header and then the data",
                     [](const scratch_dir& dir) {
                         input_of(dir, 300);
                         // /dev/full accepts being opened but fails each write for lack of space.
                         // Two messages are expected, as the data is still tried after the header
                         // fails, and the link must not be replaced by a regular file.
                         std::filesystem::create_symlink("/dev/full", dir.file("PROG.$"));
                     },
                     {"prog.bin"}, "Error writing file\nError writing file\n", 255,
                     {"PROG.$ -> /dev/full", "prog.bin"}}));

// A file whose length, as the system gives it, is more than it holds: sysfs
// gives every attribute the length of a page.
TEST(Addhead, InputReadShort)
{
    const char* short_file = "/sys/devices/system/cpu/online";
    struct stat info;
    // The file holds only a short list such as 0-7, so a reported length above 64 is taken as more
    // than can be read. Where the file is absent or reports less, the test is skipped, not failed.
    if (stat(short_file, &info) != 0 || info.st_size <= 64)
        GTEST_SKIP() << short_file << " is not there to give a short read";
    scratch_dir dir;
    std::filesystem::create_symlink(short_file, dir.file("cpus.bin"));
    run_result run = run_program(ADDHEAD, {"cpus.bin"}, dir.path());
    EXPECT_EQ("Error reading file\n", run.output);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.errors);
    // Only the link may remain: a failed read must not leave a CPUS.$ behind.
    EXPECT_EQ(std::vector<std::string>{std::string("cpus.bin -> ") + short_file}, list_files(dir.path()));
}

// Writes that stop at a file size limit: the image is not put in place, so
// an image made before keeps its bytes and its mode, and none appears where
// there was none. The limit also raises SIGXFSZ, which must not end addhead.
struct short_write_case {
    const char* what;
    // The largest file size, in bytes, that addhead may write during the run.
    long limit;
    std::string output;
};

class AddheadShortWrites : public ::testing::TestWithParam<short_write_case> {};

TEST_P(AddheadShortWrites, LeaveNoPartImageAndEndWith255)
{
    const short_write_case& c = GetParam();
    for (bool image_before : {false, true}) {
        SCOPED_TRACE(image_before ? "over an image made before" : "with no image before");
        // Made inside the loop, so the second pass does not see files from the first.
        scratch_dir dir;
        dir.write("prog.bin", data_of(300));
        const std::string old_image = "an older image\n";
        if (image_before) {
            dir.write("PROG.$", old_image);
            // Sets a known mode to compare after the run, so that a changed or recreated file
            // shows even if its bytes match.
            chmod(dir.file("PROG.$").c_str(), 0640);
        }
        run_result run = run_program_with_file_limit(ADDHEAD, {"prog.bin"}, dir.path(), c.limit);
        EXPECT_EQ(c.output, run.output) << c.what;
        EXPECT_EQ(255, run.status) << c.what;
        EXPECT_EQ("", run.errors) << c.what;
        EXPECT_EQ(data_of(300), dir.read("prog.bin")) << c.what;
        if (image_before) {
            EXPECT_EQ(old_image, dir.read("PROG.$")) << c.what;
            EXPECT_EQ(0640u, mode_of(dir.file("PROG.$"))) << c.what;
            // With no other name in the listing, this also proves that no partly written temporary
            // file stays behind.
            EXPECT_EQ((std::vector<std::string>{"PROG.$", "prog.bin"}), list_files(dir.path())) << c.what;
        } else {
            EXPECT_EQ(std::vector<std::string>{"prog.bin"}, list_files(dir.path())) << c.what;
        }
    }
}

// A limit of 10 falls inside the 17-byte header, so both the header and the data report an error.
// A limit of 100 leaves 83 bytes after the header, fewer than the 300 of data, so only the data
// does.
INSTANTIATE_TEST_SUITE_P(
    ShortWrites, AddheadShortWrites,
    ::testing::Values(short_write_case{"the header is cut short, then the data fails", 10,
                                       "Error writing file\nError writing file\n"},
                      short_write_case{"the header goes out whole, the data is cut short", 100,
                                       "Error writing file\n"}));

}  // namespace
