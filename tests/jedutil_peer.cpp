// Finding the jedutil peer on the search path.
#include "tests/jedutil_peer.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

// Walks PATH in order, or /usr/bin and /bin where it is unset, to the first jedutil that may be
// executed, passing over empty entries.
const char* const JEDUTIL_MISSING = "jedutil (mame-tools) is not installed";

std::string find_jedutil()
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/jedutil").c_str(), X_OK) == 0)
            return dir + "/jedutil";
    return "";
}
