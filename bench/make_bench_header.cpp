// make_bench_header: writes one of the benchmarks' generated headers to a
// file, so whole runs of fusedec can be timed or profiled on the very same
// input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_inputs.h"

namespace {

// make takes nothing but the count, so one plain pointer type serves every row; a generator with a
// further parameter is wrapped in a lambda that fixes it.
struct header_kind {
    const char* name;
    generated_header (*make)(size_t count);
};

// Names must be unique, as main stops at the first match. The lambdas capture nothing, which lets
// them convert to function pointers. The last three fix the line length at 1022, so the count sets
// only how many lines there are.
const header_kind kinds[] = {
    {"random", [](size_t n) { return object_defines(n, name_order::shuffled); }},
    {"ascending", [](size_t n) { return object_defines(n, name_order::ascending); }},
    {"descending", [](size_t n) { return object_defines(n, name_order::descending); }},
    {"blocks", [](size_t n) { return object_defines(n, name_order::sorted_blocks); }},
    {"interleaved", [](size_t n) { return object_defines(n, name_order::interleaved); }},
    {"ifdefs", defines_then_ifdefs},
    {"uses", defines_then_uses},
    {"calls", function_macro_calls},
    {"ifs", if_expressions},
    {"deep", deep_active_nesting},
    {"skipped", deep_skipped_nesting},
    {"elif", wide_elif_chain},
    {"continued", continued_definitions},
    {"chain", macro_chain},
    {"short-chain", [](size_t n) { return short_macro_chain(n, name_order::ascending); }},
    {"short-chain-descending", [](size_t n) { return short_macro_chain(n, name_order::descending); }},
    {"short-chain-random", [](size_t n) { return short_macro_chain(n, name_order::shuffled); }},
    {"comments", [](size_t n) { return commented_lines(n, 1022); }},
    {"call-lines", [](size_t n) { return macro_call_lines(n, 1022); }},
    {"if-lines", [](size_t n) { return long_if_lines(n, 1022); }},
};

// Lists the kinds straight from the table, so a new row shows up by itself. Its result, 2, tells a
// bad command line from a failed write, which gives 1.
int usage()
{
    std::fprintf(stderr, "usage: make_bench_header <kind> <count> <file>\nkinds:");
    for (const header_kind& kind : kinds)
        std::fprintf(stderr, " %s", kind.name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return usage();
    for (const header_kind& kind : kinds) {
        if (std::strcmp(argv[1], kind.name) != 0)
            continue;
        // strtoul stops at the first character that is no digit: 10k gives 10, and a word gives 0.
        const generated_header header = kind.make(std::strtoul(argv[2], nullptr, 10));
        if (!write_file(argv[3], header.text)) {
            std::fprintf(stderr, "make_bench_header: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    // Reached only when no row has the name given.
    return usage();
}
