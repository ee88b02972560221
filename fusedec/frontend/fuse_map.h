// The fuse map: 8 outputs of 8 product terms of 32 fuse columns, one byte a
// fuse. The byte of output o, term t, input k and polarity p (0 true, 1
// complemented) is at o * 256 + t * 32 + 2 * k + p.
#pragma once

#include <cstdint>

constexpr int FUSE_MAP_SIZE = 2048;
constexpr int TERM_FUSES = 32;
constexpr int TERMS_PER_OUTPUT = 8;

// The program-wide fuse map, as read.
extern unsigned char fuse_map[FUSE_MAP_SIZE];

// Reads the first 2048 bytes of the named file into fuse_map; a file that
// cannot be opened, is too short or cannot be read ends the run. A JEDEC
// file (told by its bytes), and with a device in effect any input, is read
// as the device's fuses instead (device_fuses and fuse_logic), and a JEDEC
// file without a device makes the one its fuse count stands for the device
// in effect.
void read_fuse_map(const char* name);

// The number of fuses of one term (its 32 bytes) whose lowest bit is set:
// 0 means the term is always true, 32 always false.
uint16_t fuse_count(const unsigned char* term);
