// The input side that addhead and striphead share: the handle f, opening a
// file for reading, its length, and rd.
#pragma once

#include <cstdint>

// The low-level handle in use: the input's, and for addhead then the image's.
extern int f;

// Reads exactly size bytes from f. A short read or a failure prints "Error
// reading file", closes f and ends the run with status 1.
void rd(void* buf, uint16_t size);

// Opens a file for reading as a raw handle; -1 when it cannot be opened or
// is a directory, which does not open as a file.
int open_input(const char* name);

// The length of the file open on handle, as a signed 32-bit number: above
// 2147483647 counts as 2147483647; -1 when it cannot be taken.
int32_t file_length(int handle);
