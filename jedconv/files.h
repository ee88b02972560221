// The files jedconv reads: the whole input at once. Whether an output would
// be written over it is safe_output_is_input; outputs go through
// safe_output_write_file.
#pragma once

#include <string>

#include "problem/problem.h"

namespace fusekit::jedconv {

// Reads the whole of the named file, or of standard input for "-", into
// *bytes. True on success; false with *error saying why ("cannot open:
// ...", or FUSE_FILE_TOO_LARGE for an input past MAX_FUSE_FILE_BYTES, which
// is refused before it is read when its size is known).
bool read_input(const char* name, std::string* bytes, problem* error);

}  // namespace fusekit::jedconv
