// Benchmarks of jedconv's replacement with its proof, and of --compare,
// against the plain conversion of the same file, on the largest designs:
// every row live with eight literals, over all the array's inputs, as a
// PAL16R4 (registers and enable terms), a GAL16V8 in registered mode (64
// rows over 16 inputs) and a PAL22V10 (132 rows over 22 inputs, its reset
// and preset rows too, half its cells registered). Each is timed in memory (the conversion
// alone) and as a whole run of the program, which is what a user waits for.
// The goal: -g with its proof, and --compare, within 1.5 times the plain
// conversion.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/quiet_run.h"
#include "devices/equivalence.h"
#include "devices/test_fuses.h"
#include "jedec/fuse_map.h"
#include "jedconv/convert.h"

using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::find_device;
using fusekit::devices::first_difference;
using fusekit::devices::logic_difference;
using fusekit::devices::logic_of;
using fusekit::devices::mode_fuses;
using fusekit::devices::NO_DIFFERENCE;
using fusekit::devices::put_row;
using fusekit::devices::set_cell;
using fusekit::devices::variable;
using fusekit::devices::VARIABLE_PIN;

using fusekit::problem;
using fusekit::problems;
using fusekit::jedconv::convert;
using fusekit::jedconv::device_file;
using fusekit::jedconv::read_device_file;
using fusekit::jedec::map_of_fuses;

namespace {

// Every row of the design live: eight distinct array inputs a row, each in a
// random form. A device of one mode (a PAL16R4, a PAL22V10) has its cells'
// config fuses in turns (a 22V10's cells registered and combinational) and
// its polarity fuses random; a GAL16V8's cells stay at its mode's first
// setting (registered).
std::vector<uint8_t> largest_design(const device& dev, const std::string& mode_name)
{
    std::mt19937 random(2026);
    std::vector<uint8_t> fuses = mode_fuses(dev, mode_name);
    if (dev.modes.size() == 1) {
        std::mt19937 cells(7);
        for (size_t i = 0; i < dev.modes[0].cells.size(); ++i)
            set_cell(dev, &fuses, dev.modes[0].cells[i].pin, static_cast<int>(i % 2), static_cast<int>(cells() % 2));
    }
    const device_logic logic = logic_of(dev, fuses);
    for (int row = 0; row < dev.rows; ++row) {
        std::vector<size_t> inputs(logic.inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            inputs[i] = i;
        std::shuffle(inputs.begin(), inputs.end(), random);
        std::string text;
        for (size_t k = 0; k < 8; ++k) {
            const variable& v = logic.inputs[inputs[k]].var;
            text += std::string(k ? " " : "") + (random() % 2 ? "~" : "") +
                    (v.kind == VARIABLE_PIN ? "" : "r") + std::to_string(v.pin);
        }
        put_row(dev, &fuses, row, text);
    }
    return fuses;
}

struct bench_files {
    std::string dir;
    std::string source;  // the design's JEDEC file
    std::string gal;     // its replacement's JEDEC file
    std::string source_text;
    const device* dev;
};

std::string converted(const std::string& input, const device* dev, bool to_gal)
{
    std::string output;
    problems warnings;
    problem error;
    if (!convert(input, dev, to_gal, &output, &warnings, &error)) {
        std::fprintf(stderr, "jedconv_bench: %s\n", error.what.c_str());
        std::exit(1);
    }
    return output;
}

// The device of a benchmark's name; a name no device has ends the run.
const device& bench_device(const std::string& name)
{
    const device* found = find_device(name);
    if (!found) {
        std::fprintf(stderr, "jedconv_bench: no device is named '%s'\n", name.c_str());
        std::exit(2);
    }
    return *found;
}

// The files of a design, written once per process in a scratch directory;
// one handler at exit removes every such directory.
const bench_files& files_of(const std::string& device_name, const std::string& mode)
{
    static std::vector<bench_files*> made;
    for (bench_files* one : made)
        if (one->dev->name == device_name)
            return *one;
    bench_files* f = new bench_files;
    char pattern[] = "/tmp/jedconv_bench.XXXXXX";
    f->dir = mkdtemp(pattern);
    f->dev = &bench_device(device_name);
    std::vector<uint8_t> fuses = largest_design(*f->dev, mode);
    std::string map = map_of_fuses(fuses);
    f->source_text = converted(map, f->dev, false);
    f->source = f->dir + "/source.jed";
    f->gal = f->dir + "/gal.jed";
    std::ofstream(f->source, std::ios::binary) << f->source_text;
    std::ofstream(f->gal, std::ios::binary) << converted(f->source_text, f->dev, true);
    if (made.empty())
        std::atexit([] {
            for (bench_files* one : made)
                std::system(("rm -rf '" + one->dir + "'").c_str());
        });
    made.push_back(f);
    return *f;
}

void in_memory_convert(benchmark::State& state, const char* device, const char* mode)
{
    const bench_files& f = files_of(device, mode);
    for (auto _ : state)
        benchmark::DoNotOptimize(converted(f.source_text, f.dev, false));
}

void in_memory_replace(benchmark::State& state, const char* device, const char* mode)
{
    const bench_files& f = files_of(device, mode);
    for (auto _ : state)
        benchmark::DoNotOptimize(converted(f.source_text, f.dev, true));
}

void in_memory_compare(benchmark::State& state, const char* device, const char* mode)
{
    const bench_files& f = files_of(device, mode);
    std::ifstream stream(f.gal, std::ios::binary);
    std::string gal_text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        device_file a, b;
        problems warnings;
        problem error;
        read_device_file(f.source_text, f.dev, &a, &warnings, &error);
        read_device_file(gal_text, &bench_device(f.dev->replacement), &b, &warnings, &error);
        logic_difference d = first_difference(a.logic, b.logic);
        if (d.kind != NO_DIFFERENCE)
            state.SkipWithError("the replacement differs");
        benchmark::DoNotOptimize(d);
    }
}

// Runs jedconv once with args, its output to /dev/null where it prints.
void run_jedconv(benchmark::State& state, const std::vector<std::string>& args)
{
    if (!run_quietly(JEDCONV_PATH, args))
        state.SkipWithError("jedconv failed");
}

void run_convert(benchmark::State& state, const char* device, const char* mode)
{
    const bench_files& f = files_of(device, mode);
    for (auto _ : state)
        run_jedconv(state, {"--device=" + f.dev->name, f.source, f.dir + "/map.bin"});
}

void run_replace(benchmark::State& state, const char* device, const char* mode)
{
    const bench_files& f = files_of(device, mode);
    for (auto _ : state)
        run_jedconv(state, {"--device=" + f.dev->name, "-g", f.source, f.dir + "/out.jed"});
}

void run_compare(benchmark::State& state, const char* device, const char* mode)
{
    const bench_files& f = files_of(device, mode);
    for (auto _ : state)
        run_jedconv(state, {"--compare", "--device=" + f.dev->name, f.source, f.gal});
}

}  // namespace

