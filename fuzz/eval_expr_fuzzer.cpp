// Fuzz target: eval_expr on arbitrary text (up to its first NUL byte), with
// the macro X defined so that "defined" meets a defined and an undefined name.
#include <string>

#include "fusedec/expr/eval_expr.h"
#include "fusedec/preproc/macro_defs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("eval", argc, argv);
    char definition[] = "X 1";
    define_macro(definition);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const in_scratch_dir cwd;
    const std::string text(reinterpret_cast<const char*>(data), size);
    reset_expr_state();
    eval_expr(text.c_str());
    return 0;
}
