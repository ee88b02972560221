// Reading the header for its pin names. Only the macros matter: the lines the
// preprocessor hands back are dropped.
#include "fusedec/frontend/header_pins.h"

#include <cstdlib>
#include <cstring>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/device_pins.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"
#include "fusedec/frontend/input_files.h"
#include "fusedec/frontend/signal_names.h"
#include "fusedec/preproc/directives.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/source_reader.h"

// Stores a copy of the name for the signal numbered number (from 1) unless
// it already has one; a copy that cannot be made leaves it numbered, without
// a message.
static void name_pin(std::vector<char*>* names, int count, int number, const char* name)
{
    names->resize(static_cast<size_t>(count), nullptr);
    char*& entry = (*names)[static_cast<size_t>(number - 1)];
    if (!entry)
        entry = strdup(name);
}

int16_t pin_callback(const char* name, const char* body, int16_t kind)
{
    if (kind != 0)
        return 0;
    const char* end;
    uint16_t input = static_cast<uint16_t>(str_to_long(body, &end, 10));
    const int inputs = array_input_count();
    const int outputs = array_output_count();
    if (input > inputs || (*end != '\0' && *end != '>'))
        return 0;
    uint16_t output = 0;
    if (*end == '>') {
        output = static_cast<uint16_t>(str_to_long(end + 1, &end, 10));
        if (*end != '\0' || output > outputs)
            return 0;
    }
    // An empty name (from "#define +3") would print as nothing: it names no
    // pin. The name is looked at only now, so that the walk reads the names
    // of the few macros that name pins, not of every macro.
    if (name[0] == '\0')
        return 0;
    if (input != 0)
        name_pin(&in_names, inputs, input, name);
    if (output != 0)
        name_pin(&out_names, outputs, output, name);
    return 0;
}

void load_define_file(const char* header_name)
{
    if (pp_open(header_name) != 0) {
        report_msg(SEV_ERROR, "Can't open define file %s", header_name);
        return;
    }
    note_input_file(src_file->stream);
    static char line[LINE_CAPACITY];
    while (pp_get_line(line, LINE_CAPACITY) == 0) {
    }
    take_pin_names();
    pp_close();
}

void take_pin_names()
{
    pp_for_each_macro(fuse_device ? device_pin_callback : pin_callback);
}
