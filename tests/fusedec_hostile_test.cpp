// fusedec against headers nobody would write by hand: a hundred thousand
// macros, a chain of expansions as deep, a line of ten megabytes, a header
// that includes itself, NUL bytes and bytes above 0x7F. Each run must give
// its exact output and status, and, in the sanitizer build, no fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fusedec/preproc/pp_limits.h"
#include "tests/fuse_terms.h"
#include "tests/message_lines.h"
#include "tests/program_runner.h"

namespace {

// Output 1 is input 1 and not input 2; output 3 is input 5 and not input 16;
// output 8 is enabled by input 3 and is input 4; the others are off.
const std::string MAP = build_fuse_map("1 = 1 ~2\n2 cs = false\n3 = 5 ~16\n4 cs = false\n"
                                       "5 cs = false\n6 cs = false\n7 cs = false\n8 cs = 3\n8 = 4\n");

// The names the equations of MAP use; numbers unless a test sets them.
struct pin_names {
    std::string out[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    std::string in1 = "1", in2 = "2", in3 = "3", in4 = "4", in5 = "5", in16 = "16";
};

std::string equations(const pin_names& n)
{
    std::string text = "#include \"h.h\"\n\n" + n.out[0] + " = " + n.in1 + " ~" + n.in2 + "\n\n" + n.out[1] +
                       " cs = false\n\n" + n.out[2] + " = " + n.in5 + " ~" + n.in16 + "\n\n";
    for (int i = 3; i < 7; ++i)
        text += n.out[i] + " cs = false\n\n";
    return text + n.out[7] + " cs = " + n.in3 + "\n" + n.out[7] + " = " + n.in4 + "\n\n";
}

// The line number a message shows: a signed 16-bit number, which wraps.
std::string at_line(long line)
{
    return "h.h(" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(line))) + ")";
}

run_result run_header(const std::string& header)
{
    scratch_dir dir;
    dir.write("h.h", header);
    dir.write("map.bin", MAP);
    return run_program(FUSEDEC_PATH, {"-h.h", "map.bin"}, dir.path());
}

// run_header from a child process of the test, so that the peak memory of
// that one run can be read: the largest resident size among the child's own
// children, in kilobytes.
struct measured_run {
    std::string output;
    int status;
    long peak_kb;
};

measured_run run_header_measured(const std::string& header)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return {"", -1, -1};
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_fds[0]);
        const run_result result = run_header(header);
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        const std::string report =
            std::to_string(usage.ru_maxrss) + " " + std::to_string(result.status) + " " + result.output;
        size_t written = 0;
        while (written < report.size()) {
            const ssize_t put = write(pipe_fds[1], report.data() + written, report.size() - written);
            if (put <= 0)
                break;
            written += static_cast<size_t>(put);
        }
        _exit(0);
    }
    close(pipe_fds[1]);
    std::string report;
    char chunk[4096];
    ssize_t got;
    while ((got = read(pipe_fds[0], chunk, sizeof chunk)) > 0)
        report.append(chunk, static_cast<size_t>(got));
    close(pipe_fds[0]);
    waitpid(child, nullptr, 0);
    measured_run run{"", -1, -1};
    size_t used = 0;
    run.peak_kb = std::stol(report, &used);
    report = report.substr(used + 1);
    run.status = std::stoi(report, &used);
    run.output = report.substr(used + 1);
    return run;
}

std::vector<int> shuffled(int count)
{
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(20261222));
    return order;
}

std::string numbered(const char* prefix, int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%05d", prefix, i);
    return name;
}

// Arguments that double at each of twelve levels of invocation, one line
// after another, each line's longest argument longer than any before (4096
// times the line's own text). The memory a run holds must follow the largest
// line, not add up over the lines: argument room kept for later lines but
// too small for them was once never given back, and these 300 lines held
// about 200 MB where 17 MB do (under the sanitizers). The peak of a run also
// counts the test process it was forked from, so the run is compared with one
// of an empty header.
TEST(fusedec_hostile, GrowingArgumentsDoNotAddUpInMemory)
{
    constexpr int levels = 12;
    std::string header;
    for (int level = 0; level < levels; ++level)
        header += "#define D" + std::to_string(level) + "(a) D" + std::to_string(level + 1) + "(a a)\n";
    header += "#define D" + std::to_string(levels) + "(a)\n";
    for (int length = 1; length <= 300; ++length)
        header += "D0(" + std::string(static_cast<size_t>(length), 'x') + ")\n";
    const measured_run empty = run_header_measured("");
    const measured_run run = run_header_measured(header);
    EXPECT_EQ(run.output, equations(pin_names{}));
    EXPECT_EQ(run.status, 0);
    ASSERT_GT(empty.peak_kb, 0);
    EXPECT_LT(run.peak_kb, empty.peak_kb + 48 * 1024) << "kilobytes at the peak of the run";
}

constexpr int MANY = 100000;

