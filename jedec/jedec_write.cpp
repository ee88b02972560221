// The JEDEC writer. Every fuse is given by an L line (F0 only states the
// default the standard asks for), so the file reads the same whatever a
// reader makes of the default.
#include "jedec/jedec_write.h"

#include <cstdio>

#include "jedec/jedec_checksums.h"
#include "jedec/jedec_read.h"

namespace fusekit::jedec {

std::string write_jedec(const std::string& device, const std::vector<uint8_t>& fuses,
                        const std::vector<jedec_line>& lines, int pins, const std::string& writer)
{
    std::string text;
    text += JEDEC_STX;
    text += "Written by " + writer + " for a " + device + "*\n";
    text += "QP" + std::to_string(pins) + "*\n";
    text += "QF" + std::to_string(fuses.size()) + "*\n";
    text += "F0*\n";
    for (const jedec_line& line : lines) {
        char number[16];
        std::snprintf(number, sizeof number, "L%04zu ", line.first);
        text += number;
        for (size_t i = line.first; i < line.first + line.length; ++i)
            text += static_cast<char>('0' + fuses[i]);
        text += "*\n";
    }
    text += "C" + hex4(fuse_checksum(fuses)) + "*\n";
    text += JEDEC_ETX;
    text += hex4(transmission_checksum(text, 0, text.size() - 1));
    text += "\n";
    return text;
}

}  // namespace fusekit::jedec
