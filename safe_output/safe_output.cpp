// Write-then-rename outputs, copied over their target where a rename would
// change the target's owner or group or the directory refuses a new file,
// and the one loop that writes every output's bytes.
#include "safe_output/safe_output.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "safe_output/pending_files.h"

namespace fusekit::output {

namespace {

// The bytes out, or -1 with errno set: the loop that every output's bytes go
// through.
int write_all(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t put = write(fd, at, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return -1;
        }
        at += put;
        size -= static_cast<size_t>(put);
    }
    return 0;
}

// Fills *error with the system's reason for errno, which stays as the system
// set it, and returns false.
bool system_failed(problem* error)
{
    const int reason = errno;
    failed(error, std::strerror(reason));
    errno = reason;
    return false;
}

// The result of a step that gives 0 or -1 with errno, as the calls give it.
bool done(int result, problem* error)
{
    return result == 0 || system_failed(error);
}

// Links followed before the target counts as a loop, as the system does.
constexpr int MAX_LINK_HOPS = 40;

// A temporary file's name keeps at most this much of the target's name, so
// that it stays within the system's limit on a name.
constexpr size_t KEPT_NAME_LENGTH = 200;

// Where the temporary file of a copied output goes when the target's
// directory refuses it.
#ifdef P_tmpdir
const char SYSTEM_TEMPORARY_DIRECTORY[] = P_tmpdir "/";
#else
const char SYSTEM_TEMPORARY_DIRECTORY[] = "/tmp/";
#endif

// The path up to and including its last "/", or empty for a bare name.
std::string directory_prefix(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether the link that link_info describes is one of the system's links to
// a process's open handles (/proc/self/fd/1, which /dev/stdout names): what
// it leads to is no file in a directory to rename onto, so the output is
// written through it directly, as a plain create would.
bool is_handle_link(const struct stat& link_info)
{
    struct stat handles;
    return lstat("/proc/self/fd", &handles) == 0 && handles.st_dev == link_info.st_dev;
}

// Follows path through symbolic links to the file it names. Fills info and
// sets exists when that file exists; a missing file is not a failure. Stops
// at a link to an open handle, setting handle.
int resolve_links(std::string& path, struct stat* info, bool* exists, bool* handle)
{
    for (int hops = 0;; ++hops) {
        if (lstat(path.c_str(), info) != 0) {
            if (errno != ENOENT)
                return -1;
            *exists = false;
            return 0;
        }
        if (!S_ISLNK(info->st_mode)) {
            *exists = true;
            return 0;
        }
        if (is_handle_link(*info)) {
            *handle = true;
            return 0;
        }
        if (hops == MAX_LINK_HOPS) {
            errno = ELOOP;
            return -1;
        }
        std::string link(static_cast<size_t>(info->st_size) + 1, '\0');
        ssize_t length = readlink(path.c_str(), &link[0], link.size());
        if (length < 0)
            return -1;
        if (static_cast<size_t>(length) >= link.size()) {
            errno = ENAMETOOLONG;  // the link changed while it was read
            return -1;
        }
        link.resize(static_cast<size_t>(length));
        path = link[0] == '/' ? link : directory_prefix(path) + link;
    }
}

// Six letters or digits that differ from call to call and process to process.
void fill_random_suffix(char* at)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static uint64_t state = 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    state ^= static_cast<uint64_t>(now.tv_nsec) ^ static_cast<uint64_t>(now.tv_sec) << 20 ^
             static_cast<uint64_t>(getpid()) << 40;
    for (int i = 0; i < 6; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        at[i] = letters[(state >> 33) % (sizeof letters - 1)];
    }
}

// Creates a new temporary file in directory (empty, or ending in "/"), named
// after the target's name, and enters it in the table. It is open for
// reading too, so that a copied output can be read back.
int create_temporary(safe_output* out, const std::string& directory, const std::string& name, mode_t mode)
{
    const int slot = free_pending_slot();
    if (slot < 0)
        return -1;
    const std::string pattern = directory + "." + name.substr(0, KEPT_NAME_LENGTH) + ".XXXXXX";
    char* temporary = static_cast<char*>(std::malloc(pattern.size() + 1));
    if (!temporary)
        return -1;
    std::memcpy(temporary, pattern.c_str(), pattern.size() + 1);
    char* suffix = temporary + pattern.size() - 6;

    const signals_held held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fill_random_suffix(suffix);
        int fd = open(temporary, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            enter_pending(slot, temporary);
            out->fd = fd;
            out->pending = slot;
            return 0;
        }
        if (errno != EEXIST)
            break;
    }
    const int saved_errno = errno;
    std::free(temporary);
    errno = saved_errno;
    return -1;
}

// Whether the new file open on fd has, or could be given, the owner and the
// group of the file that info describes, as a rename onto it needs.
bool owned_like(int fd, const struct stat& info)
{
    struct stat made;
    if (fstat(fd, &made) != 0)
        return false;
    return (made.st_uid == info.st_uid && made.st_gid == info.st_gid) ||
           fchown(fd, info.st_uid, info.st_gid) == 0;
}

