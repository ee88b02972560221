// fusedec -<header> end to end: the header's directives, conditionals,
// includes and definitions, the pin names they give, and the position every
// message shows.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "fusedec/preproc/pp_limits.h"
#include "tests/fuse_terms.h"
#include "tests/message_lines.h"
#include "tests/program_runner.h"

namespace {

// The map every case decodes: output 1 is input 1 and not input 2; output 3
// is input 5 and not input 16; the other outputs are constantly off.
const std::string MAP = build_fuse_map("1 = 1 ~2\n2 cs = false\n3 = 5 ~16\n4 cs = false\n"
                                       "5 cs = false\n6 cs = false\n7 cs = false\n8 cs = false\n");

// The equations of MAP with the pin names given (numbers by default).
std::string equations(const std::string& out1 = "1", const std::string& in1 = "1",
                      const std::string& in2 = "2", const std::string& out3 = "3",
                      const std::string& in5 = "5")
{
    return "#include \"h.h\"\n\n" + out1 + " = " + in1 + " ~" + in2 + "\n\n2 cs = false\n\n" + out3 +
           " = " + in5 + " ~16\n\n4 cs = false\n\n5 cs = false\n\n6 cs = false\n\n7 cs = false\n\n"
           "8 cs = false\n\n";
}

struct header_case {
    const char* name;
    std::string header;  // the text of h.h
    std::vector<std::pair<std::string, std::string>> other_files;
    std::string stdout_text;
    int status = 0;
};

class fusedec_header : public ::testing::TestWithParam<header_case> {};

TEST_P(fusedec_header, PrintsExactlyAndEndsWithItsStatus)
{
    const header_case& c = GetParam();
    scratch_dir dir;
    dir.write("h.h", c.header);
    dir.write("map.bin", MAP);
    for (const auto& [name, bytes] : c.other_files)
        dir.write(name, bytes);
    run_result result = run_program(FUSEDEC_PATH, {"-h.h", "map.bin"}, dir.path());
    EXPECT_EQ(result.output, c.stdout_text);
    EXPECT_EQ(result.status, c.status);
}

std::string repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Seventeen files each including the next: the 16th included one is as deep
// as includes go, so its own #include is refused even though n17.h is absent.
std::vector<std::pair<std::string, std::string>> include_chain()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (int k = 1; k <= 16; ++k) {
        std::string text = "#include \"n" + std::to_string(k + 1) + ".h\"\n";
        if (k == 16)
            text += "#define Y >1\n";
        files.push_back({"n" + std::to_string(k) + ".h", text});
    }
    return files;
}

