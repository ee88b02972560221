// The two checksums of a JEDEC file: the fuse checksum of its C field and
// the transmission checksum after its ETX.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fusekit::jedec {

// The 16-bit sum of the fuse list taken as bytes: fuse 0 is the lowest bit of
// the first byte, and the last byte is filled with 0 bits. fuses holds one
// entry per fuse, 0 or 1.
uint16_t fuse_checksum(const std::vector<uint8_t>& fuses);

// The sum, modulo 65536, of the bytes of text from begin to end, both
// included (from the STX to the ETX).
uint16_t transmission_checksum(const std::string& text, size_t begin, size_t end);

// Four upper-case hex digits of value, as a JEDEC file writes a checksum.
std::string hex4(uint16_t value);

}  // namespace fusekit::jedec
