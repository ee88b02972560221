// Fuzz target: the fuse-map run. The input is the map file: read_fuse_map
// reads it and write_equations writes the equations to /dev/null, with the
// include line of a header. The bytes after the first 2048 (which the map
// warns about and ignores) are split into lines of a name, a blank and a
// body, each handed to pin_callback first, so the equations use the names.
//
// An input shorter than 2048 bytes would end the run with the fatal "too
// short" message, so it is passed over; the end-to-end tests cover it. So is
// an input of another form (JEDEC text, a packed fuse file), whose faults
// are fatal too: the device_equations and jedconv targets read those.
#include <string>

#include "fusedec/frontend/equations.h"
#include "fusedec/frontend/fuse_map.h"
#include "fusedec/frontend/header_pins.h"
#include "fusedec/frontend/signal_names.h"
#include "fusedec/preproc/directives.h"
#include "fuzz/fuzz_support.h"
#include "jedec/file_form.h"

// The front end brings the preprocessor, whose #pragma hook the program
// gives; this target reads no header, so it is never called.
void pp_pragma(const char*) {}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("fusemap", argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const in_scratch_dir cwd;
    const size_t map_size = static_cast<size_t>(map_device().fuse_count);
    if (size < map_size)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fusekit::jedec::fuse_file_form form = fusekit::jedec::tell_file_form(bytes).form;
    if (form == fusekit::jedec::FORM_JEDEC || (form == fusekit::jedec::FORM_PACKED && size != map_size))
        return 0;
    free_signal_names();
    std::string names(reinterpret_cast<const char*>(data) + map_size, size - map_size);
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find('\n', start);
        if (end == std::string::npos)
            end = names.size();
        std::string line = names.substr(start, end - start);
        const size_t blank = line.find(' ');
        const std::string name = line.substr(0, blank);
        const std::string body = blank == std::string::npos ? "" : line.substr(blank + 1);
        pin_callback(name.c_str(), body.c_str(), 0);
        start = end + 1;
    }
    write_scratch_file("map.bin", data, size);
    read_fuse_map("map.bin");
    write_equations("/dev/null", "h.h");
    free_signal_names();
    return 0;
}
