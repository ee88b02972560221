// Host services for fusedec, written so that fusedec behaves the same on this
// machine as on the platform its formats come from.
#include "fusedec/frontend/platform.h"

#include <cerrno>
#include <climits>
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

char* read_text_line(char* buffer, int size, FILE* stream)
{
    if (size <= 0)
        return nullptr;
    int stored = 0;
    while (stored < size - 1) {
        int c = getc_unlocked(stream);
        if (c == EOF)
            break;
        if (c == '\r') {
            int next = getc_unlocked(stream);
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
            break;
    }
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
