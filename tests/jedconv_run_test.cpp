// jedconv run as a user would: maps go to JEDEC files and back unchanged,
// for both devices and through standard input and output; files in the
// forms device programmers write, binary or hexadecimal, read to the right
// map; the shipped example converts to its shipped JEDEC file; every failure
// prints its one message, ends with status 1 and leaves an existing output
// exactly as it was.
#include "tests/jedconv_designs.h"
#include "tests/program_runner.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tests put their inputs in a scratch directory, run jedconv there as a separate program, and
// compare its status, both output streams and the files left behind with exact expected text. Maps
// come from test_designs(), while programmer_file, hex_file, fields and gal_with compose JEDEC
// text here, so the reader also meets files that jedconv did not write. In a map a zero byte is a
// blown fuse, JEDEC digit 1, and a one is an intact fuse, digit 0. Failed conversions end with
// status 1, unusable command lines with 2.
const std::string JEDCONV = JEDCONV_PATH;
const std::string USAGE = "Usage: jedconv [--device=NAME] [-g] [--packed] <input> <output>\n"
                          "       jedconv --compare [--device=NAME] <a> [--device=NAME] <b>\n";

// Runs a shell command line in dir, with "$0" the path of jedconv.
run_result run_shell(const std::string& line, const std::string& dir)
{
    // The leading :: reaches the three-argument helper at global scope; without it the name would
    // find this two-argument function, which hides the global one, and the call would not compile.
    return ::run_shell(line, dir, JEDCONV);
}

class JedconvRoundTrip : public ::testing::TestWithParam<test_design> {};

// The way back names no device in either round, so jedconv has to recognise a PAL16L8 or GAL16V8
// file by itself and arrive at the same map from both.
TEST_P(JedconvRoundTrip, MapComesBackFromBothDevices)
{
    scratch_dir dir;
    dir.write("map.bin", GetParam().map);
    for (const std::vector<std::string>& to_jedec : {std::vector<std::string>{"map.bin", "out.jed"},
                                                     std::vector<std::string>{"-g", "map.bin", "out.jed"}}) {
        std::string device = to_jedec.size() == 3 ? "GAL16V8" : "PAL16L8";
        run_result written = run_program(JEDCONV, to_jedec, dir.path());
        EXPECT_EQ(0, written.status) << device << ": " << written.errors;
        EXPECT_EQ("", written.output + written.errors) << device;
        EXPECT_EQ(0u, dir.read("out.jed").find("\x02Written by jedconv for a " + device + "*\n")) << device;

        run_result read = run_program(JEDCONV, {"out.jed", "back.bin"}, dir.path());
        EXPECT_EQ(0, read.status) << device << ": " << read.errors;
        EXPECT_EQ("", read.output + read.errors) << device;
        EXPECT_EQ(GetParam().map, dir.read("back.bin")) << device;
    }
}

// The && passes on the status of the first run that fails, so 0 covers both runs. The JEDEC text
// goes through a file, not a pipe, so that it can be compared with what jedconv writes to a named
// output.
TEST_P(JedconvRoundTrip, StandardInputAndOutputServeForFiles)
{
    scratch_dir dir;
    dir.write("map.bin", GetParam().map);
    run_result run = run_shell("\"$0\" -g - - <map.bin >gal.jed && \"$0\" - - <gal.jed >back.bin", dir.path());
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("", run.output + run.errors);
    EXPECT_EQ(GetParam().map, dir.read("back.bin"));
    ASSERT_EQ(0, run_program(JEDCONV, {"-g", "map.bin", "file.jed"}, dir.path()).status);
    EXPECT_EQ(dir.read("file.jed"), dir.read("gal.jed"));
}

INSTANTIATE_TEST_SUITE_P(Designs, JedconvRoundTrip, ::testing::ValuesIn(test_designs()),
                         [](const ::testing::TestParamInfo<test_design>& info) { return info.param.name; });

