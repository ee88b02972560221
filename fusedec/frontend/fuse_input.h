// The input as a device's fuses. Its form is told by its content, as every
// program of the kit tells it: JEDEC text, MAME's packed fuse file, or a map
// of one byte a fuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "jedec/file_form.h"

// How much of an input larger than the programs read is looked at, to tell
// a fuse map (whose first 2048 bytes fusedec reads without a device) from a
// file that is refused.
constexpr size_t FORM_PREFIX_BYTES = 65536;

struct input_bytes {
    fusekit::jedec::file_form form;
    // The bytes read from the start: all of the input, or, when it is larger
    // than MAX_FUSE_FILE_BYTES, its first FORM_PREFIX_BYTES.
    std::string bytes;
    bool too_large = false;  // the input is larger than MAX_FUSE_FILE_BYTES
};

// Reads input from where it stands and tells its form. length is its length
// as file_length gives it: an input known to be too large is not read past
// its first FORM_PREFIX_BYTES, any other no further than one byte past
// MAX_FUSE_FILE_BYTES (a pipe or a device gives no length). The form of a
// file too large is that of its first FORM_PREFIX_BYTES.
input_bytes read_input_bytes(FILE* input, int32_t length);

// Reads the fuses of a JEDEC text, or of a packed fuse file with packed
// set, into device_fuses. With a device named, the file's fuse count must
// be one it reads; without, the count chooses the device (a warning names
// the devices it leaves open). A fault ends the run with a message that
// names the input.
void read_fuse_file_input(const char* name, const std::string& bytes, bool packed);

// Reads a map of the device in effect into device_fuses: one byte a fuse,
// 1 intact and 0 blown, as many as the device has fuses (or one of its other
// counts). length is the file's length as file_length took it.
void read_device_map(const char* name, int32_t length, const std::string& bytes);
