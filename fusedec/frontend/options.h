// fusedec's options: the words that begin with "--", which come first, in
// any order, before the header word and the input. Each option is one row of
// a table in options.cpp; a new one is a row there and a field here.
#pragma once

#include <string>

struct fusedec_options {
    const char* device = nullptr;  // the NAME of --device=NAME, the last one given
    const char* rom = nullptr;     // the WIRING of --rom=WIRING: the input is a ROM-style reading
    const char* rom_low = nullptr; // the image of --rom-low=IMAGE, read with the data lines pulled low
    bool help = false;             // --help
    bool version = false;          // --version
    bool verilog = false;          // --verilog, or --verilog-inout
    bool verilog_inout = false;    // --verilog-inout
};

// Reads the options at the front of words (count of them). Returns how many
// words they take, so that words[result] is the first that does not begin
// with "--"; or -1 with *problem set to the message that refuses a word, as
// "Unknown option --devcie=PAL16R4". --help and --version end the options:
// the words after them are not looked at.
int read_options(int count, char* const* words, fusedec_options* options, std::string* problem);
