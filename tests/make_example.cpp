// make_example: writes the JEDEC file of a design written in the kit's
// notation (tests/design_text.h), its pins named by the header its #include
// line names, beside the design; so the shipped examples are rebuilt from
// their sources byte for byte:
//   cd examples && ../build/bin/make_example --device=PAL16R8 stepper_pal16r8.eqn stepper_pal16r8.jed
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "tests/design_builder.h"

namespace {

bool read_file(const std::string& path, std::string* text)
{
    std::ifstream input(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << input.rdbuf();
    *text = bytes.str();
    return static_cast<bool>(input);
}

// The path of a file the design names, from the design's own folder.
std::string beside(const std::string& design_path, const std::string& name)
{
    size_t slash = design_path.rfind('/');
    return slash == std::string::npos || name.empty() || name[0] == '/' ? name
                                                                        : design_path.substr(0, slash + 1) + name;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string option = argc > 1 ? argv[1] : "";
    if (argc != 4 || option.rfind("--device=", 0) != 0) {
        std::cerr << "usage: make_example --device=<name> <design> <JEDEC file>\n";
        return 2;
    }
    const device* dev = find_device(option.substr(9));
    if (!dev) {
        std::cerr << "make_example: no device is named " << option.substr(9) << "\n";
        return 1;
    }
    const std::string design_path = argv[2];
    std::string text;
    if (!read_file(design_path, &text)) {
        std::cerr << "make_example: cannot read " << design_path << "\n";
        return 1;
    }
    std::string jedec;
    try {
        pin_names names;
        std::string header = included_header(text);
        if (!header.empty()) {
            std::string header_text;
            if (!read_file(beside(design_path, header), &header_text))
                throw std::invalid_argument("cannot read the header " + beside(design_path, header));
            names = read_pin_names(header_text);
        }
        jedec = device_jedec(*dev, build_design(*dev, read_design(text, names)));
    } catch (const std::invalid_argument& fault) {
        std::cerr << "make_example: " << design_path << ": " << fault.what() << "\n";
        return 1;
    }
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output.write(jedec.data(), static_cast<std::streamsize>(jedec.size()));
    if (!output.flush()) {
        std::cerr << "make_example: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
