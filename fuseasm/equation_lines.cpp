// The preprocessor run over the equations: each line it hands back is kept
// with the position it was read at, and at the end the macros that name pins
// are taken, for the messages.
#include "fuseasm/equation_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/directives.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/source_reader.h"

namespace fusekit::fuseasm {

namespace {

fitter::pin_names* names_taken = nullptr;

// A macro whose body is a decimal pin number names that pin; the walk is in
// ascending order of names, so the first kept for a pin is its name.
int16_t take_pin_name(const char* name, const char* body, int16_t kind)
{
    if (kind != 0 || name[0] == '\0' || body[0] < '1' || body[0] > '9')
        return 0;
    const char* end;
    int32_t pin = str_to_long(body, &end, 10);
    if (*end != '\0' || pin > 999)
        return 0;
    for (const auto& [known, number] : *names_taken)
        if (number == pin)
            return 0;
    names_taken->emplace(name, static_cast<int>(pin));
    return 0;
}

}  // namespace

bool read_equation_lines(const char* path, equation_lines* read, problem* error)
{
    const bool from_stdin = std::strcmp(path, "-") == 0;
    FILE* stream = from_stdin ? stdin : open_binary(path);
    if (!stream)
        return failed(error, std::string("cannot open: ") + std::strerror(errno));
    pp_open_stream(stream, path);
    static char line[LINE_CAPACITY];
    while (pp_get_line(line, LINE_CAPACITY) == 0)
        read->lines.push_back({{src_name, src_line}, line});
    names_taken = &read->names;
    pp_for_each_macro(take_pin_name);
    names_taken = nullptr;
    pp_close();
    return true;
}

}  // namespace fusekit::fuseasm
