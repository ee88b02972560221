// The equations fusedec prints for maps whose terms are all constant, for
// end-to-end tests that compare a run's whole output.
#pragma once

#include <string>

// What every output of an all-zero map prints: seven always-true products.
inline std::string all_true_text()
{
    std::string text;
    for (int output = 1; output <= 8; ++output) {
        for (int term = 1; term <= 7; ++term)
            text += std::to_string(output) + " = true\n";
        text += "\n";
    }
    return text;
}

// What every output of an all-ones map prints: only its enable, always false.
inline std::string all_false_text()
{
    std::string text;
    for (int output = 1; output <= 8; ++output)
        text += std::to_string(output) + " cs = false\n\n";
    return text;
}
