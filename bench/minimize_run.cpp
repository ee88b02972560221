// One whole run of the minimizer on a large pinned table, for the time and
// the peak memory that a program built on it starts from:
//   minimize_run <inputs> [complement]
// prints the products found, the milliseconds the minimization took with
// its proof, and the process's peak resident set in KiB before and after it:
// the difference is what the minimizer itself took beyond the table.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#include "bench/minimize_inputs.h"
#include "minimize/minimize.h"

using fusekit::minimize::function_table;
using fusekit::minimize::minimize_options;
using fusekit::minimize::minimize_table;
using fusekit::minimize::minimized;
using fusekit::minimize::table_max_variables;

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "complement") != 0)) {
        std::fprintf(stderr, "usage: minimize_run <inputs> [complement]\n");
        return 2;
    }
    int inputs = std::atoi(argv[1]);
    if (inputs < 6 || inputs > table_max_variables) {
        std::fprintf(stderr, "minimize_run: inputs must be 6 to %d\n", table_max_variables);
        return 2;
    }
    function_table table = large_design_table(inputs);
    minimize_options options;
    options.complement = argc == 3;
    struct rusage before;
    getrusage(RUSAGE_SELF, &before);
    auto start = std::chrono::steady_clock::now();
    minimized result;
    fusekit::problem why;
    bool proven = minimize_table(table, &result, &why, options);
    auto end = std::chrono::steady_clock::now();
    if (!proven) {
        std::fprintf(stderr, "minimize_run: %s\n", why.what.c_str());
        return 1;
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d inputs: %zu products, %.1f ms, peak %ld KiB (%ld KiB before)\n", inputs, result.terms.size(),
                std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss, before.ru_maxrss);
    return 0;
}
