// Finding the jedutil peer on the search path.
#include "tests/jedutil_peer.h"

#include "tests/program_runner.h"

// Walks PATH in order, or /usr/bin and /bin where it is unset, to the first jedutil that may be
// executed, passing over empty entries.
const char* const JEDUTIL_MISSING = "jedutil (mame-tools) is not installed";

std::string find_jedutil()
{
    return find_on_path("jedutil");
}
