// Scratch directory and file helpers of the fuzz targets.
#include "fuzz/fuzz_support.h"
#include "fusedec/preproc/pp_limits.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

std::string scratch_path;
std::string scratch_prefix;  // "fusekit_<purpose>_": the name up to the owner's pid
int scratch_fd = -1;
int previous_fd = -1;
std::set<std::string> scratch_files;

// Removes a scratch directory with the files in it (the targets write no
// folders), whatever their names.
void remove_dir_and_files(const std::string& path)
{
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                unlinkat(dirfd(dir), entry->d_name, 0);
        closedir(dir);
    }
    rmdir(path.c_str());
}

// A process that ends without its exit handlers (a timeout, a crash, a job
// of -fork stopped by its parent) leaves its scratch directory behind. Each
// directory is named after the process that made it, which holds a lock on
// it while it lives, so the next process of the same target removes those
// whose owner is gone: no such process, and the lock free (a process of that
// number in another pid namespace keeps its directory).
void remove_abandoned_scratch_dirs()
{
    DIR* tmp = opendir("/tmp");
    if (!tmp)
        return;
    while (dirent* entry = readdir(tmp)) {
        const std::string name = entry->d_name;
        if (name.compare(0, scratch_prefix.size(), scratch_prefix) != 0)
            continue;
        char* end = nullptr;
        const long owner = std::strtol(name.c_str() + scratch_prefix.size(), &end, 10);
        if (owner <= 0 || *end != '_' || std::strlen(end) != 7 || owner == getpid())
            continue;
        if (kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = "/tmp/" + name;
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            remove_dir_and_files(path);
        close(fd);
    }
    closedir(tmp);
}

void remove_scratch()
{
    for (const std::string& name : scratch_files)
        unlink((scratch_path + "/" + name).c_str());
    rmdir(scratch_path.c_str());
    // The parent of -fork jobs ends after them: what they left goes now.
    remove_abandoned_scratch_dirs();
}

// The arguments as rewritten; they live as long as the process, since
// libFuzzer keeps pointers into them.
std::vector<std::string> kept_arguments;
std::vector<char*> kept_argv;

std::string absolute_from(const std::string& base, const std::string& path)
{
    return path.empty() || path[0] == '/' ? path : base + "/" + path;
}

void make_artifact_paths_absolute(int* argc, char*** argv)
{
    char* cwd = getcwd(nullptr, 0);
    const std::string base = cwd ? cwd : ".";
    std::free(cwd);
    static const char* const path_flags[] = {"-artifact_prefix=", "-exact_artifact_path="};
    bool has_artifact_prefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        for (const char* flag : path_flags) {
            const size_t length = std::strlen(flag);
            if (i > 0 && arg.compare(0, length, flag) == 0) {
                arg = flag + absolute_from(base, arg.substr(length));
                has_artifact_prefix |= std::strcmp(flag, "-artifact_prefix=") == 0;
            }
        }
        kept_arguments.push_back(arg);
    }
    if (!has_artifact_prefix)
        kept_arguments.push_back("-artifact_prefix=" + base + "/");
    for (std::string& arg : kept_arguments)
        kept_argv.push_back(&arg[0]);
    kept_argv.push_back(nullptr);
    // argv[0] stays the very pointer libFuzzer gave, as it requires.
    kept_argv[0] = (*argv)[0];
    *argc = static_cast<int>(kept_arguments.size());
    *argv = kept_argv.data();
}

}  // namespace

void prepare_scratch_dir(const char* purpose, int* argc, char*** argv)
{
    make_artifact_paths_absolute(argc, argv);
    scratch_prefix = std::string("fusekit_") + purpose + "_";
    remove_abandoned_scratch_dirs();
    std::string pattern = "/tmp/" + scratch_prefix + std::to_string(getpid()) + "_XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        std::perror("scratch directory");
        std::abort();
    }
    scratch_path = pattern;
    scratch_fd = open(scratch_path.c_str(), O_RDONLY | O_DIRECTORY);
    previous_fd = open(".", O_RDONLY | O_DIRECTORY);
    if (scratch_fd < 0 || previous_fd < 0 || flock(scratch_fd, LOCK_EX) != 0) {
        std::perror("scratch directory");
        std::abort();
    }
    std::atexit(remove_scratch);
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::perror("/dev/null");
        std::abort();
    }
}

in_scratch_dir::in_scratch_dir()
{
    if (fchdir(scratch_fd) != 0)
        property_failed("cannot enter the scratch directory");
}

in_scratch_dir::~in_scratch_dir()
{
    if (fchdir(previous_fd) != 0)
        std::perror("cannot return from the scratch directory");
}

void write_scratch_file(const std::string& name, const uint8_t* data, size_t size)
{
    scratch_files.insert(name);
    const std::string path = scratch_path + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(path.c_str());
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

bool may_nest_too_deeply(const uint8_t* data, size_t size)
{
    int opening_words = 0;
    for (size_t i = 0; i + 1 < size; ++i)
        if (data[i] == 'i' && data[i + 1] == 'f')
            ++opening_words;
    return opening_words > COND_LIMIT;
}

void property_failed(const char* what)
{
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}
