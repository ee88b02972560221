// Reading a JEDEC fuse file (JESD3-C text): the optional STX ... ETX frame
// with its transmission checksum, the design text before the first '*', and
// the fields QF (fuse count), F (the state of fuses no L field names), L (fuse
// data) and C (fuse checksum); every other field is read past.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jedec/jedec_error.h"

constexpr char JEDEC_STX = '\x02';
constexpr char JEDEC_ETX = '\x03';

// The fuses a JEDEC file defines.
struct jedec_fuses {
    int count = 0;               // the QF field's fuse count
    std::vector<uint8_t> fuses;  // one entry per fuse: 0 intact, 1 blown
};

// Reads the whole text of a JEDEC file into *out. 0 on success; 1 when the
// file cannot be taken as it stands (a field that cannot be read, a checksum
// that does not match, a fuse count other than 2048 or 2194, fuses left
// undefined, ...), with *error saying what and on which line.
int read_jedec(const std::string& text, jedec_fuses* out, jedec_error* error);
