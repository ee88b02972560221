// The shared input side of addhead and striphead: reading exactly what the
// header says, opening an input that is a file, and taking its length.
#include "imagetools/image_input.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int f = -1;

void rd(void* buf, uint16_t size)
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

int open_input(const char* name)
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

int32_t file_length(int handle)
{
    struct stat info;
    if (fstat(handle, &info) != 0)
        return -1;
    return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
}
