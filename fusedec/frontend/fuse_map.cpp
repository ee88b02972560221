// Loading the fuse map and classifying its product terms.
#include "fusedec/frontend/fuse_map.h"

#include <cstdio>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/input_files.h"

unsigned char fuse_map[FUSE_MAP_SIZE];

void read_fuse_map(const char* name)
{
    FILE* input = open_binary(name);
    if (!input)
        report_msg(SEV_FATAL, "Can't open input file %s", name);
    note_input_file(input);
    int32_t length = file_length(input);
    if (length < FUSE_MAP_SIZE)
        report_msg(SEV_FATAL, "File %s too short", name);
    if (length > FUSE_MAP_SIZE)
        report_msg(SEV_WARNING, "File %s too long. Extra data ignored.", name);
    if (std::fread(fuse_map, 1, FUSE_MAP_SIZE, input) != FUSE_MAP_SIZE)
        report_msg(SEV_FATAL, "Can't read input file!!!");
    std::fclose(input);
}

uint16_t fuse_count(const unsigned char* term)
{
    uint16_t count = 0;
    for (int fuse = 0; fuse < TERM_FUSES; ++fuse)
        count += term[fuse] & 1;
    return count;
}
