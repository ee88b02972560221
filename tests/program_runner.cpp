// Process and file plumbing for the end-to-end tests.
#include "tests/program_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <algorithm>
#include <filesystem>
#include <ftw.h>
#include <grp.h>
#include <sstream>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

// Collects what is left to read from fd, up to 64 KiB at a time, until read reports end of file.
static std::string slurp_fd(int fd)
{
    std::string text;
    char chunk[65536];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0) {
            // A signal may interrupt read before any data arrives, which is no reason to stop.
            // Another error ends the loop, and the text gathered so far is returned.
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    return text;
}

// In the child: standard input empty, the working directory set, then the program.
[[noreturn]] static void exec_in(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& dir)
{
    int in_fd = open("/dev/null", O_RDONLY);
    dup2(in_fd, 0);
    // Statuses 126 and 127 tell a directory that could not be entered from a program that could
    // not be started. _exit ends the child without running exit handlers or flushing stream
    // buffers copied from the test process.
    if (chdir(dir.c_str()) != 0)
        _exit(126);
    // The pointers borrow from program and args, which last until execv replaces the process.
    // execv searches no PATH, and a relative program path is resolved from dir, since chdir came
    // first.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Folds the wait status into one number as a shell does: an exit code stays as it is, and a death
// by signal gives 128 plus its number, so SIGKILL (9) gives 137.
static int wait_for(pid_t child)
{
    int wait_status = 0;
    while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status))
        return 128 + WTERMSIG(wait_status);
    return -1;
}

// Runs program with args in dir, its standard output and error captured in
// files; before the program starts, the child calls prepare (if any) and
// ends with status 125 when that fails.
static run_result run_captured(const std::string& program, const std::vector<std::string>& args,
                               const std::string& dir, const std::string& stdout_path, bool (*prepare)(const void*),
                               const void* prepare_with)
{
    // Both streams go to files, so a program that writes much to each cannot
    // stall on a full pipe.
    char out_template[] = "/tmp/runner_out_XXXXXX";
    char err_template[] = "/tmp/runner_err_XXXXXX";
    // mkstemp writes the chosen name over the X's, so the templates must be writable arrays.
    int out_fd = mkstemp(out_template);
    int err_fd = mkstemp(err_template);
    if (out_fd < 0 || err_fd < 0)
        throw std::runtime_error("cannot make capture files");
    // The files live on through their open descriptors, so nothing stays in /tmp even if the test
    // dies before the end.
    unlink(out_template);
    unlink(err_template);

    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        if (!stdout_path.empty()) {
            // Opened before exec_in changes directory, so a relative path counts from the test's
            // own directory, not from dir. The program's output then goes only there and
            // result.output stays empty.
            int target = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(target, 1);
        } else {
            dup2(out_fd, 1);
        }
        dup2(err_fd, 2);
        // Runs before exec_in, so after become_user the directory is entered and the program
        // started with the new user's rights.
        if (prepare && !prepare(prepare_with))
            _exit(125);
        exec_in(program, args, dir);
    }
    int status = wait_for(child);
    run_result result;
    // The child's descriptors share their file offsets with these, so both stand after the last
    // byte written and must be rewound before reading.
    lseek(out_fd, 0, SEEK_SET);
    lseek(err_fd, 0, SEEK_SET);
    result.output = slurp_fd(out_fd);
    result.errors = slurp_fd(err_fd);
    close(out_fd);
    close(err_fd);
    result.status = status;
    return result;
}

run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& dir, const std::string& stdout_path)
{
    return run_captured(program, args, dir, stdout_path, nullptr, nullptr);
}

// In the child: the file-size limit set and root given up for the user.
static bool become_user(const void* with)
{
    const run_user& user = *static_cast<const run_user*>(with);
    // A negative limit leaves the size unlimited by this call. Only the soft limit changes; the
    // hard one stays as it was.
    if (user.file_limit >= 0) {
        rlimit smaller;
        getrlimit(RLIMIT_FSIZE, &smaller);
        smaller.rlim_cur = static_cast<rlim_t>(user.file_limit);
        if (setrlimit(RLIMIT_FSIZE, &smaller) != 0)
            return false;
    }
    // setuid comes last because giving up root also gives up the right to change groups. The first
    // failure stops the chain and the child ends with 125.
    return setgroups(user.groups.size(), user.groups.data()) == 0 && setgid(user.gid) == 0 &&
           setuid(user.uid) == 0;
}

run_result run_program_as(const run_user& user, const std::string& program, const std::vector<std::string>& args,
                          const std::string& dir)
{
    return run_captured(program, args, dir, "", become_user, &user);
}

