// Signal names: stored header names, or numbers written on demand.
#include "fusedec/frontend/signal_names.h"

#include <cstdio>
#include <cstdlib>

#include "fusedec/frontend/fuse_map.h"

// The tables live to the end of the process, never destroyed: a run that
// ends early (a fatal message) leaves its names where they were, as a
// normal run's end frees them (free_signal_names).
std::vector<char*>& in_names = *new std::vector<char*>();
std::vector<char*>& out_names = *new std::vector<char*>();

int array_input_count()
{
    return static_cast<int>(map_device().modes[0].array_inputs.size());
}

int array_output_count()
{
    return static_cast<int>(map_device().modes[0].cells.size());
}

// Each lookup has its own buffer, so an input and an output name can be held
// at the same time.
static char in_number[12];
static char out_number[12];

static const char* stored(const std::vector<char*>& names, int entry)
{
    return static_cast<size_t>(entry) < names.size() ? names[static_cast<size_t>(entry)] : nullptr;
}

const char* in_name(int k)
{
    if (const char* name = stored(in_names, k))
        return name;
    std::snprintf(in_number, sizeof in_number, "%d", k + 1);
    return in_number;
}

const char* out_name(int i)
{
    if (const char* name = stored(out_names, i))
        return name;
    std::snprintf(out_number, sizeof out_number, "%d", i + 1);
    return out_number;
}

static void free_names(std::vector<char*>* names)
{
    for (char* name : *names)
        std::free(name);
    names->clear();
}

void free_signal_names()
{
    free_names(&in_names);
    free_names(&out_names);
}
