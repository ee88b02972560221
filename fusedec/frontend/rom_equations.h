// Equations from a chip read as a ROM: for each data pin, its enable (where
// two readings show it undriven at some addresses) and its sum, minimized
// in the polarity of the pin's cell (or, where a fuse chooses it, in the one
// that needs fewer terms), then proven against every address of the reading
// and written in the device notation, so that the assembler takes them as
// they stand.
#pragma once

#include <string>
#include <vector>

#include "fusedec/frontend/rom_reading.h"
#include "fusedec/frontend/rom_wiring.h"
#include "minimize/sop_cube.h"

// The equations of one data pin, over the address lines as variables
// (variable i is address line i).
struct rom_pin_logic {
    int pin = 0;
    bool enable_term = false;  // the cell has an enable term to print
    bool never_driven = false; // no address drives the pin
    int oe_pin = 0;            // the output-enable pin that enables the cell, held low in the reading, or 0
    fusekit::minimize::sop_cube enable;           // the addresses where the pin is driven
    fusekit::devices::polarity shown = fusekit::devices::ACTIVE_HIGH;
    fusekit::minimize::sop_cover sum;             // the pin shows the sum (active high) or its complement
    int sum_rows = 0;          // the rows the cell's sum has
};

// Finds the equations of every data pin of the plan from the tables. Returns
// "" or the message that refuses the reading (enables that no single term
// gives, with the first address that shows it; a sum the minimizer could not
// prove).
std::string find_rom_equations(const rom_wiring& wiring, const rom_plan& plan, const rom_tables& tables,
                               std::vector<rom_pin_logic>* pins);

// Whether the equations give every driven bit of the tables and drive each
// pin exactly where the tables say it is driven, at every address: "" or the
// first address and pin where they do not.
std::string prove_rom_equations(const rom_wiring& wiring, const rom_tables& tables,
                                const std::vector<rom_pin_logic>& pins);

// Writes the equations with out_printf, each pin's lines followed by an empty
// line, in the order of the device's cells.
void write_rom_equations(const rom_wiring& wiring, const rom_plan& plan, const std::vector<rom_pin_logic>& pins);
