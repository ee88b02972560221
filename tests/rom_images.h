// A chip read out like a ROM, made from its logic: the images a ROM reader
// gives of it, once with the data lines pulled high and once pulled low, and
// random combinational designs whose rows read only the pins on the address
// lines. The tests of fusedec --rom, the benchmark's tables and the shipped
// example readings are made with it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "devices/device.h"
#include "devices/device_logic.h"

struct rom_images {
    std::vector<int> address_pins;
    std::vector<int> data_pins;
    std::string high;  // the data lines pulled high
    std::string low;   // pulled low
};

// "1,2,3:19,18": the wiring fusedec --rom takes.
std::string rom_wiring_text(const rom_images& images);

// The chip's images: at each address the address pins take its bits, and
// each data pin shows its cell's level where driven, the pulled level where
// not. Every data pin must be driven by a combinational cell of the logic.
rom_images read_chip(const fusekit::devices::device_logic& logic, const std::vector<int>& address_pins,
                     const std::vector<int>& data_pins);

// The pins a mode's array reads that no cell drives (its inputs, and a
// clock pin that is also an input), in pin order.
std::vector<int> dedicated_inputs(const fusekit::devices::device_mode& mode);

// A random design of one mode whose rows read the address pins alone, at
// most max_terms rows of each cell live besides its first, none but the
// first always true; the cells on address pins are never
// driven (their cells are made combinational where they can be, so that the
// array reads their pins).
std::vector<uint8_t> design_over(const fusekit::devices::device& dev, const fusekit::devices::device_mode& mode,
                                 const std::vector<int>& address_pins, int max_terms, std::mt19937& random);

// The pins of the logic's combinational cells that some address drives and
// that are not address pins (a cell the output-enable pin enables among
// them: the reading holds every pin off its lines low).
std::vector<int> combinational_outputs(const fusekit::devices::device_logic& logic,
                                       const std::vector<int>& address_pins);
