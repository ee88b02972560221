// The conversion both ways, from the kind of input to the bytes of output.
#include "jedconv/convert.h"

#include <cstdint>
#include <vector>

#include "jedconv/fuse_map_form.h"
#include "jedconv/gal16v8.h"
#include "jedec/jedec_read.h"
#include "jedec/jedec_write.h"

static int map_to_jedec(const std::string& map, bool to_gal, std::string* output, conv_error* error)
{
    std::vector<uint8_t> fuses;
    if (fuses_from_map(map, &fuses, error) != 0)
        return 1;
    if (to_gal)
        *output = write_jedec("GAL16V8", gal16v8_from_pal16l8(fuses), gal16v8_lines());
    else
        *output = write_jedec("PAL16L8", fuses, pal16l8_lines());
    return 0;
}

// jedconv reads the files of the PAL16L8 and of the GAL16V8, told apart by
// their fuse counts; any other count is refused as its QF field is read.
static std::string pal_or_gal_count(size_t count, const std::string& digits)
{
    if (count == PAL16L8_FUSES || count == GAL16V8_FUSES)
        return "";
    return "fuse count " + digits + " is not 2048 (PAL16L8) or 2194 (GAL16V8)";
}

static int jedec_to_map(const std::string& text, std::string* output, conv_error* error)
{
    jedec_fuses read;
    jedec_error fault;
    if (read_jedec(text, &read, &fault, pal_or_gal_count) != 0) {
        error->line = fault.line;
        error->what = fault.what;
        return 1;
    }
    std::vector<uint8_t> pal = read.fuses;
    if (read.count == GAL16V8_FUSES && pal16l8_from_gal16v8(read.fuses, &pal, error) != 0)
        return 1;
    *output = map_from_fuses(pal);
    return 0;
}

int convert(const std::string& input, bool to_gal, std::string* output, conv_error* error)
{
    switch (kind_of_input(input)) {
    case INPUT_FUSE_MAP:
        return map_to_jedec(input, to_gal, output, error);
    case INPUT_JEDEC:
        if (to_gal) {
            // A map written where a GAL16V8 file was asked for would pass unnoticed.
            error->line = 0;
            error->what = "-g takes a fuse map, not a JEDEC file";
            return 1;
        }
        return jedec_to_map(input, output, error);
    case INPUT_UNKNOWN:
        break;
    }
    error->line = 0;
    error->what = "neither a 2048-byte fuse map nor a JEDEC file";
    return 1;
}
