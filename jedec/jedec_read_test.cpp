// The JEDEC reader on small files in every form it takes, and on every fault
// it refuses, each message compared whole with its line; and the caller's
// say over the fuse count.
#include "jedec/jedec_read.h"
#include "jedec/test_count_check.h"

#include <gtest/gtest.h>

#include <numeric>

namespace fusekit::jedec {

namespace {

// The fuses of QF<count> (2048 unless given) that a file with the given
// default state and runs of 0/1 digits defines.
std::vector<uint8_t> fuses_of(int default_state, std::vector<std::pair<size_t, std::string>> runs,
                              size_t count = 2048)
{
    // The vector starts with each of the count fuses in the default state, so a case names only
    // the fuses that differ from it.
    std::vector<uint8_t> fuses(count, static_cast<uint8_t>(default_state));
    // Runs are laid down in the order given and a later one overwrites an earlier one where they
    // overlap. The index is not checked: run.first plus the run's length must not exceed count.
    // The run {32, "0110"} sets fuses 33 and 34 to 1 and fuses 32 and 35 to 0.
    for (const auto& run : runs)
        for (size_t i = 0; i < run.second.size(); ++i)
            fuses[run.first + i] = static_cast<uint8_t>(run.second[i] - '0');
    return fuses;
}

// text framed by STX and ETX, with the transmission checksum of the frame.
std::string framed(const std::string& text, const std::string& after = "\n")
{
    // The sum takes in the STX and the ETX themselves, so both must be in frame before it is added
    // up.
    std::string frame = "\x02" + text + "\x03";
    // Each byte is added as unsigned char, since where char is signed a byte above 0x7F would
    // otherwise lower the sum.
    unsigned sum = std::accumulate(frame.begin(), frame.end(), 0u,
                                   [](unsigned total, char c) { return total + static_cast<unsigned char>(c); });
    char digits[8];
    // The mask keeps the sum modulo 65536, so %04X gives exactly four digits; a longer number
    // would put a fifth digit after the four the reader takes as the checksum.
    std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
    // What stands in after follows the checksum and is not summed, so a case can vary the trailing
    // bytes and keep a matching checksum.
    return frame + digits + after;
}

// One text the reader must take, with the fuses it must give. The cases fill the fields by
// position, so a change to their order has to be made in each case too.
struct accepted_case {
    // Streamed into the assertion messages, because googletest by default tells parameterized
    // cases apart only by an index.
    const char* what;
    std::string text;
    size_t count;
    std::vector<uint8_t> fuses;
};

// Holds no state of its own; it binds the accepted_case parameter to the test below, which runs
// once for each case of the instantiations that follow.
class JedecReadAccepts : public ::testing::TestWithParam<accepted_case> {};

// Reads each text without a count check, so only the reader's own bounds apply to the fuse count.
TEST_P(JedecReadAccepts, DefinesTheFuses)
{
    const accepted_case& c = GetParam();
    jedec_fuses read;
    problem error;
    // An ASSERT, because after a refusal the fuses mean nothing and the comparisons below would
    // only bury the message that says why.
    ASSERT_TRUE(read_jedec(c.text, &read, &error)) << c.what << ": " << problem_text(error);
    // The size is settled first, so that a wrong count is reported as two numbers and not as two
    // lists of thousands of fuses. read.count is compared apart from it, since the reader fills
    // the two members separately and they must agree.
    ASSERT_EQ(c.count, read.fuses.size()) << c.what;
    EXPECT_EQ(c.count, read.count) << c.what;
    EXPECT_EQ(c.fuses, read.fuses) << c.what;
}

// Fuses 32 to 35 are 0110 and the rest 0: byte 4 of the fuse list is 06.
const std::string BODY = "QF2048*\nF0*\nL0032 0110*\nC0006*\n";
// The checksum in BODY follows from this list: eight fuses make a byte, the lowest-numbered fuse
// in the lowest bit, so fuses 33 and 34 are bits 1 and 2 of byte 4, which gives 2 + 4 = 6 and the
// field C0006.
const std::vector<uint8_t> BODY_FUSES = fuses_of(0, {{32, "0110"}});

// text as UTF-16, each byte a character, low byte first or high byte first,
// with the byte-order mark or without.
std::string utf16(const std::string& text, bool low_first, bool mark)
{
    // Neither mark holds a NUL, so both bytes survive the conversion from a C string.
    std::string bytes = mark ? (low_first ? "\xFF\xFE" : "\xFE\xFF") : "";
    // Every character becomes two bytes, one of them NUL: 'd' gives 64 00 with the low byte first
    // and 00 64 with the high byte first. The other byte is always 0, so a character past 8 bits
    // cannot be made here; the case that needs one writes its bytes out by hand.
    for (char c : text) {
        bytes += low_first ? c : '\0';
        bytes += low_first ? '\0' : c;
    }
    return bytes;
}

// Works on its own copy of text and puts a CR before every LF. It does not look for a CR already
// there, so a text that has CR LF would come out with CR CR LF.
std::string crlf(std::string text)
{
    // The insertion moves the LF to at + 1, so the search goes on from at + 2; a smaller step
    // would find the same LF again and never end. In "a\nb" the LF is at 1, the text becomes
    // "a\r\nb", and the next search starts at 3, on the 'b'.
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.insert(at, "\r");
    return text;
}

// Several cases pin the order of the reader's work. With L or C ahead of QF, the range check and
// the fuse checksum must wait until the fields have been read. Where fields overlap, the later one
// wins: FFFF sets fuses 0 to 15, L0004 0000 clears 4 to 7 and K0008 0 clears 8 to 11, leaving
// 1111000000001111. The checksum 0000 is taken although the frame's bytes cannot add up to it.
// Literals such as "\x02" "design" stay split because a hex escape swallows any hex digits after
// it: "\x02d" would be the single byte 2D.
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
                             "X0*\nV0001 0000000000000000000N*\nF0*\nQF2048*\nL0032 0110*\nC0006*\n"),
                      2048, BODY_FUSES},
        accepted_case{"L before QF, no design text", "*L0032 0110*F0*QF2048*C0006*", 2048,
                      fuses_of(0, {{32, "0110"}})},
        accepted_case{"a later L overrides an earlier one, no C field", "*QF2048*F0*L0032 1111*L0033 00*", 2048,
                      fuses_of(0, {{32, "1001"}})},
        accepted_case{"GAL16V8 fuse count", "*QF2194*F0*L2193 1*", 2194, fuses_of(0, {{2193, "1"}}, 2194)},
        accepted_case{"22V10 fuse count, L numbers of five digits", "*QF5892*F1*L05891 0*L00010 0*", 5892,
                      fuses_of(1, {{10, "0"}, {5891, "0"}}, 5892)},
        accepted_case{"the smallest fuse count", "*QF1*F1*", 1, fuses_of(1, {}, 1)},
        accepted_case{"the largest fuse count", "*QF100000*F0*L99999 1*", 100000, fuses_of(0, {{99999, "1"}}, 100000)},
        // Each hex digit four fuses, its highest bit the lowest-numbered one.
        accepted_case{"K field", "d*QF2048*F0*K0032 6*C0006*", 2048, BODY_FUSES},
        accepted_case{"K over lines, blanks inside, digits in either case",
                      "d*\nQF2048*\nF1*\nK 0100 8a\r\n 5\n F*\n", 2048,
                      fuses_of(1, {{100, "1000101001011111"}})},
        accepted_case{"K and L override each other in file order", "d*QF16*F0*K0000 FFFF*L0004 0000*K0008 0*", 16,
                      fuses_of(0, {{0, "1111000000001111"}}, 16)},
        accepted_case{"K defines every fuse it names, no F", "d*QF8*K0000 C3*", 8, fuses_of(0, {{0, "11000011"}}, 8)},
        // 0xA4 is 1010 0100: fuses 0 to 5 are 101001, the last two bits lie past QF6.
        accepted_case{"K's last digit reaching past the last fuse with 0 bits", "d*QF6*K0000 A4*", 6,
                      fuses_of(0, {{0, "101001"}}, 6)},
        accepted_case{"fields of other letters read past",
                      "d*QF16*F0*Z0000 1111*QXF4*D1*P 1 2*S1*R0*T1*A0*", 16, fuses_of(0, {}, 16)},
        accepted_case{"every C field checked and matching", "d*C0006*QF2048*F0*L0032 0110*C 0006 *", 2048,
                      BODY_FUSES}));

