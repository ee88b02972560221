// File plumbing for jedconv, kept thin: everything else works in memory.
#include "jedconv/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static int failed(std::string* what, const char* doing)
{
    *what = std::string(doing) + ": " + std::strerror(errno);
    return 1;
}

int read_input(const char* name, std::string* bytes, std::string* what)
{
    bool from_stdin = std::strcmp(name, "-") == 0;
    int fd = from_stdin ? 0 : open(name, O_RDONLY);
    if (fd < 0)
        return failed(what, "cannot open");
    bytes->clear();
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            int saved = errno;
            if (!from_stdin)
                close(fd);
            errno = saved;
            return failed(what, "cannot read");
        }
        if (got == 0)
            break;
        bytes->append(chunk, static_cast<size_t>(got));
    }
    if (!from_stdin)
        close(fd);
    return 0;
}

bool output_is_input(const char* input, const char* output)
{
    if (std::strcmp(input, "-") == 0 || std::strcmp(output, "-") == 0)
        return false;
    struct stat in_stat;
    struct stat out_stat;
    if (stat(input, &in_stat) != 0 || stat(output, &out_stat) != 0)
        return false;
    return in_stat.st_dev == out_stat.st_dev && in_stat.st_ino == out_stat.st_ino;
}

static int write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return -1;
        done += static_cast<size_t>(put);
    }
    return 0;
}

int write_output(const char* name, const std::string& bytes, std::string* what)
{
    if (std::strcmp(name, "-") == 0) {
        if (write_all(1, bytes) != 0)
            return failed(what, "cannot write");
        return 0;
    }
    // A link stands for the file it names; a device or a pipe is written directly.
    std::string target = name;
    char* resolved = realpath(name, nullptr);
    if (resolved) {
        target = resolved;
        std::free(resolved);
    }
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        int fd = open(target.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0)
            return failed(what, "cannot create");
        if (write_all(fd, bytes) != 0 || close(fd) != 0)
            return failed(what, "cannot write");
        return 0;
    }
    size_t slash = target.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".jedconv-XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return failed(what, "cannot create");
    fchmod(fd, exists ? old.st_mode & 07777 : 0644);
    if (write_all(fd, bytes) != 0 || close(fd) != 0 || rename(temp.c_str(), target.c_str()) != 0) {
        int saved = errno;
        unlink(temp.c_str());
        errno = saved;
        return failed(what, "cannot write");
    }
    return 0;
}