BENCHMARK_CAPTURE(in_memory_convert, PAL16R4, "PAL16R4", "");
BENCHMARK_CAPTURE(in_memory_replace, PAL16R4, "PAL16R4", "");
BENCHMARK_CAPTURE(in_memory_compare, PAL16R4, "PAL16R4", "");
BENCHMARK_CAPTURE(in_memory_convert, GAL16V8, "GAL16V8", "registered");
BENCHMARK_CAPTURE(in_memory_replace, GAL16V8, "GAL16V8", "registered");
BENCHMARK_CAPTURE(in_memory_compare, GAL16V8, "GAL16V8", "registered");
BENCHMARK_CAPTURE(run_convert, PAL16R4, "PAL16R4", "")->UseRealTime();
BENCHMARK_CAPTURE(run_replace, PAL16R4, "PAL16R4", "")->UseRealTime();
BENCHMARK_CAPTURE(run_compare, PAL16R4, "PAL16R4", "")->UseRealTime();
BENCHMARK_CAPTURE(run_convert, GAL16V8, "GAL16V8", "registered")->UseRealTime();
BENCHMARK_CAPTURE(run_replace, GAL16V8, "GAL16V8", "registered")->UseRealTime();
BENCHMARK_CAPTURE(run_compare, GAL16V8, "GAL16V8", "registered")->UseRealTime();
BENCHMARK_CAPTURE(in_memory_convert, PAL22V10, "PAL22V10", "");
BENCHMARK_CAPTURE(in_memory_replace, PAL22V10, "PAL22V10", "");
BENCHMARK_CAPTURE(in_memory_compare, PAL22V10, "PAL22V10", "");
BENCHMARK_CAPTURE(run_convert, PAL22V10, "PAL22V10", "")->UseRealTime();
BENCHMARK_CAPTURE(run_replace, PAL22V10, "PAL22V10", "")->UseRealTime();
BENCHMARK_CAPTURE(run_compare, PAL22V10, "PAL22V10", "")->UseRealTime();