// A JEDEC file of map as a device programmer might write it: CRLF line
// ends, notes, F1 with L fields only for rows that hold an intact fuse, the
// digits of each row in groups of eight over two lines, and a transmission
// checksum over it all.
std::string programmer_file(const std::string& map)
{
    // The literal is split after \x02 because a hex escape takes in all hex digits that follow it,
    // and the D and e of Device are such digits.
    std::string text = "\x02" "Device: PAL16L8\r\nRead from the board*\r\nN read by a programmer*\r\nQP20*QF2048*\r\n"
                       "F1*\r\n";
    // The fuse checksum takes the 2048 fuses as 256 bytes, fuse 0 in the lowest bit of the first.
    // If just fuses 0 and 3 of the first eight are blown, that byte is 1 + 8 = 9. A wholly blown
    // map sums to 256 * 255 = FF00 hex.
    unsigned fuse_sum = 0;
    for (size_t byte = 0; byte < 256; ++byte) {
        unsigned value = 0;
        for (size_t bit = 0; bit < 8; ++bit)
            value |= static_cast<unsigned>(map[byte * 8 + bit] == 0) << bit;
        fuse_sum += value;
    }
    for (size_t row = 0; row < 64; ++row) {
        // A row with all fuses blown is left to the F1 default, so a right map also shows that the
        // default was applied. The row of nulls is built by count because a literal of them would
        // convert to an empty string.
        if (map.compare(row * 32, 32, std::string(32, '\0')) == 0)
            continue;
        text += "L" + std::to_string(row * 32);
        for (size_t column = 0; column < 32; ++column) {
            text += column % 16 == 0 ? "\r\n" : column % 8 == 0 ? " " : "";
            text += map[row * 32 + column] ? '0' : '1';
        }
        text += "*\r\n";
    }
    char tail[16];
    // The end-of-text byte goes in with the C field because the transmission checksum counts it
    // too. This fills nine characters and the null.
    std::snprintf(tail, sizeof tail, "C%04X*\r\n\x03", fuse_sum & 0xFFFF);
    text += tail;
    unsigned sum = 0;
    // The sum includes both frame bytes, so it must be taken after the C field is appended and
    // before its own digits are. The cast keeps a byte above 127 from counting as negative where
    // char is signed.
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    std::snprintf(tail, sizeof tail, "%04X\r\n", sum & 0xFFFF);
    return text + tail;
}

// Both checksums are worked out by the test, so status 0 shows that jedconv agrees with sums made
// apart from its own writer.
TEST(JedconvReads, FilesAsDeviceProgrammersWriteThem)
{
    for (const test_design& design : test_designs()) {
        scratch_dir dir;
        dir.write("dump.jed", programmer_file(design.map));
        run_result run = run_program(JEDCONV, {"dump.jed", "dump.bin"}, dir.path());
        EXPECT_EQ(0, run.status) << design.name << ": " << run.errors;
        EXPECT_EQ("", run.output + run.errors) << design.name;
        EXPECT_EQ(design.map, dir.read("dump.bin")) << design.name;
    }
}

// A JEDEC file of map with its fuses in K fields, a row of 32 fuses in eight
// hex digits, each digit's highest bit the lowest-numbered fuse; F1 and no
// C field, so a K field passed over would leave its fuses blown unnoticed.
std::string hex_file(const std::string& map)
{
    std::string text = "Fuses in hex*\nQF2048*\nF1*\n";
    for (size_t row = 0; row < 64; ++row) {
        // The space is needed: the fuse number is decimal and the data hex, so without it leading
        // data digits would read as part of the number.
        text += "K" + std::to_string(row * 32) + " ";
        for (size_t digit = 0; digit < 8; ++digit) {
            // Doubling before adding puts the first of four fuses in the highest bit, the reverse
            // of the fuse checksum's order. Map bytes 0 1 1 0 are the bits 1 0 0 1, and value runs
            // through 1, 2 and 4 to 9.
            unsigned value = 0;
            for (size_t bit = 0; bit < 4; ++bit)
                value = value * 2 + (map[row * 32 + digit * 4 + bit] == 0);
            text += "0123456789ABCDEF"[value];
        }
        text += "*\n";
    }
    return text;
}

TEST(JedconvReads, FusesGivenInHexadecimal)
{
    for (const test_design& design : test_designs()) {
        scratch_dir dir;
        dir.write("hex.jed", hex_file(design.map));
        run_result run = run_program(JEDCONV, {"hex.jed", "hex.bin"}, dir.path());
        EXPECT_EQ(0, run.status) << design.name << ": " << run.errors;
        EXPECT_EQ("", run.output + run.errors) << design.name;
        EXPECT_EQ(design.map, dir.read("hex.bin")) << design.name;
    }
}

