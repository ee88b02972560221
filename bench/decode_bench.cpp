// Benchmarks of the fuse-map side of fusedec: reading the 2048-byte map and
// writing its equations, with numbered and with named pins, and the whole
// run on the shipped example. The rate is bytes of equation text per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "bench/bench_inputs.h"
#include "bench/bench_support.h"
#include "fusedec/frontend/equations.h"
#include "fusedec/frontend/fuse_map.h"
#include "fusedec/frontend/header_pins.h"
#include "fusedec/frontend/signal_names.h"

namespace {

const std::string example_header = std::string(SOURCE_DIR) + "/examples/decoder.h";
const std::string example_map = std::string(SOURCE_DIR) + "/examples/decoder.bin";

// The size of the text write_equations gives for the map with the pin names
// now stored; the equations are written to a file once to measure it.
int64_t equation_bytes(const std::string& map, const char* header_name)
{
    read_fuse_map(map.c_str());
    write_equations("equations.txt", header_name);
    struct stat info;
    return stat("equations.txt", &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

// Times reading the map and writing its equations to /dev/null. With
// header_name set, the pins carry the example header's names.
void time_decode(benchmark::State& state, const std::string& map, const char* header_name)
{
    enter_bench_dir();
    reset_fusedec();
    if (header_name)
        load_define_file(header_name);
    const int64_t bytes = equation_bytes(map, header_name);
    if (bytes == 0) {
        state.SkipWithError("no equations written");
        reset_fusedec();
        return;
    }
    for (auto _ : state) {
        read_fuse_map(map.c_str());
        write_equations("/dev/null", header_name);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    reset_fusedec();
}

void BM_DecodeExampleNumbered(benchmark::State& state) { time_decode(state, example_map, nullptr); }
BENCHMARK(BM_DecodeExampleNumbered);

void BM_DecodeExampleNamed(benchmark::State& state)
{
    time_decode(state, example_map, example_header.c_str());
}
BENCHMARK(BM_DecodeExampleNamed);

// Every term of every output live, with all 16 inputs: the longest text.
void BM_DecodeDenseNamed(benchmark::State& state)
{
    enter_bench_dir();
    if (!write_file("dense.bin", dense_fuse_map())) {
        state.SkipWithError("cannot write dense.bin");
        return;
    }
    time_decode(state, "dense.bin", example_header.c_str());
}
BENCHMARK(BM_DecodeDenseNamed);

// The whole of a run as main does it: header, map, equations, names freed.
void BM_ExampleRun(benchmark::State& state)
{
    enter_bench_dir();
    reset_fusedec();
    for (auto _ : state) {
        load_define_file(example_header.c_str());
        read_fuse_map(example_map.c_str());
        write_equations("/dev/null", example_header.c_str());
        free_signal_names();
        state.PauseTiming();
        reset_fusedec();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExampleRun);

}  // namespace
