// The one reset of all preprocessor state, for programs that read many
// headers in one process. Each layer resets what it owns; this calls them all.
#include "fusedec/preproc/directives.h"

#include "fusedec/expr/eval_expr.h"
#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/include_files.h"
#include "fusedec/preproc/source_reader.h"

void pp_reset()
{
    reader_reset();
    cond_reset();
    include_reset();
    clear_macro_table();
    reset_expr_state();
}
