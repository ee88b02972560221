// MAME's jedutil (Debian package mame-tools), the peer that the JEDEC tests
// run as a program to check files, layouts and equations; where it is not
// installed, those tests skip.
#pragma once

#include <string>

// The path of jedutil on the search path, or "" without one.
std::string find_jedutil();

// Why a test skips where find_jedutil finds none.
extern const char* const JEDUTIL_MISSING;
