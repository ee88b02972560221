// fusedec --verilog: the module of the device in effect in place of its
// equations. The module is made before the output is created, so a run that
// can give none ends with its message and leaves no output.
#pragma once

#include <string>

// The module's text, while a module is wanted (else empty).
extern std::string verilog_text;

// Makes the module of the device in effect: named after the output file, or
// the input without one, its pins named by the header, with inout ports
// when inout is set. A run without a device, or whose names cannot be made
// Verilog names, ends with a fatal message.
void make_verilog_module(const char* input_name, const char* output_name, bool inout);
