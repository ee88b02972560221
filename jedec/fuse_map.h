// The fuse map, the plainest fuse file: one byte a fuse, byte n for JEDEC
// fuse n. A byte 1 (the literal is in the term) is an intact fuse, JEDEC 0;
// a byte 0 is a blown fuse, JEDEC 1. Any other byte is no fuse map's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The JEDEC fuses of the first count bytes of map (at least count long).
// True on success; false when a byte is neither 0 nor 1, with *bad its
// offset (the first such) and *fuses unspecified.
bool fuses_of_map(const std::string& map, size_t count, std::vector<uint8_t>* fuses, size_t* bad);

// The fuse map of JEDEC fuses (any nonzero value blown).
std::string map_of_fuses(const std::vector<uint8_t>& fuses);