// The framings device programmers, assemblers and editors give a file, each
// read as the same design: BODY, framed or not.
INSTANTIATE_TEST_SUITE_P(
    Framings, JedecReadAccepts,
    ::testing::Values(
        accepted_case{"a banner and title block before the STX",
                      "PALASM4 PAL ASSEMBLER\r\nTITLE decoder * PATTERN 1\r\n\r\n" + framed("d*\n" + BODY),
                      2048, BODY_FUSES},
        accepted_case{"a UTF-8 byte-order mark before the STX", "\xEF\xBB\xBF" + framed("d*\n" + BODY), 2048,
                      BODY_FUSES},
        accepted_case{"a UTF-8 byte-order mark, no frame", "\xEF\xBB\xBF" "d*\n" + BODY, 2048, BODY_FUSES},
        accepted_case{"NUL padding after the checksum", framed("d*\n" + BODY) + std::string(300, '\0'), 2048,
                      BODY_FUSES},
        accepted_case{"Ctrl-Z after the checksum", framed("d*\n" + BODY, "\r\n\x1A"), 2048, BODY_FUSES},
        accepted_case{"text without fields after the checksum", framed("d*\n" + BODY, "\nend of file\n"), 2048,
                      BODY_FUSES},
        accepted_case{"NUL and Ctrl-Z after the last field, no frame",
                      "d*\n" + BODY + std::string(5, '\0') + "\x1A", 2048, BODY_FUSES},
        accepted_case{"NUL after the last field inside the frame", framed("d*\n" + BODY + std::string(2, '\0')),
                      2048, BODY_FUSES},
        accepted_case{"UTF-16 low byte first with its mark", utf16(framed("d*\n" + BODY), true, true), 2048,
                      BODY_FUSES},
        accepted_case{"UTF-16 high byte first with its mark", utf16(framed("d*\n" + BODY), false, true), 2048,
                      BODY_FUSES},
        accepted_case{"UTF-16 low byte first, no mark, no frame", utf16("d*\n" + BODY, true, false), 2048,
                      BODY_FUSES},
        accepted_case{"UTF-16 high byte first, no mark, CR LF", utf16(framed(crlf("d*\n" + BODY)), false, false),
                      2048, BODY_FUSES},
        accepted_case{"UTF-16 with a character past 8 bits in the design text",
                      std::string("\xFF\xFE\x02\0\x14\x20", 6) + utf16("d*\n" + BODY + "\x03" "0000", true, false),
                      2048, BODY_FUSES}));

