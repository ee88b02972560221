// The files that fusedec reads in a run, by identity, so that its output is
// never written over one of them through any name or link.
#pragma once

#include <cstdio>

// Notes the file open on stream (the fuse map, the header) as one the run
// reads. Files opened by #include are noted where they are opened.
void note_input_file(FILE* stream);

// Ends the run with the fatal message "Output file %s is an input file" when
// the named output (if any) is the fuse map, the header or a file that the
// header included, so that none of them is replaced.
void refuse_output_over_input(const char* output_name);
