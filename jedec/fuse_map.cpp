// Between a fuse map's bytes and JEDEC fuses.
#include "jedec/fuse_map.h"

#include <cassert>

namespace fusekit::jedec {

// Each direction is a single pass that inverts every value, since a map marks an intact fuse 1 and
// a JEDEC list marks it 0; only reading can fail.
bool fuses_of_map(const std::string& map, size_t count, std::vector<uint8_t>* fuses, problem* error)
{
    assert(count <= map.size());
    fuses->assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        // Without the cast, 0xFF in a signed char would be reported as 4294967295, not 255.
        unsigned byte = static_cast<unsigned char>(map[i]);
        if (byte > 1)
            return failed(error, "byte " + std::to_string(i) + " of the fuse map is " + std::to_string(byte) +
                                     ", not 0 or 1");
        (*fuses)[i] = static_cast<uint8_t>(byte ^ 1);
    }
    return true;
}

std::string map_of_fuses(const std::vector<uint8_t>& fuses)
{
    std::string map(fuses.size(), '\0');
    for (size_t i = 0; i < fuses.size(); ++i)
        map[i] = static_cast<char>(fuses[i] ? 0 : 1);
    return map;
}

}  // namespace fusekit::jedec
