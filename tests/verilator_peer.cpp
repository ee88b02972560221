// Finding the Verilator peer on the search path.
#include "tests/verilator_peer.h"

#include "tests/program_runner.h"

const char* const VERILATOR_MISSING = "verilator (Debian package verilator) is not installed";

std::string find_verilator()
{
    return find_on_path("verilator");
}
