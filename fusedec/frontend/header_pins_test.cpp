// Which macro bodies name which pins.
#include "fusedec/frontend/header_pins.h"

#include <gtest/gtest.h>
#include <string>

#include "fusedec/frontend/signal_names.h"
#include "fusedec/preproc/directives.h"

// The front end is linked here without the program, which gives the #pragma
// hook; these tests read no header, so the hook is never called.
void pp_pragma(const char*) {}

namespace {

struct body_case {
    const char* body;
    int16_t kind;
    int input;   // 1-based input named, 0 none
    int output;  // 1-based output named, 0 none
};

class pin_body : public ::testing::TestWithParam<body_case> {
protected:
    void TearDown() override { free_signal_names(); }
};

TEST_P(pin_body, NamesExactlyThePinsItsBodyGives)
{
    const body_case& c = GetParam();
    pin_callback("SIG", c.body, c.kind);
    for (int k = 0; k < 16; ++k)
        EXPECT_STREQ(in_name(k), k + 1 == c.input ? "SIG" : std::to_string(k + 1).c_str()) << "input " << k + 1;
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(out_name(i), i + 1 == c.output ? "SIG" : std::to_string(i + 1).c_str()) << "output " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, pin_body,
    ::testing::Values(
        body_case{"1", 0, 1, 0}, body_case{"16", 0, 16, 0}, body_case{"17", 0, 0, 0},
        body_case{"5>3", 0, 5, 3}, body_case{">8", 0, 0, 8}, body_case{"4>", 0, 4, 0},
        body_case{"0", 0, 0, 0}, body_case{"0>2", 0, 0, 2},
        // An output out of range drops the input too.
        body_case{"5>9", 0, 0, 0},
        // A negative number reads as a large unsigned one.
        body_case{"-1", 0, 0, 0}, body_case{"1>-1", 0, 0, 0},
        body_case{"+3", 0, 3, 0}, body_case{"03", 0, 3, 0},
        body_case{"0x3", 0, 0, 0},
        // The character after the input number must end the body or be '>';
        // the output number may have blanks before it, not after.
        body_case{"5 >3", 0, 0, 0}, body_case{"5> 3", 0, 5, 3}, body_case{"5>3 ", 0, 0, 0},
        body_case{"CLK", 0, 0, 0}, body_case{"", 0, 0, 0}, body_case{"2>>3", 0, 0, 0},
        // Numbers are taken as 16 bits, so 65537 is input 1; numbers beyond
        // 32 bits clamp to 2147483647 first, which is out of range.
        body_case{"65537", 0, 1, 0}, body_case{"4294967297", 0, 0, 0},
        // Function-like macros never name pins.
        body_case{"3", 1, 0, 0}, body_case{"3", 2, 0, 0}),
    [](const auto& info) {
        std::string name = "body_";
        for (const char* p = info.param.body; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? std::string(1, *p) : std::to_string(*p);
        return name + "_kind" + std::to_string(info.param.kind);
    });

TEST(pin_names, FirstMacroToNameAPinKeepsIt)
{
    pin_callback("ALPHA", "1>1", 0);
    pin_callback("BETA", "1>2", 0);
    EXPECT_STREQ(in_names[0], "ALPHA");
    EXPECT_STREQ(out_names[0], "ALPHA");
    EXPECT_STREQ(out_names[1], "BETA");
    free_signal_names();
}

TEST(pin_names, EmptyNameNamesNoPin)
{
    pin_callback("", "3>2", 0);
    EXPECT_STREQ(in_name(2), "3");
    EXPECT_STREQ(out_name(1), "2");
}

}  // namespace
