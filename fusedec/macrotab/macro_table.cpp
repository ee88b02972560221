// The program-wide macro table and its reset.
#include "fusedec/macrotab/macro_table.h"

name_tree macro_table;

void clear_macro_table()
{
    if (macro_table.root)
        destroy_subtree(&macro_table, &macro_table.root);
}
