// A chip's outputs read out like a ROM: one word per address, the address
// lines driving the chip's inputs and the data lines reading its outputs;
// optionally a second reading of the same chip with the data lines pulled
// low, where the first had them pulled high, so that an output that is not
// driven at an address shows as the two readings differing there.
//
// An image holds 2^k words for k address lines, each word as many bytes as
// the data lines need, least significant byte first: data line i is bit
// i % 8 of byte i / 8 of the word. Address a sets address line i to bit i of a.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One data line over every address, as two bit planes of 2^k bits (address
// a is bit a % 64 of word a / 64; a plane of fewer than 64 addresses uses
// its low bits).
struct rom_line {
    std::vector<uint64_t> high;    // the level read, 1 where the output was high
    std::vector<uint64_t> driven;  // 1 where the output was driven
};

struct rom_tables {
    int address_lines = 0;
    std::vector<rom_line> lines;  // by data line, from D0 up
};

// The bytes each word of a reading with that many data lines takes.
int rom_word_bytes(int data_lines);

// Reads the image (and the low image, when low_name is not null) of a chip
// wired with address_lines and data_lines, each read in pieces so that only
// the planes stay in memory. Returns "" or the message that refuses it: a
// file that cannot be opened or read, a size that does not fit the wiring,
// readings of different sizes, or a bit pulled high that reads 0 where
// pulled low it reads 1 (the first such address), which no output gives.
// An image past any wiring's size is refused before it is read.
std::string read_rom_tables(const char* high_name, const char* low_name, int address_lines, int data_lines,
                            rom_tables* tables);

// Whether any line of the tables is left undriven at some address.
bool rom_has_undriven(const rom_tables& tables);

// The bits of a plane's word that are addresses of the reading: all 64, or
// the low ones of a reading of fewer addresses.
uint64_t rom_used_bits(const rom_tables& tables);

// An address as the messages give it: "0x1F".
std::string rom_hex_address(uint64_t address);
