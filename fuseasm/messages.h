// fuseasm's messages: one line each on standard error,
//   fuseasm: <file>: line <n>: <what>
// ("fuseasm: <file>: <what>" where no line is meant), a warning with
// "warning: " before its text. The preprocessor's own messages take the same
// form, at the position it reports.
#pragma once

#include <cstdint>
#include <string>

#include "problem/problem.h"

namespace fusekit::fuseasm {

// Prints one message of the run.
void report(const std::string& file, int line, const std::string& what);
void report_warning(const std::string& file, int line, const std::string& what);

// Prints the problem at its file and line, or at file where it names none.
void report_problem(const problem& fault, const std::string& file);

// Makes the preprocessor print its messages as fuseasm's, and count them.
void take_preprocessor_messages();

// The preprocessor's errors (and fatal messages) printed so far.
int preprocessor_errors();

}  // namespace fusekit::fuseasm
