// Loading the fuse map and classifying its product terms. The input may
// also be a JEDEC file, or with a device in effect a map of its fuses: both
// go to the device's reader.
#include "fusedec/frontend/fuse_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"
#include "fusedec/frontend/fuse_input.h"
#include "fusedec/frontend/input_files.h"

unsigned char fuse_map[FUSE_MAP_SIZE];

void read_fuse_map(const char* name)
{
    FILE* input = open_binary(name);
    if (!input)
        report_msg(SEV_FATAL, "Can't open input file %s", name);
    note_input_file(input);
    int32_t length = file_length(input);
    // The bytes are read before the length is judged: a JEDEC file is never
    // too short or too long. A map is judged by the length the file gives.
    size_t map_bytes = FUSE_MAP_SIZE;
    if (fuse_device) {
        map_bytes = static_cast<size_t>(fuse_device->fuse_count);
        for (int count : fuse_device->other_fuse_counts)
            map_bytes = std::max(map_bytes, static_cast<size_t>(count));
    }
    input_bytes got = length < 0 ? input_bytes() : read_input_bytes(input, map_bytes);
    std::fclose(input);
    if (got.kind == INPUT_JEDEC || fuse_device) {
        if (got.kind == INPUT_JEDEC)
            read_jedec_input(name, got.bytes);
        else
            read_device_map(name, length, got.bytes);
        decode_device_fuses(name);
        return;
    }
    if (length < FUSE_MAP_SIZE)
        report_msg(SEV_FATAL, "File %s too short", name);
    if (length > FUSE_MAP_SIZE)
        report_msg(SEV_WARNING, "File %s too long. Extra data ignored.", name);
    if (got.bytes.size() < FUSE_MAP_SIZE)
        report_msg(SEV_FATAL, "Can't read input file!!!");
    std::memcpy(fuse_map, got.bytes.data(), FUSE_MAP_SIZE);
}

uint16_t fuse_count(const unsigned char* term)
{
    uint16_t count = 0;
    for (int fuse = 0; fuse < TERM_FUSES; ++fuse)
        count += term[fuse] & 1;
    return count;
}
