// Fuzz target: equations assembled as fuseasm assembles them. The first byte
// picks the device (and, by its high bit, the packed form), the rest is the
// equations' text, written to a file and read through the preprocessor,
// fitted, proven and written in memory. Whatever the input, the run ends
// with a file or with messages; a file must read back as the device's fuses.
//
// Inputs that could end the process with a fatal message are passed over, as
// the header target passes them over: more words "if" than conditionals may
// nest. The equations cannot include themselves (their name holds a double
// quote, which ends every quoted include name).
#include <string>

#include "devices/device.h"
#include "fuseasm/assemble.h"
#include "fuseasm/messages.h"
#include "fusedec/preproc/directives.h"
#include "fuzz/fuzz_support.h"
#include "jedec/jedec_read.h"
#include "jedec/packed_fuses.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;

namespace {

const char EQUATIONS_NAME[] = "e\"";

}  // namespace

// The hook of this target: the equations' pragmas carry nothing.
void pp_pragma(const char*) {}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("fuseasm", argc, argv);
    fusekit::fuseasm::take_preprocessor_messages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const in_scratch_dir cwd;
    if (size == 0 || may_nest_too_deeply(data, size))
        return 0;
    const std::vector<const device*>& list = all_devices();
    const device& dev = *list[(data[0] & 0x7f) % list.size()];
    const bool packed = (data[0] & 0x80) != 0;
    write_scratch_file(EQUATIONS_NAME, data + 1, size - 1);
    std::string file;
    fusekit::fuseasm::equation_lines lines;
    fusekit::problem why;
    const int errors_before = fusekit::fuseasm::preprocessor_errors();
    bool equations = fusekit::fuseasm::read_equation_lines(EQUATIONS_NAME, &lines, &why) &&
                     fusekit::fuseasm::preprocessor_errors() == errors_before;
    pp_reset();
    if (!equations || !fusekit::fuseasm::assemble(lines, dev, packed, &file, &why))
        return 0;
    fusekit::jedec::jedec_fuses read;
    bool taken = packed ? fusekit::jedec::read_packed_fuses(file, &read, nullptr)
                        : fusekit::jedec::read_jedec(file, &read, nullptr);
    if (!taken || read.fuses.size() != static_cast<size_t>(dev.fuse_count))
        property_failed("an assembled file does not read back as the device's fuses");
    return 0;
}
