// Term classification and literal printing, where bytes other than 0 and 1
// make the two fuse tests disagree.
#include "fusedec/frontend/equations.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "fusedec/frontend/fuse_map.h"
#include "fusedec/frontend/header_pins.h"
#include "fusedec/frontend/signal_names.h"

namespace {

// Captures what the writer sends to out_stream.
class captured_output {
public:
    // A non-null out_stream sends out_printf to this memory stream instead of the named output
    // file. The stream keeps the addresses of both members and fills them in later.
    captured_output() { out_stream = open_memstream(&text_, &size_); }
    ~captured_output() { std::free(text_); }
    // Closes the stream, so it is called once for each object, after the last write.
    std::string take()
    {
        // The text and its size are sure to be complete only after a flush or close, so this comes
        // before they are read.
        std::fclose(out_stream);
        out_stream = nullptr;
        return std::string(text_, size_);
    }

private:
    char* text_ = nullptr;
    size_t size_ = 0;
};

struct term_case {
    const char* what;
    // Byte 2k stands for input k+1 as it is, byte 2k+1 for its complement.
    std::string fuses;   // the 32 bytes of the term
    uint16_t count;      // fuse_count
    const char* printed; // print_term with numeric names
};

// Builds a term from pairs of byte index and value, leaving the rest 0. {0, 1} and {3, 1} give
// input 1 true and input 2 complemented, printed " 1 ~2".
std::string term(std::initializer_list<std::pair<int, unsigned char>> set)
{
    std::string fuses(32, '\0');
    for (auto [index, value] : set)
        fuses[index] = static_cast<char>(value);
    return fuses;
}

class term_test : public ::testing::TestWithParam<term_case> {};

// A map of zero bytes with one term set, read by the decoder.
void decode_map_with_term(int row, const std::string& fuses)
{
    fuse_map.assign(static_cast<size_t>(map_device().fuse_count), 0);
    std::copy(fuses.begin(), fuses.end(), fuse_map.begin() + row * 32);
    decode_fuse_map();
}

TEST_P(term_test, CountsLowBitsAndPrintsNonzeroBytes)
{
    const term_case& c = GetParam();
    // A row inside the map, neither an output's first nor its last term.
    const int row = 3 * 8 + 5;
    decode_map_with_term(row, c.fuses);
    EXPECT_EQ(fuse_count(term_fuses(row)), c.count);
    captured_output output;
    print_term(row);
    EXPECT_EQ(output.take(), c.printed);
}

// Literals come out in byte order, whatever the order of the pairs. 0xFF at byte 8 has its low bit
// set, so it counts as 1 and prints as input 5.
INSTANTIATE_TEST_SUITE_P(
    Terms, term_test,
    ::testing::Values(
        term_case{"empty", term({}), 0, "\n"},
        term_case{"true and complement", term({{0, 1}, {3, 1}}), 2, " 1 ~2\n"},
        term_case{"both forms of one input, true first", term({{1, 1}, {0, 1}}), 2, " 1 ~1\n"},
        term_case{"last input", term({{30, 1}, {31, 1}}), 2, " 16 ~16\n"},
        // A byte of 2 is no fuse for the count but a literal when printed.
        term_case{"byte 2 beside byte 1", term({{4, 2}, {6, 1}}), 1, " 3 4\n"},
        term_case{"odd byte above 1", term({{8, 0xFF}}), 1, " 5\n"},
        term_case{"every byte 1", std::string(32, '\1'), 32,
                  " 1 ~1 2 ~2 3 ~3 4 ~4 5 ~5 6 ~6 7 ~7 8 ~8 9 ~9 10 ~10 11 ~11 12 ~12 13 ~13 14 ~14 "
                  "15 ~15 16 ~16\n"},
        term_case{"every byte 2", std::string(32, '\2'), 0,
                  " 1 ~1 2 ~2 3 ~3 4 ~4 5 ~5 6 ~6 7 ~7 8 ~8 9 ~9 10 ~10 11 ~11 12 ~12 13 ~13 14 ~14 "
                  "15 ~15 16 ~16\n"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "last input" becomes
        // last_input.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The name tables are global: a name left behind would replace a number that another test expects.
class named_signals : public ::testing::Test {
protected:
    void TearDown() override { free_signal_names(); }
};

TEST_F(named_signals, StoredNamesReplaceNumbersAndOthersStayNumbered)
{
    pin_callback("A", "1", 0);
    pin_callback("CLK", "16", 0);
    pin_callback("Q8", ">8", 0);
    EXPECT_STREQ(in_name(0), "A");
    EXPECT_STREQ(in_name(1), "2");
    EXPECT_STREQ(in_name(15), "CLK");
    EXPECT_STREQ(out_name(0), "1");
    EXPECT_STREQ(out_name(7), "Q8");

    decode_map_with_term(0, term({{0, 1}, {3, 1}, {31, 1}}));
    captured_output output;
    print_term(0);
    EXPECT_EQ(output.take(), " A ~2 ~CLK\n");
}

TEST_F(named_signals, FreeingEmptiesTheTables)
{
    pin_callback("D", "4>1", 0);
    free_signal_names();
    EXPECT_STREQ(in_name(3), "4");
    EXPECT_STREQ(out_name(0), "1");
}

}  // namespace
