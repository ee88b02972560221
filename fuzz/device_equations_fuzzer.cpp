// Fuzz target: a device's fuses, read and written as equations. An input
// without a byte 0 or 1 is a JEDEC text: it is read as fusedec reads one
// (any fuse count a device reads), its count chooses the device, and the
// logic of its fuses is written as equations to /dev/null. Any other input
// picks a device by its first byte and gives its fuses by the low bit of
// the bytes after it (missing fuses intact), so every device's model and
// printer meet every setting of their fuses, reserved ones included.
#include <cstdio>
#include <string>
#include <vector>

#include "devices/device_choice.h"
#include "devices/device_logic.h"
#include "fusedec/frontend/device_equations.h"
#include "fusedec/frontend/equations.h"
#include "fuzz/fuzz_support.h"
#include "jedec/jedec_read.h"

using fusekit::devices::all_devices;
using fusekit::devices::device;
using fusekit::devices::device_for_count;
using fusekit::devices::device_logic;
using fusekit::devices::read_device_logic;

// The front end brings the preprocessor, whose #pragma hook the program
// gives; this target reads no header, so it is never called.
void pp_pragma(const char*) {}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("devices", argc, argv);
    out_stream = std::fopen("/dev/null", "w");
    return 0;
}

static const device* fuses_of(const std::string& bytes, std::vector<uint8_t>* fuses)
{
    if (bytes.find('\0') == std::string::npos && bytes.find('\1') == std::string::npos) {
        fusekit::jedec::jedec_fuses read;
        auto any_device = [](size_t count, const std::string&, fusekit::problem* refusal) {
            return device_for_count(count) || fusekit::failed(refusal, "no device");
        };
        if (!fusekit::jedec::read_jedec(bytes, &read, nullptr, any_device))
            return nullptr;
        *fuses = read.fuses;
        return device_for_count(read.count);
    }
    const std::vector<const device*>& list = all_devices();
    const device* dev = list[static_cast<unsigned char>(bytes[0]) % list.size()];
    fuses->assign(static_cast<size_t>(dev->fuse_count), 0);
    for (size_t i = 1; i < bytes.size() && i <= fuses->size(); ++i)
        (*fuses)[i - 1] = static_cast<uint8_t>(bytes[i] & 1);
    return dev;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> fuses;
    const device* dev = fuses_of(std::string(reinterpret_cast<const char*>(data), size), &fuses);
    device_logic logic;
    if (dev && read_device_logic(*dev, fuses, &logic, nullptr))
        write_device_equations(logic);
    return 0;
}
