// What form a fuse file is in, told by its content alone, never by its
// name: the one place every program of the kit asks.
#pragma once

#include <cstddef>
#include <string>

namespace fusekit::jedec {

// The largest input the programs read. Every JEDEC file of a PAL or GAL is
// far shorter; a larger input is refused before it is read, so that no
// file, pipe or device can make a program hold more than this.
constexpr size_t MAX_FUSE_FILE_BYTES = size_t{64} << 20;

// The refusal of an input past MAX_FUSE_FILE_BYTES, as messages give it.
extern const char* const FUSE_FILE_TOO_LARGE;

enum fuse_file_form {
    FORM_JEDEC,     // JEDEC text: 8-bit or UTF-16, framed or not, padded or not
    FORM_PACKED,    // MAME's packed fuse file: a 4-byte count, eight fuses a byte
    FORM_FUSE_MAP,  // one byte a fuse (holds bytes 0 or 1, which no text has)
    FORM_UNKNOWN,   // none of these
};

struct file_form {
    fuse_file_form form = FORM_UNKNOWN;
    // For FORM_UNKNOWN, what the bytes look like, as a message says it:
    // "an empty file", "text with no JEDEC fields (no '*')", ...
    std::string looks_like;
};

// The form of bytes, tried in this order:
// - a packed fuse file when the first four bytes give a count from 1 to
//   JEDEC_MAX_FUSES and the file is exactly as long as that count takes (a
//   map's bytes 0 and 1 never give such a count and size);
// - JEDEC text when, with the padding after its end left out (NUL, Ctrl-Z,
//   blanks), it holds at least one '*' and no byte 0 or 1; bytes before an
//   STX are part of the text, so a banner or a byte-order mark is no matter;
// - JEDEC text in UTF-16 when the 8-bit text it holds is such a text;
// - a fuse map when it holds a byte 0 or 1;
// - else unknown, with what it looks like.
file_form tell_file_form(const std::string& bytes);

}  // namespace fusekit::jedec
