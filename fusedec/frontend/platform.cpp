// Host services for fusedec, written so that fusedec behaves the same on this
// machine as on the platform its formats come from.
#include "fusedec/frontend/platform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

static FILE* open_regular(const char* name, const char* mode)
{
    FILE* stream = std::fopen(name, mode);
    if (!stream)
        return nullptr;
    struct stat info;
    if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

FILE* open_binary(const char* name) { return open_regular(name, "rb"); }

FILE* open_text(const char* name) { return open_regular(name, "r"); }

bool file_exists(const char* name)
{
    struct stat info;
    return stat(name, &info) == 0;
}

// The number of bytes fgets stored in a buffer of size bytes that was filled
// with line feeds before the read. fgets stores NUL bytes like any other, so
// the terminator cannot be told from the text by looking for it; but a line
// feed can only be the line's last byte, so the first line feed in the buffer
// is either the line's own (the terminator right after it) or the filling
// just past the terminator. No line feed at all: the read filled the room.
static size_t stored_length(const char* buffer, size_t size)
{
    const char* feed = static_cast<const char*>(std::memchr(buffer, '\n', size));
    if (!feed)
        return size - 1;
    const size_t at = static_cast<size_t>(feed - buffer);
    if (at + 1 < size && feed[1] == '\0')
        return at + 1;
    return at - 1;
}

// The first bytes of a line are read one at a time, which costs least for
// the short lines that most headers are made of; the rest of a longer line
// moves in pieces of at most READ_PIECE bytes (terminator included), which
// keeps the filling that stored_length needs short.
constexpr size_t BYTEWISE_BYTES = 64;
constexpr size_t READ_PIECE = 256;

// Reads bytes one at a time into buffer from position stored until limit
// bytes are stored, a line feed is stored or the end of the file is met.
// Returns the new count; *ended tells whether the line ended. A carriage
// return is looked past, to drop it before a line feed.
static size_t read_bytewise(char* buffer, size_t stored, size_t limit, FILE* stream, bool* ended)
{
    *ended = true;
    while (stored < limit) {
        int c = getc_unlocked(stream);
        if (c == EOF)
            return stored;
        if (c == '\r') {
            const int next = getc_unlocked(stream);
            if (next == '\n') {
                c = '\n';
            } else if (next == EOF) {
                // Only a read that runs into the end may set the indicator;
                // this look-ahead must not, so the next read meets it again.
                if (!std::ferror(stream))
                    std::clearerr(stream);
            } else {
                std::ungetc(next, stream);
            }
        }
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n')
            return stored;
    }
    *ended = false;
    return stored;
}

// Reads the rest of a line a piece at a time into buffer from position
// stored, up to room bytes in all; returns the new count. Within a piece a
// carriage return before a line feed can only be the byte before the
// piece's last; at the end of a full piece the next byte, read ahead, tells.
static size_t read_pieces(char* buffer, size_t stored, size_t room, FILE* stream)
{
    while (stored < room) {
        char* piece = buffer + stored;
        const size_t piece_size = std::min(room - stored, READ_PIECE - 1) + 1;
        std::memset(piece, '\n', piece_size);
        if (!std::fgets(piece, static_cast<int>(piece_size), stream)) {
            // A read that fails after part of a line keeps that part, as a
            // read byte by byte would; the failure shows at the next read.
            // (The library stores the part, with no line feed and no
            // terminator, so the filling still marks its end.)
            if (std::ferror(stream))
                stored += static_cast<size_t>(
                    static_cast<const char*>(std::memchr(piece, '\n', piece_size)) - piece);
            return stored;
        }
        const size_t got = stored_length(piece, piece_size);
        stored += got;
        if (buffer[stored - 1] == '\n') {
            if (stored >= 2 && buffer[stored - 2] == '\r')
                buffer[--stored - 1] = '\n';
            return stored;
        }
        if (got < piece_size - 1)
            return stored;  // the end of the file
        if (buffer[stored - 1] == '\r') {
            const int next = getc_unlocked(stream);
            if (next == '\n') {
                buffer[stored - 1] = '\n';
                return stored;
            }
            if (next == EOF) {
                // As in read_bytewise; a read of the next piece would meet
                // the end and set the indicator again, so only a look-ahead
                // past the room's last byte leaves it clear.
                if (stored == room && !std::ferror(stream))
                    std::clearerr(stream);
                return stored;
            }
            std::ungetc(next, stream);
        }
    }
    return stored;
}

char* read_text_line(char* buffer, int size, FILE* stream)
{
    if (size <= 1)
        return nullptr;
    const size_t room = static_cast<size_t>(size) - 1;  // bytes before the terminator
    bool ended = false;
    size_t stored = read_bytewise(buffer, 0, std::min(room, BYTEWISE_BYTES), stream, &ended);
    if (!ended)
        stored = read_pieces(buffer, stored, room, stream);
    if (stored == 0)
        return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

int32_t file_length(FILE* stream)
{
    struct stat info;
    if (fstat(fileno(stream), &info) != 0)
        return -1;
    if (info.st_size > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(info.st_size);
}

static int digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

// The blanks strtol skips in the "C" locale, which fusedec never leaves:
// space, tab, line feed, vertical tab, form feed and carriage return. Tested
// here rather than through the library's locale tables, since every number
// of an #if line and every pin-number body comes this way.
static bool is_c_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int32_t str_to_long(const char* text, const char** end, int base)
{
    const char* p = text;
    while (is_c_space(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (base == 0) {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2]) < 16) {
            base = 16;
            p += 2;
        } else if (p[0] == '0') {
            base = 8;
        } else {
            base = 10;
        }
    } else if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2]) < 16) {
        p += 2;
    }
    const char* digits = p;
    // Accumulated as a magnitude in 64 bits, stopped from growing once it is
    // past every 32-bit value, then clamped.
    int64_t magnitude = 0;
    while (digit_value(*p) < base) {
        if (magnitude <= INT64_C(0x100000000))
            magnitude = magnitude * base + digit_value(*p);
        ++p;
    }
    if (end)
        *end = p == digits ? text : p;
    if (negative)
        return magnitude > INT64_C(2147483648) ? INT32_MIN : static_cast<int32_t>(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
}