// Macro i names pin i % 24: inputs 1 to 16, then outputs 1 to 8, so in name
// order N00000 to N00023 name the pins first. Every third macro from N00024
// on is removed again, in another random order, which unlinks nodes with two
// subtrees all over the table; the lookups after that see only the others.
TEST(fusedec_hostile, HundredThousandMacrosInRandomNameOrder)
{
    auto body = [](int i) {
        const int pin = i % 24;
        return pin < 16 ? std::to_string(pin + 1) : ">" + std::to_string(pin - 15);
    };
    auto removed = [](int i) { return i >= 24 && i % 3 == 0; };
    std::string header;
    for (int i : shuffled(MANY))
        header += "#define " + numbered("N", i) + " " + body(i) + "\n";
    for (int i : shuffled(MANY))
        if (removed(i))
            header += "#undef " + numbered("N", i) + "\n";
    header += "#ifdef N50001\n#error removed but defined\n#endif\n"
              "#ifndef N99998\n#error kept but undefined\n#endif\n"
              "#error N00025 N99998 N50001\n";
    int lines = MANY;
    for (int i = 0; i < MANY; ++i)
        lines += removed(i);
    ASSERT_TRUE(removed(50001));
    ASSERT_FALSE(removed(25));
    ASSERT_FALSE(removed(99998));

    pin_names names;
    names.in1 = "N00000";
    names.in2 = "N00001";
    names.in3 = "N00002";
    names.in4 = "N00003";
    names.in5 = "N00004";
    names.in16 = "N00015";
    for (int i = 0; i < 8; ++i)
        names.out[i] = numbered("N", 16 + i);
    const run_result result = run_header(header);
    EXPECT_EQ(result.output, error_line(at_line(lines + 7),
                                   body(25) + " " + body(99998) + " N50001") +
                                 equations(names));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
}

// M0 expands to M1, M1 to M2, and so on to M99999, whose body is 7: a line
// that names M0 expands a hundred thousand macros deep. The definitions come
// in random order, so the table itself stays shallow.
TEST(fusedec_hostile, ChainOfHundredThousandMacrosEachExpandingIntoTheNext)
{
    std::string header;
    for (int i : shuffled(MANY))
        header += "#define M" + std::to_string(i) + " " +
                  (i + 1 < MANY ? "M" + std::to_string(i + 1) : std::string("7")) + "\n";
    header += "#if M0 == 7 && M99990 == 7\n#define Y >1\n#endif\n#error M0 M50000(M1)\n";
    pin_names names;
    names.out[0] = "Y";
    const run_result result = run_header(header);
    EXPECT_EQ(result.output, error_line(at_line(MANY + 4), "7 7(7)") + equations(names));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
}

// A physical line of 10 MB is read in pieces of 1023 characters, each a
// logical line of its own, counted as a line and expanded. A full piece
// expands to 1023 characters, one more than a line holds, so each draws the
// error; the line numbers show that no piece was lost or read twice.
TEST(fusedec_hostile, LineOfTenMegabytes)
{
    const size_t length = 10 * 1024 * 1024;
    std::string line;
    while (line.size() < length)
        line += "B ";
    line.resize(length);
    const std::string header = "#define B 2\n" + line + "\n#error after B\n";
    // A piece is as long as the line buffer holds; the line feed is read with the last piece.
    const size_t full_pieces = (length + 1) / (LINE_BUF_SIZE - 1);
    std::string expected;
    for (size_t piece = 0; piece < full_pieces; ++piece)
        expected += error_line("h.h(" + std::to_string(piece + 2) + ")", "Line after macro expansion too long");
    expected += error_line("h.h(" + std::to_string(full_pieces + 3) + ")", "after 2");
    pin_names names;
    names.in2 = "B";
    const run_result result = run_header(header);
    EXPECT_EQ(result.output, expected + equations(names));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
}

// A header that includes itself is read 17 times over (itself and 16 nested
// copies), as deep as includes go; then the include is refused once, and each
// copy ends in turn.
TEST(fusedec_hostile, HeaderThatIncludesItself)
{
    pin_names names;
    names.out[0] = "Y";
    const run_result plain = run_header("#define Y >1\n#include \"h.h\"\n#error depth\n");
    std::string depth_errors;
    for (int copy = 0; copy < INCLUDE_LIMIT + 1; ++copy)
        depth_errors += error_line("h.h(3)", "depth");
    EXPECT_EQ(plain.output,
              error_line("h.h(2)", "Include files nested too deeply") + depth_errors + equations(names));
    EXPECT_EQ(plain.status, 0);

    // With an include guard, the second reading skips the whole file.
    const run_result guarded =
        run_header("#ifndef H_H\n#define H_H\n#define Y >1\n#include \"h.h\"\n#error once\n#endif\n");
    EXPECT_EQ(guarded.output, error_line("h.h(5)", "once") + equations(names));
    EXPECT_EQ(guarded.status, 0);
}

// A NUL byte ends the text of the piece it was read in; the rest of that
// physical line is lost. Bytes 0x80 to 0x97 and 0xB0 to 0xB7 are word
// characters, others above 0x7F are not, and control bytes in a line that is
// expanded are dropped.
TEST(fusedec_hostile, NulBytesAndBytesAbove0x7F)
{
    using namespace std::string_literals;
    const std::string header = "#define \x80\x97 1\n"
                               "#define B 2\0 junk that is lost\n"
                               "#define C\xff 3\n"
                               "#define \xb0\xb7 5>3\n"
                               "\0#define Z >1\n"
                               "#error \xfe\xff\x01x C\n"s;
    pin_names names;
    names.in1 = "\x80\x97";
    names.in2 = "B";
    names.in5 = "\xb0\xb7";
    names.out[2] = "\xb0\xb7";
    const run_result result = run_header(header);
    EXPECT_EQ(result.output, error_line("h.h(6)", "\xfe\xffx \xff 3") + equations(names));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
}

}  // namespace
