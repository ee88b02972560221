// The bottom layer of the header preprocessor: the stack of open source files
// and the logical lines read from them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "fusedec/floor/platform.h"
#include "fusedec/preproc/pp_limits.h"

// One suspended file on the include stack.
struct include_frame {
    text_file* stream;   // positioned after its #include line
    char* saved_name;    // its src_name; owned by the frame
    int16_t saved_line;  // its src_line
};

// Program-wide state of the reader.
extern text_file* src_file;       // the innermost file being read
extern char line_buf[LINE_BUF_SIZE];  // the current logical line
extern int64_t comment_depth;     // comments open at the reading point; never wraps
extern include_frame include_stack[INCLUDE_LIMIT];
extern uint8_t include_depth;     // entries of include_stack in use

// Makes the named file the top-level source. 0 opened; 1 failed, after the
// error "Unable to open input file %s".
int16_t pp_open(const char* name);

// Makes a stream already open (standard input) the top-level source, its
// lines shown in messages as read from name. The reader owns the stream from
// then on.
void pp_open_stream(FILE* stream, const char* name);

// Closes every open source and frees the saved names; the position shown in
// messages stays.
void pp_close();

// The next logical line of the whole input into line_buf: 0 a line, 1 the end.
int16_t src_next_line();

// Closes everything and returns the reader to its program-start state: no
// current file, no comment open, no file suspended, src_name empty and
// src_line 0 (for tests and fuzz targets, between cases).
void reader_reset();