INSTANTIATE_TEST_SUITE_P(
    Directives, fusedec_header,
    ::testing::Values(
        header_case{"pin_names", "#define A 1\n#define B 2\n#define Y >1\n", {},
                    equations("Y", "A", "B")},
        // The first macro in name order names a pin; bodies that are not pin
        // numbers, out-of-range numbers and function-like macros name none.
        header_case{"pin_body_forms",
                    "#define CLK 1\n#define EN 2\n#define N1 17\n#define OUT 5>3\n"
                    "#define F(x) 2\n#define Y >1\n#define ALT 1\n#define Q 5>9\n",
                    {},
                    equations("Y", "ALT", "EN", "OUT", "OUT")},
        header_case{"undefined_before_the_end_names_nothing",
                    "#define Y >1\n#define B 2\n#undef Y\n", {}, equations("1", "1", "B")},
        header_case{"redefinition_warns_and_replaces", "#define Y >3\n#define Y >1\n", {},
                    warning_line("h.h(2)", "Redefinition of 'Y' is not identical") + equations("Y")},
        header_case{"misplaced_directives",
                    "#else\n#elif 1\n#endif\n#if 1\n#else\n#else\n#elif 1\n#endif\n", {},
                    error_line("h.h(1)", "Misplaced else directive") +
                        error_line("h.h(2)", "Misplaced elif directive") +
                        error_line("h.h(3)", "Misplaced endif directive") +
                        error_line("h.h(6)", "Misplaced else directive") +
                        error_line("h.h(7)", "Misplaced elif directive") + equations()},
        // After a taken branch, later #elif lines and the #else pass in silence.
        header_case{"taken_branch_then_elif_and_else",
                    "#if 1\n#define Y >1\n#elif 0\n#define AA >1\n#elif 1\n#define AB >1\n"
                    "#else\n#define AC >1\n#endif\n",
                    {},
                    equations("Y")},
        header_case{"elif_taken_after_false_if",
                    "#if 0\n#define AA >1\n#elif 2-2\n#define AB >1\n#elif -1\n#define Y >1\n"
                    "#else\n#define AC >1\n#endif\n",
                    {},
                    equations("Y")},
        header_case{"else_taken_after_false_branches",
                    "#ifdef NOTHING\n#define AA >1\n#elif defined NOTHING\n#define AB >1\n"
                    "#else\n#define Y >1\n#endif\n",
                    {},
                    equations("Y")},
        // A conditional inside a skipped group is skipped whole, whatever its
        // own condition; the last #endif closes the outer one.
        header_case{"skipped_nest",
                    "#define X\n#if 0\n#ifdef X\n#define AA >1\n#else\n#define AB >1\n#endif\n"
                    "#define AC >1\n#endif\n#define Y >1\n",
                    {},
                    equations("Y")},
        // A faulty #if inside a skipped group is still evaluated.
        header_case{"faulty_if_in_skipped_group", "#if 0\n#if 1 = 2\n#endif\n#endif\n", {},
                    error_line("h.h(2)", "Unknown op-code '='") + equations()},
        header_case{"eof_inside_conditional", "#if 1\n#define Y >1\n", {},
                    error_line("h.h(3)", "Unexpected EOF in conditional") + equations("Y")},
        header_case{"eof_while_skipping_a_nest", "#if 0\n#if 1\n#define Y >1\n", {},
                    error_line("h.h(4)", "Unexpected EOF in conditional") + equations()},
        header_case{"eof_without_final_line_feed", "#if 1\n#define Y >1", {},
                    error_line("h.h(2)", "Unexpected EOF in conditional") + equations("Y")},
        // Directive words are case-sensitive, and a word must end in a blank
        // or the line: such lines are ordinary text.
        header_case{"lines_that_are_not_directives",
                    "#DEFINE Y >1\n#\n#;\n#else;\n#define;\n# define B 2\n", {},
                    equations("1", "1", "B")},
        header_case{"conditionals_nested_to_the_limit",
                    repeat("#if 1\n", COND_LIMIT) + "#define Y >1\n" + repeat("#endif\n", COND_LIMIT), {},
                    equations("Y")},
        header_case{"one_conditional_past_the_limit", repeat("#if 1\n", COND_LIMIT + 1), {},
                    fatal_line("h.h(" + std::to_string(COND_LIMIT + 1) + ")", "Conditional nested too deeply"), 1},
        header_case{"conditional_closed_in_including_file",
                    "#include \"open.h\"\n#define AA >1\n#endif\n#define B 2\n",
                    {{"open.h", "#if 0\n"}},
                    equations("1", "1", "B")},
        header_case{"line_and_error",
                    "#error one\n#line 100 \"other.h\"\n#error two\n#line\n#line abc\n#error three\n"
                    "#error 100% sure %s\n#error\n",
                    {},
                    error_line("h.h(1)", "one") + error_line("other.h(100)", "two") +
                        warning_line("other.h(101)", "Missing line number in 'line' directive") +
                        error_line("other.h(0)", "three") + error_line("other.h(1)", "100% sure %s") +
                        error_line("other.h(2)", "User error") + equations()},
        header_case{"line_with_bracketed_name", "#line 7 <gen.h>\n#error here\n", {},
                    error_line("gen.h(7)", "here") + equations()},
        header_case{"error_text_is_expanded", "#define WHAT pin 3\n#error WHAT is wrong\n", {},
                    error_line("h.h(2)", "pin 3 is wrong") + equations()},
        header_case{"comment_open_at_end", "#define Y >1 /* never\n closed\n", {},
                    warning_line("h.h(3)", "Unexpected EOF in comment") + equations("Y")},
        header_case{"crlf_lines", "#define A 1\r\n#if 1\r\n#define Y >1\r\n#endif\r\n", {},
                    equations("Y", "A")},
        header_case{"continued_and_commented_lines",
                    "#def\\\nine Y /* output */ >1\n#define /* nested /* twice */ */ A 1\n", {},
                    equations("Y", "A")}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Includes, fusedec_header,
    ::testing::Values(
        header_case{"included_definitions", "#include \"pins.h\"\n#define B 2\n",
                    {{"pins.h", "#define Y >1\n#define A 1\n"}}, equations("Y", "A", "B")},
        // Messages show the included file's own name and lines, then the
        // including file's again.
        header_case{"positions_inside_and_after",
                    "#define A 1\n#include \"inc.h\"\n#error after\n",
                    {{"inc.h", "\n#error inside\n"}},
                    error_line("inc.h(2)", "inside") + error_line("h.h(3)", "after") + equations("1", "A")},
        header_case{"sixteen_deep_and_one_more", "#include \"n1.h\"\n", include_chain(),
                    error_line("n16.h(1)", "Include files nested too deeply") + equations("Y")},
        header_case{"missing_file", "#include \"missing.h\"\n", {},
                    error_line("h.h(1)", "Unable to open include file missing.h") + equations()},
        // Angle brackets search only the include directories, and there are none.
        header_case{"angle_brackets", "#include <pins.h>\n", {{"pins.h", "#define Y >1\n"}},
                    error_line("h.h(1)", "Unable to open include file pins.h") + equations()},
        header_case{"macro_names_the_file", "#define PINS \"pins.h\"\n#include PINS\n",
                    {{"pins.h", "#define Y >1\n"}}, equations("Y")},
        header_case{"name_without_closing_quote", "#include \"pins.h\n",
                    {{"pins.h", "#define Y >1\n"}},
                    error_line("h.h(1)", "No file name ending") + equations("Y")},
        header_case{"blanks_around_the_name", "#include \"  pins.h\" trailing words\n",
                    {{"pins.h", "#define Y >1\n"}}, equations("Y")},
        header_case{"bad_name_format", "#include pins.h\n", {{"pins.h", "#define Y >1\n"}},
                    error_line("h.h(1)", "Bad file name format in include directive") + equations()},
        header_case{"directory", "#include \".\"\n", {},
                    error_line("h.h(1)", "Can't open include file .") + equations()},
        header_case{"include_in_skipped_group", "#if 0\n#include nonsense\n#endif\n", {},
                    equations()},
        // A comment left open at the end of an included file runs on into the
        // including file until it is closed.
        header_case{"comment_across_files", "#include \"open.h\"\n#define AA >1 */\n#define Y >1\n",
                    {{"open.h", "/* open\n"}},
                    warning_line("open.h(2)", "Unexpected EOF in comment") + equations("Y")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(fusedec_header_file, HeaderThatIsADirectoryIsReportedAndTheRunGoesOn)
{
    scratch_dir dir;
    dir.write("map.bin", MAP);
    run_result result = run_program(FUSEDEC_PATH, {"-.", "map.bin"}, dir.path());
    EXPECT_EQ(result.output, error_line(".(0)", "Unable to open input file .") +
                                 error_line(".(0)", "Can't open define file .") + "#include \".\"\n\n" +
                                 equations().substr(std::string("#include \"h.h\"\n\n").size()));
    EXPECT_EQ(result.status, 0);
}

// The shipped example decodes to its named equations.
TEST(fusedec_example, DecoderPrintsNamedEquations)
{
    scratch_dir dir;
    run_result result = run_program(
        FUSEDEC_PATH, {"-" SOURCE_DIR "/examples/decoder.h", SOURCE_DIR "/examples/decoder.bin"},
        dir.path());
    EXPECT_EQ(result.output, "#include \"" SOURCE_DIR "/examples/decoder.h\"\n\n"
                             "ROM_SEL cs = ~ROMDIS\n"
                             "ROM_SEL = ~A15 ~A14 ~MREQ_N RFSH_N\n\n"
                             "RAM_LO = ~A15 A14 ~MREQ_N RFSH_N\n"
                             "RAM_LO = ~A15 ~A14 ~MREQ_N RFSH_N ROMDIS\n\n"
                             "RAM_HI = A15 ~MREQ_N RFSH_N ~BANK\n"
                             "RAM_HI = A15 A14 ~MREQ_N RFSH_N BANK\n\n"
                             "VIDEO = A15 ~A14 ~MREQ_N RFSH_N BANK\n\n"
                             "IO_PIA = ~IORQ_N M1_N ~A7 ~A6\n\n"
                             "IO_UART = ~IORQ_N M1_N ~A7 A6\n\n"
                             "IO_SOUND cs = ~WR_N\n"
                             "IO_SOUND = ~IORQ_N M1_N A7 ~A6\n\n"
                             "WAIT = ~MREQ_N ~M1_N\n"
                             "WAIT = ~IORQ_N M1_N\n\n");
    EXPECT_EQ(result.status, 0);
}

// The shipped map is what its equations build, so the example can be changed
// by editing the equations and rebuilding the map.
TEST(fusedec_example, MapIsBuiltFromItsEquations)
{
    std::ifstream equations(SOURCE_DIR "/examples/decoder.eqn");
    std::ifstream map(SOURCE_DIR "/examples/decoder.bin", std::ios::binary);
    std::ostringstream equations_text, map_bytes;
    equations_text << equations.rdbuf();
    map_bytes << map.rdbuf();
    EXPECT_EQ(build_fuse_map(equations_text.str()), map_bytes.str());
}

}  // namespace
