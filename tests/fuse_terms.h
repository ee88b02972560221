// Builds fuse maps from equations written the way fusedec prints them, so
// tests and examples can state a design instead of a byte array.
#pragma once

#include <string>
#include <vector>

#include "problem/problem.h"

// One line per product term, in the form "<output> [cs] = <literals>", where
// <output> is a number 1-8 or a name from output_names, "cs" marks the enable
// term, and each literal is an input (a number 1-16 or a name from
// input_names), written "~<input>" for its complement. The right side may also
// be "true" (no fuse) or "false" (every fuse). Terms of an output are filled
// in the order given; an enable term not given is true, product terms not
// given are false. Blank lines and lines starting with '#' are skipped. A line
// "inputs: <name> ..." or "outputs: <name> ..." names the signals in pin order
// for the lines after it, in addition to the names passed in.
// Sets *fuse_map to the 2048 bytes of the map; false, with the line at
// fault, for a line it cannot read.
bool read_fuse_terms(const std::string& equations, std::string* fuse_map, fusekit::problem* error,
                     std::vector<std::string> input_names = {}, std::vector<std::string> output_names = {});

// The map of equations a test states as its fixture; a fixture that does not
// read is the test's own fault, thrown as std::logic_error.
std::string build_fuse_map(const std::string& equations, std::vector<std::string> input_names = {},
                           std::vector<std::string> output_names = {});

// Byte index of one fuse: output 0-7, term 0-7, input 0-15, complement 0 or 1.
inline int fuse_index(int output, int term, int input, int complement)
{
    return output * 256 + term * 32 + 2 * input + complement;
}