// Starts an output onto the existing regular file at path: a temporary file
// beside it to be renamed onto it, or, where that cannot keep its owner and
// group or cannot be made, one to be copied over it.
int start_replacing(safe_output* out, const std::string& path, const struct stat& info)
{
    // A file that may not be written is not replaced either.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return -1;
    out->keep_mode = true;
    out->mode = info.st_mode & 0777;
    const std::string name = path.substr(directory_prefix(path).size());
    // Until the commit only the owner may read what is being written.
    if (create_temporary(out, directory_prefix(path), name, 0600) == 0) {
        if (owned_like(out->fd, info))
            return 0;
    } else if (errno != EACCES && errno != EPERM) {
        return -1;
    } else if (create_temporary(out, SYSTEM_TEMPORARY_DIRECTORY, name, 0600) != 0) {
        return -1;
    }
    // Read access too, where the file allows it, lets the system reserve
    // room on a file system that can only do so by reading and writing.
    out->target_fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (out->target_fd < 0 && errno == EACCES)
        out->target_fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (out->target_fd < 0) {
        const int saved_errno = errno;
        safe_output_abandon(out);
        errno = saved_errno;
        return -1;
    }
    return 0;
}

// Notes a failed write of the output; result passes through.
int noted(safe_output* out, int result)
{
    if (result != 0 && out->write_error == 0)
        out->write_error = errno;
    return result;
}

// Reserves the room for size bytes in the target before any of its bytes
// change, so that a full disk or the file-size limit stops the copy while the
// target is still whole. 0 when the room is there, or when the file system
// cannot reserve it (the copy then goes on as it can); else the errno, with
// the target's length as it was.
int reserve_target(const safe_output* out, off_t size)
{
    struct stat before;
    if (size == 0 || fstat(out->target_fd, &before) != 0)
        return 0;
    int error;
    do
        error = posix_fallocate(out->target_fd, 0, size);
    while (error == EINTR);
    if (error == 0 || error == EOPNOTSUPP || error == EINVAL || error == EBADF)
        return 0;
    // A reservation cut short may have lengthened the file; the error that
    // stopped it is the one reported.
    struct stat after;
    if (fstat(out->target_fd, &after) == 0 && after.st_size != before.st_size) {
        const int ignored = ftruncate(out->target_fd, before.st_size);
        (void)ignored;
    }
    return error;
}

