// Benchmarks of reading headers as fusedec does (load_define_file: the whole
// preprocessor, then the pin-name walk). Each family runs over growing sizes
// and fits the growth; the rates are lines and bytes of header per second.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_inputs.h"
#include "bench/bench_support.h"

namespace {

std::string sized_name(const char* stem, int64_t n, int64_t m = -1)
{
    std::string name = std::string(stem) + "_" + std::to_string(n);
    if (m >= 0)
        name += "_" + std::to_string(m);
    return name + ".h";
}

// A register map of object-like definitions, its names in the given order.
void time_object_defines(benchmark::State& state, const char* stem, name_order order)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name(stem, state.range(0)), [n, order] { return object_defines(n, order); },
                state.range(0));
}

// Shuffled names: the macro table stays a shallow tree.
void BM_ObjectDefinesRandom(benchmark::State& state)
{
    time_object_defines(state, "objects_random", name_order::shuffled);
}
BENCHMARK(BM_ObjectDefinesRandom)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// Ascending names: every name sorts after all before it, so the unbalanced
// table is one chain of right links.
void BM_ObjectDefinesAscending(benchmark::State& state)
{
    time_object_defines(state, "objects_ascending", name_order::ascending);
}
BENCHMARK(BM_ObjectDefinesAscending)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// Descending names: one chain of left links.
void BM_ObjectDefinesDescending(benchmark::State& state)
{
    time_object_defines(state, "objects_descending", name_order::descending);
}
BENCHMARK(BM_ObjectDefinesDescending)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// Blocks of 1,000 ascending names, the blocks in shuffled order: a chain per
// block, as hand-kept headers with one block per peripheral give.
void BM_ObjectDefinesSortedBlocks(benchmark::State& state)
{
    time_object_defines(state, "objects_blocks", name_order::sorted_blocks);
}
BENCHMARK(BM_ObjectDefinesSortedBlocks)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// Two ascending runs, PIN_n and REG_n, defined alternately: each new name
// goes to the end of the other run's last place but one.
void BM_ObjectDefinesInterleaved(benchmark::State& state)
{
    time_object_defines(state, "objects_interleaved", name_order::interleaved);
}
BENCHMARK(BM_ObjectDefinesInterleaved)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// Ascending definitions, then an #ifdef of each: lookups in the order the
// names were defined.
void BM_DefinesThenIfdefs(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("defines_ifdefs", state.range(0)), [n] { return defines_then_ifdefs(n); },
                state.range(0));
}
BENCHMARK(BM_DefinesThenIfdefs)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// Shuffled definitions, then a use of each (#ifdef, defined() and the value
// in #if, an ordinary line) in another order: lookups all over a large table.
void BM_DefinesThenUses(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("defines_uses", state.range(0)), [n] { return defines_then_uses(n); },
                state.range(0));
}
BENCHMARK(BM_DefinesThenUses)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_FunctionMacroCalls(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("function_calls", state.range(0)), [n] { return function_macro_calls(n); },
                state.range(0));
}
BENCHMARK(BM_FunctionMacroCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_IfExpressions(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("if_expressions", state.range(0)), [n] { return if_expressions(n); },
                state.range(0));
}
BENCHMARK(BM_IfExpressions)->Arg(100)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_DeepActiveNesting(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("deep_active", state.range(0)), [n] { return deep_active_nesting(n); },
                state.range(0));
}
BENCHMARK(BM_DeepActiveNesting)->Arg(100)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_DeepSkippedNesting(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("deep_skipped", state.range(0)), [n] { return deep_skipped_nesting(n); },
                state.range(0));
}
BENCHMARK(BM_DeepSkippedNesting)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_WideElifChain(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("wide_elif", state.range(0)), [n] { return wide_elif_chain(n); }, state.range(0));
}
BENCHMARK(BM_WideElifChain)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ContinuedDefinitions(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("continued", state.range(0)), [n] { return continued_definitions(n); },
                state.range(0));
}
BENCHMARK(BM_ContinuedDefinitions)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// A chain of macros each naming the next, expanded from its first link: the
// expansion is as deep as the chain is long.
void BM_MacroChain(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header(state, sized_name("macro_chain", state.range(0)), [n] { return macro_chain(n); }, state.range(0));
}
BENCHMARK(BM_MacroChain)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

// 17 files, each including the next, with n definitions in each.
void BM_IncludeChain(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    time_header_files(state, [n](size_t* macros) { return include_chain(n, macros); }, state.range(0));
}
BENCHMARK(BM_IncludeChain)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

// Line length against the cost per byte: about 1 MB of header whatever the
// length, so a flat bytes_per_second shows work linear in the line length.
constexpr int64_t BYTES_PER_RUN = 1 << 20;

void BM_CommentedLines(benchmark::State& state)
{
    const auto length = static_cast<size_t>(state.range(0));
    const size_t count = BYTES_PER_RUN / (length + 1);
    time_header(state, sized_name("commented", state.range(0)), [=] { return commented_lines(count, length); },
                state.range(0));
}
BENCHMARK(BM_CommentedLines)->Arg(64)->Arg(256)->Arg(1022)->Unit(benchmark::kMillisecond);

void BM_MacroCallLines(benchmark::State& state)
{
    const auto length = static_cast<size_t>(state.range(0));
    const size_t count = BYTES_PER_RUN / (length + 1);
    time_header(state, sized_name("call_lines", state.range(0)), [=] { return macro_call_lines(count, length); },
                state.range(0));
}
BENCHMARK(BM_MacroCallLines)->Arg(64)->Arg(256)->Arg(1022)->Unit(benchmark::kMillisecond);

void BM_LongIfLines(benchmark::State& state)
{
    const auto length = static_cast<size_t>(state.range(0));
    const size_t count = BYTES_PER_RUN / (length + 8);
    time_header(state, sized_name("if_lines", state.range(0)), [=] { return long_if_lines(count, length); },
                state.range(0));
}
BENCHMARK(BM_LongIfLines)->Arg(64)->Arg(256)->Arg(1022)->Unit(benchmark::kMillisecond);

}  // namespace