// Ties the shipped map, the shipped JEDEC file and the first entry of test_designs() together, so
// that entry has to stay the decoder, and a change to the text jedconv writes needs a new
// decoder.jed.
TEST(JedconvExample, ConvertsToAndFromTheShippedJedecFile)
{
    scratch_dir dir;
    run_result to_jedec = run_program(JEDCONV, {SOURCE_DIR "/examples/decoder.bin", "decoder.jed"}, dir.path());
    EXPECT_EQ(0, to_jedec.status) << to_jedec.errors;
    EXPECT_EQ(test_designs()[0].map.size(), 2048u);
    std::ifstream shipped(SOURCE_DIR "/examples/decoder.jed", std::ios::binary);
    std::ostringstream shipped_text;
    shipped_text << shipped.rdbuf();
    EXPECT_EQ(shipped_text.str(), dir.read("decoder.jed"));

    run_result to_map = run_program(JEDCONV, {SOURCE_DIR "/examples/decoder.jed", "decoder.bin"}, dir.path());
    EXPECT_EQ(0, to_map.status) << to_map.errors;
    EXPECT_EQ(test_designs()[0].map, dir.read("decoder.bin"));
}

// A JEDEC file of the given fields with no frame, which needs no checksum.
std::string fields(const std::string& text)
{
    return "design*\n" + text;
}

// The GAL16V8 file of an all-absent map with one further fuse changed.
std::string gal_with(size_t fuse, char value)
{
    // Relies on a later L field replacing what an earlier field set: F1 makes all 2194 fuses 1,
    // two L fields clear 2048 to 2119, and the last one changes the fuse asked for. Callers may
    // append L fields for further changes.
    std::string text = "design*\nQF2194*\nF1*\nL2048 00000000*\nL2056 ";
    text += std::string(64, '0') + "*\nL2192 11*\n";
    text += "L" + std::to_string(fuse) + " " + value + "*\n";
    return text;
}

struct failure_case {
    const char* name;
    std::vector<std::string> args;  // input in.x, output out.bin unless a case says otherwise
    std::string input;
    std::string message;  // the whole of standard error
};

class JedconvFails : public ::testing::TestWithParam<failure_case> {};

// A case runs once over an existing out.bin and once without one, as a failure must neither damage
// an old file nor leave a new one.
TEST_P(JedconvFails, SaysSoAndLeavesTheOutputAsItWas)
{
    const failure_case& c = GetParam();
    for (bool output_exists : {true, false}) {
        scratch_dir dir;
        dir.write("in.x", c.input);
        if (output_exists)
            dir.write("out.bin", "the old output\n");
        // Taken after the set-up and before the run, so that a temporary file left behind shows as
        // well as a created output.
        std::set<std::string> before = entries(dir.path());
        run_result run = run_program(JEDCONV, c.args, dir.path());
        EXPECT_EQ(1, run.status);
        EXPECT_EQ("", run.output);
        EXPECT_EQ(c.message, run.errors);
        EXPECT_EQ(before, entries(dir.path())) << "files made or removed";
        if (output_exists) {
            EXPECT_EQ("the old output\n", dir.read("out.bin"));
        }
    }
}

const std::vector<std::string> IN_OUT = {"in.x", "out.bin"};

