// The fuse maps that jedconv's end-to-end tests take through their round
// trips and through jedutil: the shipped example, the designs the fusedec
// tests decode, the two uniform maps, and one that puts every column of the
// array into every output.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuse_terms.h"

struct test_design {
    const char* name;
    std::string map;  // 2048 bytes of 0 and 1
};

// Each input in true form and another in complemented form in every product
// term, so the 56 terms use all 32 columns; every enable an ordinary term,
// the feedback of an I/O pin among them.
inline std::string every_column_equations()
{
    std::ostringstream text;
    for (int output = 1; output <= 8; ++output) {
        text << output << " cs = ~" << (output * 3) % 16 + 1 << " " << (output + 8) % 16 + 1 << "\n";
        for (int term = 1; term <= 7; ++term) {
            int base = (output - 1) * 7 + term - 1;
            text << output << " = " << base % 16 + 1 << " ~" << (base + 7) % 16 + 1 << "\n";
        }
    }
    return text.str();
}

inline std::vector<test_design> test_designs()
{
    std::ifstream example(SOURCE_DIR "/examples/decoder.bin", std::ios::binary);
    std::ostringstream decoder;
    decoder << example.rdbuf();
    return {
        {"decoder", decoder.str()},
        {"fusedec_header", build_fuse_map("1 = 1 ~2\n2 cs = false\n3 = 5 ~16\n4 cs = false\n"
                                          "5 cs = false\n6 cs = false\n7 cs = false\n8 cs = false\n")},
        {"fusedec_hostile", build_fuse_map("1 = 1 ~2\n2 cs = false\n3 = 5 ~16\n4 cs = false\n"
                                           "5 cs = false\n6 cs = false\n7 cs = false\n8 cs = 3\n8 = 4\n")},
        {"fusedec_run", build_fuse_map("1 cs = 1\n1 = 1 2\n1 = ~4\n2 = 3 ~3\n3 cs = false\n3 = true\n")},
        {"every_column", build_fuse_map(every_column_equations())},
        {"all_absent", std::string(2048, '\0')},
        {"all_present", std::string(2048, '\1')},
    };
}
