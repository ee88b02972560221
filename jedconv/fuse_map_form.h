// The fuse map, the form fusedec reads: one byte a fuse of a device, byte n
// for JEDEC fuse n, as many bytes as the device has fuses. A byte 1 (the
// literal is in the term) is an intact fuse, JEDEC 0; a byte 0 is a blown
// fuse, JEDEC 1. The PAL16L8's map is 2048 bytes, the map of the original
// program: output o (0 to 7, device pin 19 - o), term t and column c are
// fuse (8o + t) * 32 + c.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jedconv/conv_error.h"

// The size of the PAL16L8's map, which a map of that size stands for when
// no device is named.
constexpr size_t FUSE_MAP_BYTES = 2048;

// The JEDEC fuse list of a fuse map: each byte 0 becomes 1 and each 1 becomes
// 0. 0 on success; 1 when a byte is neither 0 nor 1, with *error naming its
// offset.
int fuses_from_map(const std::string& map, std::vector<uint8_t>* fuses, conv_error* error);

// The fuse map of a JEDEC fuse list.
std::string map_from_fuses(const std::vector<uint8_t>& fuses);
