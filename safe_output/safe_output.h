// Output files that replace their target only when they are complete, and
// the one loop that writes every output's bytes. The bytes go to a temporary
// file in the target's directory, which is renamed onto the target once
// every write and the close have succeeded; on any failure, on a signal that
// ends the program or on exit() before the commit, the temporary file is
// removed and the target is left as it was (or absent).
//
// A target that is an existing symbolic link stands for the file the link
// names (followed to the end of a chain of links), so the link stays and the
// file it names is replaced. A target that exists and is not a regular file
// (a device such as /dev/null or /dev/full, a pipe), and a link to one of
// the process's open handles (/dev/stdout, /dev/fd/3), is opened and written
// directly, as a plain create would. A replaced file keeps its permission
// bits (rwx for user, group and others), its owner and its group; a new file
// gets the mode a plain create with 0666 gives under the umask.
//
// A rename cannot keep the owner or group of a file that the program may
// write but could not have made (another user's file, or a group the user is
// not in; only root can give a file away), and cannot happen in a directory
// that does not let the program create a file. Such a target is copied over:
// the whole output goes to a temporary file first, beside the target or,
// when the directory refuses it, in the system's temporary directory, and
// only at the commit is it copied into the target in place, with the signals
// that end the program held off. The room the copy needs is reserved in the
// target first (posix_fallocate), so that a full disk or the file-size limit
// fails the commit while the target is still as it was. Should the copy fail
// after that (an I/O error), the target may be left part written: the
// temporary file is then kept, whole, and its name given in kept.
//
// Each call that can fail returns false and fills the problem it is given
// with the system's reason (strerror's text, "No space left on device"),
// leaving errno as the system set it.
//
// Single-threaded use. At most SAFE_OUTPUT_MAX_PENDING temporary files are
// pending at once.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <sys/types.h>

#include "problem/problem.h"

namespace fusekit::output {

constexpr int SAFE_OUTPUT_MAX_PENDING = 8;

// The formatted text an output gathers before it is written: the block a C
// stream over a file gets on this system.
constexpr size_t SAFE_OUTPUT_BUFFER = 4096;

// One output being written, through the calls below; the fields belong to
// the library, apart from kept, which a caller reads after a failed commit.
struct safe_output {
    int fd = -1;             // where the bytes go; -1 when none is open
    std::string target;      // the file committed onto, links followed
    int pending = -1;        // slot of the temporary file; -1 when written directly
    int target_fd = -1;      // the target, open to be copied over; -1 when renamed onto
    bool keep_mode = false;  // a replaced file's permission bits are given back
    mode_t mode = 0;         // those bits
    int write_error = 0;     // errno of the first failed write, 0 when none
    size_t buffered = 0;     // bytes of formatted text in buffer
    char buffer[SAFE_OUTPUT_BUFFER];
    std::string kept;        // after a failed copy: the file that holds the output
};

// Starts an output for target. True on success. False on failure, with
// *error and errno saying why (as a plain create would fail: a target that
// exists and may not be written, a missing directory, ...), and nothing has
// been created.
// The first start also arranges for pending temporary files to be removed at
// exit() and at every signal that ends a program by default and can be
// caught (each of which then takes its usual effect; a signal that is
// ignored or handled by the program is left as it is).
bool safe_output_start(safe_output* out, const char* target, problem* error);

// Writes all size bytes to the output, after the formatted text it holds.
// True on success; false with *error, and the commit then fails.
bool safe_output_write(safe_output* out, const void* data, size_t size, problem* error);

// Formats onto the output as vfprintf would, gathering the text in its
// buffer, which is written when the text does not fit; a text longer than
// the buffer is written at once. True on success; false with *error when a
// write failed (the text gathered so far is then lost with it, and the
// commit fails).
bool safe_output_vprintf(safe_output* out, problem* error, const char* format, va_list args);
bool safe_output_printf(safe_output* out, problem* error, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Writes the formatted text the output holds. True on success; false with
// *error (the text is lost, and the commit fails).
bool safe_output_flush(safe_output* out, problem* error);

// Finishes the output: writes the text it holds, closes it, then gives back
// the permission bits and renames the temporary file onto the target, or
// copies it over the target. True when the target now holds the output.
// False with *error when a write, the close, the rename or the copy failed:
// the temporary file is removed and the target untouched, but for a failed
// copy, after which kept names the temporary file, still there with the
// output. Either way the output is finished (fd -1).
bool safe_output_commit(safe_output* out, problem* error);

// How the note on a kept output is worded: as a sentence of its own
// ("Complete output kept in NAME"), or as a clause that follows the reason
// a program gives on the same line ("; complete output kept in NAME").
enum safe_output_note_form { SAFE_OUTPUT_NOTE_SENTENCE, SAFE_OUTPUT_NOTE_CLAUSE };

// Commits the output as safe_output_commit does, with the same result,
// *error and errno, and words for the user where a failed copy left the
// whole output: *note is the note in the form asked for when kept names a
// file, and empty otherwise (on success too). Every program ends its outputs
// through this call, so they all say the same thing about a kept output.
bool safe_output_commit_noting(safe_output* out, safe_output_note_form form, problem* error, std::string* note);

// Writes bytes as the whole of the file named name, through the calls above,
// or to standard output for "-", which takes them as they come since it
// cannot be replaced. True on success; false with *error saying what failed
// and the system's reason: "cannot create: Permission denied", or "cannot
// write: No space left on device", followed after a failed copy over the
// file by "; complete output kept in NAME".
bool safe_output_write_file(const char* name, const std::string& bytes, problem* error);

// Finishes the output without a commit: closes it and removes the temporary
// file; the target is untouched. Does nothing on a finished output.
void safe_output_abandon(safe_output* out);

// Whether the two paths name the same file (device and inode, links
// followed). False when either cannot be looked up.
bool safe_output_same_file(const char* a, const char* b);

// Whether writing output would write over input: the same file through any
// name or link, or for an input of "-" the file standard input is. False for
// an output of "-" (standard output replaces no file) and for files that do
// not exist.
bool safe_output_is_input(const char* input, const char* output);

// Sets SIGXFSZ to be ignored, so a write past the file-size limit fails with
// EFBIG like a write to a full disk, and the program can report it.
void safe_output_ignore_file_size_signal();

}  // namespace fusekit::output
