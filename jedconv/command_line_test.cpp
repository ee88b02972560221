// Reading jedconv's command line: what each form of it asks for.
#include "jedconv/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fusekit::jedconv {

namespace {

// One command line and the result it must give. Expected texts are held as std::string, so the
// tests compare characters and not the pointers that command holds. The builders below fill the
// members by position, so a new or moved member means changing their brace lists too.
struct line_case {
    std::vector<std::string> words;  // after the program's name
    command_action action;
    // What the parsed command holds, "" for a null text; checked for
    // ACTION_CONVERT and ACTION_COMPARE only.
    bool to_gal;
    // All five have the same type, so two of them swapped in a brace list would still compile and
    // only show up as a failing case.
    std::string input, input_device, second, second_device, output;
    // Stands last with a default, so the brace lists may leave it out; packed sets it afterwards.
    bool to_packed = false;
};

// Turns a null pointer into "", since building a std::string from null is undefined. Null and ""
// therefore look alike here: the case with "--device=" yields a pointer to an empty name, yet
// expects the same "" as a line with no --device.
std::string text_of(const char* text)
{
    return text ? text : "";
}

// The command read from words as typed after the program's name. The words
// live as long as it does, since the command points into them.
class typed_line {
public:
    // Builds an argv such as main receives. The program's name goes in first because
    // read_command_line looks at words from argv[1] on; with nothing typed, argc is 1.
    explicit typed_line(const std::vector<std::string>& typed) : words_{"jedconv"}
    {
        words_.insert(words_.end(), typed.begin(), typed.end());
        // Pointers are taken only once words_ is complete. Growing the vector could move the
        // strings, and a short string may keep its characters inside itself, so earlier pointers
        // would dangle.
        for (std::string& word : words_)
            argv_.push_back(&word[0]);
        // The closing null is not counted in argc: for "a" and "b", argv_ holds four pointers and
        // argc is 3.
        argv_.push_back(nullptr);
        parsed = read_command_line(static_cast<int>(words_.size()), argv_.data());
    }
    // A copy would have its own words_, while the pointers in its parsed and argv_ would still
    // lead into the source's strings.
    typed_line(const typed_line&) = delete;
    typed_line& operator=(const typed_line&) = delete;

    // Its path, device and output pointers lead into words_, so they must not be used after this
    // object is gone; problem is a string of its own.
    command parsed;

private:
    // Must not change after the constructor has run, since argv_ and parsed point at its
    // characters.
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};

class ReadCommandLine : public ::testing::TestWithParam<line_case> {};

// Runs once for each line_case. EXPECT_EQ carries on after a mismatch, so one run shows every
// field that differs, each with the words that caused it.
TEST_P(ReadCommandLine, GivesTheAction)
{
    const line_case& c = GetParam();
    const typed_line line(c.words);
    const command& parsed = line.parsed;
    std::string shown = ::testing::PrintToString(c.words);
    EXPECT_EQ(c.action, parsed.action) << shown;
    if (c.action != ACTION_CONVERT && c.action != ACTION_COMPARE)
        return;
    EXPECT_EQ(c.to_gal, parsed.to_gal) << shown;
    EXPECT_EQ(c.to_packed, parsed.to_packed) << shown;
    EXPECT_EQ(c.input, text_of(parsed.input.path)) << shown;
    EXPECT_EQ(c.input_device, text_of(parsed.input.device)) << shown;
    // Checked for conversions too, where the expected "" proves that no second file was set;
    // output below does the same for comparisons.
    EXPECT_EQ(c.second, text_of(parsed.second.path)) << shown;
    EXPECT_EQ(c.second_device, text_of(parsed.second.device)) << shown;
    EXPECT_EQ(c.output, text_of(parsed.output)) << shown;
}

line_case convert(std::vector<std::string> words, bool to_gal, std::string input, std::string device,
                  std::string output)
{
    return {std::move(words), ACTION_CONVERT, to_gal, std::move(input), std::move(device), "", "", std::move(output)};
}

// Takes the expectations of convert and changes only the flag, so the two builders cannot drift
// apart.
line_case packed(std::vector<std::string> words, bool to_gal, std::string input, std::string device,
                 std::string output)
{
    line_case c = convert(std::move(words), to_gal, std::move(input), std::move(device), std::move(output));
    c.to_packed = true;
    return c;
}

// Expects to_gal false and no output, because read_compare sets neither.
line_case compare(std::vector<std::string> words, std::string first, std::string first_device, std::string second,
                  std::string second_device)
{
    return {std::move(words), ACTION_COMPARE, false, std::move(first), std::move(first_device), std::move(second),
            std::move(second_device), ""};
}

// For actions whose fields the test skips; the false and the empty strings only fill the places.
line_case other(std::vector<std::string> words, command_action action)
{
    return {std::move(words), action, false, "", "", "", "", ""};
}

// Device names are expected exactly as typed, lower case included, and -g and --device are tried
// in both orders.
INSTANTIATE_TEST_SUITE_P(
    Conversions, ReadCommandLine,
    ::testing::Values(convert({"in.jed", "out.bin"}, false, "in.jed", "", "out.bin"),
                      convert({"-g", "map.bin", "gal.jed"}, true, "map.bin", "", "gal.jed"),
                      convert({"-", "-"}, false, "-", "", "-"),
                      convert({"-g", "-", "-"}, true, "-", "", "-"),
                      convert({"--device=pal16r4", "dump.jed", "dump.bin"}, false, "dump.jed", "pal16r4", "dump.bin"),
                      convert({"--device=PAL16R4", "-g", "d.jed", "g.jed"}, true, "d.jed", "PAL16R4", "g.jed"),
                      convert({"-g", "--device=PAL16R4", "d.jed", "g.jed"}, true, "d.jed", "PAL16R4", "g.jed"),
                      packed({"--packed", "d.jed", "d.bin"}, false, "d.jed", "", "d.bin"),
                      packed({"--device=PAL16R4", "-g", "--packed", "d.jed", "g.bin"}, true, "d.jed", "PAL16R4", "g.bin"),
                      // The name is looked up later, so an unknown one still parses.
                      convert({"--device=", "a", "b"}, false, "a", "", "b"),
                      convert({"--device=NONE", "a", "b"}, false, "a", "NONE", "b")));

// Each device must land on the file right after it, and a single "-" is accepted on either side.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, ReadCommandLine,
    ::testing::Values(compare({"--compare", "a.jed", "b.jed"}, "a.jed", "", "b.jed", ""),
                      compare({"--compare", "--device=PAL16R4", "a.jed", "b.jed"}, "a.jed", "PAL16R4", "b.jed", ""),
                      compare({"--compare", "a.jed", "--device=GAL16V8", "b.jed"}, "a.jed", "", "b.jed", "GAL16V8"),
                      compare({"--compare", "--device=PAL16R4", "a.bin", "--device=gal16v8", "b.bin"}, "a.bin",
                              "PAL16R4", "b.bin", "gal16v8"),
                      compare({"--compare", "-", "b.jed"}, "-", "", "b.jed", ""),
                      compare({"--compare", "a.jed", "-"}, "a.jed", "", "-", "")));

