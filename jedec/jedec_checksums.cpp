// The checksums that JEDEC files carry, shared by the reader and the writer.
#include "jedec/jedec_checksums.h"

#include <cstdio>

namespace fusekit::jedec {

// Both sums run in 32 bits and are cut to 16 at the end; unsigned wrapping leaves the low 16 bits
// right at any length.
uint16_t fuse_checksum(const std::vector<uint8_t>& fuses)
{
    uint32_t sum = 0;
    for (size_t first = 0; first < fuses.size(); first += 8) {
        // Nine fuses with only the first and last set give bytes 1 and 1, so the sum is 2.
        unsigned byte = 0;
        for (size_t bit = 0; bit < 8 && first + bit < fuses.size(); ++bit)
            byte |= (fuses[first + bit] & 1u) << bit;
        sum += byte;
    }
    return static_cast<uint16_t>(sum & 0xFFFF);
}

uint16_t transmission_checksum(const std::string& text, size_t begin, size_t end)
{
    uint32_t sum = 0;
    for (size_t i = begin; i <= end && i < text.size(); ++i)
        sum += static_cast<unsigned char>(text[i]);
    return static_cast<uint16_t>(sum & 0xFFFF);
}

std::string hex4(uint16_t value)
{
    // Four digits and the closing NUL; a 16-bit value never needs more.
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value));
    return digits;
}

}  // namespace fusekit::jedec
