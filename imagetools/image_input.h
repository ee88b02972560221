// The input side that addhead and striphead share: the handle f, opening a
// file for reading, its length, and rd. Defined here, inline, so that code
// built from one tool's own source file (its fuzz target) has them with the
// header and needs no library beside it.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The low-level handle in use: the input's, and for addhead then the image's.
inline int f = -1;

// Reads exactly size bytes from f. A short read or a failure prints "Error
// reading file", closes f and ends the run with status 1.
inline void rd(void* buf, uint16_t size)
{
    uint8_t* at = static_cast<uint8_t*>(buf);
    size_t left = size;
    while (left > 0) {
        ssize_t got = read(f, at, left);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            std::puts("Error reading file");
            close(f);
            std::exit(1);
        }
        at += got;
        left -= static_cast<size_t>(got);
    }
}

// Opens a file for reading as a raw handle; -1 when it cannot be opened or
// is a directory, which does not open as a file.
inline int open_input(const char* name)
{
    int handle = open(name, O_RDONLY);
    if (handle < 0)
        return -1;
    struct stat info;
    if (fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(handle);
        return -1;
    }
    return handle;
}

// The length of the file open on handle, as a signed 32-bit number: above
// 2147483647 counts as 2147483647; -1 when it cannot be taken.
inline int32_t file_length(int handle)
{
    struct stat info;
    if (fstat(handle, &info) != 0)
        return -1;
    return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
}
