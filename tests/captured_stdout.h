// Catching what code under test prints on standard output, in a memory
// stream: the C library's stdout is pointed at the stream between
// start_capture and end_capture (the GNU C library lets a program assign
// stdout), so every printf, fputs and putchar of the code lands there, in
// order. The captures do not nest.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace captured_stdout_detail {
inline FILE* saved = nullptr;
inline char* text = nullptr;
inline size_t size = 0;
}  // namespace captured_stdout_detail

inline void start_capture()
{
    using namespace captured_stdout_detail;
    std::fflush(stdout);
    saved = stdout;
    stdout = open_memstream(&text, &size);
    if (!stdout) {
        stdout = saved;
        std::perror("start_capture");
        std::abort();
    }
}

// Everything printed since start_capture; standard output is the real one again.
inline std::string end_capture()
{
    using namespace captured_stdout_detail;
    std::fclose(stdout);
    stdout = saved;
    std::string printed(text, size);
    std::free(text);
    text = nullptr;
    size = 0;
    return printed;
}
