// #include: finding, opening and stacking included files.
#pragma once

#include <set>
#include <string>
#include <sys/types.h>
#include <utility>

// Carries out one #include with the text after the directive word and its
// blanks; every failure is reported and leaves the current file in place.
void pp_include(char* operand);

// Program-wide: the directories searched for a name not found as written,
// separated by ';'.
// Nothing in fusedec fills it: it is empty unless a test sets it.
extern std::string include_dirs;

// The first path, formed from an entry of include_dirs and the name, under
// which a file exists; null when no entry gives one. The path lives in a
// buffer of 80 bytes that the next call overwrites.
const char* search_include_dirs(const char* name);

// A file as the system knows it, by device and inode, whatever name or
// link reached it.
using file_identity = std::pair<dev_t, ino_t>;

// Program-wide: every file that an #include opened in this run, once each.
extern std::set<file_identity> included_files;

// Empties include_dirs and included_files again (for tests and fuzz targets).
void include_reset();
