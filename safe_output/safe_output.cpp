// Write-then-rename outputs, and the removal of their temporary files when
// the program is interrupted or exits before the commit. The names of the
// pending temporary files sit in a fixed table that the signal handler and
// the exit handler read; a name enters it only once its file exists, with
// the signals held off, so the handlers never remove a file not their own.
#include "safe_output/safe_output.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary files not yet committed or removed; null entries are free.
char* volatile pending_paths[SAFE_OUTPUT_MAX_PENDING];

// The signals that end a program by default and that a user or a pipeline
// sends it: SIGPIPE as well, for messages written to a closed pipe.
const int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Links followed before the target counts as a loop, as the system does.
constexpr int MAX_LINK_HOPS = 40;

// A temporary file's name keeps at most this much of the target's name, so
// that it stays within the system's limit on a name.
constexpr size_t KEPT_NAME_LENGTH = 200;

void remove_pending()
{
    for (int slot = 0; slot < SAFE_OUTPUT_MAX_PENDING; ++slot) {
        char* path = pending_paths[slot];
        if (path)
            unlink(path);
    }
}

// Only async-signal-safe calls: remove the files, then let the signal end
// the program as it would have. It is held off while this runs, so raising
// it again delivers it, with the default action, on the return.
extern "C" void on_cleanup_signal(int sig)
{
    const int saved_errno = errno;
    remove_pending();
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
    errno = saved_errno;
}

extern "C" void on_exit_cleanup() { remove_pending(); }

void install_cleanup()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(on_exit_cleanup);
    for (int sig : CLEANUP_SIGNALS) {
        struct sigaction old_action;
        if (sigaction(sig, nullptr, &old_action) != 0 || old_action.sa_handler != SIG_DFL)
            continue;  // ignored (as under nohup) or handled by the program: left alone
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = on_cleanup_signal;
        sigemptyset(&action.sa_mask);
        for (int held : CLEANUP_SIGNALS)
            sigaddset(&action.sa_mask, held);
        sigaction(sig, &action, nullptr);
    }
}

// While it lives, the cleanup signals wait, so the table and the files on
// disk change together as far as a handler can see.
class signals_held {
public:
    signals_held()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : CLEANUP_SIGNALS)
            sigaddset(&held, sig);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~signals_held() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

private:
    sigset_t previous_;
};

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

// Creates a new temporary file beside path and enters it in the table.
int create_temporary(safe_output* out, const std::string& path)
{
    int slot = 0;
    while (slot < SAFE_OUTPUT_MAX_PENDING && pending_paths[slot])
        ++slot;
    if (slot == SAFE_OUTPUT_MAX_PENDING) {
        errno = EMFILE;
        return -1;
    }
    std::string name = path.substr(directory_prefix(path).size());
    std::string pattern = directory_prefix(path) + "." + name.substr(0, KEPT_NAME_LENGTH) + ".XXXXXX";
    char* temporary = static_cast<char*>(std::malloc(pattern.size() + 1));
    if (!temporary)
        return -1;
    std::memcpy(temporary, pattern.c_str(), pattern.size() + 1);
    char* suffix = temporary + pattern.size() - 6;

    // A replaced file's bits are given back at the commit; until then only
    // the owner may read what is being written.
    const mode_t create_mode = out->keep_mode ? 0600 : 0666;
    const signals_held held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fill_random_suffix(suffix);
        int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, create_mode);
        if (fd >= 0) {
            pending_paths[slot] = temporary;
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

// Removes the temporary file of out, if any, and frees its slot.
void drop_temporary(safe_output* out)
{
    if (out->pending < 0)
        return;
    const signals_held held;
    char* temporary = pending_paths[out->pending];
    unlink(temporary);
    pending_paths[out->pending] = nullptr;
    std::free(temporary);
    out->pending = -1;
}

}  // namespace

int safe_output_start(safe_output* out, const char* target)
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
    // A file that may not be written is not replaced either.
    if (exists && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return -1;
    if (exists && info.st_uid != geteuid() && geteuid() != 0) {
        out->fd = open(target, O_WRONLY | O_TRUNC | O_CLOEXEC);
        return out->fd < 0 ? -1 : 0;
    }
    out->target = path;
    out->keep_mode = exists;
    out->mode = info.st_mode & 0777;
    out->owner = info.st_uid;
    out->group = info.st_gid;
    return create_temporary(out, path);
}

FILE* safe_output_stream(safe_output* out)
{
    if (!out->stream && out->fd >= 0)
        out->stream = fdopen(out->fd, "w");
    return out->stream;
}

int safe_output_write(safe_output* out, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t put = write(out->fd, at, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            out->write_error = errno;
            return -1;
        }
        at += put;
        size -= static_cast<size_t>(put);
    }
    return 0;
}

int safe_output_commit(safe_output* out)
{
    if (out->fd < 0) {
        errno = EBADF;
        return -1;
    }
    int error = out->write_error;
    if (out->stream) {
        if (std::fflush(out->stream) != 0 && !error)
            error = errno;
        if (std::ferror(out->stream) && !error)
            error = EIO;
    }
    if (out->pending >= 0 && out->keep_mode && !error) {
        // The group may be one the program cannot give; the file is
        // replaced all the same, as with any file the user may write.
        struct stat made;
        if (fstat(out->fd, &made) == 0 && (made.st_uid != out->owner || made.st_gid != out->group) &&
            fchown(out->fd, out->owner, out->group) != 0 && made.st_uid != out->owner)
            error = errno;
        if (!error && fchmod(out->fd, out->mode) != 0)
            error = errno;
    }
    int closed = out->stream ? std::fclose(out->stream) : close(out->fd);
    if (closed != 0 && !error)
        error = errno;
    out->stream = nullptr;
    out->fd = -1;
    if (out->pending >= 0) {
        const signals_held held;
        if (!error && rename(pending_paths[out->pending], out->target.c_str()) != 0)
            error = errno;
        if (error) {
            drop_temporary(out);
        } else {
            char* temporary = pending_paths[out->pending];
            pending_paths[out->pending] = nullptr;
            std::free(temporary);
            out->pending = -1;
        }
    }
    if (error) {
        errno = error;
        return -1;
    }
    return 0;
}

void safe_output_abandon(safe_output* out)
{
    if (out->stream)
        std::fclose(out->stream);
    else if (out->fd >= 0)
        close(out->fd);
    out->stream = nullptr;
    out->fd = -1;
    drop_temporary(out);
}

bool safe_output_same_file(const char* a, const char* b)
{
    struct stat first;
    struct stat second;
    if (stat(a, &first) != 0 || stat(b, &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void safe_output_ignore_file_size_signal()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}
