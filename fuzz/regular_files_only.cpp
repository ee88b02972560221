// Linked into a fuzz target with -Wl,--wrap=fopen,--wrap=fopen64: a header
// read by the target may #include any path, and a device or a pipe (/dev/zero,
// /dev/stdin, a FIFO) would make a run read forever or wait for a writer. The
// harness refuses to open such files for reading, as if they were not
// readable; regular files and directories (which the code itself refuses)
// open as usual, so the behaviour under test is unchanged.
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

extern "C" FILE* __real_fopen(const char* path, const char* mode);
extern "C" FILE* __real_fopen64(const char* path, const char* mode);

static bool refused(const char* path, const char* mode)
{
    struct stat info;
    if (mode[0] != 'r' || stat(path, &info) != 0)
        return false;
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

extern "C" FILE* __wrap_fopen(const char* path, const char* mode)
{
    if (refused(path, mode)) {
        errno = EACCES;
        return nullptr;
    }
    return __real_fopen(path, mode);
}

extern "C" FILE* __wrap_fopen64(const char* path, const char* mode)
{
    if (refused(path, mode)) {
        errno = EACCES;
        return nullptr;
    }
    return __real_fopen64(path, mode);
}
