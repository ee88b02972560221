// Between the fuse map's bytes and a JEDEC fuse list.
#include "jedconv/fuse_map_form.h"

#include "jedec/fuse_map.h"

int fuses_from_map(const std::string& map, std::vector<uint8_t>* fuses, conv_error* error)
{
    fusekit::problem fault;
    if (fusekit::jedec::fuses_of_map(map, map.size(), fuses, &fault))
        return 0;
    error->line = 0;
    error->what = fault.what;
    return 1;
}

std::string map_from_fuses(const std::vector<uint8_t>& fuses)
{
    return fusekit::jedec::map_of_fuses(fuses);
}
