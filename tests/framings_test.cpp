// JEDEC files as real writers frame them, through both programs: the files
// of tests/framings/ (one for each writer's habit, see its README.md), the
// shipped examples padded, marked and re-encoded as editors and programmers
// leave them, and inputs past the size the programs read. A file that is
// read decodes, converts and compares exactly as the plain file it holds;
// one that is refused says why, ends with status 1, and leaves no output
// and an existing output as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/message_lines.h"
#include "tests/program_runner.h"

namespace {

const std::string FUSEDEC = FUSEDEC_PATH;
const std::string JEDCONV = JEDCONV_PATH;
const std::string FRAMINGS = SOURCE_DIR "/tests/framings/";
const std::string EXAMPLES = SOURCE_DIR "/examples/";

// What fusedec prints of input, its name put as "<input>" in its messages,
// and how it ends.
std::string decoded(const std::string& device, const std::string& input, const std::string& dir)
{
    run_result run = run_program(FUSEDEC, {"--device=" + device, input}, dir);
    std::string text = run.output + run.errors + "status " + std::to_string(run.status);
    for (size_t at; (at = text.find(input)) != std::string::npos;)
        text.replace(at, input.size(), "<input>");
    return text;
}

struct read_case {
    const char* file;      // in tests/framings/
    const char* device;    // the device to read it as
    const char* same_as;   // the plain file of the same fuses, in examples/
    const char* as_gal;    // the device it is the replacement of, or null
};

void PrintTo(const read_case& c, std::ostream* os)
{
    *os << c.file;
}

class FramingsRead : public ::testing::TestWithParam<read_case> {};

TEST_P(FramingsRead, AsThePlainFileOfItsFuses)
{
    const read_case& c = GetParam();
    scratch_dir dir;
    dir.write("framed.jed", read_file(FRAMINGS + c.file));
    std::string plain = EXAMPLES + c.same_as;
    if (c.as_gal) {
        // The plain file of a GAL is the one jedconv writes to replace the example.
        ASSERT_EQ(0, run_program(JEDCONV, {std::string("--device=") + c.as_gal, "-g", plain, "plain.jed"}, dir.path())
                         .status);
    } else {
        dir.write("plain.jed", read_file(plain));
    }
    EXPECT_EQ(decoded(c.device, "plain.jed", dir.path()), decoded(c.device, "framed.jed", dir.path()));
    for (const char* name : {"plain", "framed"}) {
        run_result run = run_program(JEDCONV, {std::string("--device=") + c.device, name + std::string(".jed"),
                                               name + std::string(".bin")}, dir.path());
        EXPECT_EQ(0, run.status) << name << ": " << run.errors;
    }
    EXPECT_EQ(dir.read("plain.bin"), dir.read("framed.bin"));
    run_result compare = run_program(
        JEDCONV, {"--compare", std::string("--device=") + c.device, "framed.jed", "--device=" + std::string(c.as_gal ? c.as_gal : c.device),
                  plain},
        dir.path());
    EXPECT_EQ("framed.jed and " + plain + " implement the same logic\n", compare.output);
    EXPECT_EQ(0, compare.status) << compare.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FramingsRead,
    ::testing::Values(read_case{"palasm_palce16v8.jed", "PALCE16V8", "decoder_pal16l8.jed", "PAL16L8"},
                      read_case{"palasm_pal22v10.jed", "PAL22V10", "dram_pal22v10.jed", nullptr},
                      read_case{"xmodem_capture_pal16r8.jed", "PAL16R8", "stepper_pal16r8.jed", nullptr},
                      read_case{"programmer_buffer_pal20l8.jed", "PAL20L8", "glue_pal20l8.jed", nullptr},
                      read_case{"editor_utf16_pal16r4.jed", "PAL16R4", "counter.jed", nullptr}));

struct refused_case {
    const char* file;
    std::string fault;  // after "<file>: "
};

void PrintTo(const refused_case& c, std::ostream* os)
{
    *os << c.file;
}

class FramingsRefused : public ::testing::TestWithParam<refused_case> {};

TEST_P(FramingsRefused, SaysWhyAndWritesNothing)
{
    const refused_case& c = GetParam();
    for (bool output_exists : {false, true}) {
        scratch_dir dir;
        dir.write("in.jed", read_file(FRAMINGS + c.file));
        if (output_exists)
            dir.write("out", "the old output\n");
        run_result fusedec = run_program(FUSEDEC, {"in.jed", "out"}, dir.path());
        EXPECT_EQ(fatal_line("(0)", "in.jed: " + c.fault), fusedec.output + fusedec.errors);
        EXPECT_EQ(1, fusedec.status);
        run_result jedconv = run_program(JEDCONV, {"in.jed", "out"}, dir.path());
        EXPECT_EQ("jedconv: in.jed: " + c.fault + "\n", jedconv.errors);
        EXPECT_EQ("", jedconv.output);
        EXPECT_EQ(1, jedconv.status);
        EXPECT_EQ(output_exists, dir.exists("out"));
        if (output_exists) {
            EXPECT_EQ("the old output\n", dir.read("out"));
        }
        EXPECT_EQ(output_exists ? 2u : 1u, entries(dir.path()).size()) << "a file left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FramingsRefused,
    ::testing::Values(
        refused_case{"two_designs.jed", "line 7: a second design after the ETX: a file holds one design"},
        refused_case{"split_fuse_count.jed", "line 2: QF field cannot be read"},
        refused_case{"lower_case_fields.jed",
                     "line 4: field letter 'l' is in lower case; JEDEC field letters are upper case"},
        refused_case{"stale_checksum.jed", "line 4: fuse checksum is 0000, the fuses sum to 0005"}));

// The ways editors, programmers and captures change a file without changing
// its fields.
struct copy_kind {
    const char* what;
    std::string (*make)(const std::string& text);
};

std::string utf16(const std::string& text, bool low_first)
{
    std::string bytes;
    for (char c : text) {
        bytes += low_first ? c : '\0';
        bytes += low_first ? '\0' : c;
    }
    return bytes;
}

const copy_kind COPIES[] = {
    {"one NUL after it", [](const std::string& t) { return t + '\0'; }},
    {"NUL bytes to 8 KiB", [](const std::string& t) { return t + std::string(8192 - t.size(), '\0'); }},
    {"Ctrl-Z after it", [](const std::string& t) { return t + "\x1A"; }},
    {"a UTF-8 byte-order mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
    {"a banner before the STX", [](const std::string& t) { return "Read by the programmer, socket 1\r\n\r\n" + t; }},
    {"UTF-16 low byte first, marked", [](const std::string& t) { return "\xFF\xFE" + utf16(t, true); }},
    {"UTF-16 high byte first, marked", [](const std::string& t) { return "\xFE\xFF" + utf16(t, false); }},
    {"UTF-16 low byte first, unmarked", [](const std::string& t) { return utf16(t, true); }},
    {"UTF-16 high byte first, unmarked, NUL-padded",
     [](const std::string& t) { return utf16(t, false) + std::string(64, '\0'); }},
};

struct example_case {
    const char* name;
    const char* device;
};

const example_case EXAMPLE_FILES[] = {
    {"decoder.jed", "PAL16L8"},          {"decoder_pal16l8.jed", "PAL16L8"}, {"counter.jed", "PAL16R4"},
    {"stepper_pal16r8.jed", "PAL16R8"},  {"glue_pal20l8.jed", "PAL20L8"},    {"dram_pal22v10.jed", "PAL22V10"},
};

TEST(FramingsOfTheExamples, GiveTheExamplesEquationsAndMaps)
{
    for (const example_case& example : EXAMPLE_FILES) {
        // The plain file and each copy are in.jed, each in a directory of its own.
        scratch_dir plain;
        const std::string text = read_file(EXAMPLES + example.name);
        ASSERT_LT(text.size(), 8192u) << example.name;
        plain.write("in.jed", text);
        const std::string equations = decoded(example.device, "in.jed", plain.path());
        // Without a device too: the fuse count chooses the same one for every copy.
        run_result bare = run_program(FUSEDEC, {"in.jed"}, plain.path());
        ASSERT_EQ(0, run_program(JEDCONV, {"in.jed", "map.bin"}, plain.path()).status);
        for (const copy_kind& copy : COPIES) {
            scratch_dir dir;
            dir.write("in.jed", copy.make(text));
            EXPECT_EQ(equations, decoded(example.device, "in.jed", dir.path())) << example.name << ", " << copy.what;
            run_result copy_bare = run_program(FUSEDEC, {"in.jed"}, dir.path());
            EXPECT_EQ(bare.output, copy_bare.output) << example.name << ", " << copy.what;
            EXPECT_EQ(bare.status, copy_bare.status) << example.name << ", " << copy.what;
            run_result run = run_program(JEDCONV, {"in.jed", "map.bin"}, dir.path());
            EXPECT_EQ(0, run.status) << example.name << ", " << copy.what << ": " << run.errors;
            EXPECT_EQ(plain.read("map.bin"), dir.read("map.bin")) << example.name << ", " << copy.what;
        }
    }
}

// Makes name in dir a file of bytes, then as long as size with NUL bytes
// (a sparse file, which takes no room).
void write_padded(const scratch_dir& dir, const std::string& name, const std::string& bytes, off_t size)
{
    dir.write(name, bytes);
    ASSERT_EQ(0, truncate(dir.file(name).c_str(), size));
}

const std::string TOO_LARGE = "larger than 64 MiB, more than any fuse file holds: not read";
const off_t PAST_THE_BOUND = (off_t{64} << 20) + 1;

TEST(FramingsPastTheSizeBound, AreRefusedBeforeTheyAreRead)
{
    scratch_dir dir;
    write_padded(dir, "big.jed", read_file(EXAMPLES + "counter.jed"), PAST_THE_BOUND);
    dir.write("out", "the old output\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"big.jed", "out"}, std::vector<std::string>{"--device=PAL16R4", "big.jed", "out"}}) {
        run_result run = run_program(FUSEDEC, args, dir.path());
        EXPECT_EQ(fatal_line("(0)", "big.jed: " + TOO_LARGE), run.output + run.errors);
        EXPECT_EQ(1, run.status);
    }
    run_result run = run_program(JEDCONV, {"big.jed", "out"}, dir.path());
    EXPECT_EQ("jedconv: big.jed: " + TOO_LARGE + "\n", run.errors);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("the old output\n", dir.read("out"));
    EXPECT_EQ(2u, entries(dir.path()).size());
}

// Of a bare map, fusedec without a device reads the first 2048 bytes, however
// long the file; that work is bounded, and the map reads as it always has.
TEST(FramingsPastTheSizeBound, AMapWithoutADeviceIsReadAsFarAsItsArray)
{
    scratch_dir dir;
    const std::string map = read_file(EXAMPLES + "decoder.bin");
    dir.write("map.bin", map);
    write_padded(dir, "long.bin", map, PAST_THE_BOUND);
    run_result plain = run_program(FUSEDEC, {"map.bin"}, dir.path());
    run_result longer = run_program(FUSEDEC, {"long.bin"}, dir.path());
    EXPECT_EQ(warning_line("(0)", "File long.bin too long. Extra data ignored.") + plain.output, longer.output);
    EXPECT_EQ(0, longer.status);
}

// The sanitizers reserve far more address space than any limit on it that
// the programs' own memory would show, so their build runs without one.
#if defined(__SANITIZE_ADDRESS__)
const std::string MEMORY_LIMIT = "";
#else
const std::string MEMORY_LIMIT = "ulimit -v 200000; ";
#endif

// An input that gives no length is read no further than the bound, under a
// memory limit of three times the bound.
TEST(FramingsPastTheSizeBound, AStreamWithoutEndIsCutAtTheBound)
{
    scratch_dir dir;
    const std::string& limit = MEMORY_LIMIT;
    run_result jedconv = run_shell(limit + "\"$0\" /dev/zero out", dir.path(), JEDCONV);
    EXPECT_EQ("jedconv: /dev/zero: " + TOO_LARGE + "\n", jedconv.errors);
    EXPECT_EQ(1, jedconv.status);
    run_result piped = run_shell(limit + "head -c 70000000 /dev/zero | \"$0\" - out", dir.path(), JEDCONV);
    EXPECT_EQ("jedconv: -: " + TOO_LARGE + "\n", piped.errors);
    EXPECT_EQ(1, piped.status);
    run_result fusedec = run_shell(limit + "\"$0\" --device=PAL16L8 /dev/zero out", dir.path(), FUSEDEC);
    EXPECT_EQ(fatal_line("(0)", "/dev/zero: " + TOO_LARGE), fusedec.output + fusedec.errors);
    EXPECT_EQ(1, fusedec.status);
    EXPECT_FALSE(dir.exists("out"));
}

// Under a limit that leaves less than the bound, the programs say they ran
// out of memory: no input ends in an abort.
TEST(FramingsPastTheSizeBound, UnderTooSmallALimitAreRefusedAsOutOfMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    scratch_dir dir;
    run_result jedconv = run_shell("ulimit -v 40000; \"$0\" /dev/zero out", dir.path(), JEDCONV);
    EXPECT_EQ("jedconv: /dev/zero: out of memory\n", jedconv.errors);
    EXPECT_EQ(1, jedconv.status);
    run_result compare = run_shell("ulimit -v 40000; \"$0\" --compare /dev/zero /dev/zero", dir.path(), JEDCONV);
    EXPECT_EQ("jedconv: /dev/zero: out of memory\n", compare.errors);
    EXPECT_EQ(2, compare.status);
    run_result fusedec = run_shell("ulimit -v 40000; \"$0\" /dev/zero out", dir.path(), FUSEDEC);
    EXPECT_EQ(fatal_line("(0)", "Out of memory"), fusedec.output + fusedec.errors);
    EXPECT_EQ(1, fusedec.status);
    EXPECT_FALSE(dir.exists("out"));
}

// A file just within the bound, of as many fields as it can hold, is read in
// memory of a small multiple of its size: both programs take it under a
// limit that one copy of each field, or a record for each, would pass.
TEST(FramingsPastTheSizeBound, AFileOfManyFieldsIsReadInBoundedMemory)
{
    scratch_dir dir;
    std::string text = "\x02" "many fields*\nQF2048*\nF0*\n";
    const std::string field = "L0000 0*\n";
    const size_t fields = ((size_t{64} << 20) - 64) / field.size();
    text.reserve(text.size() + fields * field.size() + 8);
    for (size_t i = 0; i < fields; ++i)
        text += field;
    text += "C0000*\n\x03" "0000\n";
    dir.write("many.jed", text);
    run_result jedconv = run_shell(MEMORY_LIMIT + "\"$0\" --device=PAL16L8 many.jed out.bin", dir.path(), JEDCONV);
    EXPECT_EQ("", jedconv.errors);
    EXPECT_EQ(0, jedconv.status);
    EXPECT_EQ(std::string(2048, '\1'), dir.read("out.bin"));
    run_result fusedec = run_shell(MEMORY_LIMIT + "\"$0\" --device=PAL16L8 many.jed out.txt", dir.path(), FUSEDEC);
    EXPECT_EQ("", fusedec.output + fusedec.errors);
    EXPECT_EQ(0, fusedec.status);
}

}  // namespace
