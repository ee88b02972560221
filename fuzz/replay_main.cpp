// Runs a fuzz target's inputs without libFuzzer, so that any build (g++ too,
// with or without the sanitizers) can replay the corpus and the inputs kept
// from past faults. Each argument is an input file or a directory of them.
// An input that makes the target fail ends the process as it would end a
// fuzzer run; otherwise the status is 0 and the count of inputs is printed on
// the error stream.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

static std::string absolute(const char* path)
{
    char* resolved = realpath(path, nullptr);
    if (!resolved) {
        std::perror(path);
        std::exit(2);
    }
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// The files of a directory in name order, so that a replay is repeatable.
static void add_inputs(const std::string& path, std::vector<std::string>* inputs)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        std::perror(path.c_str());
        std::exit(2);
    }
    if (!S_ISDIR(info.st_mode)) {
        inputs->push_back(path);
        return;
    }
    DIR* dir = opendir(path.c_str());
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        add_inputs(path + "/" + name, inputs);
}

int main(int argc, char** argv)
{
    // The targets run each input in a scratch directory of their own.
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i)
        add_inputs(absolute(argv[i]), &inputs);
    LLVMFuzzerInitialize(&argc, &argv);
    for (const std::string& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replaying %s\n", input.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs replayed\n", inputs.size());
    return 0;
}
