// Writing a JEDEC fuse file in the form device programmers and jedutil read:
// STX, a design line naming the program that wrote it and the device, QP (the pin count), QF,
// F0, the fuses in L lines, the fuse checksum C, ETX and the transmission
// checksum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fusekit::jedec {

// A run of fuses written as one L line: its first fuse and its length.
struct jedec_line {
    size_t first;
    size_t length;
};

// The JEDEC text of fuses (one entry per fuse, 0 intact, 1 blown) for the
// named device of pins pins, one L line for each entry of lines, in the
// order given; the lines must cover every fuse. Lines end with LF. The
// design line reads "Written by <writer> for a <device>".
std::string write_jedec(const std::string& device, const std::vector<uint8_t>& fuses,
                        const std::vector<jedec_line>& lines, int pins = 20, const std::string& writer = "jedconv");

}  // namespace fusekit::jedec
