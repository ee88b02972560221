// Generated inputs for the benchmarks and the run-timing script: headers of
// the shapes fusedec meets (large register maps, macro-heavy code, deep and
// wide conditionals, include chains) and dense fuse maps. Every generator is
// deterministic, so a figure can be reproduced, and every header it makes
// reads without a single message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A header text with what reading it must leave behind.
struct generated_header {
    std::string text;
    size_t lines = 0;   // physical lines
    size_t macros = 0;  // macros defined when the header has been read
};

// Distinct register names, "BLOCKnnnn_REGnn_FIELD", in ascending byte order.
std::vector<std::string> register_names(size_t count);

// The orders in which the names of a register map can be defined.
enum class name_order {
    shuffled,       // a fixed pseudo-random order: the macro table stays shallow
    ascending,      // each name after all before it: the table is one chain
    descending,     // each name before all before it: one chain the other way
    sorted_blocks,  // blocks of 1,000 names in ascending order, the blocks shuffled
    interleaved,    // two ascending runs, PIN_n and REG_n, defined alternately
};

// count object-like definitions of a register map, #define NAME 0x4000ABCD,
// every eighth one naming a pin instead, the names in the given order.
generated_header object_defines(size_t count, name_order order);

// count definitions in ascending name order, then an #ifdef of each name:
// every lookup of a name that the table holds.
generated_header defines_then_ifdefs(size_t count);

// count definitions in a shuffled order, then a use of each name in another
// shuffled order, taking turns between an #ifdef, an #if with defined() and
// the name's value, and an ordinary line that expands the name: lookups of
// names that the table holds, all over a large table.
generated_header defines_then_uses(size_t count);

// A few function-like macros (bit masks and fields built from each other),
// then count lines: ordinary lines and definitions that call them, and #if
// lines whose expressions call them.
generated_header function_macro_calls(size_t count);

// count conditionals with #if and #elif expressions of every operator class,
// "defined" and character constants, each group holding a definition.
generated_header if_expressions(size_t count);

// count times the deepest active nesting, 32 conditionals, each level
// holding a definition.
generated_header deep_active_nesting(size_t count);

// One skipped group holding count nested conditionals (no depth limit
// applies inside a skipped group).
generated_header deep_skipped_nesting(size_t count);

// One conditional with count #elif branches, only the last of them true.
generated_header wide_elif_chain(size_t count);

// count lines of length characters (at most 1022, so the line feed fits the
// reader's buffer), made of text, nested comments and string literals that
// hold comment markers.
generated_header commented_lines(size_t count, size_t length);

// count ordinary lines of about length characters, each a run of calls of a
// function-like macro of two arguments.
generated_header macro_call_lines(size_t count, size_t length);

// count #if lines whose expressions are about length characters long.
generated_header long_if_lines(size_t count, size_t length);

// count definitions, each continued over five physical lines.
generated_header continued_definitions(size_t count);

// A chain of macros, each naming the next, count long, names in shuffled
// order; then a line that expands the first one.
generated_header macro_chain(size_t count);

// The same chain with short names, C0 naming C1 and so on, defined in the
// given order of their indexes (ascending is the chain's own order, the way
// people write one by hand); then the line "C0".
generated_header short_macro_chain(size_t count, name_order order);

// The files of an include chain: "chain0.h" includes "chain1.h" and so on,
// 17 files (the top-level header and 16 nested ones), each with
// defines_per_file definitions. First of each pair: the file name.
std::vector<std::pair<std::string, std::string>> include_chain(size_t defines_per_file,
                                                               size_t* macros);

// A fuse map in which every term of every output is live and holds every
// input in one form or the other: the most text the writer can produce.
std::string dense_fuse_map();

// Writes text to the named file; false when it cannot.
bool write_file(const std::string& name, const std::string& text);
