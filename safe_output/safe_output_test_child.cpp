// A program for the output library's tests: starts an output over the target
// named by its first argument, writes half of it, then ends as its second
// argument says, so the test can look at what is left. Run as a fresh
// process, it sets up the library's handlers on its own first start.
//   exit     ends by exit(1) before the commit
//   nohup    ignores SIGHUP first, raises it, then commits
//   N        raises signal number N (the signals that dump core leave none)
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "safe_output/safe_output.h"

using fusekit::output::safe_output;
using fusekit::output::safe_output_commit;
using fusekit::output::safe_output_start;
using fusekit::output::safe_output_write;

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const char* way = argv[2];
    const bool nohup = std::strcmp(way, "nohup") == 0;
    if (nohup)
        signal(SIGHUP, SIG_IGN);
    safe_output out;
    if (!safe_output_start(&out, argv[1], nullptr) || !safe_output_write(&out, "half", 4, nullptr))
        return 3;
    if (std::strcmp(way, "exit") == 0)
        std::exit(1);
    if (nohup) {
        raise(SIGHUP);
        return safe_output_commit(&out, nullptr) ? 0 : 5;
    }
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    prctl(PR_SET_DUMPABLE, 0);
    raise(std::atoi(way));
    return 4;  // the signal did not end the program
}
