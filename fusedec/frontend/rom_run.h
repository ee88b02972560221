// A run that reads a chip's outputs from a ROM-style reading (--rom) in place
// of its fuses: the wiring, the device's cells that the reading shows, and
// the equations found for them, proven before the output is made.
#pragma once

#include <vector>

#include "fusedec/frontend/rom_equations.h"

struct rom_run {
    bool active = false;  // the run reads a ROM-style reading
    rom_wiring wiring;
    rom_plan plan;
    std::vector<rom_pin_logic> pins;
};

// The run's reading, program-wide as the fuse map is.
extern rom_run rom_reading;

// Reads the image named (and the low image, or null) of the device in
// effect, wired as wiring_text says, and finds and proves the equations;
// anything that refuses the reading ends the run with a fatal message before
// an output is made.
void read_rom_run(const char* wiring_text, const char* image_name, const char* low_name);