// Numbers in the messages follow from the inputs. The transmission case's bytes, from 02 through
// 03, add up to 736, which is 02E0. L2047 00 would reach fuse 2048 and K2044 00 fuse 2051, both
// past the last, 2047. Four digits from fuse 0 leave fuse 4 the first undefined. The map_byte case
// has 100 + 1 + 1947 = 2048 bytes, so its length is right and the byte's value is what fails.
// Twenty nines exceed 64 bits, yet the message must repeat them digit for digit.
INSTANTIATE_TEST_SUITE_P(
    Faults, JedconvFails,
    ::testing::Values(
        failure_case{"fuse_checksum", IN_OUT, fields("QF2048*\nF0*\nC0001*\n"),
                     "jedconv: in.x: line 4: fuse checksum is 0001, the fuses sum to 0000\n"},
        failure_case{"transmission_checksum", IN_OUT, "\x02" "d*\nQF2048*\nF0*\n\x03" "0001\n",
                     "jedconv: in.x: line 4: transmission checksum is 0001, the file sums to 02E0\n"},
        failure_case{"fuse_count", IN_OUT, fields("\nQF2047*\nF0*\n"),
                     "jedconv: in.x: line 3: fuse count 2047 fits no device\n"},
        failure_case{"fuse_count_of_many_digits", IN_OUT, fields("QF 99999999999999999999*\n"),
                     "jedconv: in.x: line 2: fuse count 99999999999999999999 fits no device\n"},
        failure_case{"fuse_count_before_later_faults", IN_OUT, fields("QF2707*\nL0000 2*\nL9999 0*\n"),
                     "jedconv: in.x: line 2: fuse count 2707 fits no device\n"},
        failure_case{"fuse_count_repeated", IN_OUT, fields("QF2048*\nF0*\nQF2194*\n"),
                     "jedconv: in.x: line 4: a second QF field (the first is on line 2), as of a second design: a file "
                     "holds one design\n"},
        failure_case{"no_fuse_count", IN_OUT, fields("F0*\n"), "jedconv: in.x: no QF field gives the fuse count\n"},
        failure_case{"undefined_fuses", IN_OUT, fields("QF2048*\nL0000 0000*\n"),
                     "jedconv: in.x: fuse 4 is not defined by an F or L field\n"},
        failure_case{"l_past_count", IN_OUT, fields("QF2048*\nF0*\nL2047 00*\n"),
                     "jedconv: in.x: line 4: L field runs past the last fuse (QF2048)\n"},
        failure_case{"l_digit", IN_OUT, fields("QF2048*\nF0*\nL0000 01\n0102*\n"),
                     "jedconv: in.x: line 4: L field holds '2', not 0 or 1\n"},
        failure_case{"k_digit", IN_OUT, fields("QF2048*\nF0*\nK0000 0\n0G*\n"),
                     "jedconv: in.x: line 4: K field holds 'G', not a hex digit\n"},
        failure_case{"k_past_count", IN_OUT, fields("QF2048*\nF0*\nK2044 00*\n"),
                     "jedconv: in.x: line 4: K field runs past the last fuse (QF2048)\n"},
        failure_case{"architecture_fuses", IN_OUT, fields("QF2194*\nF0*\nE00000000*\n"),
                     "jedconv: in.x: line 4: E field is not supported: its fuses would be lost\n"},
        failure_case{"user_signature", IN_OUT, fields("QF2194*\nF0*\nUA ABCDEFGH*\n"),
                     "jedconv: in.x: line 4: U field is not supported: its fuses would be lost\n"},
        failure_case{"unreadable_field", IN_OUT, fields("QF2048*\nF0*\n\nC12345*\n"),
                     "jedconv: in.x: line 5: C field cannot be read\n"},
        failure_case{"unended_field", IN_OUT, fields("QF2048*\nF0\n"),
                     "jedconv: in.x: line 3: field is not ended by '*'\n"},
        failure_case{"map_byte", IN_OUT, std::string(100, '\1') + '\2' + std::string(1947, '\0'),
                     "jedconv: in.x: byte 100 of the fuse map is 2, not 0 or 1\n"},
        failure_case{"short_map", IN_OUT, std::string(2047, '\0'), "jedconv: in.x: fuse map of 2047 bytes fits no device\n"},
        failure_case{"text", IN_OUT, "QF2048\n",
                     "jedconv: in.x: not a JEDEC file, packed fuse file or fuse map: text with no JEDEC fields (no "
                     "'*')\n"},
        failure_case{"empty", IN_OUT, "", "jedconv: in.x: not a JEDEC file, packed fuse file or fuse map: an empty file\n"},
        // A GAL16V8 file with no device named reads into a PAL16L8 map, as it always did.
        failure_case{"gal_active_high", IN_OUT, gal_with(2050, '1'),
                     "jedconv: in.x: a PAL16L8 map cannot hold this GAL16V8: pin 17 is active high, which a PAL16L8 "
                     "cell cannot be; --device=GAL16V8 reads it into the GAL16V8's own map\n"},
        failure_case{"gal_registered", IN_OUT, gal_with(2127, '0') + "L2192 0*\n",
                     "jedconv: in.x: a PAL16L8 map cannot hold this GAL16V8: pin 12 is registered, which no PAL16L8 "
                     "cell can be; --device=GAL16V8 reads it into the GAL16V8's own map\n"},
        failure_case{"gal_reserved_mode", IN_OUT, gal_with(2192, '0') + "L2193 0*\n",
                     "jedconv: in.x: GAL16V8 has SYN 0 and AC0 0, a reserved mode\n"},
        failure_case{"gal_reserved_cell", {"--device=gal16v8", "in.x", "out.bin"}, gal_with(2120, '0'),
                     "jedconv: in.x: GAL16V8 has AC1 0 on pin 19 in complex mode, a reserved setting\n"},
        failure_case{"missing_input", {"none.jed", "out.bin"}, "",
                     "jedconv: none.jed: cannot open: No such file or directory\n"},
        failure_case{"input_is_a_directory", {".", "out.bin"}, "", "jedconv: .: cannot read: Is a directory\n"},
        failure_case{"output_is_the_input", {"in.x", "./in.x"}, std::string(2048, '\0'),
                     "jedconv: ./in.x: output file is the input file\n"},
        failure_case{"output_directory_missing", {"in.x", "none/out.bin"}, std::string(2048, '\0'),
                     "jedconv: none/out.bin: cannot create: No such file or directory\n"}),
    [](const ::testing::TestParamInfo<failure_case>& info) { return info.param.name; });

