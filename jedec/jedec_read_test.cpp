// The JEDEC reader on small files in every form it takes, and on every fault
// it refuses, each message compared whole with its line.
#include "jedec/jedec_read.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// The fuses of QF2048 that a file with the given default state and L runs defines.
std::vector<uint8_t> fuses_of(int default_state, std::vector<std::pair<size_t, std::string>> runs)
{
    std::vector<uint8_t> fuses(2048, static_cast<uint8_t>(default_state));
    for (const auto& run : runs)
        for (size_t i = 0; i < run.second.size(); ++i)
            fuses[run.first + i] = static_cast<uint8_t>(run.second[i] - '0');
    return fuses;
}

// text framed by STX and ETX, with the transmission checksum of the frame.
std::string framed(const std::string& text, const std::string& after = "\n")
{
    std::string frame = "\x02" + text + "\x03";
    unsigned sum = std::accumulate(frame.begin(), frame.end(), 0u,
                                   [](unsigned total, char c) { return total + static_cast<unsigned char>(c); });
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
    return frame + digits + after;
}

struct accepted_case {
    const char* what;
    std::string text;
    int count;
    std::vector<uint8_t> fuses;
};

class JedecReadAccepts : public ::testing::TestWithParam<accepted_case> {};

TEST_P(JedecReadAccepts, DefinesTheFuses)
{
    const accepted_case& c = GetParam();
    jedec_fuses read;
    jedec_error error;
    ASSERT_EQ(0, read_jedec(c.text, &read, &error)) << c.what << ": " << jedec_error_text(error);
    EXPECT_EQ(c.count, read.count) << c.what;
    EXPECT_EQ(c.fuses, read.fuses) << c.what;
}

// Fuses 32 to 35 are 0110 and the rest 0: byte 4 of the fuse list is 06.
const std::string BODY = "QF2048*\nF0*\nL0032 0110*\nC0006*\n";
const std::vector<uint8_t> BODY_FUSES = fuses_of(0, {{32, "0110"}});

std::string crlf(std::string text)
{
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.insert(at, "\r");
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, JedecReadAccepts,
    ::testing::Values(
        accepted_case{"no frame", "design*\n" + BODY, 2048, BODY_FUSES},
        accepted_case{"frame", framed("design*\n" + BODY), 2048, BODY_FUSES},
        accepted_case{"frame, CRLF", framed(crlf("design\n*\n" + BODY)), 2048, BODY_FUSES},
        accepted_case{"no frame, CRLF", crlf("design*\n" + BODY), 2048, BODY_FUSES},
        accepted_case{"transmission checksum 0000", "\x02" "design*\n" + BODY + "\x03" "0000", 2048, BODY_FUSES},
        accepted_case{"blank lines before the STX, nothing after the checksum",
                      "\n  \n" + framed("design*\n" + BODY, ""), 2048, BODY_FUSES},
        // F1 with sparse L lines; bytes F0, then 255 bytes FF: F0 + 255 * FF = FEF1.
        accepted_case{"F1, sparse L, checksum in mixed case", "d*QF2048*F1*L0000 0000*C fEf1*", 2048, fuses_of(1, {{0, "0000"}})},
        accepted_case{"L data over several lines, blanks inside",
                      "d*\nQF2048*\nF0*\nL0032 01\n  1\r\n 0 *\nL 40\n1*\n", 2048, fuses_of(0, {{32, "0110"}, {40, "1"}})},
        accepted_case{"notes and other fields read past",
                      framed("design text\nover lines*\nN note: L0000 1111 QF4*\nQP20*\nG0*\nQV0*\nJ0 0*\n"
                             "X0*\nV0001 0000000000000000000N*\nF0*\nQF2048*\nL0032 0110*\nc0006*\nC0006*\n"),
                      2048, BODY_FUSES},
        accepted_case{"L before QF, no design text", "*L0032 0110*F0*QF2048*C0006*", 2048,
                      fuses_of(0, {{32, "0110"}})},
        accepted_case{"a later L overrides an earlier one, no C field", "*QF2048*F0*L0032 1111*L0033 00*", 2048,
                      fuses_of(0, {{32, "1001"}})},
        accepted_case{"GAL16V8 fuse count", "*QF2194*F0*L2193 1*", 2194, [] {
                          std::vector<uint8_t> fuses(2194, 0);
                          fuses[2193] = 1;
                          return fuses;
                      }()}));

