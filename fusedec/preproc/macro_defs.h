// Macro records and the #define / #undef operations that build and change
// the macro table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fusedec/floor/record_arena.h"
#include "fusedec/macrotab/name_tree.h"
#include "fusedec/preproc/pp_limits.h"

// One macro. The node's key is its name.
struct macro_def : tree_node {
    // Replacement text in stored form: a byte k from 1 to 31 stands for the
    // k-th argument, a single space for each run of blanks between pieces.
    char* body;
    // 0 for an object-like macro; else 1 plus the commas of the parameter list.
    int16_t param_count;
    // max(param_count, 1) argument texts of the expansion under way. Slot 0 is
    // null exactly while the macro is idle: it is the busy mark.
    const char** arg_slots;

    // A record is made by new_macro_def: name, slots and body lie in the
    // record's own block, behind the record, and go with it.
    macro_def(char* name, char* body, int16_t param_count, const char** slots);
    // The body and the slot array go with the block; the node part unlinks
    // the record.
    ~macro_def() override;

    // The block of a record, with its name, slots and body, is one block of
    // the record arena, given back as a whole when the record is deleted.
    static void operator delete(void* block) { record_arena::give_back(block); }
};

// A new idle record in one block of the record arena: the record, then its name (the
// name_length bytes at name), its max(param_count, 1) slots and its body
// (body_size bytes at body, the terminator included).
macro_def* new_macro_def(const char* name, size_t name_length, const char* body, size_t body_size,
                         int16_t param_count);

// The one shared empty text: empty arguments and the busy mark of an
// object-like macro refer to it. Never freed.
extern const char empty_text[1];

// Parses the operand of a #define line (the text after the directive word and
// its blanks) and enters the macro, or reports why not.
void define_macro(char* operand);

// Removes the macro named at the start of the operand of an #undef line, if
// defined. May write a NUL byte into the operand just after the name.
void undef_macro(char* operand);

// The body of the macro named by the first word (within the first 32
// characters) of text, or null when no such macro is defined.
const char* pp_defined(const char* text);

// Called once per macro: its name, its body in stored form, its parameter
// count (0 for an object-like macro). The result is not used.
using macro_callback = int16_t (*)(const char* name, const char* body, int16_t kind);

// Program-wide state: the callback of the walk in progress; null outside a walk.
extern macro_callback walk_callback;

// Hands every macro of the table to the callback, in ascending name order.
void pp_for_each_macro(macro_callback callback);
