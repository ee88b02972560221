// The one channel for fusedec's messages: a line on standard output that names
// the severity and the current position in the header being read.
#pragma once

#include <cstdint>
#include <string>

#include "fusedec/floor/compiler.h"

constexpr int16_t SEV_WARNING = 0;  // the run goes on
constexpr int16_t SEV_ERROR = 1;    // the run goes on
constexpr int16_t SEV_FATAL = 2;    // the run ends with exit status 1

// The current source position, program-wide. The header reader keeps them up to date; nothing
// resets them after the header, so later messages show where the header ended.
// The name is kept whole, however long.
extern std::string src_name;
extern int16_t src_line;

// Prints "*<severity>* <src_name>(<src_line>): ", the formatted message and
// "\n\a". For SEV_FATAL it does not return: the process exits with status 1
// through the normal exit path, which flushes and closes every open stream.
void report_msg(int16_t severity, const char* format, ...)
    PRINTF_LIKE(2, 3);

// Another program that reads its input through the preprocessor (fuseasm)
// prints the messages in its own form: the printer it installs receives the
// severity and the formatted message, the position being in src_name and
// src_line, in place of the line above; a fatal message still ends the run
// with status 1 after it. Null restores the form above.
using report_printer = void (*)(int16_t severity, const char* message);
void set_report_printer(report_printer printer);
