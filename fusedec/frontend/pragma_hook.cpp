// fusedec's answer to #pragma lines: it reads headers only for their pin
// names, so a pragma carries nothing it needs.
#include "fusedec/preproc/directives.h"

void pp_pragma(const char*) {}