// Comparing names cannot tell that two paths are one file: the link has another name and standard
// input has none. The map is read again after each run because opening the output for writing too
// early would have emptied it.
TEST(JedconvFails, OutputThatIsTheInputThroughALinkOrStandardInputIsRefused)
{
    scratch_dir dir;
    std::string map(2048, '\1');
    dir.write("map.bin", map);
    ASSERT_EQ(0, symlink("map.bin", dir.file("link.bin").c_str()));
    run_result run = run_program(JEDCONV, {"map.bin", "link.bin"}, dir.path());
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("jedconv: link.bin: output file is the input file\n", run.errors);
    EXPECT_EQ(map, dir.read("map.bin"));

    run_result from_stdin = run_shell("exec \"$0\" - map.bin <map.bin", dir.path());
    EXPECT_EQ(1, from_stdin.status);
    EXPECT_EQ("jedconv: map.bin: output file is the input file\n", from_stdin.errors);
    EXPECT_EQ(map, dir.read("map.bin"));
}

TEST(JedconvFails, WriteThatFailsIsReportedAndKeepsTheOldOutput)
{
    scratch_dir dir;
    dir.write("map.bin", std::string(2048, '\0'));
    // Writes to /dev/full fail with ENOSPC. Buffered output may meet that error only at a flush or
    // close, so the message depends on those being checked too.
    run_result full = run_program(JEDCONV, {"map.bin", "/dev/full"}, dir.path());
    EXPECT_EQ(1, full.status);
    EXPECT_EQ("", full.output);
    EXPECT_EQ("jedconv: /dev/full: cannot write: No space left on device\n", full.errors);

    // A file-size limit of 512 bytes, below the JEDEC file's size; jedconv
    // itself must keep SIGXFSZ from ending it.
    dir.write("out.jed", "the old output\n");
    run_result limited = run_shell("ulimit -f 1 && exec \"$0\" map.bin out.jed", dir.path());
    EXPECT_EQ(1, limited.status);
    EXPECT_EQ("", limited.output);
    EXPECT_EQ("jedconv: out.jed: cannot write: File too large\n", limited.errors);
    EXPECT_EQ("the old output\n", dir.read("out.jed"));
    EXPECT_EQ((std::set<std::string>{"map.bin", "out.jed"}), entries(dir.path()));
}

// What --help prints, as tests/help/ holds it (program_help_test compares it).
std::string help_text()
{
    std::ifstream in(SOURCE_DIR "/tests/help/jedconv.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct command_line_case {
    std::vector<std::string> args;
    std::string output, errors;
    int status;
};

class JedconvCommandLine : public ::testing::TestWithParam<command_line_case> {};

// map.bin is a valid map, so a refusal is due to the command line and not to the input. It must be
// the only file afterwards, as none of these lines may create an output.
TEST_P(JedconvCommandLine, PrintsAndEndsAsItShould)
{
    const command_line_case& c = GetParam();
    scratch_dir dir;
    dir.write("map.bin", std::string(2048, '\0'));
    run_result run = run_program(JEDCONV, c.args, dir.path());
    EXPECT_EQ(c.output, run.output);
    EXPECT_EQ(c.errors, run.errors);
    EXPECT_EQ(c.status, run.status);
    EXPECT_EQ(std::set<std::string>{"map.bin"}, entries(dir.path()));
}

// No name generator is given, so googletest numbers the cases 0 to 7, and inserting one renumbers
// those after it. --help takes effect even with file names after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, JedconvCommandLine,
    ::testing::Values(command_line_case{{}, "", USAGE, 2},
                      // The word that is wrong, or what is missing, then the usage.
                      command_line_case{{"map.bin"}, "", "jedconv: no <output> named after 'map.bin'\n" + USAGE, 2},
                      command_line_case{{"map.bin", "a.jed", "b.jed"}, "",
                                        "jedconv: 'b.jed' is one word too many\n" + USAGE, 2},
                      command_line_case{{"-x", "map.bin", "a.jed"}, "", "jedconv: unknown option '-x'\n" + USAGE, 2},
                      command_line_case{{"--compare", "-g", "map.bin", "map.bin"}, "",
                                        "jedconv: '-g' does not go with --compare\n" + USAGE, 2},
                      command_line_case{{"--help"}, help_text(), "", 0},
                      command_line_case{{"--help", "map.bin", "a.jed"}, help_text(), "", 0},
                      command_line_case{{"--version"}, "jedconv (fusekit) " FUSEKIT_VERSION "\n", "", 0}));

}  // namespace
