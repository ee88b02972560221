// The fuse map, the plainest fuse file: one byte a fuse, byte n for JEDEC
// fuse n. A byte 1 (the literal is in the term) is an intact fuse, JEDEC 0;
// a byte 0 is a blown fuse, JEDEC 1. Any other byte is no fuse map's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "problem/problem.h"

namespace fusekit::jedec {

// The JEDEC fuses of the first count bytes of map (at least count long).
// True on success; false when a byte is neither 0 nor 1, with *error naming
// the first such ("byte 100 of the fuse map is 2, not 0 or 1") and *fuses
// unspecified.
bool fuses_of_map(const std::string& map, size_t count, std::vector<uint8_t>* fuses, problem* error);

// The fuse map of JEDEC fuses (any nonzero value blown).
std::string map_of_fuses(const std::vector<uint8_t>& fuses);

}  // namespace fusekit::jedec