// Copies the temporary file's bytes, size of them, over the target from its
// start and cuts the target to their length. 0, or the errno of the step
// that failed.
int copy_over_target(const safe_output* out, off_t size)
{
    if (lseek(out->target_fd, 0, SEEK_SET) < 0)
        return errno;
    static char chunk[65536];
    off_t at = 0;
    while (at < size) {
        ssize_t got = pread(out->fd, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? EIO : errno;
        if (write_all(out->target_fd, chunk, static_cast<size_t>(got)) != 0)
            return errno;
        at += got;
    }
    return ftruncate(out->target_fd, size) == 0 ? 0 : errno;
}

// The commit of a copied output, error the errno of a failure so far or 0.
// A copy that fails keeps its temporary file, since the target may already
// be part written; in every other case (a failed reservation among them,
// which leaves the target whole) the temporary file goes.
int commit_by_copy(safe_output* out, int error)
{
    struct stat made;
    if (!error && fstat(out->fd, &made) != 0)
        error = errno;
    if (!error) {
        const signals_held held;
        error = reserve_target(out, made.st_size);
        bool copied = false;
        if (!error) {
            error = copy_over_target(out, made.st_size);
            copied = true;
        }
        if (close(out->target_fd) != 0 && !error)
            error = errno;
        out->target_fd = -1;
        if (error && copied) {
            out->kept = pending_path(out->pending);
            forget_pending(out->pending);
            out->pending = -1;
        }
    }
    safe_output_abandon(out);
    return error;
}

// Starts the output, 0 or -1 with errno set.
int start(safe_output* out, const char* target)
{
    *out = safe_output();
    install_cleanup();
    std::string path = target;
    // No file can be made under an empty name or one that ends in "/".
    if (path.empty() || path.back() == '/') {
        errno = path.empty() ? ENOENT : EISDIR;
        return -1;
    }
    struct stat info;
    bool exists = false;
    bool handle = false;
    if (resolve_links(path, &info, &exists, &handle) != 0)
        return -1;
    if (handle || (exists && !S_ISREG(info.st_mode))) {
        out->fd = open(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return out->fd < 0 ? -1 : 0;
    }
    out->target = path;
    if (exists)
        return start_replacing(out, path, info);
    return create_temporary(out, directory_prefix(path), path.substr(directory_prefix(path).size()), 0666);
}

// Writes the formatted text the output holds, 0 or -1 with errno set.
int flush(safe_output* out)
{
    const size_t size = out->buffered;
    out->buffered = 0;
    return size == 0 ? 0 : noted(out, write_all(out->fd, out->buffer, size));
}

// Writes the text held, then size bytes of data: 0 or -1 with errno set.
int write_after_text(safe_output* out, const void* data, size_t size)
{
    if (flush(out) != 0)
        return -1;
    return noted(out, write_all(out->fd, data, size));
}

// Formats onto the output: 0 or -1 with errno set.
int format_onto(safe_output* out, const char* format, va_list args)
{
    va_list again;
    va_copy(again, args);
    const size_t room = SAFE_OUTPUT_BUFFER - out->buffered;
    const int length = std::vsnprintf(out->buffer + out->buffered, room, format, args);
    int result = 0;
    if (length < 0) {
        result = noted(out, -1);
    } else if (static_cast<size_t>(length) < room) {
        out->buffered += static_cast<size_t>(length);
    } else if (flush(out) != 0) {
        result = -1;
    } else if (static_cast<size_t>(length) < SAFE_OUTPUT_BUFFER) {
        std::vsnprintf(out->buffer, SAFE_OUTPUT_BUFFER, format, again);
        out->buffered = static_cast<size_t>(length);
    } else {
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(&text[0], text.size(), format, again);
        result = write_after_text(out, text.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return result;
}

// Commits the output, 0 or -1 with errno set.
int commit(safe_output* out)
{
    if (out->fd < 0) {
        errno = EBADF;
        return -1;
    }
    flush(out);
    int error = out->write_error;
    if (out->target_fd >= 0) {
        error = commit_by_copy(out, error);
    } else {
        if (out->pending >= 0 && out->keep_mode && !error && fchmod(out->fd, out->mode) != 0)
            error = errno;
        if (close(out->fd) != 0 && !error)
            error = errno;
        out->fd = -1;
        if (out->pending >= 0) {
            const signals_held held;
            if (!error && rename(pending_path(out->pending), out->target.c_str()) != 0)
                error = errno;
            if (error)
                unlink(pending_path(out->pending));
            forget_pending(out->pending);
            out->pending = -1;
        }
    }
    if (error) {
        errno = error;
        return -1;
    }
    return 0;
}

}  // namespace

bool safe_output_start(safe_output* out, const char* target, problem* error)
{
    return done(start(out, target), error);
}

bool safe_output_flush(safe_output* out, problem* error)
{
    return done(flush(out), error);
}

bool safe_output_write(safe_output* out, const void* data, size_t size, problem* error)
{
    return done(write_after_text(out, data, size), error);
}

bool safe_output_vprintf(safe_output* out, problem* error, const char* format, va_list args)
{
    return done(format_onto(out, format, args), error);
}

bool safe_output_printf(safe_output* out, problem* error, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = format_onto(out, format, args);
    va_end(args);
    return done(result, error);
}

bool safe_output_commit(safe_output* out, problem* error)
{
    return done(commit(out), error);
}

bool safe_output_commit_noting(safe_output* out, safe_output_note_form form, problem* error, std::string* note)
{
    note->clear();
    if (safe_output_commit(out, error))
        return true;
    if (!out->kept.empty()) {
        const int reason = errno;
        *note = form == SAFE_OUTPUT_NOTE_SENTENCE ? "Complete output kept in " : "; complete output kept in ";
        *note += out->kept;
        errno = reason;
    }
    return false;
}

bool safe_output_write_file(const char* name, const std::string& bytes, problem* error)
{
    problem reason;
    if (std::strcmp(name, "-") == 0)
        return done(write_all(1, bytes.data(), bytes.size()), &reason) ||
               failed(error, "cannot write: " + reason.what);
    safe_output out;
    if (!safe_output_start(&out, name, &reason))
        return failed(error, "cannot create: " + reason.what);
    if (!safe_output_write(&out, bytes.data(), bytes.size(), &reason)) {
        safe_output_abandon(&out);
        return failed(error, "cannot write: " + reason.what);
    }
    // A copy over the old file that failed may have left it part written:
    // the user is told where the whole output is.
    std::string kept;
    return safe_output_commit_noting(&out, SAFE_OUTPUT_NOTE_CLAUSE, &reason, &kept) ||
           failed(error, "cannot write: " + reason.what + kept);
}

void safe_output_abandon(safe_output* out)
{
    if (out->fd >= 0)
        close(out->fd);
    if (out->target_fd >= 0)
        close(out->target_fd);
    out->fd = -1;
    out->target_fd = -1;
    out->buffered = 0;
    if (out->pending >= 0) {
        const signals_held held;
        unlink(pending_path(out->pending));
        forget_pending(out->pending);
        out->pending = -1;
    }
}

bool safe_output_same_file(const char* a, const char* b)
{
    struct stat first;
    struct stat second;
    if (stat(a, &first) != 0 || stat(b, &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool safe_output_is_input(const char* input, const char* output)
{
    if (std::strcmp(output, "-") == 0)
        return false;
    if (std::strcmp(input, "-") != 0)
        return safe_output_same_file(input, output);
    // Standard input has no name to look up: compare the file it is.
    struct stat in_stat;
    struct stat out_stat;
    return fstat(0, &in_stat) == 0 && stat(output, &out_stat) == 0 && in_stat.st_dev == out_stat.st_dev &&
           in_stat.st_ino == out_stat.st_ino;
}

void safe_output_ignore_file_size_signal()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace fusekit::output
