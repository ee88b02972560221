// The output library's table of pending temporary files, and their removal
// when the program ends before the commit: by exit(), or by a signal whose
// default action ends it. Inside the library only.
#pragma once

#include <csignal>

namespace fusekit::output {

// Arranges, once, for the pending files to be removed at exit() and at each
// signal that ends a program by default and that can be caught, unless the
// program ignores or handles that signal already.
void install_cleanup();

// While it lives, the signals that end the program wait: the table and the
// files on disk change together as far as a handler can see, and a copy
// over a target is not cut short by them.
class signals_held {
public:
    signals_held();
    ~signals_held();
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

private:
    sigset_t previous_;
};

// A free slot of the table, or -1 with errno EMFILE when every slot is taken.
int free_pending_slot();

// Enters path, a heap text naming a file that now exists, in slot; the table
// owns it from then on. Call with the signals held.
void enter_pending(int slot, char* path);

// The name in slot.
const char* pending_path(int slot);

// Takes the name out of slot and frees it; the file stays where it is. Call
// with the signals held.
void forget_pending(int slot);

}  // namespace fusekit::output
