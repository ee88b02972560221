// Benchmarks of the minimizer: the term counts of the exact minimizer and of
// the heuristic alone on the pinned functions (counters: `exact`, its
// products, `minimum` 1 where the search settled it, `heuristic`, the
// heuristic's products), and the time to minimize the large tables, a sum
// and its complement, with the proof.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/minimize_inputs.h"
#include "minimize/minimize.h"

using fusekit::minimize::function_table;
using fusekit::minimize::minimize_options;
using fusekit::minimize::minimize_table;
using fusekit::minimize::minimized;

namespace {

void term_counts(benchmark::State& state, const function_table& table)
{
    minimize_options heuristic;
    heuristic.exact_variables = 0;
    minimized guess, exact;
    bool proven = minimize_table(table, &guess, nullptr, heuristic);
    for (auto _ : state) {
        proven = minimize_table(table, &exact, nullptr) && proven;
        benchmark::DoNotOptimize(exact.terms.data());
    }
    if (!proven)
        state.SkipWithError("a result was not proven");
    state.counters["exact"] = static_cast<double>(exact.terms.size());
    state.counters["minimum"] = exact.minimum ? 1 : 0;
    state.counters["heuristic"] = static_cast<double>(guess.terms.size());
}

void large_table(benchmark::State& state, int inputs, bool complement)
{
    function_table table = large_design_table(inputs);
    minimize_options options;
    options.complement = complement;
    minimized result;
    bool proven = true;
    for (auto _ : state) {
        proven = minimize_table(table, &result, nullptr, options) && proven;
        benchmark::DoNotOptimize(result.terms.data());
    }
    if (!proven)
        state.SkipWithError("the result was not proven");
    state.counters["terms"] = static_cast<double>(result.terms.size());
}

}  // namespace

int main(int argc, char** argv)
{
    for (const pinned_function& f : pinned_functions())
        benchmark::RegisterBenchmark(("BM_TermCounts/" + f.name).c_str(), term_counts, f.table)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    for (int inputs : {16, 21}) {
        std::string name = "BM_LargeTable/" + std::to_string(inputs);
        benchmark::RegisterBenchmark(name.c_str(), large_table, inputs, false)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/complement").c_str(), large_table, inputs, true)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
