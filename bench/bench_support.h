// What every benchmark of fusedec needs around its loop: a scratch directory
// that is the working directory (include names are relative to it), the
// reset of fusedec's program-wide state between iterations, and a check run
// that proves an input reads as intended before it is timed.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_inputs.h"

// Makes a scratch directory the working directory, once per process; it is
// removed with its files at exit.
void enter_bench_dir();

// Puts every module of fusedec back to its program-start state: pin names,
// macro table, source reader, conditionals, include directories, #if
// evaluator.
void reset_fusedec();

// Reads the header once as fusedec does (load_define_file) and gives the
// messages it printed on standard output; *macros receives the number of
// macros it left defined. fusedec is reset afterwards.
std::string check_header_run(const std::string& name, size_t* macros);

// Times load_define_file on the header that make gives, resetting fusedec
// between iterations. The header is made and written to the named file once
// per process and checked with check_header_run: one that prints a message or
// leaves another number of macros than it promises is not timed. Reports
// lines and bytes per second and the time per line, and sets the complexity
// argument to n.
void time_header(benchmark::State& state, const std::string& name,
                 const std::function<generated_header()>& make, int64_t n);

// The same for a header made of several files, the first of which is read;
// lines and bytes are the totals of all files.
void time_header_files(benchmark::State& state,
                       const std::function<std::vector<std::pair<std::string, std::string>>(size_t*)>& make,
                       int64_t n);
