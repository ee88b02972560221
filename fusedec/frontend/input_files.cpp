// The fuse map and the header are noted here as they are opened; the files
// they included are noted by the include layer.
#include "fusedec/frontend/input_files.h"

#include <set>
#include <sys/stat.h>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/include_files.h"

static std::set<file_identity> input_files;

void note_input_file(FILE* stream)
{
    struct stat opened;
    if (fstat(fileno(stream), &opened) == 0)
        input_files.insert(file_identity(opened.st_dev, opened.st_ino));
}

void refuse_output_over_input(const char* output_name)
{
    struct stat output;
    if (!output_name || stat(output_name, &output) != 0)
        return;
    const file_identity identity(output.st_dev, output.st_ino);
    if (input_files.count(identity) != 0 || included_files.count(identity) != 0)
        report_msg(SEV_FATAL, "Output file %s is an input file", output_name);
}