// Words after --help are not read, so "a" and "b" do not turn the line into a conversion.
INSTANTIATE_TEST_SUITE_P(
    Others, ReadCommandLine,
    ::testing::Values(other({"--help"}, ACTION_HELP), other({"--help", "a", "b"}, ACTION_HELP),
                      other({"--version"}, ACTION_VERSION), other({}, ACTION_USAGE)));

// A wrong command line, and what its message says is wrong.
struct wrong_case {
    std::vector<std::string> words;
    // Compared whole, so any change to a message's wording must be made here as well.
    std::string problem;
};

class WrongCommandLine : public ::testing::TestWithParam<wrong_case> {};

// Checks the action besides the text, since a line that is refused must also not be carried out.
TEST_P(WrongCommandLine, SaysWhatIsWrong)
{
    const wrong_case& c = GetParam();
    const typed_line line(c.words);
    const command& parsed = line.parsed;
    std::string shown = ::testing::PrintToString(c.words);
    EXPECT_EQ(ACTION_USAGE, parsed.action) << shown;
    EXPECT_EQ(c.problem, parsed.problem) << shown;
}

// Several cases fix which check comes first. For "a -g b" the misplaced option is reported before
// the files are counted, so the message is not "one word too many". For "--compare a b
// --device=PAL16L8" both files are read by index 4 while argc is 5, so the leftover word is called
// one too many, whatever it is. "--device" without "=" is refused at once, before PAL16L8 could be
// taken for the input.
INSTANTIATE_TEST_SUITE_P(
    Usage, WrongCommandLine,
    ::testing::Values(
        wrong_case{{"in.jed"}, "no <output> named after 'in.jed'"},
        wrong_case{{"-g", "in.bin"}, "no <output> named after 'in.bin'"},
        wrong_case{{"-g"}, "no <input> and <output> named"},
        wrong_case{{"a", "b", "c"}, "'c' is one word too many"},
        wrong_case{{"a", "-g", "b"}, "'-g' stands after <input>: the options come first"},
        wrong_case{{"a", "b", "-g"}, "'-g' stands after <input>: the options come first"},
        wrong_case{{"a", "--device=PAL16L8", "b"}, "'--device=PAL16L8' stands after <input>: the options come first"},
        wrong_case{{"-g", "-g", "a", "b"}, "'-g' given twice"},
        wrong_case{{"--device=A", "--device=B", "a", "b"}, "two --device options: a conversion has one input"},
        wrong_case{{"--device", "PAL16L8", "a", "b"}, "'--device' needs a name: --device=NAME"},
        wrong_case{{"--devcie=PAL16R4", "a", "b"}, "unknown option '--devcie=PAL16R4'"},
        wrong_case{{"-x", "a", "b"}, "unknown option '-x'"},
        wrong_case{{"a", "b", "-x"}, "unknown option '-x'"},
        wrong_case{{"-help"}, "unknown option '-help'"},
        wrong_case{{"--versions"}, "unknown option '--versions'"},
        wrong_case{{"a", "--help"}, "'--help' must be the first word"},
        wrong_case{{"-g", "--compare", "a", "b"}, "'--compare' must be the first word"},
        wrong_case{{"a", "--compare", "b"}, "'--compare' must be the first word"},
        wrong_case{{"--compare"}, "no <a> named"},
        wrong_case{{"--compare", "a.jed"}, "no <b> named"},
        wrong_case{{"--compare", "--device=PAL16R4"}, "no <a> named"},
        wrong_case{{"--compare", "a", "b", "c"}, "'c' is one word too many"},
        wrong_case{{"--compare", "-g", "a", "b"}, "'-g' does not go with --compare"},
        wrong_case{{"--compare", "a", "b", "--device=PAL16L8"}, "'--device=PAL16L8' is one word too many"},
        wrong_case{{"--compare", "--device=A", "--device=B", "a", "b"}, "two --device options before <a>"},
        wrong_case{{"--compare", "a", "--bogus", "b"}, "unknown option '--bogus'"},
        wrong_case{{"--compare", "-", "-"}, "standard input ('-') can be read once only"}));

}  // namespace

}  // namespace fusekit::jedconv
