// What the fuzz targets share: a scratch directory that is the working
// directory while an input runs, and quiet standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Makes a fresh directory under /tmp for the files a target writes and sends
// standard output (where the programs print their messages) to /dev/null.
// The directory and the files written with write_scratch_file are removed
// when the process exits normally; the directories of processes of the same
// target that ended otherwise (timeouts, crashes, stopped -fork jobs) are
// removed when the next one starts or exits.
//
// Called from LLVMFuzzerInitialize with its arguments, before libFuzzer reads
// them. Since each input runs in the scratch directory, and a crash or a
// timeout writes its artifact from there, -artifact_prefix and
// -exact_artifact_path are made absolute, and when no -artifact_prefix is
// given, artifacts go to the directory the fuzzer was started in, as they
// would without the change of directory.
void prepare_scratch_dir(const char* purpose, int* argc, char*** argv);

// While it lives, the scratch directory is the working directory (the code
// under test names its files relative to it); then the previous one again.
class in_scratch_dir {
public:
    in_scratch_dir();
    ~in_scratch_dir();
    in_scratch_dir(const in_scratch_dir&) = delete;
    in_scratch_dir& operator=(const in_scratch_dir&) = delete;
};

// Writes bytes to the named file of the scratch directory, replacing it.
void write_scratch_file(const std::string& name, const uint8_t* data, size_t size);
void write_scratch_file(const std::string& name, const std::string& bytes);

// The whole content of a file, or an empty text when it cannot be read.
std::string read_file(const std::string& name);

// Whether an input may open more conditionals than the preprocessor nests,
// which ends the process with a fatal message by design: each directive that
// opens one holds the letters "if", so an input that holds them at most
// COND_LIMIT times cannot reach the limit.
bool may_nest_too_deeply(const uint8_t* data, size_t size);

// Ends the process with a message on the error stream, which libFuzzer sees
// as a crash: for a property of the code under test that does not hold.
[[noreturn]] void property_failed(const char* what);
