// Fuzz target: jedconv's conversion, in memory. Whatever the input, convert
// either fails with a message or gives an output that converts back: a JEDEC
// file it writes from a map reads back, for the same device, to that map; a
// map it writes from a JEDEC file goes to a JEDEC file and back unchanged,
// and so does the JEDEC file it writes from a packed file;
// and a replacement it writes with -g reads back as its own device's file.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "jedconv/convert.h"

using fusekit::problem;
using fusekit::problems;
using fusekit::jedconv::convert;
using fusekit::jedconv::device_file;
using fusekit::jedconv::read_device_file;

using fusekit::devices::device;
using fusekit::devices::find_device;

// The output of a conversion that must succeed, or property_failed.
static std::string converted(const std::string& input, const device* dev, bool to_gal, const char* failure)
{
    std::string output;
    problems warnings;
    problem error;
    if (!convert(input, dev, to_gal, &output, &warnings, &error))
        property_failed(failure);
    return output;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("jedconv", argc, argv);  // the conversion writes no file
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    device_file read;
    problems warnings;
    problem error;
    if (!read_device_file(input, nullptr, &read, &warnings, &error)) {
        if (error.what.empty())
            property_failed("a failure without a message");
        return 0;
    }
    const device* dev = read.dev;
    if (read.form == fusekit::jedec::FORM_FUSE_MAP) {
        std::string jedec = converted(input, dev, false, "a map read does not convert");
        if (converted(jedec, dev, false, "a JEDEC file jedconv wrote does not read back") != input)
            property_failed("a map does not come back from its JEDEC file");
    } else if (read.form == fusekit::jedec::FORM_PACKED) {
        std::string jedec = converted(input, dev, false, "a packed file read does not convert");
        std::string map = converted(jedec, dev, false, "a JEDEC file jedconv wrote does not read back");
        if (converted(map, dev, false, "a map jedconv wrote does not convert") != jedec)
            property_failed("the JEDEC file of a packed file does not come back");
    } else {
        std::string map = converted(input, dev, false, "a JEDEC file read does not convert");
        std::string jedec = converted(map, dev, false, "a map jedconv wrote does not convert");
        if (converted(jedec, dev, false, "a JEDEC file jedconv wrote does not read back") != map)
            property_failed("the map read from a JEDEC file does not come back");
    }
    std::string gal;
    if (convert(input, dev, true, &gal, &warnings, &error)) {
        device_file replacement;
        if (!read_device_file(gal, find_device(dev->replacement), &replacement, &warnings, &error))
            property_failed("a replacement jedconv wrote does not read back");
    } else if (error.what.empty()) {
        property_failed("a refused replacement without a message");
    }
    return 0;
}
