// The files jedconv reads: the whole input at once, and whether an output
// would be written over it. Outputs go through safe_output_write_file.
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

}  // namespace fusekit::jedconv