struct refused_case {
    const char* what;
    std::string text;
    std::string message;  // error_text of the fault
};

class JedecReadRefuses : public ::testing::TestWithParam<refused_case> {};

TEST_P(JedecReadRefuses, SaysWhatAndWhere)
{
    const refused_case& c = GetParam();
    jedec_fuses read;
    jedec_error error;
    EXPECT_EQ(1, read_jedec(c.text, &read, &error)) << c.what;
    EXPECT_EQ(c.message, jedec_error_text(error)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, JedecReadRefuses,
    ::testing::Values(
        refused_case{"fuse checksum", "d*\nQF2048*\nF0*\nL0032 0110*\n\nC0007*\n",
                     "line 6: fuse checksum is 0007, the fuses sum to 0006"},
        refused_case{"transmission checksum", "\x02" "d*\n" + BODY + "\x03" "1234\n",
                     "line 6: transmission checksum is 1234, the file sums to " + framed("d*\n" + BODY).substr(
                                                                                        BODY.size() + 5, 4)},
        refused_case{"fuse count", "d*\n\nQF1024*F0*", "line 3: fuse count 1024 is not 2048 (PAL16L8) or 2194 (GAL16V8)"},
        refused_case{"fuse count of many digits", "d*QF 99999999999999999999*",
                     "line 1: fuse count 99999999999999999999 is not 2048 (PAL16L8) or 2194 (GAL16V8)"},
        refused_case{"no fuse count", "d*F0*L0000 1*", "no QF field gives the fuse count"},
        refused_case{"fuses no field defines", "d*QF2048*L0000 00000000000000000000000000000000*",
                     "fuse 32 is not defined by an F or L field"},
        refused_case{"L past the fuse count", "d*\nQF2048*F0*\nL2040 000000000*",
                     "line 3: L field runs past the last fuse (QF2048)"},
        refused_case{"L starting past the fuse count", "d*QF2194*F0*\nL99999999999 *",
                     "line 2: L field runs past the last fuse (QF2194)"},
        refused_case{"L digit 2", "d*QF2048*F0*\nL0000 0\n12*", "line 2: L field holds '2', not 0 or 1"},
        refused_case{"L control byte", "d*QF2048*F0*L0000 0\x07*", "line 1: L field holds byte 0x07, not 0 or 1"},
        refused_case{"L without a number", "d*QF2048*F0*\n\nL: 0101*", "line 3: L field cannot be read"},
        refused_case{"QF without a number", "d*\nQF*", "line 2: QF field cannot be read"},
        refused_case{"QF with a sign", "d*\nQF+2048*", "line 2: QF field cannot be read"},
        refused_case{"F of 2", "d*QF2048*\nF2*", "line 2: F field cannot be read"},
        refused_case{"F of two digits", "d*QF2048*\nF 0 1*", "line 2: F field cannot be read"},
        refused_case{"C of three digits", "d*QF2048*F0*\nC123*", "line 2: C field cannot be read"},
        refused_case{"C with a letter past F", "d*QF2048*F0*\nC12G4*", "line 2: C field cannot be read"},
        refused_case{"a field with no '*'", "d*QF2048*F0*\nL0000 0000\n", "line 2: field is not ended by '*'"},
        refused_case{"a field with no '*' inside the frame", "\x02" "d*QF2048*F0*\nL0000 0000\n\x03" "0000",
                     "line 2: field is not ended by '*'"},
        refused_case{"STX without ETX", "\n\x02" "d*QF2048*F0*\n", "line 2: STX has no ETX after it"},
        refused_case{"ETX without checksum", "\x02" "d*QF2048*F0*\n\x03" "12\n",
                     "line 2: ETX is not followed by four hex digits"},
        refused_case{"no '*' after the design text", "\x02\ndesign\n\x03" "0000", "line 1: no '*' ends the design text"}));

}  // namespace
