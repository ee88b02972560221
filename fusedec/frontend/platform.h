// The few services of the host that fusedec relies on, with the behaviour its
// file formats and messages were made for: text files read with CRLF as LF,
// directories that never open as files, and 32-bit number conversion.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens a file for reading as raw bytes. Null when it cannot be opened or
// names a directory.
FILE* open_binary(const char* name);

// Opens a file for reading as text (see read_text_line). Null when it cannot be
// opened or names a directory.
FILE* open_text(const char* name);

// Whether a file (or directory) of that name exists.
bool file_exists(const char* name);

// Reads one line of text as fgets does: up to and including its line feed, at
// most size - 1 bytes, then a terminator. A carriage return right before a line
// feed is dropped as the stream is read, so it never takes room in the buffer.
// NUL bytes are stored like any other byte. Null when nothing could be read;
// the stream's end-of-file indicator is set only by a read that met the end.
char* read_text_line(char* buffer, int size, FILE* stream);

// The length of an open file as a signed 32-bit number: above 2147483647
// counts as 2147483647; -1 when the length cannot be taken.
int32_t file_length(FILE* stream);

// strtol on a signed 32-bit long: out-of-range values clamp to 2147483647 or
// -2147483648. Base 0 knows only the classic forms (0x or 0X hexadecimal,
// leading 0 octal, else decimal); base 10 reads decimal only.
int32_t str_to_long(const char* text, const char** end, int base);
