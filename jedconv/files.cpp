// File plumbing for jedconv, kept thin: everything else works in memory.
#include "jedconv/files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "jedec/file_form.h"

namespace fusekit::jedconv {

using jedec::FUSE_FILE_TOO_LARGE;
using jedec::MAX_FUSE_FILE_BYTES;

// Fails with what the program was doing and the system's reason for errno.
static bool system_failed(problem* error, const char* doing)
{
    return failed(error, std::string(doing) + ": " + std::strerror(errno));
}

// Reads fd to its end, or refuses it once it runs past MAX_FUSE_FILE_BYTES.
// Of an input that gives no size (a pipe, a device) the bytes are kept in
// pieces until it ends, so that growing one string never holds them two or
// three times over, and one that runs past the bound costs no more than it.
static bool read_bounded(int fd, bool sized, std::string* bytes, problem* error)
{
    std::vector<std::string> pieces;
    size_t total = 0;
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return system_failed(error, "cannot read");
        if (got == 0)
            break;
        total += static_cast<size_t>(got);
        if (total > MAX_FUSE_FILE_BYTES) {
            bytes->clear();
            return failed(error, FUSE_FILE_TOO_LARGE);
        }
        if (sized)
            bytes->append(chunk, static_cast<size_t>(got));
        else
            pieces.emplace_back(chunk, static_cast<size_t>(got));
    }
    if (!sized) {
        bytes->reserve(total);
        for (const std::string& piece : pieces)
            bytes->append(piece);
    }
    return true;
}

bool read_input(const char* name, std::string* bytes, problem* error)
{
    bool from_stdin = std::strcmp(name, "-") == 0;
    int fd = from_stdin ? 0 : open(name, O_RDONLY);
    if (fd < 0)
        return system_failed(error, "cannot open");
    bytes->clear();
    // A file that says it is too large is refused before it is read; one
    // that does not say (a pipe, a device) is read one byte past the bound.
    struct stat info;
    bool sized = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bool read = false;
    if (sized && static_cast<uint64_t>(info.st_size) > MAX_FUSE_FILE_BYTES) {
        failed(error, FUSE_FILE_TOO_LARGE);
    } else {
        if (sized)
            bytes->reserve(static_cast<size_t>(info.st_size));
        read = read_bounded(fd, sized, bytes, error);
    }
    if (!from_stdin)
        close(fd);
    return read;
}

}  // namespace fusekit::jedconv
