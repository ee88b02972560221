// Reading a JEDEC fuse file (JESD3-C text): the optional STX ... ETX frame
// with its transmission checksum, the design text before the first '*', and
// the fields QF (fuse count), F (the state of fuses no L or K field names),
// L and K (fuse data, in binary and in hexadecimal) and C (fuse checksum).
// The fields E and U, which carry fuses that are not in the fuse list, are
// refused; every other field carries no fuse data and is read past.
//
// The framing real writers give a file is taken as the standard allows: any
// bytes before the STX (a banner, an assembler's title block, a byte-order
// mark) are passed over, and so are NUL, Ctrl-Z and blank bytes after the
// last field or the transmission checksum (a programmer's padding); a UTF-16
// file is read as the 8-bit text it holds. What would change fuses in
// silence is refused with its line: a second design in the file (a second
// QF field, or fields or an STX after the transmission checksum), a number
// with blanks inside (QF20 48), and a field letter in lower case.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "problem/problem.h"

namespace fusekit::jedec {

constexpr char JEDEC_STX = '\x02';
constexpr char JEDEC_ETX = '\x03';

// The largest fuse count the reader takes: many times that of the largest
// PAL or GAL (a 22V10 has fewer than 6,000 fuses), and a bound on the fuse
// list that any file can make the reader hold.
constexpr size_t JEDEC_MAX_FUSES = 100000;

// The fuses a JEDEC file defines.
struct jedec_fuses {
    size_t count = 0;            // the QF field's fuse count
    std::vector<uint8_t> fuses;  // one entry per fuse: 0 intact, 1 blown
};

// Whether a caller takes the fuse count of a file, asked as the QF field is
// read: true takes it; false refuses it, with *refusal saying why (the
// reader gives it the field's line). digits is the count as the field writes
// it (more than 32 digits shown as their first 32 and "..."); count is its
// value (a count of more than eight digits is held at 100000000).
using jedec_count_check = std::function<bool(size_t count, const std::string& digits, problem* refusal)>;

// Reads the whole text of a JEDEC file (8-bit or UTF-16) into *out. The fuse count must pass
// check, when one is given, and lie between 1 and JEDEC_MAX_FUSES. True on
// success; false when the file cannot be taken as it stands (a field that
// cannot be read, a checksum that does not match, a fuse count refused, fuses
// left undefined, ...), with *error saying what and on which line.
bool read_jedec(const std::string& text, jedec_fuses* out, problem* error,
                const jedec_count_check& check = nullptr);

}  // namespace fusekit::jedec
