// The few services of the host that fusedec relies on, with the behaviour its
// file formats and messages were made for: text files read with CRLF as LF,
// directories that never open as files, 32-bit number conversion, and memory
// for the large blocks a big header makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens a file for reading as raw bytes. Null when it cannot be opened or
// names a directory.
FILE* open_binary(const char* name);

// The bytes a text file reads from its stream at a time: the size of the
// buffer the C library would give the stream, which this one replaces.
constexpr size_t TEXT_BLOCK = 4096;

// A file open for reading as text. Its bytes come from the C stream a block
// at a time into a buffer of its own, so that a line is found with one search
// and moved with one copy; the stream's end-of-file and error indicators stay
// the file's own (see read_text_line).
struct text_file {
    FILE* stream;
    size_t next;             // the first byte of ahead not yet handed out
    size_t end;              // the bytes in ahead
    char ahead[TEXT_BLOCK];  // read from the stream, not yet handed out
};

// Opens a file for reading as text. Null when it cannot be opened or names a
// directory.
text_file* open_text(const char* name);

// Makes a C stream that has not been read yet a text file, which owns it from
// then on.
text_file* text_from_stream(FILE* stream);

// Closes the stream and frees the file.
void close_text(text_file* file);

// Whether a file (or directory) of that name exists.
bool file_exists(const char* name);

// Reads one line of text as fgets does: up to and including its line feed, at
// most size - 1 bytes, then a terminator. A carriage return right before a line
// feed is dropped as the stream is read, so it never takes room in the buffer.
// NUL bytes are stored like any other byte. Null when nothing could be read.
// The stream's end-of-file indicator is set only by a read that met the end:
// a block read ahead that ran into the end leaves it clear until a line needs
// the bytes past it.
char* read_text_line(char* buffer, int size, text_file* file);

// The length of an open file as a signed 32-bit number: above 2147483647
// counts as 2147483647; -1 when the length cannot be taken.
int32_t file_length(FILE* stream);

// strtol on a signed 32-bit long: out-of-range values clamp to 2147483647 or
// -2147483648. Base 0 knows only the classic forms (0x or 0X hexadecimal,
// leading 0 octal, else decimal); base 10 reads decimal only.
int32_t str_to_long(const char* text, const char** end, int base);

// The size of the huge pages a block from take_huge_block is aligned to.
constexpr size_t HUGE_PAGE = size_t{1} << 21;

// A block of size bytes, given back with std::free; a failed allocation is
// the fatal "Out of memory" of check_mem. A block of HUGE_PAGE bytes or more
// starts on a huge page and, where the host backs memory with huge pages on
// request, is asked to be: reads all over a large block (a lookup waiting for
// one record after another) then miss the cache of address translations far
// less, and the kernel faults one page in where it would fault 512.
void* take_huge_block(size_t size);
