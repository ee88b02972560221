// The 17-byte header that starts every disk-file image: a file name, a type
// letter, the start address and length of the data, the number of 256-byte
// sectors that hold it, and a checksum. addhead writes it, striphead reads it;
// both move it as its raw bytes, so the record is laid out byte for byte as it
// stands in the file, its 16-bit numbers low byte first on any host.
#pragma once

#include <cstddef>
#include <cstdint>

// An unsigned 16-bit number stored low byte first.
struct le16 {
    uint8_t bytes[2];

    operator uint16_t() const { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
    le16& operator=(uint16_t value)
    {
        bytes[0] = static_cast<uint8_t>(value & 0xFF);
        bytes[1] = static_cast<uint8_t>(value >> 8);
        return *this;
    }
};

struct tr_header {
    uint8_t name[8];  // file name, padded on the right with blanks, no terminator
    uint8_t ext;      // file type letter; 'C' marks a code file
    le16 start;       // start address of the data
    le16 len;         // length of the data in bytes
    uint8_t zero;     // always 0
    uint8_t sects;    // number of 256-byte sectors that hold the data
    le16 checksum;    // checksum of bytes 0 to 14, see cnt_chk
};

static_assert(sizeof(tr_header) == 17, "the header is 17 bytes with no padding");
static_assert(offsetof(tr_header, ext) == 8 && offsetof(tr_header, start) == 9 &&
                  offsetof(tr_header, len) == 11 && offsetof(tr_header, zero) == 13 &&
                  offsetof(tr_header, sects) == 14 && offsetof(tr_header, checksum) == 15,
              "the fields lie at their offsets in the file");

// The size of a sector; the data is padded to whole sectors.
constexpr unsigned SECTOR_SIZE = 256;

// Computes the checksum of bytes 0 to 14 of *header and stores it in its
// checksum field: the 16-bit sum, wrapping, of 257 * byte + position.
void cnt_chk(tr_header* header);
