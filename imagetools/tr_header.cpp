// The checksum of the disk-file image header.
#include "imagetools/tr_header.h"

void cnt_chk(tr_header* header)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(header);
    uint16_t sum = 0;
    // The checksum field itself, at 15 and 16, is not covered.
    for (unsigned i = 0; i < offsetof(tr_header, checksum); ++i)
        sum = static_cast<uint16_t>(sum + 257u * bytes[i] + i);
    header->checksum = sum;
}
