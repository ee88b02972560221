// The fuse map: the bare array of a PAL16L8 as one byte a fuse, in the
// device's own fuse order. Its 8 outputs have 8 product terms of 32 fuse
// columns each: the byte of output o, term t, input k and polarity p (0
// true, 1 complemented) is at o * 256 + t * 32 + 2 * k + p. The device's
// description says all of that: the map is read by the decoder of every
// device, and its equations only number the signals as the array does.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/device.h"
#include "devices/device_logic.h"

// The device whose array a bare map holds: the PAL16L8.
const fusekit::devices::device& map_device();

// The program-wide fuse map as read: as many bytes as map_device() has fuses.
extern std::vector<unsigned char> fuse_map;

// The map as the device's decoder reads it. A byte that is not zero keeps
// its literal in the term. The decoder drops the literals of a term that
// holds an input in both forms (it can never be true), which the array's
// equations still write: the literals of such a term come from two more
// readings, one with only the true column of every input, one with only the
// complemented one, made the first time term_literals asks for such a term.
// A map whose equations write no such term is decoded once.
struct map_logic {
    fusekit::devices::device_logic whole;
    bool by_polarity = false;  // whether the two below are read
    fusekit::devices::device_logic true_columns;
    fusekit::devices::device_logic complemented_columns;
};
extern map_logic& fuse_map_logic;

// Reads the first 2048 bytes of the named file into fuse_map and decodes
// them (decode_fuse_map); a file that cannot be opened, is too short or
// cannot be read ends the run. A JEDEC file (told by its bytes), and with a
// device in effect any input, is read as the device's fuses instead
// (device_fuses and fuse_logic), and a JEDEC file without a device makes the
// one its fuse count stands for the device in effect.
void read_fuse_map(const char* name);

// Reads fuse_map into fuse_map_logic.
void decode_fuse_map();

// The number of fuses of one term (its 32 bytes) whose lowest bit is set:
// 0 means the term is always true, 32 always false.
uint16_t fuse_count(const unsigned char* term);

// The bytes of the map's row (term) r.
const unsigned char* term_fuses(int row);

// One literal of a term in the array's numbering: input input + 1, or its
// complement.
struct array_literal {
    int input;
    bool complemented;
};

// The literals of the map's row r, by input and the true form first, as
// the decoder reads them.
std::vector<array_literal> term_literals(int row);
