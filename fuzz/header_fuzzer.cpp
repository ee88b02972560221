// Fuzz target: a header read as fusedec -<header> reads it. The input is the
// header's text, written to a file; it goes through pp_open and pp_get_line to
// its end, then the pin walk with pin_callback, then pp_close.
//
// Inputs that could end the process with a fatal message are passed over: a
// 33rd conditional in active groups needs 33 directive lines that open one,
// each holding the letters "if", so an input holding "if" at most 32 times
// cannot reach it. The header cannot include itself (its name holds a double
// quote, which ends every quoted include name) and the other files of the
// working directory hold no conditional, so no line is read twice.
#include <cstring>

#include "fusedec/frontend/header_pins.h"
#include "fusedec/frontend/signal_names.h"
#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/directives.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/source_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

const char HEADER_NAME[] = "h\"";

// Every piece of program-wide state back to its program-start value.
void reset_all()
{
    pp_reset();
    free_signal_names();
}

int16_t check_idle(tree_node* node)
{
    if (static_cast<macro_def*>(node)->arg_slots[0])
        property_failed("a macro is still busy after its line");
    return 0;
}

}  // namespace

// The hook of this target: a pragma's text is an expanded operand, which
// must fit the capacity of a line.
void pp_pragma(const char* text)
{
    if (std::strlen(text) >= static_cast<size_t>(LINE_CAPACITY))
        property_failed("a #pragma text longer than its capacity");
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("header", argc, argv);
    // Files the header may include: one that includes itself as deep as
    // includes go, and one that leaves a comment open.
    write_scratch_file("i", "#include \"i\"\n#define I_DEPTH 1\n");
    write_scratch_file("c", "#define C 3>2\n/* open at the end\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const in_scratch_dir cwd;
    if (may_nest_too_deeply(data, size))
        return 0;
    write_scratch_file(HEADER_NAME, data, size);
    reset_all();
    if (pp_open(HEADER_NAME) != 0)
        property_failed("the header does not open");
    static char line[LINE_CAPACITY + 1];
    while (pp_get_line(line, LINE_CAPACITY) == 0)
        if (std::strlen(line) >= static_cast<size_t>(LINE_CAPACITY))
            property_failed("a line longer than its capacity");
    walk(&macro_table, check_idle);
    pp_for_each_macro(pin_callback);
    for (const char* name : in_names)
        if (name && !*name)
            property_failed("an input named by an empty name");
    for (const char* name : out_names)
        if (name && !*name)
            property_failed("an output named by an empty name");
    pp_close();
    if (include_depth != 0 || src_file)
        property_failed("a source is still open after pp_close");
    reset_all();
    return 0;
}
