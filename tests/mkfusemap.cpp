// mkfusemap: writes the fuse map of a design given as text equations, so the
// shipped example and test maps can be rebuilt from readable terms.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/fuse_terms.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkfusemap <equations> <map>\n";
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input) {
        std::cerr << "mkfusemap: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << input.rdbuf();
    std::string map;
    fusekit::problem why;
    if (!read_fuse_terms(text.str(), &map, &why)) {
        std::cerr << "mkfusemap: " << argv[1] << ": " << problem_text(why) << "\n";
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(map.data(), static_cast<std::streamsize>(map.size()));
    if (!output.flush()) {
        std::cerr << "mkfusemap: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
