// The output library against the real file system: what the target and its
// directory hold after a commit, an abandon, a failed write, an exit or a
// signal, through links and onto devices.
#include "safe_output/safe_output.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A fresh directory, removed with what it holds (one level of folders).
class scratch {
public:
    scratch()
    {
        char pattern[] = "/tmp/safe_output_XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path_ = pattern;
    }
    ~scratch() { remove_tree(path_); }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const
    {
        std::ofstream(file(name), std::ios::binary) << bytes;
        chmod(file(name).c_str(), mode);
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The names in a folder of the scratch directory, sorted, hidden ones too.
    std::vector<std::string> names(const std::string& folder = "") const
    {
        std::vector<std::string> found;
        DIR* dir = opendir(folder.empty() ? path_.c_str() : file(folder).c_str());
        if (!dir)
            return found;
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                found.push_back(entry->d_name);
        closedir(dir);
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    static void remove_tree(const std::string& path)
    {
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                const std::string inner = path + "/" + entry->d_name;
                struct stat info;
                if (lstat(inner.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                    remove_tree(inner);
                else
                    unlink(inner.c_str());
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    }

    std::string path_;
};

using names = std::vector<std::string>;

mode_t mode_of(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool is_link(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Sets the umask while it lives.
class umask_set {
public:
    explicit umask_set(mode_t mask) : previous_(umask(mask)) {}
    ~umask_set() { umask(previous_); }

private:
    mode_t previous_;
};

int write_text(safe_output* out, const std::string& text)
{
    return safe_output_write(out, text.data(), text.size());
}

TEST(SafeOutput, NewFileGetsThePlainCreateModeAndOnlyItsName)
{
    scratch dir;
    const umask_set mask(027);
    safe_output out;
    ASSERT_EQ(0, safe_output_start(&out, dir.file("new.txt").c_str()));
    EXPECT_EQ(1u, dir.names().size()) << "one temporary file while writing";
    EXPECT_NE(names{"new.txt"}, dir.names()) << "the target's name shows only at the commit";
    ASSERT_EQ(0, write_text(&out, "fresh\n"));
    ASSERT_EQ(0, safe_output_commit(&out));
    EXPECT_EQ(-1, out.fd);
    EXPECT_EQ("fresh\n", dir.read("new.txt"));
    EXPECT_EQ(0640u, mode_of(dir.file("new.txt")));
    EXPECT_EQ(names{"new.txt"}, dir.names());
}

TEST(SafeOutput, TargetKeepsItsOldBytesUntilTheCommit)
{
    scratch dir;
    dir.write("out.txt", "old bytes\n");
    safe_output out;
    ASSERT_EQ(0, safe_output_start(&out, dir.file("out.txt").c_str()));
    ASSERT_EQ(0, write_text(&out, "new"));
    EXPECT_EQ("old bytes\n", dir.read("out.txt"));
    ASSERT_EQ(0, safe_output_commit(&out));
    EXPECT_EQ("new", dir.read("out.txt"));
    EXPECT_EQ(names{"out.txt"}, dir.names());
}

class SafeOutputKeptModes : public ::testing::TestWithParam<mode_t> {};

TEST_P(SafeOutputKeptModes, ReplacedFileKeepsItsPermissionBits)
{
    scratch dir;
    const umask_set mask(022);
    dir.write("out.bin", "old", GetParam());
    safe_output out;
    ASSERT_EQ(0, safe_output_start(&out, dir.file("out.bin").c_str()));
    ASSERT_EQ(0, write_text(&out, "replaced"));
    ASSERT_EQ(0, safe_output_commit(&out));
    EXPECT_EQ("replaced", dir.read("out.bin"));
    EXPECT_EQ(GetParam(), mode_of(dir.file("out.bin")));
    EXPECT_EQ(names{"out.bin"}, dir.names());
}

// Modes the umask would change, and one more open than a plain create gives.
INSTANTIATE_TEST_SUITE_P(Modes, SafeOutputKeptModes,
                         ::testing::Values(0600, 0640, 0604, 0751, 0666, 0777));

TEST(SafeOutput, AbandonLeavesTheTargetAsItWas)
{
    scratch dir;
    dir.write("kept.txt", "keep me\n", 0640);
    safe_output out;
    ASSERT_EQ(0, safe_output_start(&out, dir.file("kept.txt").c_str()));
    ASSERT_EQ(0, write_text(&out, "lost"));
    FILE* stream = safe_output_stream(&out);
    ASSERT_NE(nullptr, stream);
    std::fputs("more", stream);
    safe_output_abandon(&out);
    EXPECT_EQ(nullptr, out.stream);
    EXPECT_EQ("keep me\n", dir.read("kept.txt"));
    EXPECT_EQ(0640u, mode_of(dir.file("kept.txt")));

    safe_output fresh;
    ASSERT_EQ(0, safe_output_start(&fresh, dir.file("never.txt").c_str()));
    safe_output_abandon(&fresh);
    EXPECT_EQ(names{"kept.txt"}, dir.names());
}

TEST(SafeOutput, StreamAndDescriptorWritesArriveInOrder)
{
    scratch dir;
    safe_output out;
    ASSERT_EQ(0, safe_output_start(&out, dir.file("mixed").c_str()));
    ASSERT_EQ(0, write_text(&out, "fd;"));
    FILE* stream = safe_output_stream(&out);
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(stream, safe_output_stream(&out)) << "one stream per output";
    std::fprintf(stream, "%s=%d\n", "stream", 7);
    ASSERT_EQ(0, safe_output_commit(&out));
    EXPECT_EQ("fd;stream=7\n", dir.read("mixed"));
}

// A link in one folder naming a file in another: the links stay, the file
// they name is replaced, and nothing is left in either folder.
TEST(SafeOutput, WritesThroughSymbolicLinksToTheFileTheyName)
{
    scratch dir;
    mkdir(dir.file("links").c_str(), 0755);
    mkdir(dir.file("data").c_str(), 0755);
    dir.write("data/real", "old", 0600);
    ASSERT_EQ(0, symlink("../data/real", dir.file("links/first").c_str()));
    ASSERT_EQ(0, symlink("first", dir.file("links/second").c_str()));

    safe_output out;
    ASSERT_EQ(0, safe_output_start(&out, dir.file("links/second").c_str()));
    ASSERT_EQ(0, write_text(&out, "through two links"));
    ASSERT_EQ(0, safe_output_commit(&out));
    EXPECT_TRUE(is_link(dir.file("links/first")));
    EXPECT_TRUE(is_link(dir.file("links/second")));
    EXPECT_EQ("through two links", dir.read("data/real"));
    EXPECT_EQ(0600u, mode_of(dir.file("data/real")));
    EXPECT_EQ((names{"first", "second"}), dir.names("links"));
    EXPECT_EQ(names{"real"}, dir.names("data"));
}

TEST(SafeOutput, DanglingLinkCreatesTheFileItNames)
{
    scratch dir;
    ASSERT_EQ(0, symlink("made", dir.file("link").c_str()));
    safe_output out;
    ASSERT_EQ(0, safe_output_start(&out, dir.file("link").c_str()));
    ASSERT_EQ(0, write_text(&out, "x"));
    ASSERT_EQ(0, safe_output_commit(&out));
    EXPECT_TRUE(is_link(dir.file("link")));
    EXPECT_EQ("x", dir.read("made"));
    EXPECT_EQ((names{"link", "made"}), dir.names());
}

TEST(SafeOutput, LinkLoopDoesNotStart)
{
    scratch dir;
    ASSERT_EQ(0, symlink("b", dir.file("a").c_str()));
    ASSERT_EQ(0, symlink("a", dir.file("b").c_str()));
    safe_output out;
    EXPECT_EQ(-1, safe_output_start(&out, dir.file("a").c_str()));
    EXPECT_EQ(ELOOP, errno);
    EXPECT_EQ((names{"a", "b"}), dir.names());
}

TEST(SafeOutput, DevicesAreWrittenDirectly)
{
    safe_output null_out;
    ASSERT_EQ(0, safe_output_start(&null_out, "/dev/null"));
    EXPECT_EQ(-1, null_out.pending);
    ASSERT_EQ(0, write_text(&null_out, "gone"));
    EXPECT_EQ(0, safe_output_commit(&null_out));

    safe_output full_out;
    ASSERT_EQ(0, safe_output_start(&full_out, "/dev/full"));
    EXPECT_EQ(-1, write_text(&full_out, "no room"));
    EXPECT_EQ(ENOSPC, errno);
    EXPECT_EQ(-1, safe_output_commit(&full_out));
    EXPECT_EQ(ENOSPC, errno);

    // Through a stream the loss shows only at the flush.
    safe_output full_stream;
    ASSERT_EQ(0, safe_output_start(&full_stream, "/dev/full"));
    std::fputs("buffered", safe_output_stream(&full_stream));
    EXPECT_EQ(-1, safe_output_commit(&full_stream));
    EXPECT_EQ(ENOSPC, errno);
}

// /dev/stdout and /dev/fd/N name a handle the process has open, whatever it
// leads to: a pipe, or a file that is written in place like any plain create.
TEST(SafeOutput, LinksToOpenHandlesAreWrittenDirectly)
{
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    safe_output through_pipe;
    ASSERT_EQ(0, safe_output_start(&through_pipe, ("/dev/fd/" + std::to_string(ends[1])).c_str()));
    EXPECT_EQ(-1, through_pipe.pending);
    ASSERT_EQ(0, write_text(&through_pipe, "piped"));
    EXPECT_EQ(0, safe_output_commit(&through_pipe));
    close(ends[1]);
    char got[16] = {};
    EXPECT_EQ(5, read(ends[0], got, sizeof got));
    EXPECT_STREQ("piped", got);
    close(ends[0]);

    scratch dir;
    dir.write("held", "old contents");
    const int held = open(dir.file("held").c_str(), O_WRONLY);
    ASSERT_GE(held, 0);
    safe_output through_file;
    ASSERT_EQ(0, safe_output_start(&through_file, ("/proc/self/fd/" + std::to_string(held)).c_str()));
    EXPECT_EQ(-1, through_file.pending);
    ASSERT_EQ(0, write_text(&through_file, "new"));
    EXPECT_EQ(0, safe_output_commit(&through_file));
    close(held);
    EXPECT_EQ("new", dir.read("held"));
    EXPECT_EQ(names{"held"}, dir.names());
}

// Starts that must fail as a plain create would, leaving nothing behind.
struct start_failure {
    const char* what;
    const char* target;  // inside the scratch directory
    int error;
};

class SafeOutputStartFailures : public ::testing::TestWithParam<start_failure> {};

TEST_P(SafeOutputStartFailures, CreateNothing)
{
    const start_failure& c = GetParam();
    scratch dir;
    mkdir(dir.file("folder").c_str(), 0755);
    dir.write("plain", "plain");
    safe_output out;
    EXPECT_EQ(-1, safe_output_start(&out, dir.file(c.target).c_str())) << c.what;
    EXPECT_EQ(c.error, errno) << c.what;
    EXPECT_EQ((names{"folder", "plain"}), dir.names()) << c.what;
    EXPECT_EQ(names{}, dir.names("folder")) << c.what;
    EXPECT_EQ("plain", dir.read("plain")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeOutputStartFailures,
    ::testing::Values(start_failure{"a missing folder", "missing/out", ENOENT},
                      start_failure{"a folder", "folder", EISDIR},
                      start_failure{"a name ending in a slash", "folder/", EISDIR},
                      start_failure{"a file taken for a folder", "plain/out", ENOTDIR}));

TEST(SafeOutput, EmptyNameDoesNotStart)
{
    safe_output out;
    EXPECT_EQ(-1, safe_output_start(&out, ""));
    EXPECT_EQ(ENOENT, errno);
}

// Root may write any file, so these hold for other users only.
TEST(SafeOutput, FileOrFolderThatMayNotBeWrittenIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    scratch dir;
    dir.write("locked", "locked", 0444);
    safe_output out;
    EXPECT_EQ(-1, safe_output_start(&out, dir.file("locked").c_str()));
    EXPECT_EQ(EACCES, errno);
    mkdir(dir.file("closed").c_str(), 0555);
    EXPECT_EQ(-1, safe_output_start(&out, dir.file("closed/new").c_str()));
    EXPECT_EQ(EACCES, errno);
    EXPECT_EQ("locked", dir.read("locked"));
    EXPECT_EQ((names{"closed", "locked"}), dir.names());
    EXPECT_EQ(names{}, dir.names("closed"));
}

// Another user's file: root gives the new file that user's ownership back;
// anyone else writes it in place (the same file, still the owner's), since
// a renamed file would be theirs. Both need root to set up.
TEST(SafeOutput, FileOfAnotherUserKeepsItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file of another user needs root";
    constexpr uid_t OTHER = 65534;
    scratch dir;
    chmod(dir.file("").c_str(), 0777);
    dir.write("theirs", "old", 0666);
    ASSERT_EQ(0, chown(dir.file("theirs").c_str(), OTHER, OTHER));
    struct stat before;
    ASSERT_EQ(0, stat(dir.file("theirs").c_str(), &before));

    safe_output as_root;
    ASSERT_EQ(0, safe_output_start(&as_root, dir.file("theirs").c_str()));
    EXPECT_GE(as_root.pending, 0) << "root replaces the file";
    ASSERT_EQ(0, write_text(&as_root, "by root"));
    ASSERT_EQ(0, safe_output_commit(&as_root));
    struct stat after_root;
    ASSERT_EQ(0, stat(dir.file("theirs").c_str(), &after_root));
    EXPECT_EQ("by root", dir.read("theirs"));
    EXPECT_EQ(OTHER, after_root.st_uid);
    EXPECT_EQ(OTHER, after_root.st_gid);
    EXPECT_EQ(0666u, after_root.st_mode & 07777);

    // A third user, neither root nor the owner, writes it in place.
    ASSERT_EQ(0, chown(dir.file("theirs").c_str(), 0, 0));
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(OTHER) != 0 || setuid(OTHER) != 0)
            _exit(2);
        safe_output out;
        if (safe_output_start(&out, dir.file("theirs").c_str()) != 0 || out.pending != -1)
            _exit(3);
        _exit(write_text(&out, "by another") == 0 && safe_output_commit(&out) == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    struct stat after_other;
    ASSERT_EQ(0, stat(dir.file("theirs").c_str(), &after_other));
    EXPECT_EQ("by another", dir.read("theirs"));
    EXPECT_EQ(after_root.st_ino, after_other.st_ino) << "written in place";
    EXPECT_EQ(0u, after_other.st_uid);
    EXPECT_EQ(names{"theirs"}, dir.names());
}

// Sets a file-size limit while it lives.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit smaller = previous_;
        smaller.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &smaller);
    }
    ~file_size_limit() { setrlimit(RLIMIT_FSIZE, &previous_); }

private:
    rlimit previous_;
};

// A write past the file-size limit, through the descriptor or through the
// stream: the commit fails and the target keeps its bytes. The signal the
// limit raises is ignored, or the test program would end here.
TEST(SafeOutput, WritePastTheFileSizeLimitFailsTheCommit)
{
    safe_output_ignore_file_size_signal();
    const std::string big(300, 'b');
    for (bool through_stream : {false, true}) {
        scratch dir;
        dir.write("target", "small");
        safe_output out;
        ASSERT_EQ(0, safe_output_start(&out, dir.file("target").c_str()));
        {
            const file_size_limit limit(100);
            if (through_stream) {
                std::fwrite(big.data(), 1, big.size(), safe_output_stream(&out));
            } else {
                EXPECT_EQ(-1, write_text(&out, big));
                EXPECT_EQ(EFBIG, errno);
            }
            EXPECT_EQ(-1, safe_output_commit(&out)) << "through the stream: " << through_stream;
            EXPECT_EQ(EFBIG, errno);
        }
        EXPECT_EQ("small", dir.read("target"));
        EXPECT_EQ(names{"target"}, dir.names());
    }
}

TEST(SafeOutput, SameFileByDeviceAndInode)
{
    scratch dir;
    dir.write("one", "same");
    dir.write("two", "same");
    ASSERT_EQ(0, link(dir.file("one").c_str(), dir.file("hard").c_str()));
    ASSERT_EQ(0, symlink("one", dir.file("soft").c_str()));
    const std::string one = dir.file("one");
    EXPECT_TRUE(safe_output_same_file(one.c_str(), one.c_str()));
    EXPECT_TRUE(safe_output_same_file(one.c_str(), dir.file("hard").c_str()));
    EXPECT_TRUE(safe_output_same_file(dir.file("soft").c_str(), one.c_str()));
    EXPECT_TRUE(safe_output_same_file(dir.file("./hard").c_str(), dir.file("soft").c_str()));
    EXPECT_FALSE(safe_output_same_file(one.c_str(), dir.file("two").c_str())) << "equal bytes only";
    EXPECT_FALSE(safe_output_same_file(one.c_str(), dir.file("missing").c_str()));
    EXPECT_FALSE(safe_output_same_file(dir.file("missing").c_str(), dir.file("missing").c_str()));
}

// Runs the test child over target, ending the way given; the status it ends
// with: its exit status, or 128 + the signal that ended it.
int run_child(const std::string& target, const char* way)
{
    pid_t child = fork();
    if (child == 0) {
        execl(SAFE_OUTPUT_CHILD_PATH, SAFE_OUTPUT_CHILD_PATH, target.c_str(), way, nullptr);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

struct ending {
    const char* way;
    int status;
};

class SafeOutputEndings : public ::testing::TestWithParam<ending> {};

TEST_P(SafeOutputEndings, RemoveThePendingTemporaryFile)
{
    const ending& c = GetParam();
    scratch dir;
    dir.write("target", "untouched\n", 0640);
    EXPECT_EQ(c.status, run_child(dir.file("target"), c.way)) << c.way;
    EXPECT_EQ("untouched\n", dir.read("target")) << c.way;
    EXPECT_EQ(0640u, mode_of(dir.file("target"))) << c.way;
    EXPECT_EQ(names{"target"}, dir.names()) << c.way;
}

INSTANTIATE_TEST_SUITE_P(Ways, SafeOutputEndings,
                         ::testing::Values(ending{"exit", 1}, ending{"INT", 128 + SIGINT},
                                           ending{"TERM", 128 + SIGTERM}, ending{"HUP", 128 + SIGHUP},
                                           ending{"PIPE", 128 + SIGPIPE}));

// A program started under nohup keeps SIGHUP ignored: the signal neither
// ends it nor removes its output.
TEST(SafeOutput, IgnoredSignalStaysIgnored)
{
    scratch dir;
    EXPECT_EQ(0, run_child(dir.file("target"), "nohup"));
    EXPECT_EQ("half", dir.read("target"));
    EXPECT_EQ(names{"target"}, dir.names());
}

}  // namespace
