// posix_spawn rather than system(): no shell between the benchmark and the
// program, so the time measured is the program's own start and run.
#include "bench/quiet_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool run_quietly(const std::string& program, std::vector<std::string> args)
{
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(&name[0]);
    for (std::string& word : args)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    bool done = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return done;
}
