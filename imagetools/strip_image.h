// striphead's work as a function, so that it can run inside another program
// (the fuzz target) as well as from striphead's own main.
#pragma once

// Does what striphead does with the command line argc and argv (argv[0] the
// program's name) and gives its exit status. A short or failed read ends the
// process with status 1, as the program does.
int striphead_main(int argc, char** argv);
