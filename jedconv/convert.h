// One conversion, in memory: a JEDEC file to a fuse map, a fuse map or a
// packed fuse file to a JEDEC file, and with -g any of them to the JEDEC
// file of the GAL that takes the device's place, proven to do what the
// input does before it is given out. The form of input is told from its bytes; its device is the one named,
// or the one its size stands for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device_logic.h"
#include "jedec/file_form.h"
#include "problem/problem.h"

namespace fusekit::jedconv {

// The size of the PAL16L8's map, which a map of that size stands for when
// no device is named: the map of the original program.
constexpr size_t FUSE_MAP_BYTES = 2048;

// A device's fuses as read from a file, and the logic they put in effect.
struct device_file {
    jedec::fuse_file_form form = jedec::FORM_UNKNOWN;  // the form the file is in
    const devices::device* dev = nullptr;
    std::vector<uint8_t> fuses;  // JEDEC values, dev->fuse_count of them
    devices::device_logic logic;
    size_t file_count = 0;       // the fuses (or map bytes) the file held
    // Devices of other logic that read as many fuses, where the device was
    // taken from the count (none named); empty when the choice is certain.
    std::vector<const devices::device*> other_readings;
    // Which of those devices the fuses look like, and why, where they tell
    // ("the fuses look like a PAL16L8's: ..."); else "".
    std::string hint;
};

// Reads a fuse map, a JEDEC file or a packed fuse file as the fuses of named
// (null: the device its size stands for; a map of 2048 bytes is the
// PAL16L8's). Warnings about the file itself go to *warnings. True on
// success; false with *error saying why.
bool read_device_file(const std::string& input, const devices::device* named, device_file* out, problems* warnings,
                      problem* error);

// What a user is told of a file whose device was taken from a fuse count
// that devices of other logic share: which device was taken, then what the
// fuses look like where they tell. Empty when the choice is certain.
problems reading_warnings(const device_file& file);

// The proof that stands between a replacement and its output: text, the
// JEDEC file written for target, read back through target's model, does
// what source does. True when it does; false when it does not, with *error
// naming the first pin and state where the two differ, or what did not read
// back.
bool prove_replacement(const device_file& source, const devices::device& target, const std::string& text,
                       problem* error);

// Converts the whole of input into *output: a map or a packed fuse file into
// its device's JEDEC file, a JEDEC file into its device's map, any of them
// with to_gal into the JEDEC file of the device's replacement. With
// to_packed the output is instead the packed fuse file of the device's fuses
// (as many as it has), or with to_gal of its replacement's. Without a named device, a file of
// the GAL16V8 (the replacement that -g writes for a 2048-byte map) reads back
// into a 2048-byte map, which the PAL16L8 must be able to stand for. Warnings
// that bear on the output go to *warnings. True on success; false on
// failure, with *error saying why and *output untouched.
bool convert(const std::string& input, const devices::device* named, bool to_gal, std::string* output,
             problems* warnings, problem* error, bool to_packed = false);

}  // namespace fusekit::jedconv
