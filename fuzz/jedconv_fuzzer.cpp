// Fuzz target: jedconv's conversion, in memory. Whatever the input, convert
// either fails with a message or gives an output that converts back: a map
// it writes from a JEDEC file turns into a PAL16L8 and a GAL16V8 file that
// both read back to the same map, and a JEDEC file it writes from a map reads
// back to that map.
#include <string>

#include "fuzz/fuzz_support.h"
#include "jedconv/convert.h"
#include "jedconv/fuse_map_form.h"

// The map that a JEDEC text reads back to, or property_failed.
static std::string map_of(const std::string& jedec)
{
    std::string map;
    conv_error error;
    if (convert(jedec, false, &map, &error) != 0)
        property_failed("a JEDEC file jedconv wrote does not read back");
    return map;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("jedconv", argc, argv);  // the conversion writes no file
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string output;
    conv_error error;
    if (convert(input, false, &output, &error) != 0) {
        if (error.what.empty())
            property_failed("a failure without a message");
        return 0;
    }
    if (kind_of_input(input) == INPUT_FUSE_MAP) {
        if (map_of(output) != input)
            property_failed("a map does not come back from its PAL16L8 file");
        std::string gal;
        if (convert(input, true, &gal, &error) != 0 || map_of(gal) != input)
            property_failed("a map does not come back from its GAL16V8 file");
        return 0;
    }
    if (output.size() != FUSE_MAP_BYTES || kind_of_input(output) != INPUT_FUSE_MAP)
        property_failed("a JEDEC file did not give a fuse map");
    for (bool to_gal : {false, true}) {
        std::string jedec;
        if (convert(output, to_gal, &jedec, &error) != 0 || map_of(jedec) != output)
            property_failed("the map read from a JEDEC file does not come back");
    }
    return 0;
}