// One text the reader must refuse, with the whole message expected, including the "line N: " in
// front where the fault has a line.
struct refused_case {
    const char* what;
    std::string text;
    std::string message;  // problem_text of the fault
};

class JedecReadRefuses : public ::testing::TestWithParam<refused_case> {};

// Both checks are EXPECTs, so a case that is refused for the wrong reason shows its message, and
// one that is taken still names itself. What read holds after a refusal is not looked at.
TEST_P(JedecReadRefuses, SaysWhatAndWhere)
{
    const refused_case& c = GetParam();
    jedec_fuses read;
    problem error;
    EXPECT_FALSE(read_jedec(c.text, &read, &error)) << c.what;
    EXPECT_EQ(c.message, problem_text(error)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, JedecReadRefuses,
    ::testing::Values(
        refused_case{"fuse checksum", "d*\nQF2048*\nF0*\nL0032 0110*\n\nC0007*\n",
                     "line 6: fuse checksum is 0007, the fuses sum to 0006"},
        refused_case{"transmission checksum", "\x02" "d*\n" + BODY + "\x03" "1234\n",
                     "line 6: transmission checksum is 1234, the file sums to " + framed("d*\n" + BODY).substr(
                                                                                        BODY.size() + 5, 4)},
        refused_case{"fuse count 0", "d*\n\nQF0*F0*", "line 3: fuse count 0 is not between 1 and 100000"},
        refused_case{"fuse count past the largest", "d*\nQF100001*F0*", "line 2: fuse count 100001 is not between 1 and 100000"},
        refused_case{"fuse count of many digits", "d*QF 99999999999999999999*",
                     "line 1: fuse count 99999999999999999999 is not between 1 and 100000"},
        refused_case{"fuse count of more digits than a message shows", "d*QF" + std::string(40, '7') + "*",
                     "line 1: fuse count " + std::string(32, '7') + "... is not between 1 and 100000"},
        refused_case{"QF repeated with another count", "d*QF2048*F0*\nQF2194*",
                     "line 2: a second QF field (the first is on line 1), as of a second design: a file holds one "
                     "design"},
        refused_case{"two designs of one count, no frame", "d*\n" + BODY + "Design two*\nQF2048*\nF0*\nC0000*\n",
                     "line 7: a second QF field (the first is on line 2), as of a second design: a file holds one "
                     "design"},
        refused_case{"a second framed design", framed("d*\n" + BODY) + framed("d*\n" + BODY),
                     "line 7: a second design after the ETX: a file holds one design"},
        refused_case{"fields after the transmission checksum", framed("d*\n" + BODY) + "\nL0000 1*\n",
                     "line 8: a second design after the ETX: a file holds one design"},
        refused_case{"a fuse count with a blank inside", "d*\nQF20 48*F0*", "line 2: QF field cannot be read"},
        refused_case{"a checksum with a blank inside", "d*QF2048*F0*L0032 0110*\nC00 06*",
                     "line 2: C field cannot be read"},
        refused_case{"a first fuse number with a blank inside", "d*QF2048*F0*\nL00 32 0110*",
                     "line 2: L field holds '3', not 0 or 1"},
        refused_case{"a lower-case L field", "d*QF2048*F0*\nl0032 0110*",
                     "line 2: field letter 'l' is in lower case; JEDEC field letters are upper case"},
        refused_case{"a lower-case checksum", "d*QF2048*F0*L0032 0110*\n\nc0006*",
                     "line 3: field letter 'c' is in lower case; JEDEC field letters are upper case"},
        refused_case{"a lower-case note", "d*QF2048*F0*\nnote*",
                     "line 2: field letter 'n' is in lower case; JEDEC field letters are upper case"},
        refused_case{"a wrong C field before a right one", "d*\nQF2048*F0*L0032 0110*\nC0007*\nC0006*",
                     "line 3: fuse checksum is 0007, the fuses sum to 0006"},
        refused_case{"text after the last field, no frame", "d*\n" + BODY + std::string(1, '\0') + "x",
                     "line 6: field is not ended by '*'"},
        refused_case{"no fuse count", "d*F0*L0000 1*", "no QF field gives the fuse count"},
        refused_case{"fuses no field defines", "d*QF2048*L0000 00000000000000000000000000000000*",
                     "fuse 32 is not defined by an F or L field"},
        refused_case{"L past the fuse count", "d*\nQF2048*F0*\nL2040 000000000*",
                     "line 3: L field runs past the last fuse (QF2048)"},
        refused_case{"L starting past the fuse count", "d*QF2194*F0*\nL99999999999 *",
                     "line 2: L field runs past the last fuse (QF2194)"},
        refused_case{"K past the fuse count by a whole digit", "d*QF4*\nK0000 F0*",
                     "line 2: K field runs past the last fuse (QF4)"},
        refused_case{"K's last digit with a 1 past the last fuse", "d*QF6*\nK0000 A5*",
                     "line 2: K field runs past the last fuse (QF6)"},
        refused_case{"K starting at the fuse count", "d*QF8*F0*\nK0008 *",
                     "line 2: K field runs past the last fuse (QF8)"},
        refused_case{"K digit G", "d*QF2048*F0*\nK0000 0\nFG*", "line 2: K field holds 'G', not a hex digit"},
        refused_case{"K control byte", "d*QF2048*F0*K0000 0\x01*", "line 1: K field holds byte 0x01, not a hex digit"},
        refused_case{"K without a number", "d*QF2048*F0*\n\nK FF*", "line 3: K field cannot be read"},
        refused_case{"E field", "d*QF2048*F0*\nE0101*", "line 2: E field is not supported: its fuses would be lost"},
        refused_case{"U field", "d*QF2048*F0*\nUH1234*", "line 2: U field is not supported: its fuses would be lost"},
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

// A text read with a caller's check in place. An empty message stands for success, so one table
// holds both outcomes.
struct check_case {
    const char* what;
    std::string text;
    std::string message;  // problem_text of the fault, "" when the file is taken
};

class JedecReadCountCheck : public ::testing::TestWithParam<check_case> {};

// The caller expects a PAL16R4's 2048 fuses.
TEST_P(JedecReadCountCheck, TakesOnlyTheExpectedCount)
{
    const check_case& c = GetParam();
    jedec_fuses read;
    problem error;
    // The check goes in as the last argument; the texts below differ mainly in the count it is
    // asked about and in what surrounds the QF field.
    bool taken = read_jedec(c.text, &read, &error, expect_count(2048, "PAL16R4"));
    // The empty message picks the branch, so a case that should be refused must not leave its
    // message empty, or it would be tested as one to be taken.
    if (c.message.empty()) {
        EXPECT_TRUE(taken) << c.what << ": " << problem_text(error);
        EXPECT_EQ(2048u, read.fuses.size()) << c.what;
    } else {
        EXPECT_FALSE(taken) << c.what;
        EXPECT_EQ(c.message, problem_text(error)) << c.what;
    }
}

// The check has its say before the reader's own bound: 1234567 is past 100000, yet the message is
// the caller's. The message shows the count as the file writes it, leading zeros included,
// although the value handed over is held at the ceiling. The last two cases fix the order of
// faults: whichever field stands first in the file is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Counts, JedecReadCountCheck,
    ::testing::Values(check_case{"the expected count", "d*QF2048*F0*", ""},
                      check_case{"another count", "d*\nQF2194*F0*", "line 2: fuse count 2194 is not the PAL16R4's 2048"},
                      check_case{"a count past the reader's bound", "d*QF 1234567*F0*",
                                 "line 1: fuse count 1234567 is not the PAL16R4's 2048"},
                      check_case{"a count of many digits, held at the ceiling", "d*QF 000099999999999999999999*F0*",
                                 "line 1: fuse count 000099999999999999999999 is not the PAL16R4's 2048"},
                      // Refused as the QF field is read, before the faults of later fields.
                      check_case{"a count refused before a later field's fault", "d*\nQF1024*\nL0000 2*",
                                 "line 2: fuse count 1024 is not the PAL16R4's 2048"},
                      check_case{"a field's fault before the count", "d*\nL0000 2*\nQF1024*",
                                 "line 2: L field holds '2', not 0 or 1"}));

// A plain TEST beside the parameterized ones of the same name: those are registered with the
// prefix "Counts/", so the two form separate suites and need not share a fixture.
TEST(JedecReadCountCheck, IsGivenTheCountAndItsDigits)
{
    // Collects each call of the check in order, so the comparison at the end also shows that it
    // was asked exactly once per file.
    std::vector<std::pair<size_t, std::string>> asked;
    // Captures asked by reference, so asked must outlive every read that uses record.
    jedec_count_check record = [&asked](size_t count, const std::string& digits, problem* refusal) {
        // Recorded before the decision, so that a refused count is seen as well.
        asked.push_back({count, digits});
        // The refusal is written only when the count is not 2194, as || stops at a true left side;
        // otherwise the answer is what failed returns.
        return count == 2194 || failed(refusal, "not a GAL16V8");
    };
    jedec_fuses read;
    problem error;
    // The blanks around the number are not part of digits but its leading zero is: the check gets
    // 2194 and "02194".
    EXPECT_TRUE(read_jedec("d*QF 02194 *F0*", &read, &error, record)) << problem_text(error);
    // No F or L field is needed here, since the count is refused as soon as QF is read. Eleven
    // digits are more than eight, so the check gets 100000000 as the value and all eleven digits
    // as text.
    EXPECT_FALSE(read_jedec("d*QF99999999999*", &read, &error, record));
    // The check gave no line; the reader put the QF field's line in front of its words.
    EXPECT_EQ("line 1: not a GAL16V8", problem_text(error));
    std::vector<std::pair<size_t, std::string>> expected = {{2194, "02194"}, {100000000, "99999999999"}};
    EXPECT_EQ(expected, asked);
}

}  // namespace

}  // namespace fusekit::jedec
