// Fuzz target: striphead on an arbitrary image, run in process through
// striphead_main. The output must then hold exactly the len bytes after the
// header, or, for a len of 0, nothing must be written and the status be 1.
//
// A header or data shorter than announced ends the process from within the
// read ("Error reading file", status 1), so such images are passed over; the
// end-to-end tests cover them.
#include <string>
#include <unistd.h>

#include "fuzz/fuzz_support.h"
#include "imagetools/strip_image.h"
#include "imagetools/tr_header.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("striphead", argc, argv);
    write_scratch_file("out.bin", "");  // so that it is removed at the end
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const in_scratch_dir cwd;
    if (size < sizeof(tr_header))
        return 0;
    const size_t len = data[11] | data[12] << 8;  // the length field, low byte first
    if (size - sizeof(tr_header) < len)
        return 0;
    write_scratch_file("in.$", data, size);
    unlink("out.bin");
    char program[] = "striphead";
    char input[] = "in.$";
    char output[] = "out.bin";
    char* argv[] = {program, input, output, nullptr};
    const int status = striphead_main(3, argv);
    if (len == 0) {
        if (status != 1 || access("out.bin", F_OK) == 0)
            property_failed("a length of 0 did not fail before the output");
        return 0;
    }
    const std::string expected(reinterpret_cast<const char*>(data) + sizeof(tr_header), len);
    if (status != 0 || read_file("out.bin") != expected)
        property_failed("the output is not the len bytes after the header");
    return 0;
}
