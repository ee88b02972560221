// Verilator (Debian package verilator), the peer that the Verilog modules
// of fusedec are linted and simulated with; where it is not installed, those
// tests skip.
#pragma once

#include <string>

// The path of verilator on the search path, or "" without one.
std::string find_verilator();

// Why a test skips where find_verilator finds none.
extern const char* const VERILATOR_MISSING;
