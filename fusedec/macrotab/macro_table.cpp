// The program-wide macro table and its reset.
#include "fusedec/macrotab/macro_table.h"

// Every record is a macro_def, whose name lies in the record's own block.
name_tree macro_table(true);

void clear_macro_table()
{
    if (macro_table.root)
        destroy_subtree(&macro_table, &macro_table.root);
}
