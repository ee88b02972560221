// Scratch directory and file helpers of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

std::string scratch_path;
std::set<std::string> scratch_files;

void remove_scratch()
{
    for (const std::string& name : scratch_files)
        unlink((scratch_path + "/" + name).c_str());
    rmdir(scratch_path.c_str());
}

// The arguments as rewritten for the new working directory; they live as long
// as the process, since libFuzzer keeps pointers into them.
std::vector<std::string> kept_arguments;
std::vector<char*> kept_argv;

std::string absolute_from(const std::string& base, const std::string& path)
{
    return path.empty() || path[0] == '/' ? path : base + "/" + path;
}

void make_paths_absolute(int* argc, char*** argv)
{
    char* cwd = getcwd(nullptr, 0);
    const std::string base = cwd ? cwd : ".";
    std::free(cwd);
    static const char* const path_flags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
    bool has_artifact_prefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && arg[0] != '-') {
            arg = absolute_from(base, arg);
        } else {
            for (const char* flag : path_flags) {
                const size_t length = std::strlen(flag);
                if (arg.compare(0, length, flag) == 0) {
                    arg = flag + absolute_from(base, arg.substr(length));
                    has_artifact_prefix |= std::strcmp(flag, "-artifact_prefix=") == 0;
                }
            }
        }
        kept_arguments.push_back(arg);
    }
    if (!has_artifact_prefix)
        kept_arguments.push_back("-artifact_prefix=" + base + "/");
    for (std::string& arg : kept_arguments)
        kept_argv.push_back(&arg[0]);
    kept_argv.push_back(nullptr);
    *argc = static_cast<int>(kept_arguments.size());
    *argv = kept_argv.data();
}

}  // namespace

void enter_scratch_dir(const char* purpose, int* argc, char*** argv)
{
    make_paths_absolute(argc, argv);
    std::string pattern = std::string("/tmp/fusekit_") + purpose + "_XXXXXX";
    if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) {
        std::perror("scratch directory");
        std::abort();
    }
    scratch_path = pattern;
    std::atexit(remove_scratch);
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::perror("/dev/null");
        std::abort();
    }
}

void write_scratch_file(const std::string& name, const uint8_t* data, size_t size)
{
    scratch_files.insert(name);
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(name.c_str());
        std::abort();
    }
}

void write_scratch_file(const std::string& name, const std::string& bytes)
{
    write_scratch_file(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void property_failed(const char* what)
{
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}
