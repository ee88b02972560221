// Finding the Verilator peer on the search path.
#include "tests/verilator_peer.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

const char* const VERILATOR_MISSING = "verilator (Debian package verilator) is not installed";

std::string find_verilator()
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/verilator").c_str(), X_OK) == 0)
            return dir + "/verilator";
    return "";
}
