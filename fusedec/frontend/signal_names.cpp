// Signal names: stored header names, or pin numbers written on demand.
#include "fusedec/frontend/signal_names.h"

#include <cstdio>
#include <cstdlib>

char* in_names[INPUT_COUNT];
char* out_names[OUTPUT_COUNT];

// Each lookup has its own buffer, so an input and an output name can be held
// at the same time.
static char in_number[12];
static char out_number[12];

const char* in_name(int k)
{
    if (in_names[k])
        return in_names[k];
    std::snprintf(in_number, sizeof in_number, "%d", k + 1);
    return in_number;
}

const char* out_name(int i)
{
    if (out_names[i])
        return out_names[i];
    std::snprintf(out_number, sizeof out_number, "%d", i + 1);
    return out_number;
}

void free_signal_names()
{
    for (char*& name : in_names) {
        std::free(name);
        name = nullptr;
    }
    for (char*& name : out_names) {
        std::free(name);
        name = nullptr;
    }
}
