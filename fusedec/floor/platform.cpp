// Host services for fusedec, written so that fusedec behaves the same on this
// machine as on the platform its formats come from.
#include "fusedec/floor/platform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>

#include "fusedec/preproc/text_helpers.h"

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

text_file* open_text(const char* name)
{
    FILE* stream = open_regular(name, "r");
    return stream ? text_from_stream(stream) : nullptr;
}

text_file* text_from_stream(FILE* stream)
{
    // The file's own buffer takes the place of the stream's: a block is read
    // from the system straight into it.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    text_file* file = check_mem(static_cast<text_file*>(std::malloc(sizeof(text_file))));
    file->stream = stream;
    file->next = 0;
    file->end = 0;
    return file;
}

void close_text(text_file* file)
{
    std::fclose(file->stream);
    std::free(file);
}

bool file_exists(const char* name)
{
    struct stat info;
    return stat(name, &info) == 0;
}

// Reads the next block of the file into its buffer. False when nothing came:
// the end of the file or a failure, as the stream's indicators tell. A block
// that ran into the end clears the end-of-file indicator again, since no read
// of a line has met the end yet; the read after the block's bytes meets it
// once more and sets it.
static bool read_block(text_file* file)
{
    file->next = 0;
    file->end = std::fread(file->ahead, 1, sizeof file->ahead, file->stream);
    if (file->end == 0)
        return false;
    if (std::feof(file->stream) && !std::ferror(file->stream))
        std::clearerr(file->stream);
    return true;
}

char* read_text_line(char* buffer, int size, text_file* file)
{
    if (size <= 1)
        return nullptr;
    const size_t room = static_cast<size_t>(size) - 1;  // bytes before the terminator
    size_t stored = 0;
    // Each step moves the bytes of the block up to the line feed, the room's
    // end or the block's end, whichever comes first.
    while (stored < room) {
        if (file->next == file->end && !read_block(file))
            break;
        const char* run = file->ahead + file->next;
        const size_t span = std::min(room - stored, file->end - file->next);
        const char* feed = static_cast<const char*>(std::memchr(run, '\n', span));
        const size_t length = feed ? static_cast<size_t>(feed - run) + 1 : span;
        std::memcpy(buffer + stored, run, length);
        file->next += length;
        stored += length;
        if (feed) {
            // The CR of a CRLF, moved in this step or the one before it,
            // gives its place to the line feed.
            if (stored >= 2 && buffer[stored - 2] == '\r')
                buffer[--stored - 1] = '\n';
            buffer[stored] = '\0';
            return buffer;
        }
    }
    if (stored == 0)
        return nullptr;
    // A CR that fills the room is looked past: a line feed after it makes the
    // pair the line's end. Meeting the end of the file there is no read of the
    // line meeting it, so the indicator is left clear for the next read.
    if (stored == room && buffer[stored - 1] == '\r') {
        if (file->next < file->end || read_block(file)) {
            if (file->ahead[file->next] == '\n') {
                ++file->next;
                buffer[stored - 1] = '\n';
            }
        } else if (!std::ferror(file->stream)) {
            std::clearerr(file->stream);
        }
    }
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

void* take_huge_block(size_t size)
{
    if (size < HUGE_PAGE)
        return check_mem(std::malloc(size));
    // aligned_alloc takes a size that is a multiple of the alignment. The
    // room past size is never written; it takes memory only in a huge page
    // the block's own bytes share.
    const size_t rounded = (size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void* const block = check_mem(std::aligned_alloc(HUGE_PAGE, rounded));
#ifdef MADV_HUGEPAGE
    // Only a hint: where it is refused the block has ordinary pages.
    madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}
