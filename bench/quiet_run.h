// A program run whole, as a user runs it, for the benchmarks that time
// whole runs.
#pragma once

#include <string>
#include <vector>

// Runs program once with args in the working directory, its standard output
// to /dev/null; false when it cannot start or ends other than with status 0.
bool run_quietly(const std::string& program, std::vector<std::string> args);
