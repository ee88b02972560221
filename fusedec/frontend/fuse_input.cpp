// Reading a device's fuses from a JEDEC file, a packed fuse file or a map,
// with the messages of the map's own reader where a map goes wrong the same
// way.
#include "fusedec/frontend/fuse_input.h"

#include <algorithm>
#include <vector>

#include "devices/device_choice.h"
#include "devices/device_words.h"
#include "devices/fuse_hint.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"
#include "jedec/fuse_map.h"
#include "jedec/jedec_read.h"
#include "jedec/packed_fuses.h"

using fusekit::devices::device;
using fusekit::devices::device_for_count;
using fusekit::devices::fuse_count_readable;
using fusekit::devices::fuse_counts_read;
using fusekit::devices::fuse_hint;
using fusekit::devices::names_of;
using fusekit::devices::other_readings;
using fusekit::devices::warn_of_foreign_fuses;
using fusekit::devices::word_list;

using fusekit::problem;
using fusekit::problem_text;
using fusekit::jedec::fuses_of_map;
using fusekit::jedec::jedec_fuses;
using fusekit::jedec::MAX_FUSE_FILE_BYTES;
using fusekit::jedec::read_jedec;
using fusekit::jedec::read_packed_fuses;
using fusekit::jedec::tell_file_form;

input_bytes read_input_bytes(FILE* input, int32_t length)
{
    input_bytes got;
    got.too_large = length >= 0 && static_cast<uint64_t>(length) > MAX_FUSE_FILE_BYTES;
    size_t most = got.too_large ? FORM_PREFIX_BYTES : MAX_FUSE_FILE_BYTES + 1;
    // A file's bytes go straight where its length says they fit. Of an input
    // that gives no length (a pipe, a device), they are kept in pieces until
    // it ends, so that growing one string never holds them two or three
    // times over, and an input that runs past the bound costs no more than
    // the bound.
    bool sized = got.too_large || length > 0;
    if (length > 0)
        got.bytes.reserve(std::min(static_cast<size_t>(length), most));
    std::vector<std::string> pieces;
    size_t total = 0;
    char chunk[65536];
    while (total < most) {
        size_t n = std::fread(chunk, 1, std::min(sizeof chunk, most - total), input);
        if (n == 0)
            break;
        total += n;
        if (sized)
            got.bytes.append(chunk, n);
        else
            pieces.emplace_back(chunk, n);
    }
    got.too_large = got.too_large || total > MAX_FUSE_FILE_BYTES;
    if (!sized) {
        // Of an input too large only its start is wanted.
        size_t kept = got.too_large ? FORM_PREFIX_BYTES : total;
        got.bytes.reserve(kept);
        for (size_t i = 0; i < pieces.size() && got.bytes.size() < kept; ++i)
            got.bytes.append(pieces[i], 0, kept - got.bytes.size());
    }
    got.form = tell_file_form(got.too_large ? got.bytes.substr(0, FORM_PREFIX_BYTES) : got.bytes);
    return got;
}

// Takes a file's fuse count when the named device reads it, or without a
// device when some device does.
static bool count_fits(size_t count, const std::string& digits, problem* refusal)
{
    return fuse_count_readable(fuse_device, count, digits, refusal);
}

// A file of a longer part (an ATF22V10's power-down fuse read as a
// GAL22V10) whose fuses past the device's own are set: they mean nothing to
// the device, and the user is told they are passed over.
static void report_foreign_fuses(const char* name)
{
    fusekit::problems warnings;
    warn_of_foreign_fuses(*fuse_device, device_fuses, &warnings);
    for (const fusekit::problem& warning : warnings)
        report_msg(SEV_WARNING, "%s: %s", name, warning.what.c_str());
}

void read_fuse_file_input(const char* name, const std::string& bytes, bool packed)
{
    jedec_fuses read;
    problem fault;
    if (!(packed ? read_packed_fuses(bytes, &read, &fault, count_fits) : read_jedec(bytes, &read, &fault, count_fits)))
        report_msg(SEV_FATAL, "%s: %s", name, problem_text(fault).c_str());
    if (!fuse_device) {
        fuse_device = device_for_count(read.count);
        std::vector<const device*> others = other_readings(*fuse_device, read.count);
        if (!others.empty())
            report_msg(SEV_WARNING, "%s has %zu fuses, read as %s; --device=NAME reads it as %s", name, read.count,
                       fuse_device->name.c_str(), word_list(names_of(others), "or").c_str());
        std::string hint = others.empty() ? "" : fuse_hint(*fuse_device, others, read.fuses);
        if (!hint.empty())
            report_msg(SEV_WARNING, "%s: %s", name, hint.c_str());
    }
    device_fuses = read.fuses;
    report_foreign_fuses(name);
}

void read_device_map(const char* name, int32_t length, const std::string& bytes)
{
    // The longest count the device reads that the file holds.
    int count = -1;
    for (int one : fuse_counts_read(*fuse_device))
        if (one <= length && one > count)
            count = one;
    if (count < 0)
        report_msg(SEV_FATAL, "File %s too short", name);
    if (count < length)
        report_msg(SEV_WARNING, "File %s too long. Extra data ignored.", name);
    if (bytes.size() < static_cast<size_t>(count))
        report_msg(SEV_FATAL, "Can't read input file!!!");
    problem fault;
    if (!fuses_of_map(bytes, static_cast<size_t>(count), &device_fuses, &fault))
        report_msg(SEV_FATAL, "%s: %s", name, problem_text(fault).c_str());
    report_foreign_fuses(name);
}
