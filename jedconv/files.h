// The files jedconv reads and writes: the whole input at once, and an output
// that replaces its target only when it is complete.
#pragma once

#include <string>

#include "problem/problem.h"

namespace fusekit::jedconv {

// Reads the whole of the named file, or of standard input for "-", into
// *bytes. True on success; false with *error saying why ("cannot open:
// ...", or FUSE_FILE_TOO_LARGE for an input past MAX_FUSE_FILE_BYTES, which
// is refused before it is read when its size is known).
bool read_input(const char* name, std::string* bytes, problem* error);

// Whether output names the file that input names (the same device and inode,
// through any name or link), or for an input of "-" the file that standard
// input is; false for an output of "-" and for files that do not exist.
bool output_is_input(const char* input, const char* output);

// Writes bytes as the whole content of the named file, or to standard output
// for "-", through the kit's output library: a file is replaced only once
// the whole of it is written. True on success; false with *error saying why
// ("cannot write: ..."), the file left as it was, but for a copy over it in
// place that failed, after which *error also names the file that holds the
// whole output.
bool write_output(const char* name, const std::string& bytes, problem* error);

}  // namespace fusekit::jedconv
