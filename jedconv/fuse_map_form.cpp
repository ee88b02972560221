// Between the fuse map's bytes and a JEDEC fuse list.
#include "jedconv/fuse_map_form.h"

#include "jedec/fuse_map.h"

int fuses_from_map(const std::string& map, std::vector<uint8_t>* fuses, conv_error* error)
{
    size_t bad = 0;
    if (fuses_of_map(map, map.size(), fuses, &bad))
        return 0;
    error->line = 0;
    error->what = "byte " + std::to_string(bad) + " of the fuse map is " +
                  std::to_string(static_cast<unsigned char>(map[bad])) + ", not 0 or 1";
    return 1;
}

std::string map_from_fuses(const std::vector<uint8_t>& fuses)
{
    return map_of_fuses(fuses);
}
