// One conversion, in memory: a JEDEC file to a fuse map, or a fuse map to a
// PAL16L8 or GAL16V8 JEDEC file. The kind of input is told from its bytes.
#pragma once

#include <string>

#include "jedconv/conv_error.h"

// Converts the whole of input into *output. With to_gal, a fuse map becomes
// a GAL16V8 file in place of a PAL16L8 one, and a JEDEC input is refused.
// 0 on success; 1 on failure, with *error saying why and *output untouched.
int convert(const std::string& input, bool to_gal, std::string* output, conv_error* error);
