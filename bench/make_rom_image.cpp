// make_rom_image: writes the images a ROM reader gives of a chip, wired with
// its pins on the address and data lines, for fusedec --rom's benchmark and
// its example readings.
//   make_rom_image design <device> <address lines> <seed> <high> [<low>]
//       a random combinational design of the device, read on that many
//       address lines (its inputs first, then I/O pins left undriven; fewer
//       where the device has no output left over) and on every output
//       left; prints the wiring
//   make_rom_image jedec <device> <file.jed> <wiring> <high> [<low>]
//       the logic of a JEDEC file, wired as given (pin numbers)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "devices/test_fuses.h"
#include "jedec/jedec_read.h"
#include "tests/rom_images.h"

using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::ENABLE_ALWAYS;
using fusekit::devices::FEEDBACK_PIN;
using fusekit::devices::find_device;
using fusekit::devices::logic_of;
using fusekit::devices::output_cell;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: make_rom_image design <device> <address lines> <seed> <high> [<low>]\n"
                 "       make_rom_image jedec <device> <file.jed> <wiring> <high> [<low>]\n");
    return 2;
}

bool write_file(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::vector<int> numbers(const std::string& text)
{
    std::vector<int> pins;
    std::stringstream words(text);
    for (std::string word; std::getline(words, word, ',');)
        pins.push_back(std::atoi(word.c_str()));
    return pins;
}

// The address pins of a mode: its inputs, then the pins of cells that can be
// left undriven and read back, up to count of them.
std::vector<int> address_pins_of(const device_mode& mode, size_t count)
{
    std::vector<int> pins = dedicated_inputs(mode);
    for (const output_cell& cell : mode.cells) {
        if (pins.size() >= count)
            break;
        for (const cell_config& how : cell.configs) {
            if (!how.reserved && how.kind == CELL_COMBINATIONAL && how.feedback == FEEDBACK_PIN &&
                how.enable != ENABLE_ALWAYS) {
                pins.push_back(cell.pin);
                break;
            }
        }
    }
    if (pins.size() > count)
        pins.resize(count);
    return pins;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || argc > 7)
        return usage();
    const std::string form = argv[1];
    const device* dev = find_device(argv[2]);
    if (!dev) {
        std::fprintf(stderr, "make_rom_image: no device %s\n", argv[2]);
        return 1;
    }
    rom_images images;
    try {
        if (form == "design") {
            const size_t wanted = static_cast<size_t>(std::atoi(argv[3]));
            std::mt19937 random(static_cast<unsigned>(std::atoi(argv[4])));
            bool made = false;
            // As many address lines as asked for, or as the device has with
            // an output left over, in its first mode that has them.
            // Each mode gets a few tries, since a random design may make
            // every cell left over a register.
            for (size_t lines = wanted; lines > 0 && !made; --lines)
                for (const device_mode& mode : dev->modes) {
                    const std::vector<int> address = address_pins_of(mode, lines);
                    for (int attempt = 0; attempt < 16 && address.size() == lines && !made; ++attempt) {
                        const device_logic logic = logic_of(*dev, design_over(*dev, mode, address, 8, random));
                        const std::vector<int> data = combinational_outputs(logic, address);
                        if (data.empty())
                            continue;
                        images = read_chip(logic, address, data);
                        made = true;
                    }
                    if (made)
                        break;
                }
            if (!made) {
                std::fprintf(stderr, "make_rom_image: no mode of the %s has a combinational output\n",
                             dev->name.c_str());
                return 1;
            }
        } else if (form == "jedec") {
            std::ifstream in(argv[3], std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            fusekit::jedec::jedec_fuses file;
            if (!in || !fusekit::jedec::read_jedec(text.str(), &file, nullptr)) {
                std::fprintf(stderr, "make_rom_image: cannot read %s\n", argv[3]);
                return 1;
            }
            const std::string wiring = argv[4];
            const size_t colon = wiring.find(':');
            if (colon == std::string::npos)
                return usage();
            images = read_chip(logic_of(*dev, file.fuses), numbers(wiring.substr(0, colon)),
                               numbers(wiring.substr(colon + 1)));
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_rom_image: %s\n", e.what());
        return 1;
    }
    if (!write_file(argv[5], images.high) || (argc == 7 && !write_file(argv[6], images.low))) {
        std::fprintf(stderr, "make_rom_image: cannot write the images\n");
        return 1;
    }
    std::printf("%s\n", rom_wiring_text(images).c_str());
    return 0;
}
