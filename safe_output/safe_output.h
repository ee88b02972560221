// Output files that replace their target only when they are complete. The
// bytes go to a temporary file in the target's directory, which is renamed
// onto the target once every write and the close have succeeded; on any
// failure, on an interrupting signal or on exit() before the commit, the
// temporary file is removed and the target is left as it was (or absent).
//
// A target that is an existing symbolic link stands for the file the link
// names (followed to the end of a chain of links), so the link stays and the
// file it names is replaced. A target that exists and is not a regular file
// (a device such as /dev/null or /dev/full, a pipe), and a link to one of
// the process's open handles (/dev/stdout, /dev/fd/3), is opened and written
// directly, as a plain create would. A replaced file keeps its permission
// bits (rwx for user, group and others) and its owner and group (as far as
// the system lets the program give them); a new file gets the mode a plain
// create with 0666 gives under the umask. A file that belongs to another
// user is written in place, as a plain create would: only root can give a
// new file another's ownership.
//
// Single-threaded use. At most SAFE_OUTPUT_MAX_PENDING temporary files are
// pending at once.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

constexpr int SAFE_OUTPUT_MAX_PENDING = 8;

// One output being written. Write to fd, or to the stream that
// safe_output_stream gives; the other fields belong to the library.
struct safe_output {
    int fd = -1;             // where the bytes go; -1 when none is open
    FILE* stream = nullptr;  // the stdio stream over fd, once asked for

    std::string target;      // the file committed onto, links followed
    int pending = -1;        // slot of the temporary file; -1 when written directly
    bool keep_mode = false;  // a replaced file's bits and owner are given back
    mode_t mode = 0;         // its permission bits
    uid_t owner = 0;         // its owner and group
    gid_t group = 0;
    int write_error = 0;     // errno of a failed safe_output_write, 0 when none
};

// Starts an output for target. 0 on success. On failure -1 with errno set
// (as a plain create would fail: a target that exists and may not be
// written, a missing directory, ...), and nothing has been created.
// The first start also arranges for pending temporary files to be removed at
// SIGINT, SIGTERM, SIGHUP and SIGPIPE (each of which then takes its usual
// effect; a signal that was ignored stays ignored) and at exit().
int safe_output_start(safe_output* out, const char* target);

// A stdio stream (mode "w") over out->fd, made on the first call; the
// commit or abandon closes it. Null with errno set when it cannot be made.
FILE* safe_output_stream(safe_output* out);

// Writes all size bytes to out->fd, going on after partial writes and
// interruptions. 0 on success; -1 with errno set, and the commit then fails.
int safe_output_write(safe_output* out, const void* data, size_t size);

// Finishes the output: flushes and closes the stream (or closes fd), then
// gives back the permission bits and renames the temporary file onto the
// target. 0 when the target now holds the output. -1 with errno set when a
// write (through the stream or safe_output_write), the flush, the close or
// the rename failed: the temporary file is removed and the target untouched.
// Either way the output is finished (fd -1, stream null).
int safe_output_commit(safe_output* out);

// Finishes the output without a commit: closes it and removes the temporary
// file; the target is untouched. Does nothing on a finished output.
void safe_output_abandon(safe_output* out);

// Whether the two paths name the same file (device and inode, links
// followed). False when either cannot be looked up.
bool safe_output_same_file(const char* a, const char* b);

// Sets SIGXFSZ to be ignored, so a write past the file-size limit fails with
// EFBIG like a write to a full disk, and the program can report it.
void safe_output_ignore_file_size_signal();
