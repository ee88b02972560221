// examples/pal16l8_pins.h names every pin of a PAL16L8 rightly through
// fusedec: input N is the pin of the array's column pair N and output M the
// pin of row group M, as the device's data sheet lays them out. And the road
// from a dump to a GAL16V8 file, taken with the shipped example.
#include "tests/fuse_terms.h"
#include "tests/program_runner.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

const std::string JEDCONV = JEDCONV_PATH;
const std::string FUSEDEC = FUSEDEC_PATH;

// The device pin of each of fusedec's inputs 1 to 16 and outputs 1 to 8.
const int INPUT_PIN[16] = {2, 1, 3, 18, 4, 17, 5, 16, 6, 15, 7, 14, 8, 13, 9, 11};
const int OUTPUT_PIN[8] = {19, 18, 17, 16, 15, 14, 13, 12};

std::string source_file(const std::string& name)
{
    std::ifstream stream(SOURCE_DIR "/" + name, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::string pin(int number)
{
    return "PIN" + std::to_string(number);
}

TEST(Pal16l8Pins, NameEveryInputAndOutputByItsPin)
{
    // Output 1 has inputs 1 to 7 as its products, output 2 inputs 8 to 14,
    // output 3 inputs 15 and 16, each in true form; outputs 4 to 8 have the
    // complement of input 1, and enables of inputs 2 to 6.
    std::ostringstream equations;
    std::ostringstream expected;
    expected << "#include \"pal16l8_pins.h\"\n\n";
    int input = 1;
    for (int output = 1; output <= 3; ++output) {
        for (int term = 1; term <= 7 && input <= 16; ++term, ++input) {
            equations << output << " = " << input << "\n";
            expected << pin(OUTPUT_PIN[output - 1]) << " = " << pin(INPUT_PIN[input - 1]) << "\n";
        }
        expected << "\n";
    }
    for (int output = 4; output <= 8; ++output) {
        equations << output << " cs = " << output - 2 << "\n" << output << " = ~1\n";
        expected << pin(OUTPUT_PIN[output - 1]) << " cs = " << pin(INPUT_PIN[output - 3]) << "\n"
                 << pin(OUTPUT_PIN[output - 1]) << " = ~" << pin(INPUT_PIN[0]) << "\n\n";
    }
    scratch_dir dir;
    dir.write("pal16l8_pins.h", source_file("examples/pal16l8_pins.h"));
    dir.write("map.bin", build_fuse_map(equations.str()));
    run_result run = run_program(FUSEDEC, {"-pal16l8_pins.h", "map.bin"}, dir.path());
    EXPECT_EQ(expected.str(), run.output);
    EXPECT_EQ(0, run.status);
}

// The shipped decoder, dumped from its PAL16L8, with the device's pin names.
const std::string DECODER_WITH_PINS = "#include \"pal16l8_pins.h\"\n\n"
                                      "PIN19 cs = ~PIN13\n"
                                      "PIN19 = ~PIN2 ~PIN1 ~PIN5 PIN14\n\n"
                                      "PIN18 = ~PIN2 PIN1 ~PIN5 PIN14\n"
                                      "PIN18 = ~PIN2 ~PIN1 ~PIN5 PIN14 PIN13\n\n"
                                      "PIN17 = PIN2 ~PIN5 PIN14 ~PIN8\n"
                                      "PIN17 = PIN2 PIN1 ~PIN5 PIN14 PIN8\n\n"
                                      "PIN16 = PIN2 ~PIN1 ~PIN5 PIN14 PIN8\n\n"
                                      "PIN15 = ~PIN16 PIN7 ~PIN9 ~PIN11\n\n"
                                      "PIN14 = ~PIN16 PIN7 ~PIN9 PIN11\n\n"
                                      "PIN13 cs = ~PIN15\n"
                                      "PIN13 = ~PIN16 PIN7 PIN9 ~PIN11\n\n"
                                      "PIN12 = ~PIN5 ~PIN7\n"
                                      "PIN12 = ~PIN16 PIN7\n\n";

TEST(JedconvRoad, DumpToEquationsToGal16v8)
{
    scratch_dir dir;
    dir.write("dump.jed", source_file("examples/decoder.jed"));
    dir.write("pal16l8_pins.h", source_file("examples/pal16l8_pins.h"));

    run_result to_map = run_program(JEDCONV, {"dump.jed", "dump.bin"}, dir.path());
    ASSERT_EQ(0, to_map.status) << to_map.errors;
    EXPECT_EQ(source_file("examples/decoder.bin"), dir.read("dump.bin"));

    run_result decoded = run_program(FUSEDEC, {"-pal16l8_pins.h", "dump.bin"}, dir.path());
    EXPECT_EQ(DECODER_WITH_PINS, decoded.output);
    EXPECT_EQ(0, decoded.status);

    run_result to_gal = run_program(JEDCONV, {"-g", "dump.bin", "gal.jed"}, dir.path());
    ASSERT_EQ(0, to_gal.status) << to_gal.errors;
    run_result back = run_program(JEDCONV, {"gal.jed", "back.bin"}, dir.path());
    ASSERT_EQ(0, back.status) << back.errors;
    EXPECT_EQ(dir.read("dump.bin"), dir.read("back.bin"));
}

}  // namespace
