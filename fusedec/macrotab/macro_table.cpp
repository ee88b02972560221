// The program-wide macro table and its reset.
#include "fusedec/macrotab/macro_table.h"

// Every record is a macro_def, whose name lies in the record's own memory.
name_tree macro_table(true);

void clear_macro_table()
{
    clear_table(&macro_table);
}
