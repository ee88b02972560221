// make_bench_header: writes one of the benchmarks' generated headers to a
// file, so whole runs of fusedec can be timed on the very same input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_inputs.h"

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "random") != 0 && std::strcmp(argv[1], "ascending") != 0)) {
        std::fprintf(stderr, "usage: make_bench_header random|ascending <definitions> <file>\n");
        return 2;
    }
    const size_t count = std::strtoul(argv[2], nullptr, 10);
    const generated_header header = object_defines(count, std::strcmp(argv[1], "random") == 0);
    if (!write_file(argv[3], header.text)) {
        std::fprintf(stderr, "make_bench_header: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
