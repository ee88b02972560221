// The four programs, run as a user and not as root, over files that the user
// may write but that a renamed new file could not stand for: another user's
// file open to all, in a folder open to all or closed to the user, and a
// file of a group the user is in. Each program puts its output in place only
// when all of it is written, so the file stays the same file, keeps its
// owner, group and mode, and is left as it was by a write past the file-size
// limit or a full disk.
#include <cstring>
#include <dirent.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/message_lines.h"
#include "tests/program_runner.h"

namespace {

constexpr uid_t USER = 65534;
constexpr gid_t USER_GROUP = 65534;
constexpr gid_t SHARED_GROUP = 4242;

const std::string OLD_CONTENTS = "old contents\n";

// One program's run over a target, named after token so that the temporary
// files of this test can be told from those of tests run beside it.
struct program_case {
    const char* name;
    std::string program;
    // Writes the inputs into folder, as root.
    std::function<void(const std::string& folder, const std::string& token)> inputs;
    std::function<std::vector<std::string>(const std::string& token)> args;
    std::function<std::string(const std::string& token)> target;
    int failure_status;
    // What a failed write prints: its message, and then, for a failed copy,
    // the line that names the file kept (on standard output, or for jedconv
    // on standard error). error is the system's text of the failure.
    std::function<std::string(const std::string& target, const std::string& error, const std::string& kept)> message;
    bool on_stderr;
};

void write_file(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), file));
    ASSERT_EQ(0, std::fclose(file));
}

// An image of 300 bytes of data, as addhead makes it.
std::string image_of_300_bytes()
{
    scratch_dir dir;
    dir.write("x.bin", data_of(300));
    run_program(ADDHEAD_PATH, {"x.bin"}, dir.path());
    return dir.read("X.$");
}

std::string upper_cased(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

const std::string ZEROS(2048, '\0');

const program_case PROGRAMS[] = {
    {"fusedec", FUSEDEC_PATH,
     [](const std::string& folder, const std::string&) { write_file(folder + "/map.bin", ZEROS); },
     [](const std::string& token) { return std::vector<std::string>{"map.bin", "eq" + token + ".txt"}; },
     [](const std::string& token) { return "eq" + token + ".txt"; }, 1,
     [](const std::string&, const std::string&, const std::string& kept) {
         return error_line("(0)", "Error writing output file") +
                (kept.empty() ? "" : error_line("(0)", "Complete output kept in " + kept));
     },
     false},
    {"addhead", ADDHEAD_PATH,
     [](const std::string& folder, const std::string& token) {
         write_file(folder + "/p" + token + ".bin", data_of(300));
     },
     [](const std::string& token) { return std::vector<std::string>{"p" + token + ".bin"}; },
     [](const std::string& token) { return upper_cased("p" + token) + ".$"; }, 255,
     [](const std::string&, const std::string&, const std::string& kept) {
         return "Error writing file\n" + (kept.empty() ? "" : "Complete output kept in " + kept + "\n");
     },
     false},
    {"striphead", STRIPHEAD_PATH,
     [](const std::string& folder, const std::string&) { write_file(folder + "/in.$", image_of_300_bytes()); },
     [](const std::string& token) { return std::vector<std::string>{"in.$", "out" + token + ".bin"}; },
     [](const std::string& token) { return "out" + token + ".bin"; }, 1,
     [](const std::string&, const std::string&, const std::string& kept) {
         return "Error writing file\n" + (kept.empty() ? "" : "Complete output kept in " + kept + "\n");
     },
     false},
    {"jedconv", JEDCONV_PATH,
     [](const std::string& folder, const std::string&) { write_file(folder + "/map.bin", ZEROS); },
     [](const std::string& token) { return std::vector<std::string>{"map.bin", "out" + token + ".jed"}; },
     [](const std::string& token) { return "out" + token + ".jed"; }, 1,
     [](const std::string& target, const std::string& error, const std::string& kept) {
         return "jedconv: " + target + ": cannot write: " + error +
                (kept.empty() ? "" : "; complete output kept in " + kept) + "\n";
     },
     true},
};

// What the program writes to a file of its own: run as root in a folder of
// its own.
std::string complete_output(const program_case& p, const std::string& token)
{
    scratch_dir dir;
    p.inputs(dir.path(), token);
    run_result run = run_program(p.program, p.args(token), dir.path());
    EXPECT_EQ(0, run.status) << p.name << ": " << run.output << run.errors;
    return dir.read(p.target(token));
}

// The names in a folder, but . and .., sorted.
std::vector<std::string> names_in(const std::string& folder, const std::string& prefix = "")
{
    std::vector<std::string> found;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name.compare(0, prefix.size(), prefix) == 0)
                found.push_back(name);
        }
        closedir(dir);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A token of the scratch folder's own random letters, in lower case.
std::string token_of(const scratch_dir& dir)
{
    std::string token = dir.path().substr(dir.path().rfind('_') + 1);
    for (char& c : token)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return token;
}

struct shared_folder {
    const char* name;
    mode_t folder_mode;
    gid_t folder_group;
    mode_t mode;
    gid_t group;    // of the target, which root owns
    bool in_group;  // the user is in SHARED_GROUP
};

const shared_folder FOLDERS[] = {
    {"OthersFileInOpenFolder", 0777, 0, 0666, 0, false},
    {"OthersFileInClosedFolder", 0755, 0, 0666, 0, false},
    {"GroupsFileInGroupFolder", 02770, SHARED_GROUP, 0660, SHARED_GROUP, true},
};

