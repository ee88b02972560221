// The loop around each header benchmark: inputs written once into a scratch
// directory, a check run whose messages are caught from standard output, and
// the timed reads with fusedec's state reset in between.
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <fcntl.h>
#include <unistd.h>

#include "fusedec/frontend/header_pins.h"
#include "fusedec/frontend/signal_names.h"
#include "fusedec/preproc/directives.h"
#include "fusedec/preproc/macro_defs.h"

namespace {

// The scratch directory, removed with everything in it when the process ends.
struct bench_dir {
    std::filesystem::path path;

    bench_dir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fusedec-bench-XXXXXX";
        if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
            std::perror("fusedec_bench: scratch directory");
            std::exit(1);
        }
        path = pattern;
    }
    ~bench_dir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The reset frees every record of the table. The C library's allocator
// merges such freed pieces on the next large request, which in the timed run
// would be the walk's array or the table's slots: a cost a fresh process
// never pays. One large request here, outside the timing, has it done.
void settle_heap()
{
    // Written through, so that the request is not optimised away.
    volatile char* large = static_cast<volatile char*>(std::malloc(64 * 1024));
    if (large)
        large[0] = 0;
    std::free(const_cast<char*>(large));
}

size_t macros_seen = 0;

int16_t count_macro(const char*, const char*, int16_t)
{
    ++macros_seen;
    return 0;
}

// What a check run found out about a header, kept so each input is made,
// written and checked once per process.
struct checked_input {
    size_t lines = 0;
    size_t bytes = 0;
    std::string top_name;  // the file fusedec is given
    std::string fault;     // empty when the header reads as promised
};

std::map<std::string, checked_input> checked_inputs;

size_t line_count(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

checked_input check_files(const std::vector<std::pair<std::string, std::string>>& files, size_t macros)
{
    checked_input input;
    input.top_name = files.front().first;
    for (const auto& [name, text] : files) {
        if (!write_file(name, text)) {
            input.fault = "cannot write " + name;
            return input;
        }
        input.lines += line_count(text);
        input.bytes += text.size();
    }
    size_t found = 0;
    const std::string messages = check_header_run(files.front().first, &found);
    if (!messages.empty())
        input.fault = "the header prints messages: " + messages.substr(0, 200);
    else if (found != macros)
        input.fault = "the header defines " + std::to_string(found) + " macros, not " + std::to_string(macros);
    return input;
}

void run_timed(benchmark::State& state, const checked_input& input, int64_t n)
{
    const char* name = input.top_name.c_str();
    if (!input.fault.empty()) {
        state.SkipWithError(input.fault.c_str());
        return;
    }
    settle_heap();  // after the check run's reset
    for (auto _ : state) {
        load_define_file(name);
        state.PauseTiming();
        reset_fusedec();
        settle_heap();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<int64_t>(state.iterations());
    state.SetItemsProcessed(iterations * static_cast<int64_t>(input.lines));
    state.SetBytesProcessed(iterations * static_cast<int64_t>(input.bytes));
    state.counters["time_per_line"] = benchmark::Counter(
        static_cast<double>(input.lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
}

}  // namespace

void enter_bench_dir()
{
    static bench_dir dir;
}

void reset_fusedec()
{
    free_signal_names();
    pp_reset();
}

// fusedec's own hook does nothing with a pragma; neither does the benchmark's.
void pp_pragma(const char*) {}

std::string check_header_run(const std::string& name, size_t* macros)
{
    // Standard output goes to a file for the run, so its messages can be read.
    static const char capture_name[] = "check_messages.txt";
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int capture = open(capture_name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (saved < 0 || capture < 0 || dup2(capture, STDOUT_FILENO) < 0)
        return "cannot catch standard output";
    close(capture);
    load_define_file(name.c_str());
    macros_seen = 0;
    pp_for_each_macro(count_macro);
    *macros = macros_seen;
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    reset_fusedec();
    std::ifstream in(capture_name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void time_header(benchmark::State& state, const std::string& name,
                 const std::function<generated_header()>& make, int64_t n)
{
    enter_bench_dir();
    auto found = checked_inputs.find(name);
    if (found == checked_inputs.end()) {
        generated_header header = make();
        found = checked_inputs.emplace(name, check_files({{name, header.text}}, header.macros)).first;
    }
    run_timed(state, found->second, n);
}

void time_header_files(benchmark::State& state,
                       const std::function<std::vector<std::pair<std::string, std::string>>(size_t*)>& make,
                       int64_t n)
{
    enter_bench_dir();
    // The files of different sizes share their names, so they are made,
    // written and checked again whenever the size changes.
    static int64_t written_n = -1;
    static checked_input input;
    if (written_n != n) {
        size_t macros = 0;
        const auto files = make(&macros);
        input = check_files(files, macros);
        written_n = n;
    }
    run_timed(state, input, n);
}
