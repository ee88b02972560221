// fuseasm's answer to #pragma lines: the equations carry nothing in them
// that it needs, so they are passed over, as fusedec passes them over.
#include "fusedec/preproc/directives.h"

void pp_pragma(const char*) {}