struct shared_case {
    const program_case* program;
    const shared_folder* folder;
    bool past_the_limit;  // the run writes past a file-size limit of 100 bytes
};

class SharedTargets : public ::testing::TestWithParam<shared_case> {};

TEST_P(SharedTargets, AreReplacedInPlaceOnlyWhenComplete)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make files of other users and run the program as a user";
    const program_case& p = *GetParam().program;
    const shared_folder& f = *GetParam().folder;
    const bool past_the_limit = GetParam().past_the_limit;
    scratch_dir dir;
    chmod(dir.path().c_str(), 0755);
    const std::string folder = dir.file("shared");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    const std::string token = token_of(dir);
    const std::string expected = complete_output(p, token);
    p.inputs(folder, token);
    const std::string target = p.target(token);
    write_file(folder + "/" + target, OLD_CONTENTS);
    ASSERT_EQ(0, chown(folder.c_str(), 0, f.folder_group));
    ASSERT_EQ(0, chmod(folder.c_str(), f.folder_mode));
    ASSERT_EQ(0, chown((folder + "/" + target).c_str(), 0, f.group));
    ASSERT_EQ(0, chmod((folder + "/" + target).c_str(), f.mode));
    const std::vector<std::string> before = names_in(folder);
    struct stat old_info;
    ASSERT_EQ(0, stat((folder + "/" + target).c_str(), &old_info));

    run_user user{USER, USER_GROUP, {}, past_the_limit ? 100 : -1};
    if (f.in_group)
        user.groups.push_back(SHARED_GROUP);
    run_result run = run_program_as(user, p.program, p.args(token), folder);
    if (past_the_limit) {
        const std::string message = p.message(target, "File too large", "");
        EXPECT_EQ(p.on_stderr ? "" : message, run.output);
        EXPECT_EQ(p.on_stderr ? message : "", run.errors);
        EXPECT_EQ(p.failure_status, run.status);
        EXPECT_EQ(OLD_CONTENTS, read_file(folder + "/" + target));
    } else {
        EXPECT_EQ("", run.output);
        EXPECT_EQ("", run.errors);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ(expected, read_file(folder + "/" + target));
    }
    struct stat info;
    ASSERT_EQ(0, stat((folder + "/" + target).c_str(), &info));
    EXPECT_EQ(old_info.st_ino, info.st_ino) << "the same file";
    EXPECT_EQ(0u, info.st_uid);
    EXPECT_EQ(f.group, info.st_gid);
    EXPECT_EQ(f.mode, info.st_mode & 07777);
    EXPECT_EQ(before, names_in(folder));
    EXPECT_EQ(std::vector<std::string>{}, names_in("/tmp", "." + target + "."));
}

std::vector<shared_case> shared_cases()
{
    std::vector<shared_case> cases;
    for (const program_case& program : PROGRAMS)
        for (const shared_folder& folder : FOLDERS)
            for (bool past_the_limit : {false, true})
                cases.push_back({&program, &folder, past_the_limit});
    return cases;
}

std::string shared_case_name(const ::testing::TestParamInfo<shared_case>& info)
{
    return std::string(info.param.program->name) + "_" + info.param.folder->name +
           (info.param.past_the_limit ? "_PastTheLimit" : "_Complete");
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedTargets, ::testing::ValuesIn(shared_cases()), shared_case_name);

class SharedTargetOnAFullDisk : public ::testing::TestWithParam<program_case> {};

// Another user's empty file, in a folder closed to the user, on a disk with
// no room left: the output goes to the system's temporary directory, whole,
// and the room for the copy over the file is looked for before a byte of it
// changes. None is found, so the run fails with the file as it was, and no
// temporary file is left. (A file that holds a block already has room for
// outputs as small as these.)
TEST_P(SharedTargetOnAFullDisk, LeavesTheFileAsItWas)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to mount a small disk and run the program as a user";
    const program_case& p = GetParam();
    small_disk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string folder = disk.dir().path();
    const std::string token = token_of(disk.dir());
    p.inputs(folder, token);
    const std::string target = p.target(token);
    write_file(folder + "/" + target, "");
    ASSERT_EQ(0, chmod((folder + "/" + target).c_str(), 0666));
    disk.fill_leaving("filler", 0);
    const std::vector<std::string> before = names_in(folder);

    run_result run = run_program_as(run_user{USER, USER_GROUP, {}, -1}, p.program, p.args(token), folder);
    // Every write went to the temporary file: the commit is what fails, and
    // addhead reports a failed close of its image by its status alone.
    const std::string message =
        std::string(p.name) == "addhead" ? "" : p.message(target, "No space left on device", "");
    EXPECT_EQ(p.on_stderr ? "" : message, run.output);
    EXPECT_EQ(p.on_stderr ? message : "", run.errors);
    EXPECT_EQ(p.failure_status, run.status);
    EXPECT_EQ("", read_file(folder + "/" + target));
    EXPECT_EQ(before, names_in(folder));
    EXPECT_EQ(std::vector<std::string>{}, names_in("/tmp", "." + target + "."));
}

INSTANTIATE_TEST_SUITE_P(Programs, SharedTargetOnAFullDisk, ::testing::ValuesIn(PROGRAMS),
                         [](const ::testing::TestParamInfo<program_case>& info) { return info.param.name; });

}  // namespace
