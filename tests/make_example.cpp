// make_example: writes the JEDEC file of a design written as equations for a
// device (tests/design_builder.h says how to write one), so the shipped
// examples are rebuilt from their sources byte for byte:
//   build/bin/make_example examples/stepper_pal16r8.eqn examples/stepper_pal16r8.jed
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "tests/design_builder.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_example <design> <JEDEC file>\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << "make_example: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << input.rdbuf();
    std::string jedec;
    try {
        jedec = design_jedec(text.str());
    } catch (const std::invalid_argument& fault) {
        std::cerr << "make_example: " << argv[1] << ": " << fault.what() << "\n";
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(jedec.data(), static_cast<std::streamsize>(jedec.size()));
    if (!output.flush()) {
        std::cerr << "make_example: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
