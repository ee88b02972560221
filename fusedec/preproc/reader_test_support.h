// Helpers shared by the tests of the source reader, include files and
// directives: a scratch directory made the working directory, stdout capture
// (tests/captured_stdout.h) and the output of runs that end with a fatal
// message.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tests/captured_stdout.h"
#include "tests/program_runner.h"

// A scratch directory that is the working directory while the object lives,
// so header names in the tests are relative as they are in a run.
class scratch_cwd {
public:
    scratch_cwd()
    {
        char* previous = getcwd(nullptr, 0);
        previous_ = previous ? previous : "/";
        free(previous);
        if (chdir(dir_.path().c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << dir_.path();
    }
    ~scratch_cwd()
    {
        if (chdir(previous_.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << previous_;
    }
    scratch_cwd(const scratch_cwd&) = delete;
    scratch_cwd& operator=(const scratch_cwd&) = delete;

    void write(const std::string& name, const std::string& bytes) const { dir_.write(name, bytes); }
    std::string path() const { return dir_.path(); }

private:
    scratch_dir dir_;
    std::string previous_;
};

// Standard output of the child process of a death test goes to this file, so
// the parent can compare the fatal message whole.
inline const char* fatal_output_file() { return "fatal_output.txt"; }
inline void send_stdout_to_fatal_file()
{
    if (!std::freopen(fatal_output_file(), "w", stdout))
        std::abort();
}
inline std::string read_fatal_output()
{
    std::ifstream in(fatal_output_file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs statement in a child that must end with status 1; its standard output
// is then available through read_fatal_output().
#define EXPECT_FATAL_RUN(statement)                        \
    EXPECT_EXIT(                                           \
        {                                                  \
            send_stdout_to_fatal_file();                   \
            statement;                                     \
        },                                                 \
        testing::ExitedWithCode(1), "")