// Output is captured through pipes because the file-size limit does not apply to them: messages
// still get through when writes to files hit the limit.
run_result run_program_with_file_limit(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& dir, long limit)
{
    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        throw std::runtime_error("cannot make pipes");
    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        rlimit smaller;
        getrlimit(RLIMIT_FSIZE, &smaller);
        smaller.rlim_cur = static_cast<rlim_t>(limit);
        setrlimit(RLIMIT_FSIZE, &smaller);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        exec_in(program, args, dir);
    }
    // The parent must drop its write ends, or the reads below would never see end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // The programs under test print a few lines at most, so reading one pipe
    // to its end before the other cannot stall them.
    run_result result;
    result.output = slurp_fd(out_pipe[0]);
    result.errors = slurp_fd(err_pipe[0]);
    close(out_pipe[0]);
    close(err_pipe[0]);
    result.status = wait_for(child);
    return result;
}

// Byte i is (7i + 3) mod 256: 3, 10, 17 and so on, with byte 36 being 255 and byte 37 being 6. As
// 7 is odd, all 256 values occur before the pattern repeats.
std::string data_of(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return data;
}

std::vector<std::string> list_files(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
        std::string name = entry.path().lexically_relative(dir).string();
        // Links are tested first because is_directory follows them, and a link to a directory
        // would otherwise be listed as one.
        if (entry.is_symlink())
            name += " -> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            name += "/";
        names.push_back(name);
    }
    // Directory iteration has no set order, so sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission bits with setuid, setgid and sticky. A path that cannot be examined gives
// 0, the same as a file with no permissions.
unsigned mode_of(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

scratch_dir::scratch_dir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/fusekit_XXXXXX";
    // mkdtemp needs a writable, null-terminated buffer, where it puts the final name.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a scratch directory");
    path_ = buffer.data();
}

static int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);  // a symbolic link goes, never what it points to
}

scratch_dir::~scratch_dir()
{
    // FTW_DEPTH visits contents before their directory, which remove can delete only when empty;
    // FTW_PHYS keeps the walk from following links.
    nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

void scratch_dir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream stream(file(name), std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!stream)
        throw std::runtime_error("cannot write " + file(name));
}

std::string find_on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
    return "";
}

std::string read_file(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::string lines_between(const std::string& path, const std::string& begin, const std::string& end)
{
    std::istringstream text(read_file(path));
    std::string line, lines;
    bool inside = false;
    while (std::getline(text, line)) {
        if (line == end)
            inside = false;
        if (inside)
            lines += line + "\n";
        if (line == begin)
            inside = true;
    }
    return lines;
}

std::string scratch_dir::read(const std::string& name) const
{
    return read_file(file(name));
}

bool scratch_dir::exists(const std::string& name) const
{
    struct stat info;
    // lstat looks at the link itself, so a dangling link counts as existing.
    return lstat(file(name).c_str(), &info) == 0;
}

small_disk::small_disk(size_t size)
{
    const std::string options = "size=" + std::to_string(size) + ",mode=0755";
    // Mounting needs privileges, so failure is recorded in mounted_ instead of thrown.
    mounted_ = mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

small_disk::~small_disk()
{
    // This runs before dir_ is destroyed, so the mount is detached before its directory is
    // removed. MNT_DETACH works even while something still uses the mount.
    if (mounted_)
        umount2(dir_.path().c_str(), MNT_DETACH);
}

void small_disk::fill_leaving(const std::string& filler, size_t free_bytes) const
{
    int fd = open(dir_.file(filler).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot make the filler file");
    const std::string block(4096, 'f');
    off_t written = 0;
    // Writes until the disk takes no more, counting short writes too.
    for (;;) {
        ssize_t put = write(fd, block.data(), block.size());
        if (put <= 0)
            break;
        written += put;
    }
    // Give back whole pages until the room asked for is free.
    struct statfs info;
    // With 4096-byte blocks, a full disk and 10000 bytes asked for, three pages are given back,
    // leaving 12288 free. The loop also ends once the filler is empty.
    while (fstatfs(fd, &info) == 0 && info.f_bavail * static_cast<size_t>(info.f_bsize) < free_bytes &&
           written > 0) {
        written -= std::min<off_t>(written, 4096);
        if (ftruncate(fd, written) != 0)
            break;
    }
    close(fd);
}

// Lists one level only, without marking directories or links; a directory that cannot be opened
// gives an empty set.
std::set<std::string> entries(const std::string& dir)
{
    std::set<std::string> names;
    DIR* listing = opendir(dir.c_str());
    while (dirent* entry = listing ? readdir(listing) : nullptr)
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.insert(entry->d_name);
    if (listing)
        closedir(listing);
    return names;
}

run_result run_shell(const std::string& line, const std::string& dir, const std::string& program)
{
    // The argument after the -c line becomes the shell's $0, so the line can start the program as
    // "$0" without its path being pasted in.
    return run_program("/bin/sh", {"-c", line, program}, dir);
}
