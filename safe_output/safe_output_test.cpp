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
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fusekit::output {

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

bool write_text(safe_output* out, const std::string& text, problem* error = nullptr)
{
    return safe_output_write(out, text.data(), text.size(), error);
}

TEST(SafeOutput, NewFileGetsThePlainCreateModeAndOnlyItsName)
{
    scratch dir;
    const umask_set mask(027);
    safe_output out;
    ASSERT_TRUE(safe_output_start(&out, dir.file("new.txt").c_str(), nullptr));
    EXPECT_EQ(1u, dir.names().size()) << "one temporary file while writing";
    EXPECT_NE(names{"new.txt"}, dir.names()) << "the target's name shows only at the commit";
    ASSERT_TRUE(write_text(&out, "fresh\n"));
    ASSERT_TRUE(safe_output_commit(&out, nullptr));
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
    ASSERT_TRUE(safe_output_start(&out, dir.file("out.txt").c_str(), nullptr));
    ASSERT_TRUE(write_text(&out, "new"));
    EXPECT_EQ("old bytes\n", dir.read("out.txt"));
    ASSERT_TRUE(safe_output_commit(&out, nullptr));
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
    ASSERT_TRUE(safe_output_start(&out, dir.file("out.bin").c_str(), nullptr));
    ASSERT_TRUE(write_text(&out, "replaced"));
    ASSERT_TRUE(safe_output_commit(&out, nullptr));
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
    ASSERT_TRUE(safe_output_start(&out, dir.file("kept.txt").c_str(), nullptr));
    ASSERT_TRUE(write_text(&out, "lost"));
    ASSERT_TRUE(safe_output_printf(&out, nullptr, "%s", "more"));
    safe_output_abandon(&out);
    EXPECT_EQ(-1, out.fd);
    EXPECT_EQ("keep me\n", dir.read("kept.txt"));
    EXPECT_EQ(0640u, mode_of(dir.file("kept.txt")));

    safe_output fresh;
    ASSERT_TRUE(safe_output_start(&fresh, dir.file("never.txt").c_str(), nullptr));
    safe_output_abandon(&fresh);
    EXPECT_EQ(names{"kept.txt"}, dir.names());
}

// Formatted text gathers in the output's buffer and raw writes go after
// it: texts that fit the room left, that fill the buffer to its last byte,
// that just overflow it, and that are longer than the whole buffer all
// arrive whole and in order.
TEST(SafeOutput, FormattedAndRawWritesArriveInOrder)
{
    struct step {
        bool raw;
        size_t size;
    };
    const size_t room = SAFE_OUTPUT_BUFFER - 1;  // a text needs its terminator's byte too
    const step steps[] = {{false, 4000}, {false, room - 4000}, {false, 1},  {true, 3},
                          {false, room - 1}, {false, 2},       {false, 3 * SAFE_OUTPUT_BUFFER + 5},
                          {false, 7},      {true, SAFE_OUTPUT_BUFFER * 2}, {false, 1}};
    scratch dir;
    safe_output out;
    ASSERT_TRUE(safe_output_start(&out, dir.file("mixed").c_str(), nullptr));
    std::string expected;
    char letter = 'a';
    for (const step& st : steps) {
        const std::string text(st.size, letter++);
        if (st.raw)
            ASSERT_TRUE(write_text(&out, text)) << st.size;
        else
            ASSERT_TRUE(safe_output_printf(&out, nullptr, "%s", text.c_str())) << st.size;
        expected += text;
    }
    ASSERT_TRUE(safe_output_commit(&out, nullptr));
    EXPECT_EQ(expected, dir.read("mixed"));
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
    ASSERT_TRUE(safe_output_start(&out, dir.file("links/second").c_str(), nullptr));
    ASSERT_TRUE(write_text(&out, "through two links"));
    ASSERT_TRUE(safe_output_commit(&out, nullptr));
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
    ASSERT_TRUE(safe_output_start(&out, dir.file("link").c_str(), nullptr));
    ASSERT_TRUE(write_text(&out, "x"));
    ASSERT_TRUE(safe_output_commit(&out, nullptr));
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
    problem error;
    EXPECT_FALSE(safe_output_start(&out, dir.file("a").c_str(), &error));
    EXPECT_EQ(ELOOP, errno);
    EXPECT_EQ(std::strerror(ELOOP), error.what);
    EXPECT_EQ((names{"a", "b"}), dir.names());
}

TEST(SafeOutput, DevicesAreWrittenDirectly)
{
    safe_output null_out;
    ASSERT_TRUE(safe_output_start(&null_out, "/dev/null", nullptr));
    EXPECT_EQ(-1, null_out.pending);
    ASSERT_TRUE(write_text(&null_out, "gone"));
    EXPECT_TRUE(safe_output_commit(&null_out, nullptr));

    // Each failure says the system's reason, and errno stays as it set it.
    const std::string no_room = std::strerror(ENOSPC);
    safe_output full_out;
    problem error;
    ASSERT_TRUE(safe_output_start(&full_out, "/dev/full", nullptr));
    EXPECT_FALSE(write_text(&full_out, "no room", &error));
    EXPECT_EQ(ENOSPC, errno);
    EXPECT_EQ(no_room, error.what);
    error = problem();
    EXPECT_FALSE(safe_output_commit(&full_out, &error));
    EXPECT_EQ(ENOSPC, errno);
    EXPECT_EQ(no_room, error.what);

    // Formatted text that fits the buffer is lost only when it is written;
    // text longer than the buffer, each time.
    safe_output full_text;
    ASSERT_TRUE(safe_output_start(&full_text, "/dev/full", nullptr));
    EXPECT_TRUE(safe_output_printf(&full_text, nullptr, "buffered"));
    error = problem();
    EXPECT_FALSE(safe_output_flush(&full_text, &error));
    EXPECT_EQ(ENOSPC, errno);
    EXPECT_EQ(no_room, error.what);
    const std::string long_text(SAFE_OUTPUT_BUFFER + 1, 'x');
    error = problem();
    EXPECT_FALSE(safe_output_printf(&full_text, &error, "%s", long_text.c_str()));
    EXPECT_EQ(no_room, error.what);
    EXPECT_FALSE(safe_output_printf(&full_text, nullptr, "%s", long_text.c_str())) << "every failure shows";
    EXPECT_FALSE(safe_output_commit(&full_text, nullptr));
    EXPECT_EQ(ENOSPC, errno);
}

// The commit that words a kept output leaves the note empty when nothing
// was kept, whether the commit succeeded or failed, and the failure's reason
// reaches the caller, who reports it beside the note.
TEST(SafeOutput, CommitNotingSaysNothingWhenNothingWasKept)
{
    scratch dir;
    safe_output out;
    std::string note = "stale";
    ASSERT_TRUE(safe_output_start(&out, dir.file("out.txt").c_str(), nullptr));
    ASSERT_TRUE(write_text(&out, "whole"));
    EXPECT_TRUE(safe_output_commit_noting(&out, SAFE_OUTPUT_NOTE_SENTENCE, nullptr, &note));
    EXPECT_EQ("", note);
    EXPECT_EQ("whole", dir.read("out.txt"));

    safe_output full;
    note = "stale";
    ASSERT_TRUE(safe_output_start(&full, "/dev/full", nullptr));
    ASSERT_TRUE(safe_output_printf(&full, nullptr, "buffered"));
    errno = 0;
    problem error;
    EXPECT_FALSE(safe_output_commit_noting(&full, SAFE_OUTPUT_NOTE_CLAUSE, &error, &note));
    EXPECT_EQ(ENOSPC, errno);
    EXPECT_EQ(std::strerror(ENOSPC), error.what);
    EXPECT_EQ("", note);
    EXPECT_EQ(-1, full.fd);
}

// /dev/stdout and /dev/fd/N name a handle the process has open, whatever it
// leads to: a pipe, or a file that is written in place like any plain create.
TEST(SafeOutput, LinksToOpenHandlesAreWrittenDirectly)
{
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    safe_output through_pipe;
    ASSERT_TRUE(safe_output_start(&through_pipe, ("/dev/fd/" + std::to_string(ends[1])).c_str(), nullptr));
    EXPECT_EQ(-1, through_pipe.pending);
    ASSERT_TRUE(write_text(&through_pipe, "piped"));
    EXPECT_TRUE(safe_output_commit(&through_pipe, nullptr));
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
    ASSERT_TRUE(safe_output_start(&through_file, ("/proc/self/fd/" + std::to_string(held)).c_str(), nullptr));
    EXPECT_EQ(-1, through_file.pending);
    ASSERT_TRUE(write_text(&through_file, "new"));
    EXPECT_TRUE(safe_output_commit(&through_file, nullptr));
    close(held);
    EXPECT_EQ("new", dir.read("held"));
    EXPECT_EQ(names{"held"}, dir.names());
}

// A whole file written in one call: in place once complete, or refused with
// what failed and the system's reason.
TEST(SafeOutput, WriteFileSaysWhatFailedAndWhy)
{
    scratch dir;
    dir.write("old", "old bytes");
    problem error;
    ASSERT_TRUE(safe_output_write_file(dir.file("old").c_str(), "new bytes", &error)) << error.what;
    EXPECT_EQ("new bytes", dir.read("old"));
    EXPECT_EQ(names{"old"}, dir.names());

    const struct {
        std::string name;
        std::string message;
    } refused[] = {
        {dir.file("missing/out"), std::string("cannot create: ") + std::strerror(ENOENT)},
        {"/dev/full", std::string("cannot write: ") + std::strerror(ENOSPC)},
    };
    for (const auto& c : refused) {
        error = problem();
        EXPECT_FALSE(safe_output_write_file(c.name.c_str(), "bytes", &error)) << c.name;
        EXPECT_EQ(c.message, error.what) << c.name;
    }
    EXPECT_EQ(names{"old"}, dir.names());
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
    problem error;
    EXPECT_FALSE(safe_output_start(&out, dir.file(c.target).c_str(), &error)) << c.what;
    EXPECT_EQ(c.error, errno) << c.what;
    EXPECT_EQ(std::strerror(c.error), error.what) << c.what;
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
    EXPECT_FALSE(safe_output_start(&out, "", nullptr));
    EXPECT_EQ(ENOENT, errno);
}

// Root may give a file to anyone: another user's file is replaced by a new
// one that root gives that user's owner and group back.
TEST(SafeOutput, RootReplacesAnotherUsersFileKeepingItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file of another user needs root";
    constexpr uid_t OTHER = 65534;
    scratch dir;
    dir.write("theirs", "old", 0666);
    ASSERT_EQ(0, chown(dir.file("theirs").c_str(), OTHER, OTHER));
    struct stat before;
    ASSERT_EQ(0, stat(dir.file("theirs").c_str(), &before));

    safe_output out;
    ASSERT_TRUE(safe_output_start(&out, dir.file("theirs").c_str(), nullptr));
    ASSERT_TRUE(write_text(&out, "by root"));
    EXPECT_EQ("old", dir.read("theirs"));
    ASSERT_TRUE(safe_output_commit(&out, nullptr));
    struct stat after;
    ASSERT_EQ(0, stat(dir.file("theirs").c_str(), &after));
    EXPECT_EQ("by root", dir.read("theirs"));
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file, renamed onto the old";
    EXPECT_EQ(OTHER, after.st_uid);
    EXPECT_EQ(OTHER, after.st_gid);
    EXPECT_EQ(0666u, after.st_mode & 07777);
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

// A write past the file-size limit, raw or formatted: the commit fails and
// the target keeps its bytes. The signal the
// limit raises is ignored, or the test program would end here.
TEST(SafeOutput, WritePastTheFileSizeLimitFailsTheCommit)
{
    safe_output_ignore_file_size_signal();
    const std::string big(300, 'b');
    for (bool formatted : {false, true}) {
        scratch dir;
        dir.write("target", "small");
        safe_output out;
        ASSERT_TRUE(safe_output_start(&out, dir.file("target").c_str(), nullptr));
        {
            const file_size_limit limit(100);
            if (formatted) {
                EXPECT_TRUE(safe_output_printf(&out, nullptr, "%s", big.c_str()))
                    << "gathered, not yet written";
            } else {
                EXPECT_FALSE(write_text(&out, big));
                EXPECT_EQ(EFBIG, errno);
            }
            EXPECT_FALSE(safe_output_commit(&out, nullptr)) << "formatted: " << formatted;
            EXPECT_EQ(EFBIG, errno);
        }
        EXPECT_EQ("small", dir.read("target"));
        EXPECT_EQ(names{"target"}, dir.names());
    }
}

// The user the tests below run their code as: nobody, given the group
// SHARED_GROUP as well when in_group.
constexpr uid_t USER = 65534;
constexpr gid_t USER_GROUP = 65534;
constexpr gid_t SHARED_GROUP = 4242;

// Runs body in a child process that has dropped root for USER; the child's
// exit status (body's result), or 128 + the signal that ended it, or 125
// when the privileges could not be dropped.
int run_as_user(bool in_group, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        const gid_t groups[] = {SHARED_GROUP};
        if (setgroups(in_group ? 1 : 0, groups) != 0 || setgid(USER_GROUP) != 0 || setuid(USER) != 0)
            _exit(125);
        _exit(body());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// A file or folder that may not be written is not replaced, and nothing is
// made beside it.
TEST(SafeOutput, FileOrFolderThatMayNotBeWrittenIsNotReplaced)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the check as a user who may not write";
    scratch dir;
    chmod(dir.file("").c_str(), 0777);
    dir.write("locked", "locked", 0444);
    mkdir(dir.file("closed").c_str(), 0555);
    const int status = run_as_user(false, [&] {
        safe_output out;
        if (safe_output_start(&out, dir.file("locked").c_str(), nullptr) || errno != EACCES)
            return 1;
        if (safe_output_start(&out, dir.file("closed/new").c_str(), nullptr) || errno != EACCES)
            return 2;
        return 0;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ("locked", dir.read("locked"));
    EXPECT_EQ((names{"closed", "locked"}), dir.names());
    EXPECT_EQ(names{}, dir.names("closed"));
}

// Files that the user may write but that a renamed new file could not stand
// for: another owner, a group the user is not in, or a directory in which
// the user may not make a file.
struct shared_target {
    const char* tag;  // the case's name among the tests
    const char* what;
    mode_t folder_mode;
    gid_t folder_group;
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool in_group;  // the user is in SHARED_GROUP
    bool beside;    // the temporary file can be made beside the target
};

// How the writing of a shared target ends.
enum shared_ending { COMMITTED, PAST_THE_LIMIT, TERMINATED };

struct shared_case {
    shared_target target;
    shared_ending ending;
};

class SafeOutputSharedTargets : public ::testing::TestWithParam<shared_case> {};

// The names in the system's temporary directory that start with prefix.
names temporary_names(const std::string& prefix)
{
    names found;
    if (DIR* dir = opendir("/tmp")) {
        while (dirent* entry = readdir(dir))
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                found.push_back(entry->d_name);
        closedir(dir);
    }
    return found;
}

// The target is replaced in place, so it stays the same file with its owner,
// group and mode; a write past the file-size limit or a signal halfway
// leaves it exactly as it was; and no temporary file is left anywhere.
TEST_P(SafeOutputSharedTargets, AreWrittenInPlaceOnlyWhenComplete)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make files of other users and run as a user";
    const shared_target& t = GetParam().target;
    const shared_ending ending = GetParam().ending;
    scratch dir;
    chmod(dir.file("").c_str(), 0755);
    mkdir(dir.file("shared").c_str(), 0700);
    ASSERT_EQ(0, chown(dir.file("shared").c_str(), 0, t.folder_group));
    ASSERT_EQ(0, chmod(dir.file("shared").c_str(), t.folder_mode));
    // A name of this test alone, to look for in the system's temporary directory.
    const std::string folder = dir.file("shared");
    const std::string name = "target" + folder.substr(folder.rfind('_'), 7);
    const std::string target = dir.file("shared/" + name);
    dir.write("shared/" + name, "old contents", t.mode);
    ASSERT_EQ(0, chown(target.c_str(), t.owner, t.group));
    ASSERT_EQ(0, chmod(target.c_str(), t.mode));
    struct stat before;
    ASSERT_EQ(0, stat(target.c_str(), &before));

    const int status = run_as_user(t.in_group, [&] {
        safe_output_ignore_file_size_signal();
        safe_output out;
        if (!safe_output_start(&out, target.c_str(), nullptr))
            return 1;
        if (dir.names("shared").size() != (t.beside ? 2u : 1u))
            return 2;
        if (!write_text(&out, "new "))
            return 3;
        if (ending == TERMINATED) {
            raise(SIGTERM);
            return 4;
        }
        if (ending == PAST_THE_LIMIT) {
            const file_size_limit limit(8);
            if (write_text(&out, "contents") || errno != EFBIG)
                return 5;
            return !safe_output_commit(&out, nullptr) && errno == EFBIG ? 0 : 6;
        }
        if (!write_text(&out, "contents") || dir.read("shared/" + name) != "old contents")
            return 7;
        return safe_output_commit(&out, nullptr) ? 0 : 8;
    });
    EXPECT_EQ(ending == TERMINATED ? 128 + SIGTERM : 0, status) << t.what;
    EXPECT_EQ(ending == COMMITTED ? "new contents" : "old contents", dir.read("shared/" + name)) << t.what;
    struct stat after;
    ASSERT_EQ(0, stat(target.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino) << t.what;
    EXPECT_EQ(t.owner, after.st_uid) << t.what;
    EXPECT_EQ(t.group, after.st_gid) << t.what;
    EXPECT_EQ(t.mode, after.st_mode & 07777) << t.what;
    EXPECT_EQ(names{name}, dir.names("shared")) << t.what;
    EXPECT_EQ(names{}, temporary_names("." + name + ".")) << t.what;
}

const shared_target SHARED_TARGETS[] = {
    {"OthersInOpenFolder", "another user's file open to all, in a folder open to all", 0777, 0, 0666, 0, 0, false,
     true},
    {"OthersInClosedFolder", "another user's file open to all, in a folder closed to the user", 0755, 0, 0666, 0, 0,
     false, false},
    {"GroupsInGroupFolder", "a file of the user's group, in the group's folder", 02770, SHARED_GROUP, 0660, 0,
     SHARED_GROUP, true, true},
    {"OwnOfAnotherGroup", "the user's own file of a group the user is not in", 0777, 0, 0640, USER, SHARED_GROUP,
     false, true},
    {"OwnInClosedFolder", "the user's own file in a folder closed to the user", 0755, 0, 0644, USER, USER_GROUP,
     false, false},
};

std::vector<shared_case> shared_cases()
{
    std::vector<shared_case> cases;
    for (const shared_target& target : SHARED_TARGETS)
        for (shared_ending ending : {COMMITTED, PAST_THE_LIMIT, TERMINATED})
            cases.push_back({target, ending});
    return cases;
}

std::string shared_case_name(const ::testing::TestParamInfo<shared_case>& info)
{
    static const char* const endings[] = {"Committed", "PastTheLimit", "Terminated"};
    return std::string(info.param.target.tag) + "_" + endings[info.param.ending];
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeOutputSharedTargets, ::testing::ValuesIn(shared_cases()), shared_case_name);

// A copy over the target that the file-size limit would cut short (the
// limit is lowered after the whole output has gone to the temporary file):
// the room is reserved before a byte of the target changes, so the commit
// fails with the target as it was, and no temporary file is kept.
TEST(SafeOutput, CopyPastTheFileSizeLimitLeavesTheTargetAsItWas)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make a file of another user and run as a user";
    scratch dir;
    chmod(dir.file("").c_str(), 0755);
    dir.write("theirs", "old contents", 0666);
    const int status = run_as_user(false, [&] {
        safe_output_ignore_file_size_signal();
        safe_output out;
        if (!safe_output_start(&out, dir.file("theirs").c_str(), nullptr) || !write_text(&out, std::string(300, 'n')))
            return 1;
        const file_size_limit limit(100);
        if (safe_output_commit(&out, nullptr) || errno != EFBIG)
            return 2;
        return out.kept.empty() ? 0 : 3;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ("old contents", dir.read("theirs"));
    EXPECT_EQ(names{"theirs"}, dir.names());
    EXPECT_EQ(names{}, temporary_names(".theirs."));
}

// A small file system of its own, mounted while it lives.
class small_file_system {
public:
    small_file_system(const std::string& path, const char* size) : path_(path)
    {
        mkdir(path.c_str(), 0755);
        mounted_ = mount("fusekit-test", path.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~small_file_system()
    {
        if (mounted_)
            umount2(path_.c_str(), MNT_DETACH);
    }
    small_file_system(const small_file_system&) = delete;
    small_file_system& operator=(const small_file_system&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// Writes a file at path until the file system is full.
void fill_up(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
}

// Another user's file in a folder closed to the user, on a full disk: the
// output goes to the system's temporary directory, and the copy over the
// target finds no room. The target keeps every byte, where a copy without
// the reservation would have written over its first block before failing.
TEST(SafeOutput, FullDiskLeavesAnInPlaceTargetAsItWas)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to mount a small file system and run as a user";
    scratch dir;
    chmod(dir.file("").c_str(), 0755);
    const small_file_system disk(dir.file("disk"), "64k");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    mkdir(dir.file("disk/shared").c_str(), 0755);
    const std::string target = dir.file("disk/shared/theirs");
    dir.write("disk/shared/theirs", "old contents", 0666);
    fill_up(dir.file("disk/filler"));
    struct stat before;
    ASSERT_EQ(0, stat(target.c_str(), &before));
    const std::string output(40000, 'n');
    const int status = run_as_user(false, [&] {
        safe_output out;
        if (!safe_output_start(&out, target.c_str(), nullptr) || !write_text(&out, output))
            return 1;
        if (safe_output_commit(&out, nullptr) || errno != ENOSPC)
            return 2;
        return out.kept.empty() ? 0 : 3;
    });
    EXPECT_EQ(0, status);
    EXPECT_EQ("old contents", dir.read("disk/shared/theirs"));
    struct stat after;
    ASSERT_EQ(0, stat(target.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_size, after.st_size);
    EXPECT_EQ(names{"theirs"}, dir.names("disk/shared"));
    EXPECT_EQ(names{}, temporary_names(".theirs."));
    // With room made, the same output goes in place.
    unlink(dir.file("disk/filler").c_str());
    const int again = run_as_user(false, [&] {
        safe_output out;
        return safe_output_start(&out, target.c_str(), nullptr) && write_text(&out, output) &&
                       safe_output_commit(&out, nullptr)
                   ? 0
                   : 1;
    });
    EXPECT_EQ(0, again);
    EXPECT_EQ(output, dir.read("disk/shared/theirs"));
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

// An output is an input when it is the same file by any name, or, for an
// input of "-", the file standard input reads; standard output never is.
TEST(SafeOutput, IsInputByNameOrStandardInput)
{
    scratch dir;
    dir.write("in", "fuses");
    dir.write("other", "fuses");
    ASSERT_EQ(0, symlink("in", dir.file("soft").c_str()));
    const std::string in = dir.file("in");
    const struct {
        std::string input;
        std::string output;
        bool is_input;
    } cases[] = {
        {in, in, true},
        {in, dir.file("soft"), true},
        {in, dir.file("other"), false},
        {in, dir.file("missing"), false},
        {in, "-", false},
        {"-", in, true},
        {"-", dir.file("soft"), true},
        {"-", dir.file("other"), false},
        {"-", dir.file("missing"), false},
        {"-", "-", false},
    };
    // Standard input reads the file "in" while the cases run.
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    const int reading = open(in.c_str(), O_RDONLY);
    ASSERT_GE(reading, 0);
    ASSERT_EQ(0, dup2(reading, 0));
    close(reading);
    for (const auto& one : cases)
        EXPECT_EQ(one.is_input, safe_output_is_input(one.input.c_str(), one.output.c_str()))
            << one.input << " -> " << one.output;
    dup2(saved, 0);
    close(saved);
}

// Runs the test child over target, ending the way given; the status it ends
// with: its exit status, or 128 + the signal that ended it.
int run_child(const std::string& target, const std::string& way)
{
    pid_t child = fork();
    if (child == 0) {
        execl(SAFE_OUTPUT_CHILD_PATH, SAFE_OUTPUT_CHILD_PATH, target.c_str(), way.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(SafeOutput, ExitBeforeTheCommitRemovesTheTemporaryFile)
{
    scratch dir;
    dir.write("target", "untouched\n", 0640);
    EXPECT_EQ(1, run_child(dir.file("target"), "exit"));
    EXPECT_EQ("untouched\n", dir.read("target"));
    EXPECT_EQ(names{"target"}, dir.names());
}

struct ending_signal {
    const char* name;
    int number;
};

class SafeOutputEndingSignals : public ::testing::TestWithParam<ending_signal> {};

// Each signal ends the child as it would have, and the target and its
// directory are as they were before it started.
TEST_P(SafeOutputEndingSignals, RemoveThePendingTemporaryFile)
{
    const ending_signal& c = GetParam();
    scratch dir;
    dir.write("target", "untouched\n", 0640);
    EXPECT_EQ(128 + c.number, run_child(dir.file("target"), std::to_string(c.number))) << c.name;
    EXPECT_EQ("untouched\n", dir.read("target")) << c.name;
    EXPECT_EQ(0640u, mode_of(dir.file("target"))) << c.name;
    EXPECT_EQ(names{"target"}, dir.names()) << c.name;
}

// The signals whose default action ends a program, with and without a core
// file, that a user, a pipeline, a timer or a resource limit sends. The
// faults a program makes itself (SIGSEGV and the like) are caught too, but
// a sanitizer build takes those over, so they are not sent here.
INSTANTIATE_TEST_SUITE_P(
    Signals, SafeOutputEndingSignals,
    ::testing::Values(ending_signal{"INT", SIGINT}, ending_signal{"TERM", SIGTERM}, ending_signal{"HUP", SIGHUP},
                      ending_signal{"PIPE", SIGPIPE}, ending_signal{"QUIT", SIGQUIT},
                      ending_signal{"ABRT", SIGABRT}, ending_signal{"USR1", SIGUSR1},
                      ending_signal{"USR2", SIGUSR2}, ending_signal{"ALRM", SIGALRM},
                      ending_signal{"VTALRM", SIGVTALRM}, ending_signal{"PROF", SIGPROF},
                      ending_signal{"XCPU", SIGXCPU},
                      ending_signal{"SYS", SIGSYS}, ending_signal{"TRAP", SIGTRAP},
                      ending_signal{"POLL", SIGPOLL}, ending_signal{"PWR", SIGPWR},
                      ending_signal{"RTMIN", SIGRTMIN}, ending_signal{"RTMAX", SIGRTMAX}),
    [](const ::testing::TestParamInfo<ending_signal>& info) { return std::string(info.param.name); });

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

}  // namespace fusekit::output
