// The input as a device's fuses: a JEDEC file, told from a fuse map by its
// bytes as jedconv tells them (JEDEC text holds no byte 0 or 1, which make up
// a map, and holds a '*'), or a map of a device's fuse count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The most of a file that is read to tell its kind: a JEDEC text is never
// near this long, and a file that is stops being read here.
constexpr size_t MAX_JEDEC_TEXT = size_t{64} << 20;

enum input_kind {
    INPUT_MAP,    // a byte 0 or 1, no '*', or more than MAX_JEDEC_TEXT bytes
    INPUT_JEDEC,  // the whole file read: no byte 0 or 1, and a '*'
};

struct input_bytes {
    input_kind kind = INPUT_MAP;
    // The bytes read from the start: a JEDEC file whole; of a map at least
    // its first map_bytes, or all of it when it is shorter or a read failed.
    std::string bytes;
};

// Reads input from where it stands until its kind is known and, for a map,
// map_bytes bytes are in.
input_bytes read_input_bytes(FILE* input, size_t map_bytes);

// Reads the fuses of a JEDEC text into device_fuses. With a device named,
// the file's fuse count must be one it reads; without, the count chooses the
// device (a warning names the devices it leaves open). A fault ends the run
// with a message that names the input.
void read_jedec_input(const char* name, const std::string& text);

// Reads a map of the device in effect into device_fuses: one byte a fuse,
// 1 intact and 0 blown, as many as the device has fuses (or one of its other
// counts). length is the file's length as file_length took it.
void read_device_map(const char* name, int32_t length, const std::string& bytes);
