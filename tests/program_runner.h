// Runs a built program as a user would, in a scratch directory, and captures
// what it prints on standard output and its exit status.
#pragma once

#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

struct run_result {
    std::string output;  // everything written to standard output, byte for byte
    std::string errors;  // everything written to standard error
    int status;          // exit status, or 128 + signal number when killed
};

// Runs program with args in working directory dir, standard input empty.
// When stdout_path is set, standard output goes to that file instead.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& dir, const std::string& stdout_path = "");

// Runs program as run_program does, but with every file it writes limited to
// limit bytes, so a write past that fails; the program must ignore the signal
// such a write raises, or it dies of it. Standard output goes through a pipe,
// which the limit does not cut.
run_result run_program_with_file_limit(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& dir, long limit);

// The user a program runs as under run_program_as, and the limit on the
// files it writes.
struct run_user {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;  // the supplementary groups
    long file_limit = -1;       // bytes every file may hold; -1 for no limit
};

// Runs program as run_program does, as the given user: it must be started by
// root, which the child gives up before the program starts (status 125 when
// it cannot). A file-size limit is set as run_program_with_file_limit does.
run_result run_program_as(const run_user& user, const std::string& program, const std::vector<std::string>& args,
                          const std::string& dir);

// The path of the program name in the first directory of the search path
// (PATH, or /usr/bin:/bin without one) that holds it as an executable, or ""
// where none does: how a test finds a peer it runs.
std::string find_on_path(const std::string& name);

// The whole content of the file at path, or "" when it cannot be read.
std::string read_file(const std::string& path);

// The lines of the file at path between the line begin and the line end,
// each with its "\n": a part of a file that a test makes, as a manual page's
// table between its marks.
std::string lines_between(const std::string& path, const std::string& begin, const std::string& end);

// size bytes of data that hold every byte value, line ends and Ctrl-Z
// included, for files whose bytes must come through unchanged.
std::string data_of(size_t size);

// Every entry under dir, sorted: directories end in "/", symbolic links show
// where they point. Hidden files are listed too.
std::vector<std::string> list_files(const std::string& dir);

// The names in directory dir, but . and ..; none when it cannot be read.
std::set<std::string> entries(const std::string& dir);

// Runs a shell command line in dir with "$0" the path of program, for the
// redirections and pipes a user types around it.
run_result run_shell(const std::string& line, const std::string& dir, const std::string& program);

// The permission bits (and set-id and sticky bits) of the file at path, links
// followed; 0 when there is none.
unsigned mode_of(const std::string& path);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

// A small file system of its own (a tmpfs of size bytes) mounted on a scratch
// directory, for a disk that fills up. Mounting needs root: when it fails,
// mounted() is false and the caller skips. Unmounted when the object goes.
class small_disk {
public:
    explicit small_disk(size_t size);
    ~small_disk();
    small_disk(const small_disk&) = delete;
    small_disk& operator=(const small_disk&) = delete;

    bool mounted() const { return mounted_; }
    const scratch_dir& dir() const { return dir_; }

    // Takes all the room left on the disk but free_bytes (rounded to pages)
    // with a file named by filler.
    void fill_leaving(const std::string& filler, size_t free_bytes) const;

private:
    scratch_dir dir_;
    bool mounted_;
};
