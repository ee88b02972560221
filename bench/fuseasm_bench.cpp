// Benchmarks of fuseasm, whole runs against jedconv's plain conversion of
// the file each writes: the largest shipped example (the PAL22V10 DRAM
// controller, 80 lines through its header), and a PAL22V10 design whose
// first cell is given 64 terms over ten inputs that the minimizer must
// bring to 8 before they fit the cell's rows. Each run reads its equations
// through the preprocessor, fits them, proves the fuses and writes the file;
// the conversion reads that file and writes its map. The goal: assembling
// within twice the conversion's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/quiet_run.h"

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The odd parity of pins 2-5 with pin 6 high: eight products of five
// literals that no two merge, each written out over pins 7-9 in all eight
// forms, so that 64 lines stand for the 8 terms that are the minimum, and
// fill the 8 rows of the cell on pin 23. The other cells are empty.
std::string minimization_design()
{
    std::string text;
    for (int t = 0; t < 16; ++t) {
        int ones = (t & 1) + ((t >> 1) & 1) + ((t >> 2) & 1) + ((t >> 3) & 1);
        if (ones % 2 == 0)
            continue;
        std::string own;
        for (int k = 0; k < 4; ++k)
            own += std::string((t >> k) & 1 ? "" : "~") + std::to_string(2 + k) + " ";
        own += "6";
        for (int e = 0; e < 8; ++e) {
            std::string line = "~23 := " + own;
            for (int k = 0; k < 3; ++k)
                line += std::string(" ") + ((e >> k) & 1 ? "" : "~") + std::to_string(7 + k);
            text += line + "\n";
        }
    }
    return text;
}

struct bench_dir {
    std::string path;
};

// A scratch directory made the working directory once, holding the largest
// example with its header and the design that needs minimization; each
// assembled once, so that the conversion has its file.
const bench_dir& files()
{
    static bench_dir* made = nullptr;
    if (made)
        return *made;
    made = new bench_dir;
    char pattern[] = "/tmp/fuseasm_bench.XXXXXX";
    made->path = mkdtemp(pattern);
    const std::string examples = SOURCE_DIR "/examples/";
    std::ofstream(made->path + "/dram_pal22v10.eqn") << read_file(examples + "dram_pal22v10.eqn");
    std::ofstream(made->path + "/dram_pal22v10.h") << read_file(examples + "dram_pal22v10.h");
    std::ofstream(made->path + "/minimize.eqn") << minimization_design();
    if (chdir(made->path.c_str()) != 0 ||
        !run_quietly(FUSEASM_PATH, {"--device=PAL22V10", "dram_pal22v10.eqn", "dram.jed"}) ||
        !run_quietly(FUSEASM_PATH, {"--device=PAL22V10", "minimize.eqn", "minimize.jed"})) {
        std::fprintf(stderr, "fuseasm_bench: the designs do not assemble in %s\n", made->path.c_str());
        std::exit(1);
    }
    std::atexit([] { std::system(("rm -rf '" + made->path + "'").c_str()); });
    return *made;
}

void assemble_example(benchmark::State& state)
{
    files();
    for (auto _ : state)
        if (!run_quietly(FUSEASM_PATH, {"--device=PAL22V10", "dram_pal22v10.eqn", "out.jed"}))
            state.SkipWithError("fuseasm failed");
}

void convert_example(benchmark::State& state)
{
    files();
    for (auto _ : state)
        if (!run_quietly(JEDCONV_PATH, {"--device=PAL22V10", "dram.jed", "out.bin"}))
            state.SkipWithError("jedconv failed");
}

void assemble_minimized(benchmark::State& state)
{
    files();
    for (auto _ : state)
        if (!run_quietly(FUSEASM_PATH, {"--device=PAL22V10", "minimize.eqn", "out.jed"}))
            state.SkipWithError("fuseasm failed");
}

void convert_minimized(benchmark::State& state)
{
    files();
    for (auto _ : state)
        if (!run_quietly(JEDCONV_PATH, {"--device=PAL22V10", "minimize.jed", "out.bin"}))
            state.SkipWithError("jedconv failed");
}

}  // namespace

BENCHMARK(convert_example)->UseRealTime();
BENCHMARK(assemble_example)->UseRealTime();
BENCHMARK(convert_minimized)->UseRealTime();
BENCHMARK(assemble_minimized)->UseRealTime();
