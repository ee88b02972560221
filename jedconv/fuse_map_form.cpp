// Between the fuse map's bytes and a JEDEC fuse list.
#include "jedconv/fuse_map_form.h"

int fuses_from_map(const std::string& map, std::vector<uint8_t>* fuses, conv_error* error)
{
    fuses->assign(map.size(), 0);
    for (size_t i = 0; i < map.size(); ++i) {
        unsigned byte = static_cast<unsigned char>(map[i]);
        if (byte > 1) {
            error->line = 0;
            error->what = "byte " + std::to_string(i) + " of the fuse map is " + std::to_string(byte) + ", not 0 or 1";
            return 1;
        }
        (*fuses)[i] = static_cast<uint8_t>(byte ^ 1);
    }
    return 0;
}

std::string map_from_fuses(const std::vector<uint8_t>& fuses)
{
    std::string map(fuses.size(), '\0');
    for (size_t i = 0; i < fuses.size(); ++i)
        map[i] = static_cast<char>(fuses[i] ^ 1);
    return map;
}
