// The pending temporary files sit by name in a fixed table that the signal
// handler and the exit handler read; a name enters it only once its file
// exists, with the signals held off, so the handlers never remove a file not
// their own.
#include "safe_output/pending_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "safe_output/safe_output.h"

namespace fusekit::output {

namespace {

// The temporary files not yet committed or removed; null entries are free.
char* volatile pending_paths[SAFE_OUTPUT_MAX_PENDING];

// The signals whose default action ends the program (with or without a core
// file) and that a handler can catch; the real-time signals are added to
// these when the set is made.
const int ENDING_SIGNALS[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// Every signal that ends the program, made once.
const sigset_t& ending_signals()
{
    static sigset_t set;
    static bool made = false;
    if (!made) {
        sigemptyset(&set);
        for (int sig : ENDING_SIGNALS)
            sigaddset(&set, sig);
#ifdef SIGRTMIN
        for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
            sigaddset(&set, sig);
#endif
        made = true;
    }
    return set;
}

void remove_pending()
{
    for (int slot = 0; slot < SAFE_OUTPUT_MAX_PENDING; ++slot) {
        char* path = pending_paths[slot];
        if (path)
            unlink(path);
    }
}

// Only async-signal-safe calls: remove the files, then let the signal end
// the program as it would have. It is held off while this runs, so raising
// it again delivers it, with the default action, on the return.
extern "C" void on_ending_signal(int sig)
{
    const int saved_errno = errno;
    remove_pending();
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
    errno = saved_errno;
}

extern "C" void on_exit_cleanup() { remove_pending(); }

}  // namespace

void install_cleanup()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(on_exit_cleanup);
    const sigset_t& ending = ending_signals();
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&ending, sig) != 1)
            continue;
        struct sigaction old_action;
        if (sigaction(sig, nullptr, &old_action) != 0 || old_action.sa_handler != SIG_DFL)
            continue;  // ignored (as under nohup) or handled by the program: left alone
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = on_ending_signal;
        action.sa_mask = ending;
        sigaction(sig, &action, nullptr);
    }
}

signals_held::signals_held() { sigprocmask(SIG_BLOCK, &ending_signals(), &previous_); }

signals_held::~signals_held() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int free_pending_slot()
{
    for (int slot = 0; slot < SAFE_OUTPUT_MAX_PENDING; ++slot)
        if (!pending_paths[slot])
            return slot;
    errno = EMFILE;
    return -1;
}

void enter_pending(int slot, char* path) { pending_paths[slot] = path; }

const char* pending_path(int slot) { return pending_paths[slot]; }

void forget_pending(int slot)
{
    char* path = pending_paths[slot];
    pending_paths[slot] = nullptr;
    std::free(path);
}

}  // namespace fusekit::output
